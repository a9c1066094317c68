#pragma once

#include "platform/async/clock.h"
#include "platform/controllers/controller.h"

#include <chrono>
#include <memory>

// Base of the controller of a page built around a text field (an e-mail, a code): once the
// page's opening transition has ended, the page is asked to focus its field, unless the
// user has put the focus into one of its fields already. Closing ends the wait.
class FieldFocusController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

signals:
    // The page takes the focus from whatever holds it and gives it to its field.
    void focusRequested();
    // The page removes the keyboard focus from whatever holds it.
    void unfocusRequested();

protected:
    void onReady() override
    {
        _focusTimer.reset();
        // Lets the opening transition end before the field takes the focus.
        _focusTimer = Clock::instance().startSingleShot(std::chrono::milliseconds(320), [this] {
            if (isClosed() || fieldHasFocus())
                return;
            emit focusRequested();
        });
    }
    // A controller with more to end calls this first.
    void onClose() override { _focusTimer.reset(); }

    // Whether one of the page's fields holds the focus already: then the page keeps it.
    virtual bool fieldHasFocus() const { return false; }

private:
    std::unique_ptr<ClockTimer> _focusTimer;
};
