#include "platform/http/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

QJsonValue HttpResponse::decodedData() const
{
    // A body decoded to null decodes to null again, so no mark of its own is needed.
    return data.isNull() && !rawBody.isEmpty() ? decodeBody(rawBody) : data;
}

QJsonValue HttpResponse::decodeBody(const QByteArray &body)
{
    // The first character that is not blank (the blanks QByteArray::trimmed removes).
    const auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    qsizetype first = 0;
    while (first < body.size() && isBlank(body.at(first)))
        ++first;
    if (first == body.size())
        return QJsonValue::Null;
    QJsonParseError error{};
    // An object or a list, as almost every reply is, parses as it stands; a copy of a large
    // body would cost a good part of the parse.
    if (body.at(first) == '{' || body.at(first) == '[') {
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError)
            return QString::fromUtf8(body);
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    }
    // Wrapped in an array, so plain values ("42", "\"text\"", "true") parse as well.
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error == QJsonParseError::NoError && document.array().size() == 1)
        return document.array().first();
    return QString::fromUtf8(body);
}
