#pragma once

#include "common/models/json_read.h"
#include "common/models/json_rules.h"
#include "common/models/json_tape.h"

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QJsonArray>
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
#include <utility>
#include <vector>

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
// Stored is what the fields give as the stored value: QCborValue for JsonFields, JsonTapeStored
// for JsonTapeFields.
template<typename T, typename Stored = QCborValue>
class RepeatedText
{
public:
    template<typename Fields, typename Read>
    T read(const Fields &fields, int field, Read read)
    {
        Stored stored = fields.stored(field);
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
        Stored text;
        T result{};
    };
    std::array<Entry, Size> _recent;
    qsizetype _kept = 0;
};


// A value of a tape as it stands in the bytes, for RepeatedText: two texts written with the same
// bytes are the same text (a text written differently, with other escapes, only counts as
// another). The tape must outlive it.
class JsonTapeStored
{
public:
    JsonTapeStored() = default;

    bool isString() const { return _string; }
    friend bool operator==(const JsonTapeStored &a, const JsonTapeStored &b)
    {
        return a._string == b._string && a._bytes == b._bytes;
    }

private:
    friend class JsonTapeFields;
    JsonTapeStored(QByteArrayView bytes, bool string) : _bytes(bytes), _string(string) {}

    QByteArrayView _bytes;
    bool _string = false;
};

// The values of one object of a tape under a reader's keys, with the same readers as
// JsonFields (whose rules they share), so that one record reader serves both.
class JsonTapeFields
{
public:
    JsonTapeFields(const JsonTapeObject &json, const JsonKeys &keys);

    JsonTapeValue value(int field) const
    {
        const qint32 at = _at[field];
        return at < 0 ? JsonTapeValue() : JsonTapeValue(_tape, at);
    }
    const QString &key(int field) const { return _keys.name(field); }
    // The value as the bytes hold it (not a text for a missing key or another type).
    JsonTapeStored stored(int field) const
    {
        const qint32 at = _at[field];
        if (at < 0 || _tape->_nodes[size_t(at)].kind != JsonTape::Kind::string)
            return {};
        return JsonTapeStored(_tape->bytesOf(at), true);
    }

    QString requiredString(int field) const;
    std::optional<QString> optionalString(int field) const;
    QString stringOrEmpty(int field) const;
    std::optional<int> optionalInt(int field) const;
    std::optional<double> optionalDouble(int field) const;
    bool requiredBool(int field) const;
    bool isTrue(int field) const;
    JsonTapeObject requiredObject(int field) const;
    std::optional<JsonTapeObject> optionalObject(int field) const;
    JsonTapeArray arrayOrEmpty(int field) const;
    template<typename Reader>
    auto listOf(int field, Reader reader) const;

private:
    const JsonTape *_tape;
    const JsonKeys &_keys;
    // The node of each field's value; -1 for a missing key.
    QVarLengthArray<qint32, 16> _at;
};

// The fields of an object of either form, for the readers written once for both.
inline JsonFields fieldsOf(const QJsonObject &json, const JsonKeys &keys)
{
    return JsonFields(json, keys);
}
inline JsonTapeFields fieldsOf(const JsonTapeObject &json, const JsonKeys &keys)
{
    return JsonTapeFields(json, keys);
}

// The members of an object of either form in QJsonObject's order, each given to visit(key, value).
template<typename Visit>
void forEachMember(const QJsonObject &json, Visit visit)
{
    for (auto it = json.begin(); it != json.end(); ++it)
        visit(it.key(), it.value());
}
template<typename Visit>
void forEachMember(const JsonTapeObject &json, Visit visit)
{
    for (const auto &[key, value] : json.members())
        visit(key, value);
}

// The same in the order the sender wrote the members, where the form keeps it: a QJsonObject
// has only its keys' order left.
template<typename Visit>
void forEachMemberAsWritten(const QJsonObject &json, Visit visit)
{
    forEachMember(json, visit);
}
template<typename Visit>
void forEachMemberAsWritten(const JsonTapeObject &json, Visit visit)
{
    for (const auto &[key, value] : json.membersAsWritten())
        visit(key, value);
}


template<typename Reader>
auto JsonTapeFields::listOf(int field, Reader reader) const
{
    return JsonRules::listOf(value(field), key(field), reader);
}

// The text form of a whole object or list of either form, for log lines.
inline QString textFormOf(const QJsonObject &json)
{
    return JsonRead::textForm(json);
}
inline QString textFormOf(const QJsonArray &json)
{
    return JsonRead::textForm(json);
}
inline QString textFormOf(const JsonTapeObject &json)
{
    return JsonRead::textForm(json.toJsonObject());
}
inline QString textFormOf(const JsonTapeArray &json)
{
    return JsonRead::textForm(json.toJsonArray());
}
