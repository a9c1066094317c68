// The canvas's input: mouse, touch, wheel, trackpad gestures and keys turned into cursor
// moves, taps, pans and zooms. What the canvas shows and paints is in analytics_plot_canvas.cpp.

#include "analytics_chart/presentation/widgets/analytics_plot_canvas.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// --- pans and pinches ---

void AnalyticsPlotCanvas::_queueDragPanByPixels(double dx)
{
    if (std::abs(dx) < 0.1)
        return;
    _queuedPanPixels += dx;
    if (_panFlushScheduled)
        return;
    // One zero-delay timer serves all moves queued before it fires. It clears the flag before
    // panning, so moves that arrive later schedule a new one.
    _panFlushScheduled = true;
    QTimer::singleShot(0, this, [this] {
        _panFlushScheduled = false;
        const double sum = std::exchange(_queuedPanPixels, 0.0);
        if (std::abs(sum) >= 0.1)
            _panByPixels(sum);
    });
}

// Applies the queued pixels now instead of waiting for the timer. A timer still pending then finds
// a sum of zero and does nothing.
void AnalyticsPlotCanvas::_flushQueuedDragPan()
{
    const double sum = std::exchange(_queuedPanPixels, 0.0);
    if (std::abs(sum) >= 0.1) {
        _panFlushScheduled = false;
        _panByPixels(sum);
    }
}

// Turns pixels into a time shift at 0.65 of the plot's scale and caps one call at 4.5% of the
// visible span. With a one-hour window on a 900-pixel plot, 10 pixels give 26 s, while 100 pixels
// would give 260 s and are cut to 162 s. Positive pixels give a positive shift.
void AnalyticsPlotCanvas::_panByPixels(double dx)
{
    const double plotWidth = _plotWidth();
    if (dx == 0 || plotWidth <= 0)
        return;
    const double span = double(std::max<qint64>(1, _inputs.visibleEnd.microsecondsSince(_inputs.visibleStart)));
    qint64 shift = std::llround(dx * span / plotWidth * 0.65);
    // A shift that rounds to nothing returns before the hint, the panel or the focus is touched.
    if (shift == 0)
        return;
    // The floor of 1 keeps the clamp's bounds in order and lets even a tiny window move.
    const qint64 limit = std::max<qint64>(1, std::llround(span * 0.045));
    shift = std::clamp(shift, -limit, limit);
    _cancelHintTimer();
    if (_holdHintVisible || _valuesOverlayVisible || _overlayFocusedKey || _hoveredRowKey) {
        _holdHintVisible = false;
        _setValuesOverlayVisible(false);
        _overlayFocusedKey.reset();
        _hoveredRowKey.reset();
        _stateChanged();
    }
    if (_callbacks.onOverlayFocusedSeriesChanged)
        _callbacks.onOverlayFocusedSeriesChanged(std::nullopt);
    if (_callbacks.onShiftByDuration)
        _callbacks.onShiftByDuration(std::chrono::microseconds(shift), false);
}

// Returns true when the touch belongs to a pinch and the caller must stop. The first two entries
// of _touchPositions form the pair. The call that first sees two fingers only records their
// distance, and zooming starts with the next one.
bool AnalyticsPlotCanvas::_handleTouchPinch()
{
    if (_valuesOverlayVisible || _touchPositions.size() < 2)
        return false;
    const QPointF a = _touchPositions[0].second;
    const QPointF b = _touchPositions[1].second;
    const double distance = QLineF(a, b).length();
    const QPointF mid = (a + b) / 2;
    if (!_pinching) {
        _pinching = true;
        _lastPinchDistance = distance;
        _cancelHintTimer();
        if (_callbacks.onOverlayFocusedSeriesChanged)
            _callbacks.onOverlayFocusedSeriesChanged(std::nullopt);
        // This helper leaves the callbacks to its caller, so the cleared focus and time are
        // reported here.
        _dropCursorAndPanel();
        // The first finger was already a tap candidate. Left set, it would outlive the pinch and
        // the last finger's release could open the values panel.
        _dropPointerGesture();
        _stateChanged();
        if (_callbacks.onActiveTimeChanged)
            _callbacks.onActiveTimeChanged(std::nullopt);
        if (_callbacks.onInteractionLockChanged)
            _callbacks.onInteractionLockChanged(true);
        return true;
    }
    const double previous = _lastPinchDistance.value_or(distance);
    _lastPinchDistance = distance;
    // Two fingers on the same spot give a distance of zero, which can't be divided by; that step
    // only stores the new distance.
    if (previous > 0) {
        // Each step is relative to the previous one: 200 to 210 pixels zooms by 1.05, while 200 to
        // 260 would be 1.3 and is held to 1.15. The cut-off part is not made up later, because the
        // stored distance is already 260.
        const double factor = std::clamp(distance / previous, 0.85, 1.15);
        if (std::abs(factor - 1) >= 0.001 && _callbacks.onZoomByScaleFactor)
            _callbacks.onZoomByScaleFactor(factor, mid.x(), width());
        _setActiveByLocalPosition(mid, false);
    }
    return true;
}

