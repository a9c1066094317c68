/*
 * Gathers attribution parameters from several sources, reduces them to small records and keeps
 * those in the preferences until a registration asks for them. Every source ends in
 * _storeIncomingAttribution, which cleans the map, unpacks nested maps, picks the known fields and
 * saves them. buildRegistrationAttribution captures once more and then reads back from the
 * preferences, so values from earlier runs count too. The flags and the listener live in one
 * process-wide state, while the stored texts are independent of it.
 */
#include "registration_session_recovery/registration_attribution_service.h"

#include "common/application/appsflyer_service.h"
#include "common/session/preferences.h"

#include <QDir>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

namespace {

// Shared by the whole process. startupParamsRead is separate from initialized because
// captureCurrentAttribution also runs without initialize().
struct ServiceState {
    bool initialized = false;
    bool startupParamsRead = false;
    RegistrationAttributionService::AttributionListener listener;
};

ServiceState &state()
{
    // Made on the first call, so it is ready whenever another part first asks for it.
    static ServiceState value;
    return value;
}

using Sanitizer = AttributionSanitizer;

bool isMap(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash;
}

// A map with text keys; anything that is not a map gives the empty map.
QVariantMap _extractNestedMap(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    if (value.typeId() == QMetaType::QVariantHash) {
        QVariantMap map;
        // The hash is kept in a variable because toHash() returns a new object, and both iterators
        // must come from the same one.
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    return {};
}

// Clean keys and values; nested maps stay maps (empty ones are dropped), every other value
// becomes its cleaned text.
QVariantMap _normalizeMap(const QVariantMap &incoming)
{
    QVariantMap normalized;
    for (auto it = incoming.cbegin(); it != incoming.cend(); ++it) {
        const auto key = Sanitizer::_sanitizeString(it.key());
        // Drops entries whose key is blank or a placeholder, and those without a value.
        if (!key || !it.value().isValid() || it.value().isNull())
            continue;
        if (isMap(it.value())) {
            const QVariantMap nested = _extractNestedMap(it.value());
            if (!nested.isEmpty())
                normalized.insert(*key, nested);
            // The inside of a nested map is not cleaned here; its texts are cleaned when a field
            // is picked from them.
            continue;
        }
        if (const auto text = Sanitizer::_sanitizeDynamic(it.value()))
            normalized.insert(*key, *text);
    }
    return normalized;
}

// The order of the keys is their priority, and a placeholder counts as absent: with utm_source
// "unknown" and source "newsletter" the result is "newsletter".
std::optional<QString> _firstValue(const QVariantMap &params, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (const auto text = Sanitizer::_sanitizeDynamic(params.value(QLatin1String(key))))
            return text;
    }
    return std::nullopt;
}

// Turns a record without a usable field into an absent one, so callers test just the optional.
template<typename Record>
std::optional<Record> nonEmpty(Record record)
{
    if (record.isEmpty())
        return std::nullopt;
    return record;
}

// Each field has several accepted names, the utm_ form first.
std::optional<TouchAttributionModel> touchFrom(const QVariantMap &params)
{
    TouchAttributionModel touch;
    touch.setValue(u"source"_qs, _firstValue(params, {"utm_source", "source", "media_source"}));
    touch.setValue(u"medium"_qs, _firstValue(params, {"utm_medium", "medium", "af_channel", "channel"}));
    touch.setValue(u"campaign"_qs, _firstValue(params, {"utm_campaign", "campaign", "campaign_id"}));
    touch.setValue(u"content"_qs, _firstValue(params, {"utm_content", "content", "adset", "adset_id"}));
    touch.setValue(u"term"_qs, _firstValue(params, {"utm_term", "term", "keyword", "keywords"}));
    return nonEmpty(touch);
}

// Records whose fields are read from the parameter of the same name.
template<typename Record>
std::optional<Record> sameNamedFrom(const QVariantMap &params)
{
    Record record;
    // The record's own key list serves as the parameter names, so a key added there is picked up
    // here as well.
    for (const char *key : Record::keys())
        record.setValue(QLatin1String(key), Sanitizer::_sanitizeDynamic(params.value(QLatin1String(key))));
    return nonEmpty(record);
}

void save(const QString &key, const AttributionRecord &record)
{
    const QJsonObject json = record.toJson();
    // An empty record writes nothing and leaves the earlier stored text in place.
    if (!json.isEmpty())
        Preferences::setString(key, QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
}

// Blank text, text that is not a JSON object and an object without a usable field all read as
// absent, the same as a key that was never stored.
template<typename Record>
std::optional<Record> readStored(const QString &key)
{
    const auto text = Preferences::getString(key);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return nonEmpty(Record::fromJson(document.object()));
}

// The query parameters of the address the application was started from. A desktop program
// starts from its working directory, which carries none.
QVariantMap baseAddressParameters()
{
    const QUrl base = QUrl::fromLocalFile(QDir::currentPath() + u'/');
    QVariantMap params;
    // Percent-encoding is decoded here. If a name occurs twice, the later value replaces the
    // earlier.
    for (const auto &[key, value] : QUrlQuery(base).queryItems(QUrl::FullyDecoded))
        params.insert(key, value);
    return params;
}

// Start-up parameters of the second analytics service, which does not exist here.
QVariantMap appMetricaStartupParameters()
{
    return {};
}

// Reuses the stored id if there is a usable one, otherwise makes and stores a new one. A stored
// placeholder such as "null" is replaced too.
std::optional<QString> anonymousId()
{
    if (auto stored = Sanitizer::_sanitizeDynamic(Preferences::getString(RegistrationAttributionService::anonymousIdKey)
                                                      .value_or(QString())))
        return stored;
    const QString created = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        Preferences::setString(RegistrationAttributionService::anonymousIdKey, created);
    } catch (const PreferenceError &) {
        // An id that could not be kept is not handed out, since the next call would make a
        // different one.
        return std::nullopt;
    }
    return created;
}

} // namespace

