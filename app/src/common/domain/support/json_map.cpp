#include "common/domain/support/json_map.h"

#include "common/models/json_read_error.h"

#include <QJsonDocument>

QJsonObject JsonMap::asMap(const QJsonValue &value)
{
    if (!value.isObject())
        throw JsonReadError(QStringLiteral("Expected Map, got ") + typeName(value));
    return value.toObject();
}

QString JsonMap::typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object:
        return QStringLiteral("Map");
    case QJsonValue::Array:
        return QStringLiteral("List");
    case QJsonValue::String:
        return QStringLiteral("String");
    case QJsonValue::Double:
        return QStringLiteral("Number");
    case QJsonValue::Bool:
        return QStringLiteral("Bool");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("Null");
}

QString JsonMap::compactText(const QJsonValue &value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("null");
    return value.toVariant().toString();
}
