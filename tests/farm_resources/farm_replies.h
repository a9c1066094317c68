#pragma once

#include "fake_backend.h"

#include <QByteArray>
#include <QString>

// A scripted answer from a table row: status 0 drops the connection, an empty body is an
// empty response, any other body goes as JSON text (which may be broken on purpose).
inline FakeReply scripted(int status, const QByteArray &body)
{
    if (status == 0)
        return FakeReply::dropped();
    if (body.isEmpty())
        return FakeReply::empty(status);
    return FakeReply::raw(status, body, "application/json");
}

// Bodies that no reader may take for a record.
inline const QByteArray notJson = "<html>Bad gateway</html>";
inline const QByteArray truncatedJson = R"({"id": "x", "name": "cut o)";

// Where an operation's request goes.
struct Route {
    QByteArray method;
    QString path;
};

// Whether the answer is the expected one; an expectation that ends in "…" names only the
// beginning (for messages that carry a reader's own text).
inline bool matchesOutcome(const QString &answer, const QString &expected)
{
    return expected.endsWith(u'…') ? answer.startsWith(expected.chopped(1)) : answer == expected;
}
