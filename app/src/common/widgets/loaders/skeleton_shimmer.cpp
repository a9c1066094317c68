/*
 * Repaints a child widget in moving gradient colours. The child sits in the layout and an overlay
 * lies above it. Each animation step updates the overlay, whose paint handler asks the shimmer for
 * a fresh layer: the child rendered to an image, then recoloured by the band.
 */
#include "common/widgets/loaders/skeleton_shimmer.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Lies over the child and paints the child's shapes again in the band's colours.
class ShimmerOverlay : public QWidget {
public:
    explicit ShimmerOverlay(SkeletonShimmer *shimmer)
        : QWidget(shimmer)
        , _shimmer(shimmer)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), _shimmer->paintedLayer());
    }

private:
    SkeletonShimmer *_shimmer;
};

} // namespace

SkeletonShimmer::SkeletonShimmer(QWidget *child, std::chrono::milliseconds period, QWidget *parent)
    : QWidget(parent)
    , _child(child)
    , _overlay(new ShimmerOverlay(this))
    , _controller(new QVariantAnimation(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_child);
    // The layout has just made the child a newer sibling, which would otherwise lie above the
    // overlay.
    _overlay->raise();
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    _controller->setDuration(int(period.count()));
    _controller->setLoopCount(-1);
    connect(_controller, &QVariantAnimation::valueChanged, _overlay, qOverload<>(&QWidget::update));
    _controller->start();
}

qreal SkeletonShimmer::progress() const
{
    return _controller->currentValue().toReal();
}

bool SkeletonShimmer::isAnimating() const
{
    return _controller->state() == QAbstractAnimation::Running;
}

QLinearGradient SkeletonShimmer::band(qreal t, qreal width)
{
    const qreal w = width > 0 ? width : 1;
    // For a width of 200 the gradient runs from -200 to 0 at t = 0, from 0 to 200 at 0.5 and from
    // 200 to 400 at 1. Both ends leave the child in the flat edge colour, so the jump back to 0
    // does not show.
    const qreal shift = (2 * t - 1) * w;
    QLinearGradient gradient(shift, 0, shift + w, 0);
    gradient.setColorAt(0.15, QColor(0xFFF1F1F1u));
    gradient.setColorAt(0.5, QColor(0xFFF8F8F8u));
    gradient.setColorAt(0.85, QColor(0xFFF1F1F1u));
    return gradient;
}

void SkeletonShimmer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The overlay is not in the layout, so it has to be sized by hand.
    _overlay->setGeometry(rect());
}

QImage SkeletonShimmer::paintedLayer() const
{
    const QSize area = size().expandedTo(QSize(1, 1));
    const qreal ratio = devicePixelRatioF();
    QImage layer((QSizeF(area) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    // Only DrawChildren: with the window background drawn as well, the gaps would be opaque and
    // take the band.
    if (_child && _child->width() > 0 && _child->height() > 0)
        _child->render(&layer, _child->pos(), QRegion(), QWidget::DrawChildren);
    QPainter onChild(&layer);
    onChild.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    onChild.fillRect(QRect(QPoint(0, 0), area), band(progress(), width()));
    return layer;
}
