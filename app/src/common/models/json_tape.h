#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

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
