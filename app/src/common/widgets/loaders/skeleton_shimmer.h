#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QPointer>
#include <QWidget>

#include <chrono>

class QVariantAnimation;

// Draws `child` with a light band sweeping across it from left to right once per `period`:
// the band replaces the child's colours only where the child has painted, so the shapes of
// a skeleton shimmer and the space between them stays clear.
class SkeletonShimmer : public QWidget {
    Q_OBJECT
public:
    SkeletonShimmer(QWidget *child, std::chrono::milliseconds period, QWidget *parent = nullptr);

    QWidget *child() const { return _child; }
    // Where the sweep is, 0 to 1.
    qreal progress() const;
    bool isAnimating() const;

    // The band at sweep position `t` over a child `width` wide: the gradient runs over one
    // width, shifted by (2t - 1) widths; a width not above 0 counts as 1.
    static QLinearGradient band(qreal t, qreal width);

    // The child with the band over it, as it is shown now.
    QImage paintedLayer() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> _child;
    QWidget *_overlay;
    // Set once here and released with the shimmer.
    QVariantAnimation *const _controller;
};
