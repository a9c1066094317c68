/*
 * Paints a ring of ticks whose shading steps round as a looping animation runs. Showing the widget
 * starts the animation and hiding it stops it. Each value change asks for a repaint, and the paint
 * handler works out the shades from the current value alone. The radius sets both the fixed size
 * and the tick's shape.
 */
#include "common/widgets/loaders/cupertino_loader.h"

#include "common/widgets/kit_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int tickCount = 8;

QColor mix(const QColor &from, const QColor &to, qreal amount)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount);
}

} // namespace

CupertinoLoader::CupertinoLoader(qreal radius, QWidget *parent)
    : QWidget(parent)
    , _radius(radius)
    , _animation(new QVariantAnimation(this))
{
    setFixedSize(sizeHint());
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(1000);
    _animation->setLoopCount(-1);
    connect(_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize CupertinoLoader::sizeHint() const
{
    const int side = int(std::ceil(2 * _radius));
    return QSize(side, side);
}

bool CupertinoLoader::isAnimating() const
{
    return _animation->state() == QAbstractAnimation::Running;
}

void CupertinoLoader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    _animation->start();
}

void CupertinoLoader::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    _animation->stop();
}

void CupertinoLoader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    // At the end value 1.0 the floor below gives 8, which the modulo brings back to tick 0.
    const qreal progress = _animation->currentValue().toReal();
    // The leading tick moves one step at a time, as the platform's spinner does.
    const int leading = int(std::floor(progress * tickCount)) % tickCount;
    const qreal thickness = _radius * 0.15;
    // The tick at twelve o'clock, from the rim halfway to the centre: radius 9 spans y -9 to -4.5.
    const QRectF tick(-thickness / 2, -_radius, thickness, _radius / 2);
    for (int i = 0; i < tickCount; ++i) {
        // 0 for the leading tick, growing towards the trailing ones.
        const int behind = (leading - i + tickCount) % tickCount;
        // Without the save and restore the turns would add up from tick to tick.
        painter.save();
        painter.rotate(360.0 * i / tickCount);
        painter.setPen(Qt::NoPen);
        // Dividing by 7 gives the last tick the full border colour: with tick 2 leading, tick 5 is
        // (2 - 5 + 8) % 8 = 5 behind, so 5/7 of the way.
        painter.setBrush(mix(KitColors::secondaryText, KitColors::border, qreal(behind) / (tickCount - 1)));
        painter.drawRoundedRect(tick, 1, 1);
        painter.restore();
    }
}
