#pragma once

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

class QDateTime;

// A running timer of a Clock. Destroying the handle stops the timer, so a timer owned by
// an object can never call back into it after it is gone.
class ClockTimer {
public:
    virtual ~ClockTimer();

    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The one source of time and timers for the whole library: debounces, back-off waits,
// countdowns, probes and overlay timers all go through the app-wide instance, so tests can
// install a ManualClock and advance time by hand instead of sleeping.
class Clock {
public:
    using Callback = std::function<void()>;

    virtual ~Clock();

    // The current time, in UTC.
    virtual QDateTime now() const = 0;

    // Calls back once after the delay (a delay of zero or less: on the next turn).
    std::unique_ptr<ClockTimer> startSingleShot(std::chrono::milliseconds delay, Callback callback);
    // Calls back every interval until stopped; intervals below 1 ms count as 1 ms.
    std::unique_ptr<ClockTimer> startRepeating(std::chrono::milliseconds interval, Callback callback);

    // Completes after the duration; a duration of zero or less completes at once.
    QCoro::Task<> sleep(std::chrono::milliseconds duration);

    // The app-wide clock: the installed one, else the real clock.
    static Clock &instance();
    // Makes the clock the app-wide one (not taking ownership); nullptr restores the real
    // clock. A clock that is destroyed while installed uninstalls itself.
    static void setInstance(Clock *clock);

protected:
    virtual std::unique_ptr<ClockTimer> createTimer(std::chrono::milliseconds interval, bool repeating,
                                                    Callback callback) = 0;
};
