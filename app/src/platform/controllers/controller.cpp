#include "platform/controllers/controller.h"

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

Controller::~Controller() = default;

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
}
