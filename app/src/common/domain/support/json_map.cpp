/*
 * Narrows JSON values to objects, for Qt's own values and for tape values alike, and refuses
 * anything else with an error naming the type found.
 */
#include "common/domain/support/json_map.h"

#include "common/models/json_fields.h"
#include "common/models/json_read_error.h"

QJsonObject JsonMap::asMap(const QJsonValue &value)
{
    // QJsonValue::toObject gives an empty object for other types, so without this test the list
    // [1] would pass as a map with no fields instead of throwing "Expected Map, got List".
    if (!value.isObject())
        throw JsonReadError(QStringLiteral("Expected Map, got ") + typeName(value));
    return value.toObject();
}

JsonTapeObject JsonMap::asMap(const JsonTapeValue &value)
{
    if (!value.isObject())
        throw JsonReadError(QStringLiteral("Expected Map, got ") + typeName(value.type()));
    return value.toObject();
}

QString JsonMap::typeName(QJsonValue::Type type)
{
    switch (type) {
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
    // An undefined value, such as a missing key, is also named "Null".
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("Null");
}

