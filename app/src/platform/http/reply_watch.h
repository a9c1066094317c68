#pragma once

#include "platform/http/cancel_token.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>

class QNetworkReply;

// Watches one running reply for the client and owns it (deleted later when the watch
// ends). Aborts the reply when its cancel token or the client's closing token is
// cancelled or a time-out passes, and remembers which of these stopped it, since an
// aborted reply looks the same in each case.
//
// The connect time-out runs from the start until the connection is up (the TLS handshake
// done, or the request written); the receive time-out then runs again after every sign
// of progress (bytes sent or received), so it limits a silence, not the whole transfer.
// A time-out of zero is no limit.
//
// The client awaits finished() rather than the reply itself: a reply deleted with its
// network manager never emits finished, and a coroutine waiting for that signal would
// stay suspended for good. A stop ends the wait even when the reply does not finish.
class ReplyWatch {
    struct State;

public:
    enum class Stop { None, Cancelled, ConnectTimeout, ReceiveTimeout };

    ReplyWatch(QNetworkReply *reply, const std::optional<CancelToken> &cancelToken, const CancelToken &closing,
               std::chrono::milliseconds connectTimeout, std::chrono::milliseconds receiveTimeout);
    ~ReplyWatch();
    ReplyWatch(const ReplyWatch &) = delete;
    ReplyWatch &operator=(const ReplyWatch &) = delete;

    // co_await watch.finished(): resumes once, when the reply finished or the watch stopped it.
    class Finished {
    public:
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiting) noexcept;
        void await_resume() const noexcept {}

    private:
        friend class ReplyWatch;
        Finished(std::shared_ptr<State> state, QPointer<QNetworkReply> reply);

        std::shared_ptr<State> _state;
        QPointer<QNetworkReply> _reply;
    };
    Finished finished() const { return Finished(_state, _reply); }

    Stop stop() const { return _state->stop; }
    // The reason given to the token that stopped the reply.
    const QString &cancelReason() const { return _state->cancelReason; }
    // The request was written completely: the network layer reported it sent and every
    // byte of the body was uploaded.
    bool requestSent() const
    {
        return _state->sentSignalled && (_state->uploadTotal <= 0 || _state->uploaded >= _state->uploadTotal);
    }

private:
    struct State {
        Stop stop = Stop::None;
        QString cancelReason;
        bool connected = false;
        bool sentSignalled = false;
        qint64 uploaded = 0;
        qint64 uploadTotal = -1;
        // The coroutine in finished(), until it is resumed.
        std::coroutine_handle<> waiting;
    };

    // Resumes the waiting coroutine, if any; it may end the watch before this returns.
    static void resumeWaiting(State &state);

    QPointer<QNetworkReply> _reply;
    std::shared_ptr<State> _state;
    CancelToken::Subscription _cancelSubscription;
    CancelToken::Subscription _closingSubscription;
};
