/*
 * Places the pages from two values, the current index and a pixel offset, and turns them by
 * letting the offset run back to 0. An application-wide event filter feeds drags into that offset,
 * and the release hands over to settle(), which starts from wherever the drag left it. Drag,
 * animation and jump all write the offset, so the drag and the jump stop the animation first.
 */
#include "common/widgets/swipe_pager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <algorithm>

SwipePager::SwipePager(QWidget *parent)
    : QWidget(parent)
    , _animation(new QVariantAnimation(this))
{
    _animation->setDuration(220);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _offset = value.toDouble();
        place();
    });
    // Drags start anywhere on the pages, also on children they build later.
    qApp->installEventFilter(this);
}

// The pager becomes the parent, and so the owner, of the page.
void SwipePager::addPage(QWidget *page)
{
    page->setParent(this);
    _pages.append(page);
    place();
    page->show();
}

void SwipePager::jumpTo(int index)
{
    if (index < 0 || index >= count())
        return;
    // A turn still running would overwrite the offset on its next tick.
    _animation->stop();
    _index = index;
    _offset = 0;
    place();
}

void SwipePager::slideTo(int index)
{
    if (index < 0 || index >= count())
        return;
    settle(index, false);
}

void SwipePager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void SwipePager::place()
{
    const int w = width();
    for (int i = 0; i < count(); ++i) {
        // At width 400 with index 1 and offset -100, page 1 lies at -100, page 2 at 300 and page 0
        // at -500, out of view.
        _pages[i]->setGeometry(int((i - _index) * w + _offset), 0, w, height());
        // Pages off screen stay hidden, so that they take no focus or taps.
        _pages[i]->setVisible(std::abs((i - _index) * w + _offset) < w);
    }
}

// A long drag past an end asks for -1 or count(), which the clamp turns into a slide back. At
// width 400, going from page 0 at offset -120 to page 1 makes the offset 280, exactly where page 1
// already stood.
void SwipePager::settle(int index, bool announce)
{
    index = std::clamp(index, 0, count() - 1);
    const int w = width();
    // Keep the picture where it is while the index moves, then let the offset run to 0.
    _offset += (index - _index) * w;
    const bool changed = index != _index;
    _index = index;
    _animation->stop();
    _animation->setStartValue(_offset);
    _animation->setEndValue(0.0);
    _animation->start();
    if (changed && announce)
        emit pageChanged(index);
}

bool SwipePager::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !isVisible() || !isAncestorOf(widget))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        _pressed = mouse->button() == Qt::LeftButton;
        _dragging = false;
        _pressPoint = mouse->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        if (!_pressed)
            break;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint delta = mouse->globalPosition().toPoint() - _pressPoint;
        if (!_dragging && std::abs(delta.x()) > QApplication::startDragDistance() && std::abs(delta.x()) > std::abs(delta.y()))
            _dragging = true;
        if (_dragging) {
            _animation->stop();
            double shift = delta.x();
            // No page beyond the ends: the drag gives way there.
            if ((_index == 0 && shift > 0) || (_index == count() - 1 && shift < 0))
                shift /= 4;
            _offset = shift;
            place();
            // The children no longer see the moves once a drag has begun.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        _pressed = false;
        if (_dragging) {
            _dragging = false;
            // At width 400 the offset must pass 100 px to turn; at an end page a 300 px drag gives
            // only 75.
            const int w = std::max(1, width());
            int target = _index;
            if (_offset < -w / 4.0)
                target = _index + 1;
            else if (_offset > w / 4.0)
                target = _index - 1;
            settle(target, true);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
