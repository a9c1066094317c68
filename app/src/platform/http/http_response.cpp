#include "platform/http/http_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

QJsonValue HttpResponse::decodeBody(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return QJsonValue::Null;
    // Wrapped in an array, so plain values ("42", "\"text\"", "true") parse as well.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson('[' + body + ']', &error);
    if (error.error == QJsonParseError::NoError && document.array().size() == 1)
        return document.array().first();
    return QString::fromUtf8(body);
}
