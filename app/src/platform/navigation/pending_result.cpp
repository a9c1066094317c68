#include "platform/navigation/pending_result.h"

#include <QCoreApplication>

#include <algorithm>

struct PendingResult::Awaiter::State {
    bool done = false;
    QVariant value;
    std::vector<std::coroutine_handle<>> waiting;
};

namespace {

// A coroutine whose result was given, waiting for the event-loop turn that resumes it. The
// serial tells a turn meant for an earlier wait of the same coroutine from its current one.
struct Scheduled {
    quint64 serial = 0;
    std::coroutine_handle<> handle;
};

std::vector<Scheduled> g_scheduled;
quint64 g_lastSerial = 0;

// Resumes the coroutine unless it was resumed already (by resumeScheduled).
void resumeIfScheduled(quint64 serial)
{
    const auto it = std::find_if(g_scheduled.begin(), g_scheduled.end(), [serial](const Scheduled &s) { return s.serial == serial; });
    if (it == g_scheduled.end())
        return;
    const std::coroutine_handle<> handle = it->handle;
    g_scheduled.erase(it);
    handle.resume();
}

} // namespace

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
        if (auto *app = QCoreApplication::instance()) {
            const quint64 serial = ++g_lastSerial;
            g_scheduled.push_back({serial, handle});
            QMetaObject::invokeMethod(app, [serial] { resumeIfScheduled(serial); }, Qt::QueuedConnection);
        } else {
            handle.resume();
        }
    }
}

void PendingResult::resumeScheduled()
{
    // A resumed coroutine may give further results; their waiters are resumed as well.
    while (!g_scheduled.empty())
        resumeIfScheduled(g_scheduled.front().serial);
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
