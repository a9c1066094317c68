/*
 * Bounds a reply's body by feeding the sizes it learns of, announced or arrived, into one check
 * that aborts the reply at the first excess.
 */
#include "platform/http/reply_body_limit.h"

#include <QNetworkReply>

#include <memory>

void ReplyBodyLimit::watch(QNetworkReply *reply, qint64 maxBytes, std::function<void()> onRefused)
{
    // The check is copied into several connections; the shared flag makes them refuse once between
    // them.
    auto refused = std::make_shared<bool>(false);
    const auto refuseIfOver = [reply, maxBytes, refused, onRefused = std::move(onRefused)](qint64 size) {
        if (size <= maxBytes || *refused || reply->isFinished())
            return;
        *refused = true;
        // Called first because abort() emits finished() before it returns, and handlers of that
        // signal may need what the callback records.
        onRefused();
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuseIfOver] {
        bool known = false;
        // Without a Content-Length, known stays false and the arriving bytes decide.
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known)
            refuseIfOver(announced);
    });
    // Nothing reads the reply before it finished, so what it holds is all that came so far
    // (unpacked, for a compressed body).
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, refuseIfOver] { refuseIfOver(reply->bytesAvailable()); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [refuseIfOver](qint64 received, qint64) { refuseIfOver(received); });
}

bool ReplyBodyLimit::bodyFits(const QNetworkReply &reply, qint64 maxBytes)
{
    return reply.bytesAvailable() <= maxBytes;
}
