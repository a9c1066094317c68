#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// Three round dots that jump one after another: each movement up or down takes 400 ms,
// and the next dot starts when the one before has landed. Shown by loading buttons and
// loading boxes instead of their content.
class AnimatedDots : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedDots(QColor color, QWidget *parent = nullptr);

    QColor color() const { return _color; }
    void setColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // How far (in pixels, 0 to the jump height) each dot is up at `elapsedMs` into a cycle.
    static qreal liftAt(int dot, int elapsedMs, qreal jump);

protected:
    AnimatedDots(QColor color, qreal diameter, qreal spacing, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor _color;
    qreal _diameter;
    qreal _spacing; // free space on every side of each dot
    QVariantAnimation *_animation;
};

// The same indicator with 8 px dots and 6 px of space around each, always purple.
class AnimatedDotsLarge : public AnimatedDots {
    Q_OBJECT
public:
    explicit AnimatedDotsLarge(QWidget *parent = nullptr);
};
