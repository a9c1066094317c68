#include "platform/http/reply_watch.h"

#include <QNetworkReply>
#include <QTimer>

ReplyWatch::ReplyWatch(QNetworkReply *reply, const std::optional<CancelToken> &cancelToken,
                       std::chrono::milliseconds connectTimeout, std::chrono::milliseconds receiveTimeout)
    : _reply(reply)
    , _state(std::make_shared<State>())
{
    const auto state = _state;
    const QPointer<QNetworkReply> guarded(reply);
    const auto stopWith = [state, guarded](Stop why) {
        if (state->stop != Stop::None || !guarded || guarded->isFinished())
            return false;
        state->stop = why;
        return true;
    };

    if (cancelToken) {
        _cancelSubscription = cancelToken->onCancel([state, guarded, stopWith](const QString &reason) {
            if (stopWith(Stop::Cancelled)) {
                state->cancelReason = reason;
                guarded->abort();
            }
        });
    }

    // The timer lives with the reply, so a signal that comes after the watch ended finds it.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [state, guarded, stopWith] {
        if (stopWith(state->connected ? Stop::ReceiveTimeout : Stop::ConnectTimeout))
            guarded->abort();
    });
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
    if (_reply)
        _reply->deleteLater();
}
