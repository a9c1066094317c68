/*
 * Ticks a caller-owned property down to 0 through a repeating timer that exists only while the
 * countdown runs.
 */
#include "platform/async/countdown.h"

#include "platform/async/clock.h"

Countdown::Countdown(QProperty<int> &secondsLeft, std::function<void()> finished)
    : _secondsLeft(secondsLeft)
    , _finished(std::move(finished))
{
}

Countdown::~Countdown() = default;

void Countdown::start()
{
    // The timer is this object's: it cannot call back once the countdown is gone.
    _timer = Clock::instance().startRepeating(std::chrono::seconds(1), [this] { tick(); });
}

void Countdown::stop()
{
    _timer.reset();
}

bool Countdown::isRunning() const
{
    return _timer && _timer->isActive();
}

void Countdown::tick()
{
    // From 1, this tick reaches 0 and finishes; a start at 0 or below finishes on the first tick,
    // value unchanged.
    if (_secondsLeft.value() > 0) {
        _secondsLeft = _secondsLeft.value() - 1;
        if (_secondsLeft.value() > 0)
            return;
    }
    _timer.reset();
    if (_finished)
        _finished();
}
