/*
 * Turns requests for timers and sleeps into calls of the virtual createTimer, and picks the
 * app-wide clock. The start methods clamp the delay first, and a sleep is a single-shot timer
 * whose callback resumes the coroutine.
 */
#include "platform/async/clock.h"

#include "platform/async/real_clock.h"

#include <coroutine>

namespace {

Clock *g_installed = nullptr;

// Suspends the awaiting coroutine until a single-shot timer of the clock fires. The timer
// is kept in the sleeping coroutine's frame; the awaiter itself stays trivially copyable.
struct SleepAwaiter {
    Clock *clock;
    std::chrono::milliseconds duration;
    std::unique_ptr<ClockTimer> *timer;

    bool await_ready() const noexcept { return duration <= std::chrono::milliseconds::zero(); }

    void await_suspend(std::coroutine_handle<> sleeper)
    {
        *timer = clock->startSingleShot(duration, [sleeper] { sleeper.resume(); });
    }

    void await_resume() const noexcept {}
};

} // namespace

ClockTimer::~ClockTimer() = default;

Clock::~Clock()
{
    // Only the installed clock clears the pointer; destroying another one leaves the installed
    // clock in place.
    if (g_installed == this)
        g_installed = nullptr;
}

std::unique_ptr<ClockTimer> Clock::startSingleShot(std::chrono::milliseconds delay, Callback callback)
{
    return createTimer(std::max(delay, std::chrono::milliseconds::zero()), false, std::move(callback));
}

std::unique_ptr<ClockTimer> Clock::startRepeating(std::chrono::milliseconds interval, Callback callback)
{
    // A repeating timer of 0 ms would stay due forever and keep ManualClock::advance from ending.
    return createTimer(std::max(interval, std::chrono::milliseconds(1)), true, std::move(callback));
}

QCoro::Task<> Clock::sleep(std::chrono::milliseconds duration)
{
    // Held in this frame, so destroying the suspended coroutine also stops the timer that would
    // resume it.
    std::unique_ptr<ClockTimer> timer;
    SleepAwaiter awaiter{this, duration, &timer};
    co_await awaiter;
}

Clock &Clock::instance()
{
    if (g_installed)
        return *g_installed;
    static RealClock realClock;
    return realClock;
}

void Clock::setInstance(Clock *clock)
{
    g_installed = clock;
}
