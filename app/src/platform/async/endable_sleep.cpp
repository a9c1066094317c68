#include "platform/async/endable_sleep.h"

#include <QObject>
#include <QPointer>

EndableSleep::EndableSleep(std::chrono::milliseconds duration)
    : _duration(duration)
{
}

void EndableSleep::suspend(std::coroutine_handle<> sleeper)
{
    _sleeper = sleeper;
    _timer = Clock::instance().startSingleShot(_duration, [this] { finish(true); });
}

void EndableSleep::end()
{
    finish(false);
}

void EndableSleep::finish(bool passed)
{
    if (_done)
        return;
    _done = true;
    _passed = passed;
    const std::coroutine_handle<> sleeper = _sleeper;
    if (!passed)
        _timer.reset();
    if (sleeper)
        sleeper.resume(); // may destroy this object: nothing after it
}

QCoro::Task<bool> sleepWhileAlive(const QObject *owner, std::chrono::milliseconds duration)
{
    if (!owner)
        co_return false;
    EndableSleep sleep(duration);
    // The connection's context lives in this frame, so it goes when the sleep is over.
    QObject context;
    QObject::connect(owner, &QObject::destroyed, &context, [&sleep] { sleep.end(); });
    co_return co_await sleep.wait();
}
