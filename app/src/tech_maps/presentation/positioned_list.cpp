/*
 * Scroll area along one axis that can report which of its items are in view and scroll to an item
 * by index. Position queries and scroll targets are both worked out from the live widget geometry
 * and the scroll bar's value, so nothing has to be kept in step when items change size. Scrolling,
 * layout changes and item events all end in positionsChanged, after which listeners can query
 * again.
 */
#include "tech_maps/presentation/positioned_list.h"

#include "tech_maps/presentation/techmap_view_kit.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QWheelEvent>

PositionedList::PositionedList(Qt::Orientation orientation, QWidget *parent)
    : QScrollArea(parent)
    , _orientation(orientation)
    , _content(new QWidget)
    , _layout(new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, _content))
    , _animation(new QPropertyAnimation(this))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Scrolled by wheel, touch pad and the program; no bars of their own.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _content->setObjectName(QStringLiteral("positionedListContent"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    setWidget(_content);
    TechmapViewKit::fillWhite(viewport());
    TechmapViewKit::fillWhite(_content);
    _content->installEventFilter(this);
    // The animation drives the scroll bar itself, so each step also emits valueChanged and reaches
    // listeners like any other scroll.
    _animation->setTargetObject(bar());
    _animation->setPropertyName("value");
    connect(bar(), &QScrollBar::valueChanged, this, &PositionedList::positionsChanged);
    connect(bar(), &QScrollBar::rangeChanged, this, &PositionedList::positionsChanged);
}

QScrollBar *PositionedList::bar() const
{
    return _orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
}

// Records and watches the items but does not add them to the layout. The pointers must not be
// null, and each item has to sit inside _content, because itemStart maps its position to that
// widget.
void PositionedList::setItems(const QList<QWidget *> &items)
{
    _items.clear();
    for (QWidget *item : items) {
        _items.append(item);
        item->installEventFilter(this);
    }
    emit positionsChanged();
}

QWidget *PositionedList::item(int index) const
{
    return index >= 0 && index < _items.size() ? _items.at(index).data() : nullptr;
}

bool PositionedList::isAttached() const
{
    return isVisible() && _content->isVisible() && !_items.isEmpty();
}

int PositionedList::extent() const
{
    return _orientation == Qt::Vertical ? viewport()->height() : viewport()->width();
}

int PositionedList::itemStart(QWidget *item) const
{
    const QPoint at = item->mapTo(_content, QPoint(0, 0));
    return _orientation == Qt::Vertical ? at.y() : at.x();
}

int PositionedList::itemLength(QWidget *item) const
{
    return _orientation == Qt::Vertical ? item->height() : item->width();
}

int PositionedList::scrollOffset() const
{
    return bar()->value();
}

QList<PositionedList::ItemEdges> PositionedList::visibleItems() const
{
    QList<ItemEdges> shown;
    // Edges are fractions of the viewport left after the leading inset. With a 500 px viewport, an
    // inset of 100 and the bar at 200, length is 400 and offset 300; an item from 260 to 340 gets
    // edges -0.1 and 0.1.
    const double length = double(extent() - _leadingInset);
    if (length <= 0)
        return shown;
    const int offset = bar()->value() + _leadingInset;
    for (int i = 0; i < _items.size(); ++i) {
        QWidget *item = _items.at(i);
        if (!item || item->isHidden() || !item->isVisibleTo(_content))
            continue;
        const double leading = (itemStart(item) - offset) / length;
        const double trailing = (itemStart(item) + itemLength(item) - offset) / length;
        // Both comparisons are strict, so an item that merely touches an edge of the area is left
        // out.
        if (trailing > 0 && leading < 1)
            shown.append({i, leading, trailing});
    }
    return shown;
}

std::optional<int> PositionedList::firstVisibleIndex() const
{
    const QList<ItemEdges> shown = visibleItems();
    if (shown.isEmpty())
        return std::nullopt;
    return shown.first().index;
}

int PositionedList::offsetFor(int index, double alignment, double pixels) const
{
    QWidget *target = item(index);
    // For a missing item the current value is returned, so animateToItem starts nothing and
    // jumpToItem stays where it is.
    if (!target)
        return bar()->value();
    // Alignment is a share of the whole viewport. An item at 900 with alignment 0.25, a 400 px
    // viewport and 20 pixels gives 900 - 100 - 20 = 780, which the next line limits to the bar's
    // range.
    const int wanted = itemStart(target) - int(alignment * extent()) - int(pixels);
    return qBound(bar()->minimum(), wanted, bar()->maximum());
}

void PositionedList::animateToItem(int index, double alignment, std::chrono::milliseconds duration, QEasingCurve curve,
                                   double pixels)
{
    // A running animation is stopped first, so that it cannot go on changing the value used as the
    // start of the new one.
    _animation->stop();
    const int target = offsetFor(index, alignment, pixels);
    if (target == bar()->value())
        return;
    _animation->setStartValue(bar()->value());
    _animation->setEndValue(target);
    _animation->setDuration(int(duration.count()));
    _animation->setEasingCurve(curve);
    _animation->start();
}

void PositionedList::jumpToItem(int index, double alignment, double pixels)
{
    _animation->stop();
    bar()->setValue(offsetFor(index, alignment, pixels));
}

bool PositionedList::isAnimating() const
{
    return _animation->state() == QAbstractAnimation::Running;
}

bool PositionedList::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
        emit positionsChanged();
        break;
    default:
        break;
    }
    // The base class must still see the event, since QScrollArea uses this filter to follow the
    // size of its content widget.
    return QScrollArea::eventFilter(watched, event);
}

void PositionedList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    emit positionsChanged();
}

void PositionedList::wheelEvent(QWheelEvent *event)
{
    // A horizontal strip scrolls sideways under a vertical wheel.
    if (_orientation == Qt::Horizontal && event->angleDelta().x() == 0) {
        const int before = bar()->value();
        // A wheel turned down has a negative y, so the strip moves right: from 300 with -120 to
        // 420, within the bar's range.
        bar()->setValue(before - event->angleDelta().y());
        if (bar()->value() != before) {
            event->accept();
            return;
        }
        // Nothing moved, for example at the end of the strip, so the event is left for a parent,
        // which can scroll instead.
        event->ignore();
        return;
    }
    QScrollArea::wheelEvent(event);
}
