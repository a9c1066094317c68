#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

struct CheckmarkOptions {
    bool success = true; // true: the check mark, false: the cross
    QColor color;
    qreal checkWidth = 80;
    qreal checkHeight = 60;
    qreal crossSize = 56;
    qreal checkStrokeWidth = 8;
    qreal crossStrokeWidth = 8;
};

// The check mark or cross of the result overlays, drawn once over 400 ms (linear) from the
// moment it is created.
class AnimatedCheckmarkV2 : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedCheckmarkV2(CheckmarkOptions options, QWidget *parent = nullptr);

    qreal progress() const;
    // Jumps to the end of the drawing (pictures of the finished mark).
    void finish();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CheckmarkOptions _options;
    QVariantAnimation *_controller;
};

// The small check mark of the step list of the task-module loading page: 19 x 19, stroke
// 1.5, purple; the cross (success false) follows AnimatedCheckmarkV2.
class AnimatedCheckmark : public AnimatedCheckmarkV2 {
    Q_OBJECT
public:
    explicit AnimatedCheckmark(bool success = true, QWidget *parent = nullptr);
};
