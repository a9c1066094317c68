#include "platform/input/drag_scroll.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>

namespace {

// The scroll area whose viewport this widget is, if any.
QScrollArea *areaOfViewport(QWidget *widget)
{
    auto *area = widget ? qobject_cast<QScrollArea *>(widget->parentWidget()) : nullptr;
    return area && area->viewport() == widget ? area : nullptr;
}

bool scrollsAlong(const QScrollBar *bar)
{
    return bar && bar->maximum() > bar->minimum();
}

// Whether the bar can still move when the content is dragged by `shift` (a drag down moves
// the content down, towards the start).
bool canMove(const QScrollBar *bar, int shift)
{
    if (!scrollsAlong(bar) || shift == 0)
        return false;
    return shift > 0 ? bar->value() > bar->minimum() : bar->value() < bar->maximum();
}

// The innermost scroll area, from `area` outwards, that scrolls along the axis.
QScrollArea *innermostAlong(QScrollArea *area, Qt::Orientation axis)
{
    for (QWidget *widget = area; widget; widget = widget->parentWidget()) {
        auto *candidate = qobject_cast<QScrollArea *>(widget);
        if (!candidate)
            continue;
        const QScrollBar *bar =
            axis == Qt::Vertical ? candidate->verticalScrollBar() : candidate->horizontalScrollBar();
        if (scrollsAlong(bar))
            return candidate;
    }
    return nullptr;
}

bool isDragPointer(const QMouseEvent &event)
{
    const QPointingDevice *device = event.pointingDevice();
    return !device || device->pointerType() != QPointingDevice::PointerType::Eraser;
}

} // namespace

DragScroll::DragScroll(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

DragScroll::~DragScroll()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool DragScroll::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver)
        return false;
    const auto &mouse = static_cast<const QMouseEvent &>(*event);
    if (event->type() == QEvent::MouseButtonPress)
        _press(receiver, mouse);
    else if (event->type() == QEvent::MouseMove)
        _move(receiver, mouse);
    else if (mouse.button() == Qt::LeftButton)
        _gesture = {};
    return false;
}

void DragScroll::_press(QWidget *receiver, const QMouseEvent &event)
{
    const QPoint at = event.globalPosition().toPoint();
    // The same press handed on to the parent: the parent is now the one taking it.
    if (_gesture.active && !_gesture.scrolling && _gesture.pressTaker && receiver == _gesture.pressTaker->parentWidget()
        && at == _gesture.start) {
        _gesture.pressTaker = receiver;
        return;
    }
    _gesture = {};
    if (event.button() != Qt::LeftButton || !isDragPointer(event))
        return;
    _gesture.active = true;
    _gesture.start = at;
    _gesture.last = at;
    _gesture.pressTaker = receiver;
}

void DragScroll::_move(QWidget *receiver, const QMouseEvent &event)
{
    if (!_gesture.active || !(event.buttons() & Qt::LeftButton))
        return;
    const QPoint at = event.globalPosition().toPoint();
    if (!_gesture.scrolling) {
        // Only a move that no widget under the pointer took reaches a viewport.
        QScrollArea *area = areaOfViewport(receiver);
        if (!area || !_begin(*area, at - _gesture.start))
            return;
    }
    // The same move handed on to the parents has no way left to go.
    const QPoint shift = at - _gesture.last;
    _gesture.last = at;
    if (_gesture.vertical && shift.y() != 0)
        _gesture.vertical->verticalScrollBar()->setValue(_gesture.vertical->verticalScrollBar()->value() - shift.y());
    if (_gesture.horizontal && shift.x() != 0)
        _gesture.horizontal->horizontalScrollBar()->setValue(_gesture.horizontal->horizontalScrollBar()->value()
                                                             - shift.x());
}

bool DragScroll::_begin(QScrollArea &area, QPoint travelled)
{
    if (travelled.manhattanLength() < QApplication::startDragDistance())
        return false;
    QScrollArea *vertical = innermostAlong(&area, Qt::Vertical);
    QScrollArea *horizontal = innermostAlong(&area, Qt::Horizontal);
    const bool alongY = std::abs(travelled.y()) >= std::abs(travelled.x());
    const bool moves = alongY ? vertical && canMove(vertical->verticalScrollBar(), travelled.y())
                              : horizontal && canMove(horizontal->horizontalScrollBar(), travelled.x());
    if (!moves) {
        // The drag is someone else's (a pull at the top, a page swipe): leave it to them.
        _gesture = {};
        return false;
    }
    _gesture.scrolling = true;
    _gesture.vertical = vertical;
    _gesture.horizontal = horizontal;
    // A press that came up to the viewport was taken by nobody inside it: nothing to end.
    if (_gesture.pressTaker && area.viewport()->isAncestorOf(_gesture.pressTaker))
        _cancelPress();
    return true;
}

void DragScroll::_cancelPress()
{
    const QPointer<QWidget> taker = _gesture.pressTaker;
    // A release far outside the widget ends its press without a tap; it goes to that widget
    // alone.
    const QPointF outside(-100000.0, -100000.0);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, taker->mapToGlobal(outside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    const bool propagates = !taker->testAttribute(Qt::WA_NoMousePropagation);
    taker->setAttribute(Qt::WA_NoMousePropagation, true);
    const Gesture gesture = _gesture;
    QCoreApplication::sendEvent(taker, &release);
    _gesture = gesture; // the release passed through this filter too
    if (taker && propagates)
        taker->setAttribute(Qt::WA_NoMousePropagation, false);
}
