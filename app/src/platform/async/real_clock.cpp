#include "platform/async/real_clock.h"

#include "platform/async/wall_time.h"

#include <QDateTime>
#include <QTimer>

namespace {

class RealClockTimer final : public ClockTimer {
public:
    RealClockTimer(std::chrono::milliseconds interval, bool repeating, Clock::Callback callback)
    {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setSingleShot(!repeating);
        _timer.setInterval(interval);
        // The callback may destroy this handle, and with it the timer, while the timer
        // emits; Qt allows a sender to be deleted by the slot it calls.
        QObject::connect(&_timer, &QTimer::timeout, &_timer, std::move(callback));
        _timer.start();
    }

    void stop() override { _timer.stop(); }
    bool isActive() const override { return _timer.isActive(); }

private:
    QTimer _timer;
};

} // namespace

QDateTime RealClock::now() const
{
    using namespace std::chrono;
    return QDateTime::fromMSecsSinceEpoch(duration_cast<milliseconds>(wall_time::now().time_since_epoch()).count(),
                                          Qt::UTC);
}

std::unique_ptr<ClockTimer> RealClock::createTimer(std::chrono::milliseconds interval, bool repeating,
                                                   Callback callback)
{
    return std::make_unique<RealClockTimer>(interval, repeating, std::move(callback));
}
