#pragma once

#include "platform/async/clock.h"

#include <QDateTime>

#include <vector>

// A clock whose time moves only when told to. Advancing fires the timers that fall due,
// one at a time in the order of their due times (timers due at the same moment in the
// order they were started), with now() at each timer's due time while it runs; sleeps
// awaiting the clock resume the same way. Timers started by a callback fire within the
// same advance when they fall due before its end.
class ManualClock final : public Clock {
public:
    // Starts at the given UTC time (by default 2024-01-01 00:00:00 UTC).
    explicit ManualClock(QDateTime start = {});
    ~ManualClock() override;

    QDateTime now() const override;

    void advance(std::chrono::milliseconds by);
    // Timers started and neither fired (single-shot) nor stopped.
    int pendingTimerCount() const;

protected:
    std::unique_ptr<ClockTimer> createTimer(std::chrono::milliseconds interval, bool repeating,
                                            Callback callback) override;

private:
    struct Entry;
    class Timer;

    std::shared_ptr<Entry> nextDue(std::chrono::milliseconds until);
    void fire(Entry &entry);

    QDateTime _start;
    std::chrono::milliseconds _elapsed{0};
    quint64 _nextSequence = 0;
    std::vector<std::shared_ptr<Entry>> _entries;
};
