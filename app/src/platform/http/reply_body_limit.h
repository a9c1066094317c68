#pragma once

#include <QtGlobal>

#include <functional>

class QNetworkReply;

// The bound on a reply body that no way of sending it can pass. The network layer keeps the
// body of a running reply until it is read; its progress signal comes at most every 100 ms and
// its last report after the reply finished, so a body that grows past the bound between two
// reports, or a whole one that arrives at once, would be taken whole if only progress were
// watched. So the body is counted every time bytes arrive (readyRead) as well, and the reader
// asks bodyFits() once more before it reads a finished reply.
class ReplyBodyLimit {
public:
    ReplyBodyLimit() = delete;

    // Aborts the running reply as soon as its body is known to be larger than maxBytes: as
    // its Content-Length announces, or as its bytes arrive. onRefused runs once, just before
    // the abort, and never after the reply finished.
    static void watch(QNetworkReply *reply, qint64 maxBytes, std::function<void()> onRefused);

    // Whether the body held by the reply, not read yet, is no larger than maxBytes.
    static bool bodyFits(const QNetworkReply &reply, qint64 maxBytes);
};
