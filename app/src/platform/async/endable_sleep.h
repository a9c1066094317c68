#pragma once

#include "platform/async/clock.h"

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <memory>

class QObject;

// A sleep on the app-wide clock that its owner can end early. Its wait() yields true when the
// whole duration passed and false when end() came first. It lives in the sleeping coroutine's
// frame; end() resumes that coroutine at once, which may finish and destroy the sleep, so end()
// touches nothing after the resume.
class EndableSleep {
public:
    explicit EndableSleep(std::chrono::milliseconds duration);
    EndableSleep(const EndableSleep &) = delete;
    EndableSleep &operator=(const EndableSleep &) = delete;

    // What the sleeping coroutine awaits (`co_await sleep.wait()`); the awaiter may be copied,
    // the sleep stays where it is.
    struct Awaiter {
        EndableSleep *sleep;
        // A duration of zero or less completes at once, as Clock::sleep does.
        bool await_ready() const noexcept { return sleep->_done || sleep->_duration <= std::chrono::milliseconds::zero(); }
        void await_suspend(std::coroutine_handle<> sleeper) const { sleep->suspend(sleeper); }
        bool await_resume() const noexcept { return sleep->_done ? sleep->_passed : true; }
    };
    Awaiter wait() { return Awaiter{this}; }

    // Ends the sleep now (before it was awaited: the await completes at once); nothing once
    // it has ended.
    void end();

private:
    void suspend(std::coroutine_handle<> sleeper);
    void finish(bool passed);

    std::chrono::milliseconds _duration;
    std::coroutine_handle<> _sleeper;
    std::unique_ptr<ClockTimer> _timer;
    bool _passed = false;
    bool _done = false;
};

// Completes after the duration, or as soon as `owner` is destroyed; true when the whole duration
// passed. A detached step that waits belongs to its owner this way: it ends with the owner instead
// of staying suspended after it (and at the end of the process, where its frame would leak).
// Controllers use Controller::sleepWhileOpen, which also ends at the close.
//
// Take the answer in the if's init-statement, not in its condition: g++ 12 builds a co_await
// inside a condition (`if (!co_await sleepWhileAlive(...))`) so that the awaiting coroutine
// cannot be resumed, and the first resume after a real wait crashes.
QCoro::Task<bool> sleepWhileAlive(const QObject *owner, std::chrono::milliseconds duration);