void AnalyticsPlotCanvas::_endTouchPinch()
{
    if (_pinching) {
        _pinching = false;
        _lastPinchDistance.reset();
        // With one finger still down the state stays, and that finger goes on as a single pointer
        // whose own release cleans up.
        if (_touchPositions.isEmpty())
            _clearInteractionState();
    } else {
        _lastPinchDistance.reset();
    }
}

// Leaves _queuedPanPixels alone, so a caller that wants the last pixels applied has to flush them
// itself.
void AnalyticsPlotCanvas::_endMouseDrag()
{
    _mouseDragArmed = false;
    _mouseDragging = false;
    _mouseDownPosition.reset();
    _lastDragX.reset();
}

void AnalyticsPlotCanvas::_dropPointerGesture()
{
    _tapCandidate = false;
    _pointerDownPosition.reset();
    _endMouseDrag();
}

// --- pointers ---

void AnalyticsPlotCanvas::_pointerDown(Pointer kind, int id, QPointF position, bool primary)
{
    // While the panel is open a press starts nothing: no touch is recorded and no tap or drag is
    // armed.
    if (_valuesOverlayVisible)
        return;
    if (kind == Pointer::touch) {
        _touchPositions.append({id, position});
        if (_handleTouchPinch())
            return;
    }
    _tapCandidate = true;
    _pointerDownPosition = position;
    // Only a primary mouse press arms a drag. A single finger moves the cursor instead, and other
    // mouse buttons can still make a tap.
    if (kind == Pointer::mouse && primary) {
        _mouseDragArmed = true;
        _mouseDragging = false;
        _mouseDownPosition = position;
        _lastDragX = position.x();
    }
    if (_callbacks.onInteractionLockChanged)
        _callbacks.onInteractionLockChanged(true);
    setFocus(Qt::MouseFocusReason);
    _setActiveByLocalPosition(position, false);
    _cancelHintTimer();
    _holdHintVisible = false;
    _setValuesOverlayVisible(false);
    _stateChanged();
}

void AnalyticsPlotCanvas::_pointerMove(Pointer kind, int id, QPointF position, bool primaryHeld)
{
    if (_valuesOverlayVisible)
        return;
    if (kind == Pointer::touch) {
        // The stored position must be current before the pinch check, which measures the distance
        // from this list.
        for (auto &entry : _touchPositions) {
            if (entry.first == id)
                entry.second = position;
        }
        if (_handleTouchPinch())
            return;
    }
    // The slop counts in any direction, and a lost tap does not come back when the pointer
    // returns. From (100, 50), a move to (104, 54) is 5.7 pixels and still a tap; (105, 54) is 6.4
    // and ends it.
    if (_tapCandidate && _pointerDownPosition && QLineF(position, *_pointerDownPosition).length() >= tapSlop)
        _tapCandidate = false;
    if (_mouseDragArmed && primaryHeld) {
        // Only horizontal distance starts a drag, so a mostly vertical move ends the tap without
        // panning.
        if (!_mouseDragging && _mouseDownPosition && std::abs(position.x() - _mouseDownPosition->x()) >= tapSlop) {
            _mouseDragging = true;
            _cancelHintTimer();
            _holdHintVisible = false;
            _stateChanged();
            if (_callbacks.onOverlayFocusedSeriesChanged)
                _callbacks.onOverlayFocusedSeriesChanged(std::nullopt);
        }
        if (_mouseDragging) {
            _tapCandidate = false;
            // _lastDragX stays at the press until the drag begins, so the first step includes the
            // slop: pressed at 100 and moved to 104, then 107, it is 7 pixels. It is queued as -7
            // so the content follows the pointer.
            const double dx = position.x() - _lastDragX.value_or(position.x());
            _lastDragX = position.x();
            if (std::abs(dx) >= 0.1)
                _queueDragPanByPixels(-dx);
            return;
        }
    }
    _setActiveByLocalPosition(position, !_holdHintVisible && !_valuesOverlayVisible);
}