QCoro::Task<> RegistrationAttributionService::initialize()
{
    if (state().initialized)
        co_return;
    // Set before the first co_await, so a second call made while the capture is still running
    // returns at once. That caller does not wait for the capture to finish.
    state().initialized = true;
    // The map is moved into the coroutine's own parameter, so it lives as long as the task.
    state().listener = [](QVariantMap incoming) { return _storeIncomingAttribution(std::move(incoming)); };
    co_await captureCurrentAttribution();
}

// The sources are stored one after another. A later one replaces the last touch and the ids it
// carries, while the first touch stays with whichever source supplied one first.
QCoro::Task<> RegistrationAttributionService::captureCurrentAttribution()
{
    QVariantMap base = baseAddressParameters();
    if (!base.isEmpty())
        co_await _storeIncomingAttribution(std::move(base));
    std::optional<QVariantMap> payload = AppsflyerService::latestAppsFlyerAttributionPayload();
    if (payload && !payload->isEmpty())
        co_await _storeIncomingAttribution(std::move(*payload));
    if (!state().startupParamsRead) {
        // Set before the await, so that an overlapping capture does not read the start-up
        // parameters again.
        state().startupParamsRead = true;
        QVariantMap startup = appMetricaStartupParameters();
        if (!startup.isEmpty())
            co_await _storeIncomingAttribution(std::move(startup));
    }
}

QCoro::Task<> RegistrationAttributionService::_storeIncomingAttribution(QVariantMap incoming)
{
    const QVariantMap normalized = _normalizeMap(incoming);
    if (normalized.isEmpty())
        co_return;
    // Starts from the top level and lays "deepLink" and then "payload" over it, so for the same
    // name "payload" wins. With utm_source "a" at the top and "b" in "payload", the touch gets
    // "b".
    QVariantMap params = normalized;
    for (const char *nestedKey : {"deepLink", "payload"}) {
        // Looks in normalized and not in params, so a "payload" map found inside "deepLink" is not
        // opened.
        const QVariantMap nested = _extractNestedMap(normalized.value(QLatin1String(nestedKey)));
        for (auto it = nested.cbegin(); it != nested.cend(); ++it)
            params.insert(it.key(), it.value());
    }
    const auto touch = touchFrom(params);
    const auto clickIds = sameNamedFrom<ClickIdsModel>(params);
    const auto afSubs = sameNamedFrom<AfSubsModel>(params);
    try {
        if (touch) {
            // The first touch is written when no readable one is stored; after that just the last
            // touch moves. A stored text that no longer parses counts as none and is replaced.
            if (!readStored<TouchAttributionModel>(firstTouchKey))
                save(firstTouchKey, *touch);
            save(lastTouchKey, *touch);
        }
        if (clickIds)
            save(clickIdsKey, *clickIds);
        if (afSubs)
            save(afSubsKey, *afSubs);
    } catch (const PreferenceError &) {
        // Attribution is best effort: a registration goes ahead without it.
    }
}

QCoro::Task<std::optional<RegistrationAttributionModel>> RegistrationAttributionService::buildRegistrationAttribution()
{
    // Comes before the reads below, so that what has just arrived is already in the preferences.
    co_await captureCurrentAttribution();
    try {
        RegistrationAttributionModel record;
        record.zvAnonymousId = anonymousId();
        record.registrationPlatform = u"macos"_qs;
        record.registrationEvent = u"sign_up"_qs;
        // The id comes from the attribution service, so it gets the same cleaning as the other
        // texts; a placeholder becomes absent.
        const std::optional<QString> installId = co_await AppsflyerService::getAppsFlyerId();
        record.appsflyerId = Sanitizer::_sanitizeString(installId);
        record.firstTouch = readStored<TouchAttributionModel>(firstTouchKey);
        record.lastTouch = readStored<TouchAttributionModel>(lastTouchKey);
        record.clickIds = readStored<ClickIdsModel>(clickIdsKey);
        record.afSubs = readStored<AfSubsModel>(afSubsKey);
        if (record.isEmpty())
            co_return std::nullopt;
        co_return record;
    } catch (const std::exception &) {
        // All or nothing: a failure gives no record instead of a partly filled one.
        co_return std::nullopt;
    }
}

// Returns a copy, so a caller that holds one keeps it after resetForTesting().
RegistrationAttributionService::AttributionListener RegistrationAttributionService::attributionListener()
{
    return state().listener;
}

void RegistrationAttributionService::resetForTesting()
{
    // Clears the process state alone; what is stored in the preferences stays.
    state() = ServiceState();
}
