#include "platform/async/manual_clock.h"

#include <algorithm>

// One started timer. Its handle and the clock share it, so a handle can outlive the clock
// and stop() never reaches back into a clock that is gone.
struct ManualClock::Entry {
    std::chrono::milliseconds due;
    std::chrono::milliseconds interval;
    bool repeating = false;
    bool active = true;
    quint64 sequence = 0;
    // Shared so a callback that stops its own timer is not destroyed while it runs.
    std::shared_ptr<Clock::Callback> callback;
};

// Stopping through the handle only marks the shared entry; the clock drops it later.
class ManualClock::Timer final : public ClockTimer {
public:
    explicit Timer(std::shared_ptr<Entry> entry)
        : _entry(std::move(entry))
    {
    }
    ~Timer() override { stop(); }

    void stop() override
    {
        _entry->active = false;
        _entry->callback.reset();
    }
    bool isActive() const override { return _entry->active; }

private:
    std::shared_ptr<Entry> _entry;
};

ManualClock::ManualClock(QDateTime start)
    : _start(start.isValid() ? start.toUTC() : QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC))
{
}

ManualClock::~ManualClock()
{
    for (const auto &entry : _entries) {
        entry->active = false;
        entry->callback.reset();
    }
}

QDateTime ManualClock::now() const
{
    return _start.addMSecs(_elapsed.count());
}

void ManualClock::advance(std::chrono::milliseconds by)
{
    const auto until = _elapsed + std::max(by, std::chrono::milliseconds::zero());
    while (const auto entry = nextDue(until)) {
        _elapsed = std::max(_elapsed, entry->due);
        fire(*entry);
    }
    // A callback may itself have advanced the clock beyond this call's end.
    _elapsed = std::max(_elapsed, until);
}

int ManualClock::pendingTimerCount() const
{
    return int(std::count_if(_entries.begin(), _entries.end(), [](const auto &entry) { return entry->active; }));
}

std::unique_ptr<ClockTimer> ManualClock::createTimer(std::chrono::milliseconds interval, bool repeating,
                                                     Callback callback)
{
    auto entry = std::make_shared<Entry>();
    entry->due = _elapsed + interval;
    entry->interval = interval;
    entry->repeating = repeating;
    entry->sequence = _nextSequence++;
    entry->callback = std::make_shared<Callback>(std::move(callback));
    _entries.push_back(entry);

    return std::make_unique<Timer>(std::move(entry));
}

std::shared_ptr<ManualClock::Entry> ManualClock::nextDue(std::chrono::milliseconds until)
{
    std::erase_if(_entries, [](const auto &entry) { return !entry->active; });
    const auto earliest = std::min_element(_entries.begin(), _entries.end(), [](const auto &a, const auto &b) {
        return std::tie(a->due, a->sequence) < std::tie(b->due, b->sequence);
    });
    if (earliest == _entries.end() || (*earliest)->due > until)
        return nullptr;
    return *earliest;
}

void ManualClock::fire(Entry &entry)
{
    const auto callback = entry.callback;
    if (entry.repeating) {
        entry.due += entry.interval;
        entry.sequence = _nextSequence++;
    } else {
        entry.active = false;
        entry.callback.reset();
    }
    (*callback)();
}
