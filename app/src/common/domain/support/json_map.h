#pragma once

#include "common/models/json_fields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// Reply bodies taken as maps with text keys. A JSON object is one already (its keys are
// texts); anything else is refused with JsonReadError "Expected Map, got <type>", which the
// repositories report as their invalid-response kind.
class JsonMap {
public:
    JsonMap() = delete;

    static QJsonObject asMap(const QJsonValue &value);
    // The same for a value of a body read from its bytes (JsonTape), with the same refusal.
    static JsonTapeObject asMap(const JsonTapeValue &value);
    // "Map", "List", "String", "Number", "Bool" or "Null".
    static QString typeName(QJsonValue::Type type);
    static QString typeName(const QJsonValue &value) { return typeName(value.type()); }

    // Every element of a list (a QJsonArray or a JsonTapeArray) as a map, read in order; one
    // element that is no map or cannot be read fails the whole list.
    template<typename Array, typename Reader>
    static auto listOf(const Array &array, Reader reader)
    {
        using T = decltype(reader(asMap(*array.begin())));
        QList<T> result;
        result.reserve(array.size());
        for (const auto &element : array)
            result.append(reader(asMap(element)));
        return result;
    }
};
