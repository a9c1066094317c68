/*
 * Plays a check mark or a cross once in a fixed-size widget. A single animation from 0 to 1 holds
 * the progress: each change asks for a repaint, and paintEvent() passes the current value to the
 * painter of the chosen mark.
 */
#include "common/animations/animated_checkmark_v2.h"

#include "common/animations/checkmark_painter.h"
#include "common/widgets/kit_colors.h"

#include <QPainter>
#include <QVariantAnimation>

AnimatedCheckmarkV2::AnimatedCheckmarkV2(CheckmarkOptions options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _controller(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    _controller->setDuration(400);
    connect(_controller, &QVariantAnimation::valueChanged, this, [this] { update(); });
    _controller->start();
}

qreal AnimatedCheckmarkV2::progress() const
{
    return _controller->currentValue().toReal();
}

void AnimatedCheckmarkV2::finish()
{
    // Moving the animation's time to its end makes progress() return 1, so the next paint draws
    // the whole mark.
    _controller->setCurrentTime(_controller->duration());
    update();
}

QSize AnimatedCheckmarkV2::sizeHint() const
{
    return _options.success ? QSizeF(_options.checkWidth, _options.checkHeight).toSize()
                            : QSizeF(_options.crossSize, _options.crossSize).toSize();
}

void AnimatedCheckmarkV2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QSizeF canvas = sizeHint();
    // The mark keeps its preferred size and is centred in any extra room: 80 wide in a widget of
    // 100, it is shifted by 10.
    painter.translate((width() - canvas.width()) / 2, (height() - canvas.height()) / 2);
    // The radius of 8 is an upper limit; a stroke of 1.5 brings it down to 0.75.
    if (_options.success)
        CheckmarkPainter{progress(), _options.checkStrokeWidth, _options.color, 8}.paint(painter, canvas);
    else
        CrossPainter{progress(), _options.crossStrokeWidth, _options.color}.paint(painter, canvas);
}

AnimatedCheckmark::AnimatedCheckmark(bool success, QWidget *parent)
    : AnimatedCheckmarkV2({.success = success,
                           .color = KitColors::purple,
                           .checkWidth = 19,
                           .checkHeight = 19,
                           .crossSize = 56,
                           .checkStrokeWidth = 1.5,
                           .crossStrokeWidth = 1.0},
                          parent)
{
}
