/*
 * Ties a network reply to a waiting coroutine and ends the reply early on cancellation, client
 * closing or a time-out. Signals, timer and tokens work on one shared State: the first cause to
 * stop a running reply is recorded there, then the waiter is resumed. The awaiter reads the same
 * State to skip waiting when the reply is already done.
 */
#include "platform/http/reply_watch.h"

#include <QNetworkReply>
#include <QTimer>

#include <utility>

ReplyWatch::ReplyWatch(QNetworkReply *reply, const std::optional<CancelToken> &cancelToken,
                       const CancelToken &closing, std::chrono::milliseconds connectTimeout,
                       std::chrono::milliseconds receiveTimeout)
    : _reply(reply)
    , _state(std::make_shared<State>())
{
    const auto state = _state;
    const QPointer<QNetworkReply> guarded(reply);
    const auto stopWith = [state, guarded](Stop why, const QString &reason) {
        if (state->stop == Stop::None && guarded && !guarded->isFinished()) {
            // Recorded before abort(), which emits finished() synchronously and so resumes the
            // waiter, who must already find the cause.
            state->stop = why;
            state->cancelReason = reason;
            guarded->abort();
        }
        // An aborted network reply has finished (and resumed the waiter) by now; any other
        // kind of reply is not waited for any longer either.
        resumeWaiting(*state);
    };

    const auto onCancel = [stopWith](const QString &reason) { stopWith(Stop::Cancelled, reason); };
    if (cancelToken)
        _cancelSubscription = cancelToken->onCancel(onCancel);
    _closingSubscription = closing.onCancel(onCancel);

    // The timer lives with the reply, so a signal that comes after the watch ended finds it.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, timer, [state] { resumeWaiting(*state); });
    QObject::connect(timer, &QTimer::timeout, reply, [state, stopWith] {
        stopWith(state->connected ? Stop::ReceiveTimeout : Stop::ConnectTimeout, {});
    });
    // Activity marks the reply connected and restarts the timer, so receiveTimeout limits silence,
    // not total time: with 10 s, a chunk every 8 s does not time out. With zero the timer is
    // stopped, or the connect limit would keep running.
    const auto progress = [state, timer, receiveTimeout] {
        state->connected = true;
        if (receiveTimeout.count() > 0)
            timer->start(receiveTimeout);
        else
            timer->stop();
    };
    QObject::connect(reply, &QNetworkReply::requestSent, timer, [state] { state->sentSignalled = true; });
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, [state](qint64 sent, qint64 total) {
        state->uploaded = sent;
        state->uploadTotal = total;
    });
    QObject::connect(reply, &QNetworkReply::encrypted, timer, progress);
    QObject::connect(reply, &QNetworkReply::requestSent, timer, progress);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, progress);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, progress);
    QObject::connect(reply, &QNetworkReply::downloadProgress, timer, progress);
    QObject::connect(reply, &QIODevice::readyRead, timer, progress);

    if (connectTimeout.count() > 0)
        timer->start(connectTimeout);
}

ReplyWatch::~ReplyWatch()
{
    // Deferred, because the watch may be destroyed by a coroutine resumed inside one of the
    // reply's own signals. The child timer goes with the reply.
    if (_reply)
        _reply->deleteLater();
}

void ReplyWatch::resumeWaiting(State &state)
{
    // The handle is emptied before resuming, so stopWith's own call, coming after abort() has
    // already resumed the waiter, finds nothing to resume twice.
    if (const std::coroutine_handle<> waiting = std::exchange(state.waiting, {}))
        waiting.resume();
}

ReplyWatch::Finished::Finished(std::shared_ptr<State> state, QPointer<QNetworkReply> reply)
    : _state(std::move(state))
    , _reply(std::move(reply))
{
}

bool ReplyWatch::Finished::await_ready() const noexcept
{
    // Suspending on a finished or deleted reply would hang, since no later signal would resume the
    // coroutine.
    return _state->stop != Stop::None || !_reply || _reply->isFinished();
}

void ReplyWatch::Finished::await_suspend(std::coroutine_handle<> waiting) noexcept
{
    _state->waiting = waiting;
}
