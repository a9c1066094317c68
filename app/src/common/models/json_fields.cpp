#include "common/models/json_fields.h"

#include <QCborMap>
#include <QJsonArray>
#include <QJsonDocument>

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