void AnalyticsPlotCanvas::_pointerUp(Pointer kind, int id, QPointF position)
{
    if (kind == Pointer::touch) {
        _touchPositions.erase(std::remove_if(_touchPositions.begin(), _touchPositions.end(),
                                             [id](const auto &entry) { return entry.first == id; }),
                              _touchPositions.end());
        // A finger lifted during a pinch is never a tap. The pinch lasts while two or more fingers
        // remain.
        if (_pinching) {
            if (_touchPositions.size() < 2)
                _endTouchPinch();
            return;
        }
    }
    // Read before _endMouseDrag resets it. The flush applies the last moves before the state is
    // cleared.
    const bool wasDragging = _mouseDragging;
    _flushQueuedDragPan();
    _endMouseDrag();
    if (wasDragging) {
        _tapCandidate = false;
        _pointerDownPosition.reset();
        _clearInteractionState();
        return;
    }
    if (_tapCandidate) {
        _tapCandidate = false;
        _pointerDownPosition.reset();
        // Without series the panel would have no rows, so the tap just clears the state.
        if (_inputs.series.isEmpty()) {
            _clearInteractionState();
            return;
        }
        // The panel's rows are looked up by the active time, so the cursor goes to the release
        // point before the panel opens.
        _setActiveByLocalPosition(position, false);
        _cancelHintTimer();
        _holdHintVisible = false;
        _setValuesOverlayVisible(true);
        _stateChanged();
        if (_callbacks.onInteractionLockChanged)
            _callbacks.onInteractionLockChanged(false);
        return;
    }
    _pointerDownPosition.reset();
    // A hint that appeared while the pointer was held stays after the release.
    if (_holdHintVisible || _valuesOverlayVisible)
        return;
    _clearInteractionState();
}

void AnalyticsPlotCanvas::_pointerCancel()
{
    // Emptied first, because _endTouchPinch clears the interaction state only when no touch is
    // left.
    _touchPositions.clear();
    _endTouchPinch();
    _flushQueuedDragPan();
    _dropPointerGesture();
    _clearInteractionState();
}

void AnalyticsPlotCanvas::_scroll(QPointF delta, bool trackpad, QPointF position)
{
    // _lastPanZoomScale is set while a native gesture runs. Trackpad scrolls are ignored then, so
    // that one movement is not applied twice.
    if (_valuesOverlayVisible || (trackpad && _lastPanZoomScale))
        return;
    // The larger axis decides, and a tie goes to y: a delta of (3, -12) pans by -12. A wheel zooms
    // instead and passes on the whole delta.
    const double d = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    if (std::abs(d) < 0.1)
        return;
    if (trackpad)
        _panByPixels(d);
    else if (_callbacks.onZoomByScrollDelta)
        _callbacks.onZoomByScrollDelta(delta, position.x(), width());
    _setActiveByLocalPosition(position, false);
}

void AnalyticsPlotCanvas::_panZoomStart()
{
    if (!_valuesOverlayVisible)
        _lastPanZoomScale = 1;
}

// Takes a scale accumulated since the gesture began and zooms by its ratio to the last one. If no
// start was recorded, the first update gives a factor of 1 and only sets the base.
void AnalyticsPlotCanvas::_panZoomUpdate(double cumulativeScale, QPointF panDelta, QPointF position)
{
    if (_valuesOverlayVisible)
        return;
    const double previous = _lastPanZoomScale.value_or(cumulativeScale);
    _lastPanZoomScale = cumulativeScale;
    const double factor = previous == 0 ? 1 : std::clamp(cumulativeScale / previous, 0.85, 1.15);
    if (std::abs(factor - 1) >= 0.001 && _callbacks.onZoomByScaleFactor)
        _callbacks.onZoomByScaleFactor(factor, position.x(), width());
    const double d = std::abs(panDelta.x()) > std::abs(panDelta.y()) ? panDelta.x() : panDelta.y();
    if (std::abs(d) >= 0.1)
        _panByPixels(d);
    _setActiveByLocalPosition(position, false);
}

