/*
 * Draws three loading placeholders: a centred box of animated dots, a badge with a turning icon
 * and a flat grey ellipse. The box and the ellipse are plain fills with no animation of their own.
 * The badge drives itself: its looping animation asks for a repaint on each value, and the paint
 * handler reads the angle back from it.
 */
#include "common/widgets/loaders/loading_boxes.h"

#include "common/widgets/buttons/animated_dots.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_paint.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

// A rounded box in one fill.
class FilledBox : public QWidget {
public:
    FilledBox(QColor fill, qreal radius)
        : _fill(std::move(fill))
        , _radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitPaint::flatFill(painter, _fill);
        painter.drawRoundedRect(rect(), _radius, _radius);
    }

private:
    QColor _fill;
    qreal _radius;
};

} // namespace

// fromRgba keeps the alpha in 0xE5 (229 of 255); a QColor built straight from the number would
// drop it and be opaque.
ThreeDotsLoadingContainer::ThreeDotsLoadingContainer(QWidget *parent)
    : QWidget(parent)
    , _box(new FilledBox(QColor::fromRgba(0xE5F4F4FDu), 16))
{
    _box->setFixedSize(136, 136);
    auto *inner = new QVBoxLayout(_box);
    inner->addWidget(new AnimatedDotsLarge, 0, Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the box to the layout also makes this widget its parent, so it is released with it.
    layout->addWidget(_box, 0, Qt::AlignCenter);
}

ImageUploadLoader::ImageUploadLoader(QWidget *parent)
    : QWidget(parent)
    , _controller(new QVariantAnimation(this))
{
    setFixedSize(18, 18);
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    _controller->setDuration(1000);
    _controller->setLoopCount(-1);
    connect(_controller, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    _controller->start();
}

qreal ImageUploadLoader::angle() const
{
    return 360.0 * _controller->currentValue().toReal();
}

bool ImageUploadLoader::isAnimating() const
{
    return _controller->state() == QAbstractAnimation::Running;
}

void ImageUploadLoader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, QColor(255, 255, 255, 128));
    painter.drawRoundedRect(rect(), 4, 4);
    // Moved to the centre before turning, so the icon spins about its own middle; the square is
    // drawn earlier to stay upright.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(angle());
    KitIcon{KitIcons::arrowRepeat, KitColors::black}.paint(painter, QRectF(-6, -6, 12, 12));
}

CircleSkeletonAvatar::CircleSkeletonAvatar(qreal width, qreal height, QWidget *parent)
    : QWidget(parent)
{
    // Rounded up to whole pixels: 40.2 becomes 41.
    setFixedSize(int(std::ceil(width)), int(std::ceil(height)));
}

void CircleSkeletonAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KitPaint::flatFill(painter, KitColors::inactive);
    painter.drawEllipse(rect());
}
