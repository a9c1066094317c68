#pragma once

#include "common/models/json_read.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// Readers of reply bodies for the repositories. They throw JsonReadError on a body of
// another shape, so the repository reports its invalid-response kind and never a part of
// a list or record.
class ReplyReaders {
public:
    ReplyReaders() = delete;

    // The body as an object.
    static QJsonObject objectOf(const QJsonValue &body);

    // Every element of the list under key of the body, read in order; a missing key, a
    // value that is not a list or an element that is not an object fails the whole read.
    template<typename Reader>
    static auto listUnder(const QJsonValue &body, const QString &key, Reader reader)
    {
        const QJsonValue list = objectOf(body).value(key);
        if (!list.isArray())
            JsonRead::fail(key, QStringLiteral("a list"));
        using T = decltype(reader(QJsonObject()));
        QList<T> result;
        const QJsonArray array = list.toArray();
        result.reserve(array.size());
        for (const QJsonValue &element : array)
            result.append(reader(JsonRead::objectElement(element, key)));
        return result;
    }
};
