/*
 * Builds the attribution JSON from whatever carries a value: texts pass through the sanitizer,
 * sub-records through their own toJson. The header's isEmpty relies on the same filtering, so a
 * record holding only unusable values counts as empty.
 */
#include "common/models/registration_attribution_model.h"

namespace {

void insertText(QJsonObject &json, const char *key, const std::optional<QString> &text)
{
    if (const auto clean = AttributionSanitizer::_sanitizeString(text))
        json.insert(QLatin1String(key), *clean);
}

template<typename Record>
void insertRecord(QJsonObject &json, const char *key, const std::optional<Record> &record)
{
    if (!record)
        return;
    // Emptiness is judged after conversion, because a sub-record can be present and still have
    // nothing to write; its key is then left out.
    const QJsonObject value = record->toJson();
    if (!value.isEmpty())
        json.insert(QLatin1String(key), value);
}

} // namespace

QJsonObject RegistrationAttributionModel::toJson() const
{
    // "ga_client_id" and "ym_client_id" are always null, so they never appear.
    QJsonObject json;
    insertText(json, "zv_anonymous_id", zvAnonymousId);
    insertText(json, "registration_platform", registrationPlatform);
    insertText(json, "registration_event", registrationEvent);
    insertText(json, "appsflyer_id", appsflyerId);
    insertText(json, "appmetrica_id", appmetricaId);
    insertRecord(json, "first_touch", firstTouch);
    insertRecord(json, "last_touch", lastTouch);
    insertRecord(json, "click_ids", clickIds);
    insertRecord(json, "af_subs", afSubs);
    return json;
}
