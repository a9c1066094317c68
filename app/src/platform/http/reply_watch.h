#pragma once

#include "platform/http/cancel_token.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkReply;

// Watches one running reply for the client and owns it (deleted later when the watch
// ends). Aborts the reply when its cancel token is cancelled or a time-out passes, and
// remembers which of these stopped it, since an aborted reply looks the same in each case.
//
// The connect time-out runs from the start until the connection is up (the TLS handshake
// done, or the request written); the receive time-out then runs again after every sign
// of progress (bytes sent or received), so it limits a silence, not the whole transfer.
// A time-out of zero is no limit.
class ReplyWatch {
public:
    enum class Stop { None, Cancelled, ConnectTimeout, ReceiveTimeout };

    ReplyWatch(QNetworkReply *reply, const std::optional<CancelToken> &cancelToken,
               std::chrono::milliseconds connectTimeout, std::chrono::milliseconds receiveTimeout);
    ~ReplyWatch();
    ReplyWatch(const ReplyWatch &) = delete;
    ReplyWatch &operator=(const ReplyWatch &) = delete;

    Stop stop() const { return _state->stop; }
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
    };

    QPointer<QNetworkReply> _reply;
    std::shared_ptr<State> _state;
    CancelToken::Subscription _cancelSubscription;
};
