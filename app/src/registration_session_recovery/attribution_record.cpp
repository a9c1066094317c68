/*
 * Holds small records of optional texts under fixed keys and moves them to and from JSON. Each
 * model supplies its key list; the shared base keeps the values at matching positions. Reading
 * JSON cleans the texts, setValue stores them as given, and toJson cleans them again, so isEmpty,
 * which asks toJson, judges by the cleaned fields.
 */
#include "registration_session_recovery/attribution_record.h"

#include <QJsonValue>

namespace {

const QList<const char *> touchKeys = {"source", "medium", "campaign", "content", "term"};
const QList<const char *> clickIdKeys = {"gclid", "yclid", "fbclid", "gbraid", "wbraid", "msclkid", "ttclid"};
const QList<const char *> afSubKeys = {"af_sub1", "af_sub2", "af_sub3", "af_sub4", "af_sub5"};

} // namespace

std::optional<QString> AttributionSanitizer::_sanitizeString(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    static const QStringList placeholders = {u"string"_qs, u"unknown"_qs, u"null"_qs, u"undefined"_qs};
    // Compares a lower-cased copy but returns the trimmed text in its own case: " Unknown " is
    // absent, " Spring " becomes "Spring".
    if (trimmed.isEmpty() || placeholders.contains(trimmed.toLower()))
        return std::nullopt;
    return trimmed;
}

std::optional<QString> AttributionSanitizer::_sanitizeDynamic(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return _sanitizeString(value.toString());
}

// _values is sized from the member _keys, since the parameter has been moved from; this relies on
// _keys being declared first.
AttributionRecord::AttributionRecord(QList<const char *> keys)
    : _keys(std::move(keys))
    , _values(_keys.size())
{
}

QJsonObject AttributionRecord::toJson() const
{
    QJsonObject json;
    for (qsizetype i = 0; i < _keys.size(); ++i) {
        if (const auto text = AttributionSanitizer::_sanitizeString(_values[i]))
            json.insert(QLatin1String(_keys[i]), *text);
    }
    return json;
}

// Returns the text as stored, without cleaning; an unknown key looks the same as an absent value.
std::optional<QString> AttributionRecord::value(const QString &key) const
{
    for (qsizetype i = 0; i < _keys.size(); ++i) {
        if (key == QLatin1String(_keys[i]))
            return _values[i];
    }
    return std::nullopt;
}

// A key outside the fixed list is ignored.
void AttributionRecord::setValue(const QString &key, const std::optional<QString> &value)
{
    for (qsizetype i = 0; i < _keys.size(); ++i) {
        if (key == QLatin1String(_keys[i]))
            _values[i] = value;
    }
}

// Overwrites every field: a key missing from the JSON, or null there, clears its value.
void AttributionRecord::readJson(const QJsonObject &json)
{
    for (qsizetype i = 0; i < _keys.size(); ++i)
        _values[i] = AttributionSanitizer::_sanitizeDynamic(json.value(QLatin1String(_keys[i])).toVariant());
}

TouchAttributionModel::TouchAttributionModel()
    : AttributionRecord(touchKeys)
{
}

TouchAttributionModel TouchAttributionModel::fromJson(const QJsonObject &json)
{
    return readRecord<TouchAttributionModel>(json);
}

ClickIdsModel::ClickIdsModel()
    : AttributionRecord(clickIdKeys)
{
}

ClickIdsModel ClickIdsModel::fromJson(const QJsonObject &json)
{
    return readRecord<ClickIdsModel>(json);
}

// Lets callers loop over the same keys the record was built with.
const QList<const char *> &ClickIdsModel::keys()
{
    return clickIdKeys;
}

AfSubsModel::AfSubsModel()
    : AttributionRecord(afSubKeys)
{
}

AfSubsModel AfSubsModel::fromJson(const QJsonObject &json)
{
    return readRecord<AfSubsModel>(json);
}

const QList<const char *> &AfSubsModel::keys()
{
    return afSubKeys;
}
