#pragma once

#include "platform/async/clock.h"

// Wall-clock time (wall_time, shifted where a run chose an instant) and Qt timers on the
// event loop of the calling thread.
class RealClock final : public Clock {
public:
    QDateTime now() const override;

protected:
    std::unique_ptr<ClockTimer> createTimer(std::chrono::milliseconds interval, bool repeating,
                                            Callback callback) override;
};
