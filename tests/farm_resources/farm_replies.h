#pragma once

#include "fake_backend.h"

#include <QByteArray>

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
