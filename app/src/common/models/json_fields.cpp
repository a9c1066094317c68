#include "common/models/json_fields.h"

#include <QCborMap>

JsonKeys::JsonKeys(std::initializer_list<QLatin1StringView> keys)
{
    // An object made of the keys keeps them in the order every object keeps its keys.
    QJsonObject order;
    for (const QLatin1StringView key : keys) {
        _names.append(QString(key));
        order.insert(key, QJsonValue());
    }
    Q_ASSERT_X(order.size() == _names.size(), "JsonKeys", "a key is named twice");
    for (auto it = order.constBegin(); it != order.constEnd(); ++it) {
        _ordered.append(QCborValue(it.key()));
        _fieldOf.append(int(_names.indexOf(it.key())));
    }
}

JsonFields::JsonFields(const QJsonObject &json, const JsonKeys &keys)
    : _json(json), _keys(keys), _at(keys.size(), -1)
{
    const qsizetype wanted = keys._ordered.size();
    // The map shares the object's storage: the same keys at the same places.
    const QCborMap map = QCborMap::fromJsonObject(json);
    qsizetype next = 0; // the first wanted key the walk has neither met nor passed
    qsizetype at = 0;
    for (auto it = map.constBegin(), end = map.constEnd(); it != end && next < wanted; ++it, ++at) {
        const QCborValue key = it.key();
        for (qsizetype k = next; k < wanted; ++k) {
            if (key == keys._ordered.at(k)) {
                _at[keys._fieldOf.at(k)] = at;
                next = k + 1;
                break;
            }
        }
    }
    // A key the walk passed may still be there if the object keeps another order.
    for (qsizetype field = 0; field < _at.size(); ++field) {
        if (_at[field] < 0) {
            const auto found = json.constFind(keys._names.at(field));
            if (found != json.constEnd())
                _at[field] = found - json.constBegin();
        }
    }
}
