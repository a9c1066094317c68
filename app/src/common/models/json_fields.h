#pragma once

#include "common/models/json_read.h"
#include "common/models/json_rules.h"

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

class JsonTapeValue;
class JsonTapeObject;
class JsonTapeArray;

// A JSON document read straight from its bytes into a flat list of values (a tape), for the
// replies read often enough that building Qt's JSON objects first costs more than the records
// themselves: the readers then compare the keys where they stand in the bytes and make a text
// only for the values they keep.
//
// It takes strict JSON only (UTF-8 checked, the standard escapes, surrogates in pairs, no
// control characters in texts, numbers of the JSON grammar, at most maxDepth levels) and
// refuses everything else, including much that QJsonDocument accepts (".5", "1.", a lone
// surrogate, an unknown escape, a byte order mark): whatever it refuses is read the usual way
// instead, so a document it takes reads to exactly the values QJsonDocument gives it.
class JsonTape
{
public:
    static constexpr int maxDepth = 512;

    JsonTape() = default;
    JsonTape(const JsonTape &) = default;
    JsonTape(JsonTape &&) noexcept = default;
    JsonTape &operator=(const JsonTape &) = default;
    JsonTape &operator=(JsonTape &&) noexcept = default;
    ~JsonTape();

    // Absent when the bytes are not a document this reader takes.
    static std::optional<JsonTape> parse(const QByteArray &bytes);

    // The document's top value (an object or a list).
    JsonTapeValue root() const;

private:
    friend class JsonTapeValue;
    friend class JsonTapeObject;
    friend class JsonTapeArray;
    friend class JsonTapeFields;
    friend class JsonTapeParser;

    enum class Kind : quint8 { null, falseValue, trueValue, number, string, array, object };
    // 16 bytes: a node per value, so the tape stays small next to the bytes.
    struct Node
    {
        Kind kind = Kind::null;
        // Texts: written with an escape; holding a byte beyond ASCII. Numbers: written
        // without a fraction or an exponent.
        bool escaped = false;
        bool wide = false;
        bool integral = false;
        // Lists and objects: the index just past the value's last node; objects keep each
        // member as its key's node followed by its value's nodes.
        qint32 end = 0;
        // Texts and numbers: where the text (between the quotes) lies in the bytes.
        qint32 begin = 0;
        qint32 length = 0;
    };

    QString text(qint32 node) const;
    double number(qint32 node) const;
    // The nodes of the last tape this thread let go, for its next one.
    static std::vector<Node> &spareNodes();
    QByteArrayView bytesOf(qint32 node) const
    {
        return QByteArrayView(_bytes.constData() + _nodes[size_t(node)].begin, _nodes[size_t(node)].length);
    }
    // The node just past the value at node.
    qint32 after(qint32 node) const
    {
        const Node &value = _nodes[size_t(node)];
        return value.kind == Kind::array || value.kind == Kind::object ? value.end : node + 1;
    }

    QByteArray _bytes;
    std::vector<Node> _nodes;
};

// One value of a tape (which must outlive it and stay where it is), read through the same calls as a QJsonValue (what the record readers
// use); a default value is undefined, as QJsonObject::value gives for a missing key.
class JsonTapeValue
{
public:
    JsonTapeValue() = default;

    QJsonValue::Type type() const;
    bool isUndefined() const { return _tape == nullptr; }
    bool isNull() const { return kind(JsonTape::Kind::null); }
    bool isBool() const { return kind(JsonTape::Kind::trueValue) || kind(JsonTape::Kind::falseValue); }
    bool isDouble() const { return kind(JsonTape::Kind::number); }
    bool isString() const { return kind(JsonTape::Kind::string); }
    bool isArray() const { return kind(JsonTape::Kind::array); }
    bool isObject() const { return kind(JsonTape::Kind::object); }

    bool toBool() const { return kind(JsonTape::Kind::trueValue); }
    double toDouble() const { return isDouble() ? _tape->number(_node) : 0.0; }
    QString toString() const { return isString() ? _tape->text(_node) : QString(); }
    // Empty for a value of another type, as QJsonValue's are.
    JsonTapeObject toObject() const;
    JsonTapeArray toArray() const;

    // The same value as Qt's JSON types, for log lines and text forms of whole lists.
    QJsonValue toJsonValue() const;

private:
    friend class JsonTape;
    friend class JsonTapeObject;
    friend class JsonTapeArray;
    friend class JsonTapeFields;

    JsonTapeValue(const JsonTape *tape, qint32 node) : _tape(tape), _node(node) {}
    bool kind(JsonTape::Kind wanted) const { return _tape != nullptr && _tape->_nodes[size_t(_node)].kind == wanted; }

    const JsonTape *_tape = nullptr;
    qint32 _node = 0;
};

// An object of a tape. The tape must outlive it and stay where it is.
class JsonTapeObject
{
public:
    JsonTapeObject() = default;

    // The value under key (the last of equal keys); undefined when there is none.
    JsonTapeValue value(const QString &key) const;
    // The members as a QJsonObject lists them: ordered by key, the last of equal keys.
    QList<std::pair<QString, JsonTapeValue>> members() const;
    // The members in the order the bytes hold them, for lists whose order the sender chose
    // (Qt's objects cannot keep it); of equal keys the last value, where the key came first.
    QList<std::pair<QString, JsonTapeValue>> membersAsWritten() const;
    QJsonObject toJsonObject() const;

private:
    friend class JsonTapeValue;
    friend class JsonTapeFields;

    JsonTapeObject(const JsonTape *tape, qint32 node) : _tape(tape), _node(node) {}

    const JsonTape *_tape = nullptr;
    qint32 _node = 0;
};

// A list of a tape. The tape must outlive it.
class JsonTapeArray
{
public:
    class const_iterator
    {
    public:
        JsonTapeValue operator*() const { return JsonTapeValue(_tape, _node); }
        const_iterator &operator++()
        {
            _node = _tape->after(_node);
            return *this;
        }
        bool operator==(const const_iterator &other) const { return _node == other._node; }

    private:
        friend class JsonTapeArray;
        const_iterator(const JsonTape *tape, qint32 node) : _tape(tape), _node(node) {}
        const JsonTape *_tape;
        qint32 _node;
    };

    JsonTapeArray() = default;

    const_iterator begin() const { return {_tape, _tape ? _node + 1 : 0}; }
    const_iterator end() const { return {_tape, _tape ? _tape->_nodes[size_t(_node)].end : 0}; }
    qsizetype size() const;
    QJsonArray toJsonArray() const;

private:
    friend class JsonTapeValue;

    JsonTapeArray(const JsonTape *tape, qint32 node) : _tape(tape), _node(node) {}

    const JsonTape *_tape = nullptr;
    qint32 _node = 0;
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
