#pragma once

#include "platform/async/clock.h"

// Wall-clock time and Qt timers on the event loop of the calling thread. A shift moves what
// now() reads by a fixed amount (a run at a chosen instant); timers still run in real time.
class RealClock final : public Clock {
public:
    explicit RealClock(std::chrono::seconds shift = std::chrono::seconds::zero())
        : _shift(shift)
    {
    }

    QDateTime now() const override;
    std::chrono::seconds shift() const { return _shift; }

protected:
    std::unique_ptr<ClockTimer> createTimer(std::chrono::milliseconds interval, bool repeating,
                                            Callback callback) override;

private:
    std::chrono::seconds _shift;
};
