#pragma once

#include <QWidget>

#include <functional>

// A widget that runs its action on a tap: a press and a release inside it. A press that
// slides off before the release is no tap. Without an action it leaves presses to its
// parent.
class TapArea : public QWidget {
    Q_OBJECT
public:
    explicit TapArea(std::function<void()> onTap, QWidget *parent = nullptr);

    bool hasTap() const { return bool(_onTap); }

protected:
    // A press inside that may still become a tap.
    bool isPressed() const { return _pressed; }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> _onTap;
    bool _pressed = false;
};
