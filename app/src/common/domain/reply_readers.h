#pragma once

#include "common/data/provider_reply.h"
#include "common/models/json_read.h"
#include "common/models/json_rules.h"
#include "common/models/json_fields.h"
#include "platform/http/http_response.h"

#include <QByteArray>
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
        return listUnderObject(objectOf(body), key, reader);
    }

    // The same read straight from the bytes of the reply (see JsonTape), for the large
    // replies; reader takes an object of either form. A body the tape does not take is
    // decoded and read as above, so both reads accept and refuse the same bodies.
    template<typename Reader>
    static auto listUnder(const QByteArray &body, const QString &key, Reader reader)
    {
        if (const auto tape = JsonTape::parse(body); tape && tape->root().isObject())
            return listUnderObject(tape->root().toObject(), key, reader);
        return listUnder(HttpResponse::decodeBody(body), key, reader);
    }

    // The same read of a reply: from its tape when the provider read the body from the bytes
    // (ProviderOperation::bodyFromBytes), else from the decoded body.
    template<typename Reader>
    static auto listUnder(const ProviderReply &reply, const QString &key, Reader reader)
    {
        if (reply.tape && reply.tape->root().isObject())
            return listUnderObject(reply.tape->root().toObject(), key, reader);
        return listUnder(reply.result.value_or(QJsonValue()), key, reader);
    }

private:
    template<typename Object, typename Reader>
    static auto listUnderObject(const Object &object, const QString &key, Reader reader)
    {
        const auto list = object.value(key);
        if (!list.isArray())
            JsonRead::fail(key, QStringLiteral("a list"));
        using T = decltype(reader(list.toObject()));
        QList<T> result;
        const auto array = list.toArray();
        result.reserve(array.size());
        for (const auto &element : array)
            result.append(reader(JsonRules::objectElement(element, key)));
        return result;
    }
};
