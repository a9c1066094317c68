/*
 * Turns mouse events into a press shrink and a tap, and runs the two animations that a subclass
 * paints from. Neither animation touches the look itself: each step only asks for a repaint, and
 * the subclass's paint then reads scale() and switchProgress().
 */
#include "common/widgets/checkbox/selection_mark.h"

#include <QMouseEvent>
#include <QVariantAnimation>

SelectionMark::SelectionMark(Timing timing, QWidget *parent)
    : QWidget(parent)
    , _timing(timing)
    , _switch(new QVariantAnimation(this))
    , _press(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    _switch->setStartValue(0.0);
    _switch->setEndValue(1.0);
    _switch->setDuration(_timing.switchMs);
    _press->setDuration(80);
    _press->setEasingCurve(_timing.pressEaseOut ? QEasingCurve::OutCubic : QEasingCurve::Linear);
    connect(_switch, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(_press, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

qreal SelectionMark::scale() const
{
    // Before the first press the animation has no start or end value to read, so a mark at rest
    // answers a fixed 1.0.
    return _press->state() == QAbstractAnimation::Running || _pressed ? _press->currentValue().toReal()
                                                                       : 1.0;
}

qreal SelectionMark::switchProgress() const
{
    return _switch->state() == QAbstractAnimation::Running ? _switch->currentValue().toReal() : 1.0;
}

void SelectionMark::startSwitch()
{
    // start() does nothing on a running animation, so a change midway needs the stop to run again
    // from 0.
    _switch->stop();
    _switch->start();
    update();
}

void SelectionMark::setPressed(bool pressed)
{
    if (_pressed == pressed)
        return;
    // The size shown now, read before the flag moves: a fresh mark starts at full size, and a
    // release after the shrink ended starts from the shrunk size.
    const qreal from = scale();
    _pressed = pressed;
    _press->stop();
    // A release midway through the shrink, say at 0.97, grows from 0.97 without a jump.
    _press->setStartValue(from);
    _press->setEndValue(pressed ? _timing.pressedScale : 1.0);
    _press->start();
    update();
}

void SelectionMark::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        setPressed(true);
}

void SelectionMark::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void SelectionMark::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !_pressed)
        return;
    // The press ends before tapped(), which may run the caller's code; a release outside grows the
    // mark back and reports nothing.
    setPressed(false);
    if (rect().contains(event->position().toPoint()))
        tapped();
}
