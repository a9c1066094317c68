#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>

#include <chrono>

class QVariantAnimation;

// Holds one child at its own preferred size, centred, and follows changes of that size
// over `duration` instead of jumping: its own preferred size moves from the old size to
// the new one, and the child is clipped to it meanwhile.
class AnimatedSizeBox : public QWidget {
    Q_OBJECT
public:
    AnimatedSizeBox(QWidget *child, std::chrono::milliseconds duration, QWidget *parent = nullptr);

    QSize sizeHint() const override { return _size; }
    QSize minimumSizeHint() const override { return _size; }
    QWidget *child() const { return _child; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _follow();
    void _placeChild();
    QSize _childSize() const;

    QPointer<QWidget> _child;
    QVariantAnimation *_animation;
    QSize _size;
};
