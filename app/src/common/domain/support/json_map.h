#pragma once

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
    // "Map", "List", "String", "Number", "Bool" or "Null".
    static QString typeName(const QJsonValue &value);

    // Every element of a list as a map, read in order; one element that is no map or
    // cannot be read fails the whole list.
    template<typename Reader>
    static auto listOf(const QJsonArray &array, Reader reader)
    {
        using T = decltype(reader(QJsonObject()));
        QList<T> result;
        result.reserve(array.size());
        for (const QJsonValue &element : array)
            result.append(reader(asMap(element)));
        return result;
    }
};
