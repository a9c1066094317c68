#pragma once

#include <QWidget>

class QVariantAnimation;

// What the kit's check boxes and its animated radio share: a controlled mark that shows
// the caller's value, switches its look with an animation when the caller gives it another
// value, and shrinks slightly while a press is held on it. A tap only reports the wish to
// change; the mark changes when the caller sets the new value.
class SelectionMark : public QWidget {
    Q_OBJECT
public:
    bool isPressed() const { return _pressed; }
    // The press shrink in progress: 1 at rest.
    qreal scale() const;
    // The look switch in progress: 0 just after a change, 1 when settled.
    qreal switchProgress() const;

protected:
    struct Timing {
        int switchMs;
        qreal pressedScale;
        bool pressEaseOut; // else linear
    };
    SelectionMark(Timing timing, QWidget *parent);

    // Starts the switch from the look shown now.
    void startSwitch();
    virtual void tapped() = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void setPressed(bool pressed);

    Timing _timing;
    bool _pressed = false;
    QVariantAnimation *_switch;
    QVariantAnimation *_press;
};
