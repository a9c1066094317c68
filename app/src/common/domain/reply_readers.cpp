/*
 * Refuses a non-object body, which toObject would silently turn into an empty object.
 */
#include "common/domain/reply_readers.h"

QJsonObject ReplyReaders::objectOf(const QJsonValue &body)
{
    if (!body.isObject())
        throw JsonReadError(QStringLiteral("The reply body is not a JSON object"));
    return body.toObject();
}
