#include "platform/controllers/controller.h"

#include "platform/async/endable_sleep.h"

#include <QTimer>

AliveGuard::AliveGuard(const Controller *controller)
    : _controller(controller)
{
}

bool AliveGuard::operator()() const
{
    return _controller && !_controller->isClosed();
}

Controller::Controller(QObject *parent)
    : QObject(parent)
{
}

Controller::~Controller()
{
    // A controller deleted without its close still ends the sleeps that wait on it; their
    // coroutines see it closed.
    if (!_closed) {
        _closed = true;
        emit closed();
    }
}

void Controller::start()
{
    if (_started)
        return;
    _started = true;
    onInit();
    // The timer's context is this object: a controller deleted before the next turn never
    // gets onReady, and one closed in between does not either.
    QTimer::singleShot(0, this, [this] {
        if (!_closed)
            onReady();
    });
}

void Controller::close()
{
    if (_closed)
        return;
    _closed = true;
    if (_started)
        onClose();
    emit closed();
}

QCoro::Task<bool> Controller::sleepWhileOpen(std::chrono::milliseconds duration)
{
    if (_closed)
        co_return false;
    EndableSleep sleep(duration);
    // The connection's context lives in this frame, so it goes when the sleep is over.
    QObject context;
    connect(this, &Controller::closed, &context, [&sleep] { sleep.end(); });
    co_return co_await sleep.wait();
}
