#include "platform/navigation/pending_result.h"

#include <QCoreApplication>

struct PendingResult::Awaiter::State {
    bool done = false;
    QVariant value;
    std::vector<std::coroutine_handle<>> waiting;
};

PendingResult::PendingResult()
    : _state(std::make_shared<Awaiter::State>())
{
}

bool PendingResult::isDone() const
{
    return _state->done;
}

QVariant PendingResult::value() const
{
    return _state->value;
}

void PendingResult::complete(const QVariant &value)
{
    if (_state->done)
        return;
    _state->done = true;
    _state->value = value;
    const auto waiting = std::exchange(_state->waiting, {});
    for (const auto handle : waiting) {
        if (auto *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [handle] { handle.resume(); }, Qt::QueuedConnection);
        else
            handle.resume();
    }
}

PendingResult::Awaiter PendingResult::operator co_await() const
{
    return Awaiter(_state);
}

PendingResult::Awaiter::Awaiter(std::shared_ptr<State> state)
    : _state(std::move(state))
{
}

bool PendingResult::Awaiter::await_ready() const noexcept
{
    return _state->done;
}

void PendingResult::Awaiter::await_suspend(std::coroutine_handle<> waiting)
{
    _state->waiting.push_back(waiting);
}

QVariant PendingResult::Awaiter::await_resume() const
{
    return _state->value;
}
