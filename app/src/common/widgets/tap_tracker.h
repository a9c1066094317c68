#pragma once

#include <QMouseEvent>
#include <QRect>

#include <utility>

// A tap of a custom-painted control: a left press, then a release inside the control.
// Both events are taken, so a tap never reaches what lies below.
class TapTracker {
public:
    void press(QMouseEvent *event)
    {
        event->accept();
        _pressed = event->button() == Qt::LeftButton;
    }

    // Whether this release ends a tap inside `area`.
    bool release(QMouseEvent *event, const QRect &area)
    {
        event->accept();
        return std::exchange(_pressed, false) && area.contains(event->position().toPoint());
    }

private:
    bool _pressed = false;
};
