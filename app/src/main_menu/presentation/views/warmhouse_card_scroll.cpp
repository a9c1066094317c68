/*
 * Scrolls a head page and the rows of cards under it as one column, without a content widget of
 * that height. relayout() measures the head and sets the scroll bar's range; place() turns the
 * bar's value into positions for the head and the cards near the view. Changes of size or content
 * go through relayout(), while plain scrolling needs place() alone. Both rely on _headHeight, the
 * boundary between the page and the first row.
 */
#include "main_menu/presentation/views/warmhouse_card_scroll.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// Between the rows of the single column, and between the rows and columns of the grid.
constexpr int columnSpacing = 20;
// One step of the wheel or an arrow key, as a scroll area's.
constexpr int scrollStep = 20;

} // namespace

WarmhouseCardScroll::WarmhouseCardScroll(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(scrollStep);
}

void WarmhouseCardScroll::setHead(QWidget *head)
{
    if (_head == head)
        return;
    // The scroll area owns its head, so the old one is deleted here and must not be used by the
    // caller afterwards. A null head is allowed and leaves the cards starting at the top.
    delete _head;
    _head = head;
    if (head) {
        head->setParent(viewport());
        // The filter hears the head's layout requests, so a head that changes its height moves the
        // cards below it.
        head->installEventFilter(this);
        head->show();
    }
    relayout();
}

void WarmhouseCardScroll::setCards(Shape shape, qsizetype count, MakeCard makeCard)
{
    // Cards made by the earlier callback may show other entries at the same indexes, so none is
    // reused.
    qDeleteAll(_cards);
    _cards.clear();
    _shape = shape;
    _shape.columns = std::max(1, _shape.columns);
    _count = count;
    _makeCard = std::move(makeCard);
    relayout();
}

void WarmhouseCardScroll::clearCards()
{
    // With a count of zero, place() returns before it could call the empty callback.
    setCards({}, 0, {});
}

int WarmhouseCardScroll::rowCount() const
{
    return int((_count + _shape.columns - 1) / _shape.columns);
}

int WarmhouseCardScroll::rowStep() const
{
    const int spacing = _shape.layout.isGrid ? int(WarmhouseCardLayout::gap) : columnSpacing;
    return int(_shape.layout.cardHeight) + spacing;
}

int WarmhouseCardScroll::cardsHeight() const
{
    const int rows = rowCount();
    if (rows == 0)
        return 0;
    // Spacing is taken off after the last row and the bottom padding added: 3 rows of 100, 20
    // apart, with 16 below give 360 - 20 + 16 = 356.
    return rows * rowStep() - (rowStep() - int(_shape.layout.cardHeight)) + _shape.bottomPadding;
}

int WarmhouseCardScroll::cardWidth() const
{
    if (_shape.layout.cardWidth)
        return int(*_shape.layout.cardWidth);
    return std::max(0, viewport()->width() - 2 * _shape.sidePadding);
}

void WarmhouseCardScroll::scrollContentsBy(int, int)
{
    // The deltas are ignored because place() sets absolute positions from the bar's value, so no
    // error can add up.
    place();
}

bool WarmhouseCardScroll::viewportEvent(QEvent *event)
{
    // A page without a layout of its own over it asks the view for its place.
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        relayout();
    return QAbstractScrollArea::viewportEvent(event);
}

bool WarmhouseCardScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _head && event->type() == QEvent::LayoutRequest)
        relayout();
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Must run after any change to the head, the cards or the view's size, as place() trusts the range
// and head height set here.
void WarmhouseCardScroll::relayout()
{
    if (_relayingOut)
        return; // the range below shows or hides the scroll bar, which resizes the view
    _relayingOut = true;
    const int width = viewport()->width();
    const int view = viewport()->height();
    int headHeight = 0;
    if (_head) {
        // A head with wrapping text depends on the width it gets; others give their height by size
        // hint.
        headHeight = _head->hasHeightForWidth() ? _head->heightForWidth(width) : _head->sizeHint().height();
        headHeight = std::max(headHeight, _head->minimumSizeHint().height());
        if (_count == 0)
            headHeight = std::max(headHeight, view); // a page alone fills the view
    }
    // Stored before the range is set, because setRange() may clamp the value and so call place()
    // at once.
    _headHeight = headHeight;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(view);
    // A head of 400 and rows of 2000 in a view of 600 give a range of 0 to 1800.
    bar->setRange(0, std::max(0, headHeight + cardsHeight() - view));
    _relayingOut = false;
    place();
}

void WarmhouseCardScroll::place()
{
    const int offset = verticalScrollBar()->value();
    const int width = viewport()->width();
    if (_head)
        _head->setGeometry(0, -offset, width, _headHeight);
    if (_count == 0)
        return;
    // The part of the rows in the view, in the rows' own coordinates.
    const int top = offset - _headHeight;
    const int bottom = top + viewport()->height();
    const int step = rowStep();
    const int firstRow = std::max(0, top / step - rowsBeyondView);
    const int lastRow = std::min(rowCount() - 1, std::max(0, bottom) / step + rowsBeyondView);
    const qsizetype first = qsizetype(firstRow) * _shape.columns;
    // The last row may be part filled: 7 entries in 3 columns end at index 6, not 8.
    const qsizetype last = std::min(_count - 1, qsizetype(lastRow + 1) * _shape.columns - 1);

    for (auto it = _cards.begin(); it != _cards.end();) {
        if (it.key() < first || it.key() > last) {
            delete it.value();
            it = _cards.erase(it);
        } else {
            ++it;
        }
    }
    const int widthOfCard = cardWidth();
    const int horizontalStep = widthOfCard + int(WarmhouseCardLayout::gap);
    for (qsizetype index = first; index <= last; ++index) {
        QWidget *&card = _cards[index];
        if (!card) {
            card = _makeCard(index, viewport());
            card->show();
        }
        const int row = int(index / _shape.columns);
        const int column = int(index % _shape.columns);
        // Viewport coordinates, hence the offset is subtracted; cards kept from the last pass are
        // moved here too.
        card->setGeometry(_shape.sidePadding + column * horizontalStep, _headHeight + row * step - offset, widthOfCard,
                          int(_shape.layout.cardHeight));
    }
}
