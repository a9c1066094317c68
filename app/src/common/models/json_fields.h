#pragma once

#include "common/models/json_read.h"

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

// The keys one reader takes from an object, named once (a function-local static).
//
// A field is numbered by its place in the list, so a reader names its fields with an
// enumeration in the same order.
class JsonKeys
{
public:
    JsonKeys(std::initializer_list<QLatin1StringView> keys);

    qsizetype size() const { return _names.size(); }
    const QString &name(int field) const { return _names.at(field); }

private:
    friend class JsonFields;
    friend class JsonTapeFields;

    QList<QString> _names;
    // The same keys in UTF-8, for comparing them where a tape holds its keys.
    QList<QByteArray> _utf8;
    // The same keys in the order an object keeps its keys, and each one's field number.
    QList<QCborValue> _ordered;
    QList<int> _fieldOf;
    // False: a key the walk does not meet is looked up.
    bool _walkMissesNone = false;
};

// The values of one object under a reader's keys, taken in one walk over the object.
//
// QJsonObject::value is a binary search that compares the wanted key with the stored keys
// one by one; a reader that takes most of an object's fields pays it for every field,
// which costs more than parsing the field did. An object keeps its keys sorted, so a walk
// that meets them in the order of the reader's keys matches nearly every key with one
// comparison, and a wanted key it does not meet is not there. Every value is exactly the one
// QJsonObject::value gives (undefined for a missing key).
//
// The readers of JsonRead are here with the field's key in their failures.
class JsonFields
{
public:
    // The object and the keys are referred to, not copied: both must outlive the fields.
    JsonFields(const QJsonObject &json, const JsonKeys &keys);
    JsonFields(QJsonObject &&, const JsonKeys &) = delete;
    JsonFields(const QJsonObject &, JsonKeys &&) = delete;

    QJsonValue value(int field) const
    {
        const qsizetype at = _at[field];
        return at < 0 ? QJsonValue(QJsonValue::Undefined) : QJsonValue(*(_json.constBegin() + at));
    }
    const QString &key(int field) const { return _keys.name(field); }
    // The same value as the parser stores it (undefined for a missing key): comparing two of
    // these makes no text.
    QCborValue stored(int field) const
    {
        const qsizetype at = _at[field];
        return at < 0 ? QCborValue(QCborValue::Undefined) : (_map.constBegin() + at).value();
    }

    QString requiredString(int field) const { return JsonRead::requiredString(value(field), key(field)); }
    std::optional<QString> optionalString(int field) const { return JsonRead::optionalString(value(field), key(field)); }
    QString stringOrEmpty(int field) const { return JsonRead::stringOrEmpty(value(field), key(field)); }
    std::optional<int> optionalInt(int field) const { return JsonRead::optionalInt(value(field), key(field)); }
    std::optional<double> optionalDouble(int field) const { return JsonRead::optionalDouble(value(field), key(field)); }
    bool requiredBool(int field) const { return JsonRead::requiredBool(value(field), key(field)); }
    bool isTrue(int field) const { return JsonRead::isTrue(value(field)); }
    QJsonObject requiredObject(int field) const { return JsonRead::requiredObject(value(field), key(field)); }
    std::optional<QJsonObject> optionalObject(int field) const { return JsonRead::optionalObject(value(field), key(field)); }
    QJsonArray arrayOrEmpty(int field) const { return JsonRead::arrayOrEmpty(value(field), key(field)); }
    template<typename Reader>
    auto listOf(int field, Reader reader) const
    {
        return JsonRead::listOf(value(field), key(field), reader);
    }

private:
    const QJsonObject &_json;
    // The object seen as a map that shares its storage.
    const QCborMap _map;
    const JsonKeys &_keys;
    // Where each field's key is among the object's keys; -1 for a missing key.
    QVarLengthArray<qsizetype, 16> _at;
};

// What a reader made of one field's text, kept for the next records of a list: a series names
// the same sensor, status and few sources in thousands of points, so a text equal to one met
// lately (compared where the parser stored it) gets the result made from it then, with its
// text shared, instead of a new text per record. Values that are not texts are read anew.
template<typename T>
class RepeatedText
{
public:
    template<typename Read>
    T read(const JsonFields &fields, int field, Read read)
    {
        QCborValue stored = fields.stored(field);
        if (!stored.isString())
            return read(fields.value(field));
        for (qsizetype i = 0; i < _kept; ++i) {
            if (_recent[i].text == stored)
                return _recent[i].result;
        }
        T result = read(fields.value(field));
        // The newest first; the oldest of a full list makes room.
        for (qsizetype i = std::min<qsizetype>(_kept, Size - 1); i > 0; --i)
            _recent[i] = std::move(_recent[i - 1]);
        _recent[0] = {std::move(stored), result};
        _kept = std::min<qsizetype>(_kept + 1, Size);
        return result;
    }

private:
    // Enough for the sources a series mixes; a field whose texts all differ does not use this.
    static constexpr qsizetype Size = 4;
    struct Entry
    {
        QCborValue text;
        T result{};
    };
    std::array<Entry, Size> _recent;
    qsizetype _kept = 0;
};
