/*
 * Draws dots that jump in turn. A single looping animation supplies the elapsed time, and each
 * dot's height is computed from it, so the dots hold no state of their own. The animation runs
 * only between the show and hide events, and each change of its value asks for a repaint.
 */
#include "common/widgets/buttons/animated_dots.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_paint.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int movementMs = 400;
constexpr int dotCount = 3;
// Each dot goes up and down once: 3 × 2 × 400 = 2400 ms.
constexpr int cycleMs = dotCount * 2 * movementMs;
constexpr qreal jumpHeight = 5;

} // namespace

AnimatedDots::AnimatedDots(QColor color, QWidget *parent)
    : AnimatedDots(std::move(color), 6, 3, parent)
{
}

AnimatedDots::AnimatedDots(QColor color, qreal diameter, qreal spacing, QWidget *parent)
    : QWidget(parent)
    , _color(std::move(color))
    , _diameter(diameter)
    , _spacing(spacing)
    , _animation(new QVariantAnimation(this))
{
    // Lets clicks through to the button under the dots.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _animation->setStartValue(0);
    // The end value equals the duration and the default easing is linear, so the current value is
    // the elapsed milliseconds.
    _animation->setEndValue(cycleMs);
    _animation->setDuration(cycleMs);
    _animation->setLoopCount(-1);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void AnimatedDots::setColor(const QColor &color)
{
    _color = color;
    update();
}

QSize AnimatedDots::sizeHint() const
{
    const qreal cell = _diameter + 2 * _spacing;
    // With diameter 6 and spacing 3 a cell is 12, which gives 36 × 17 including the room for the
    // jump.
    return QSizeF(dotCount * cell, cell + jumpHeight).toSize();
}

qreal AnimatedDots::liftAt(int dot, int elapsedMs, qreal jump)
{
    // Time within this dot's own turn: for dot 1 at 1000 ms it is 1000 - 800 = 200. Outside 0 to
    // 799 the dot rests.
    const int local = elapsedMs % cycleMs - dot * 2 * movementMs;
    if (local < 0 || local >= 2 * movementMs)
        return 0;
    // Slows towards the top: 200 of 400 ms is progress 0.5, eased to 0.75, so a jump of 5 gives
    // 3.75.
    if (local < movementMs)
        return jump * QEasingCurve(QEasingCurve::OutQuad).valueForProgress(qreal(local) / movementMs);
    // Mirrors the rise, speeding up on the way down: at 600 ms the eased value is 0.25, again
    // 3.75.
    return jump * (1 - QEasingCurve(QEasingCurve::InQuad).valueForProgress(qreal(local - movementMs) / movementMs));
}

void AnimatedDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, _color);
    const qreal cell = _diameter + 2 * _spacing;
    const QSizeF whole(dotCount * cell, cell + jumpHeight);
    const QPointF origin((width() - whole.width()) / 2, (height() - whole.height()) / 2);
    const int elapsed = _animation->currentValue().toInt();
    for (int dot = 0; dot < dotCount; ++dot) {
        // y grows downwards, so the lift is subtracted; a full lift leaves just the spacing above
        // the dot.
        const QPointF topLeft = origin + QPointF(dot * cell + _spacing, jumpHeight + _spacing - liftAt(dot, elapsed, jumpHeight));
        painter.drawEllipse(QRectF(topLeft, QSizeF(_diameter, _diameter)));
    }
}

void AnimatedDots::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Starting after a stop begins the cycle again with the first dot.
    _animation->start();
}

void AnimatedDots::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    _animation->stop();
}

AnimatedDotsLarge::AnimatedDotsLarge(QWidget *parent)
    : AnimatedDots(KitColors::purple, 8, 6, parent)
{
}