// --- Qt events ---

void AnalyticsPlotCanvas::enterEvent(QEnterEvent *)
{
    // The lock is held while the pointer is over the plot, but not while the panel is open.
    if (_callbacks.onInteractionLockChanged)
        _callbacks.onInteractionLockChanged(!_valuesOverlayVisible);
}

void AnalyticsPlotCanvas::leaveEvent(QEvent *)
{
    if (_valuesOverlayVisible) {
        if (_callbacks.onInteractionLockChanged)
            _callbacks.onInteractionLockChanged(false);
        return;
    }
    // A drag that leaves the canvas keeps going until its release.
    if (!_mouseDragArmed)
        _clearInteractionState();
}

void AnalyticsPlotCanvas::mousePressEvent(QMouseEvent *event)
{
    // Qt can synthesize mouse events from touches. Those touches already arrive through event(),
    // so handling both would run each gesture twice.
    if (event->source() != Qt::MouseEventNotSynthesized)
        return;
    _pointerDown(Pointer::mouse, 0, event->position(), event->button() == Qt::LeftButton);
    event->accept();
}

void AnalyticsPlotCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (event->source() != Qt::MouseEventNotSynthesized)
        return;
    // A hover skips _pointerMove, so it can't affect a tap or a drag; it moves the cursor and
    // restarts the hint's wait.
    if (event->buttons() == Qt::NoButton) {
        if (!_valuesOverlayVisible)
            _setActiveByLocalPosition(event->position(), true);
        return;
    }
    _pointerMove(Pointer::mouse, 0, event->position(), event->buttons().testFlag(Qt::LeftButton));
}

void AnalyticsPlotCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->source() != Qt::MouseEventNotSynthesized)
        return;
    _pointerUp(Pointer::mouse, 0, event->position());
}

void AnalyticsPlotCanvas::wheelEvent(QWheelEvent *event)
{
    const bool trackpad = event->device() && event->device()->type() == QInputDevice::DeviceType::TouchPad;
    // Qt's deltas point where the content moves; the controller's point where the view scrolls.
    const QPoint pixels = event->pixelDelta();
    // A touchpad may report no pixel delta, and the angle delta then stands in for it.
    const QPointF delta = trackpad && !pixels.isNull() ? -QPointF(pixels) : -QPointF(event->angleDelta());
    _scroll(delta, trackpad, event->position());
    event->accept();
}

void AnalyticsPlotCanvas::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys can carry the keypad modifier, which must not count as a real one. Arrows with
    // Shift, Ctrl or Alt go to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        if (_callbacks.onShiftByDirection)
            _callbacks.onShiftByDirection(event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AnalyticsPlotCanvas::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        for (const QEventPoint &point : touch->points()) {
            switch (point.state()) {
            case QEventPoint::Pressed:
                _pointerDown(Pointer::touch, point.id(), point.position(), true);
                break;
            case QEventPoint::Updated:
                _pointerMove(Pointer::touch, point.id(), point.position(), false);
                break;
            case QEventPoint::Released:
                _pointerUp(Pointer::touch, point.id(), point.position());
                break;
            default:
                break;
            }
        }
        // Qt sends the later updates of a touch only if its begin event was accepted.
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        _pointerCancel();
        event->accept();
        return true;
    case QEvent::NativeGesture: {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            _panZoomStart();
            break;
        case Qt::ZoomNativeGesture:
            // Qt reports each zoom as an increment, so it is multiplied into the running scale:
            // 1.2 with a value of 0.05 becomes 1.26, and _panZoomUpdate gets back a factor of
            // 1.05.
            _panZoomUpdate(_lastPanZoomScale.value_or(1) * (1 + gesture->value()), {}, gesture->position());
            break;
        case Qt::PanNativeGesture:
            // Passing the unchanged scale gives a factor of 1, so this only pans.
            _panZoomUpdate(_lastPanZoomScale.value_or(1), -gesture->delta(), gesture->position());
            break;
        case Qt::EndNativeGesture:
            _lastPanZoomScale.reset();
            break;
        default:
            break;
        }
        event->accept();
        return true;
    }
    default:
        // The base class dispatches to the mouse, wheel and key handlers above.
        return QWidget::event(event);
    }
}
