#include "common/models/json_fields.h"

#include <QCborMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

JsonKeys::JsonKeys(std::initializer_list<QLatin1StringView> keys)
{
    // An object made of the keys keeps them in the order every object keeps its keys.
    QJsonObject order;
    for (const QLatin1StringView key : keys) {
        _names.append(QString(key));
        _utf8.append(_names.constLast().toUtf8());
        order.insert(key, QJsonValue());
    }
    Q_ASSERT_X(order.size() == _names.size(), "JsonKeys", "a key is named twice");
    for (auto it = order.constBegin(); it != order.constEnd(); ++it) {
        _ordered.append(QCborValue(it.key()));
        _fieldOf.append(int(_names.indexOf(it.key())));
    }
    // Every object keeps its keys in one order (its lookups are a binary search), the order
    // the keys were just put in; so a walk that meets the wanted keys in that order misses
    // none that is there. That is relied on for keys of plain ASCII, on which every order by
    // the characters agrees, and once a parsed object has shown the same order.
    bool ascii = true;
    for (const QString &name : std::as_const(_names)) {
        for (const QChar c : name)
            ascii = ascii && c.unicode() < 0x80;
    }
    // The keys written last to first: the parser has to sort them.
    QByteArray text = "{";
    const QStringList inOrder = order.keys();
    for (qsizetype i = inOrder.size() - 1; i >= 0; --i) {
        const QByteArray quoted = QJsonDocument(QJsonArray{inOrder.at(i)}).toJson(QJsonDocument::Compact);
        text += quoted.mid(1, quoted.size() - 2) + (i > 0 ? ":0," : ":0");
    }
    text += '}';
    const QJsonObject parsed = QJsonDocument::fromJson(text).object();
    QStringList parsedOrder;
    for (auto it = parsed.constBegin(); it != parsed.constEnd(); ++it)
        parsedOrder.append(it.key());
    _walkMissesNone = ascii && parsedOrder == inOrder;
}

JsonFields::JsonFields(const QJsonObject &json, const JsonKeys &keys)
    : _json(json), _map(QCborMap::fromJsonObject(json)), _keys(keys), _at(keys.size(), -1)
{
    const qsizetype wanted = keys._ordered.size();
    // The map shares the object's storage: the same keys at the same places.
    qsizetype next = 0; // the first wanted key the walk has neither met nor passed
    qsizetype at = 0;
    for (auto it = _map.constBegin(), end = _map.constEnd(); it != end && next < wanted; ++it, ++at) {
        const QCborValue key = it.key();
        for (qsizetype k = next; k < wanted; ++k) {
            if (key == keys._ordered.at(k)) {
                _at[keys._fieldOf.at(k)] = at;
                next = k + 1;
                break;
            }
        }
    }
    if (keys._walkMissesNone)
        return;
    for (qsizetype field = 0; field < _at.size(); ++field) {
        if (_at[field] < 0) {
            const auto found = json.constFind(keys._names.at(field));
            if (found != json.constEnd())
                _at[field] = found - json.constBegin();
        }
    }
}

JsonTapeFields::JsonTapeFields(const JsonTapeObject &json, const JsonKeys &keys)
    : _tape(json._tape), _keys(keys), _at(keys.size(), -1)
{
    if (_tape == nullptr)
        return;
    const auto &nodes = _tape->_nodes;
    const qsizetype wanted = keys.size();
    for (qint32 at = json._node + 1, end = nodes[size_t(json._node)].end; at < end;) {
        const auto &keyNode = nodes[size_t(at)];
        const qint32 value = at + 1;
        const qint32 next = _tape->after(value);
        if (!keyNode.escaped) {
            const QByteArrayView key = _tape->bytesOf(at);
            for (qsizetype field = 0; field < wanted; ++field) {
                const QByteArray &name = keys._utf8.at(field);
                if (name.size() == key.size() && std::memcmp(name.constData(), key.data(), size_t(key.size())) == 0) {
                    // A key written twice: the last one counts, as in a parsed object.
                    _at[field] = value;
                    break;
                }
            }
        } else {
            const QString key = _tape->text(at);
            for (qsizetype field = 0; field < wanted; ++field) {
                if (keys._names.at(field) == key) {
                    _at[field] = value;
                    break;
                }
            }
        }
        at = next;
    }
}

QString JsonTapeFields::requiredString(int field) const
{
    return JsonRules::requiredString(value(field), key(field));
}

std::optional<QString> JsonTapeFields::optionalString(int field) const
{
    return JsonRules::optionalString(value(field), key(field));
}

QString JsonTapeFields::stringOrEmpty(int field) const
{
    return JsonRules::stringOrEmpty(value(field), key(field));
}

std::optional<int> JsonTapeFields::optionalInt(int field) const
{
    return JsonRules::optionalInt(value(field), key(field));
}

std::optional<double> JsonTapeFields::optionalDouble(int field) const
{
    return JsonRules::optionalDouble(value(field), key(field));
}

bool JsonTapeFields::requiredBool(int field) const
{
    return JsonRules::requiredBool(value(field), key(field));
}

bool JsonTapeFields::isTrue(int field) const
{
    return JsonRules::isTrue(value(field));
}

JsonTapeObject JsonTapeFields::requiredObject(int field) const
{
    return JsonRules::requiredObject(value(field), key(field));
}

std::optional<JsonTapeObject> JsonTapeFields::optionalObject(int field) const
{
    return JsonRules::optionalObject(value(field), key(field));
}

JsonTapeArray JsonTapeFields::arrayOrEmpty(int field) const
{
    return JsonRules::arrayOrEmpty(value(field), key(field));
}
