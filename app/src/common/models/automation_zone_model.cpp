/*
 * Converts climate zone settings between backend JSON and records. Reading runs from the zone down
 * to its indicators, their target schedules and the air circulation programme. It is strict about
 * codes and rates, which throw when they cannot be read, and lenient about lists, where elements
 * that are not objects are dropped; nothing here catches those errors. Writing uses the same keys
 * as reading, and the copyWith methods return a changed copy while the source record stays as it
 * was.
 */
#include "common/models/automation_zone_model.h"

#include "common/models/json_read.h"
#include "common/models/json_time.h"

#include <QJsonArray>

namespace {

// A number as it is; anything else by its text form, which must be a number (so a
// missing value, read as "null", fails).
double decimal(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isDouble())
        return value.toDouble();
    // A decimal sent as text is accepted here too: "0.5" gives 0.5.
    const auto parsed = JsonRead::parseDecimal(JsonRead::textForm(value));
    if (!parsed)
        JsonRead::fail(key, QStringLiteral("a decimal number"));
    return *parsed;
}

// An absent value gives nullopt, where decimal would throw. A value that is there but is no number
// still throws, so a malformed target is not mistaken for a cleared one.
std::optional<double> optionalDecimal(const QJsonObject &json, const QString &key)
{
    if (JsonRead::isAbsent(json.value(key)))
        return std::nullopt;
    return decimal(json, key);
}

// A missing key, null or a value of another type gives an empty list, not an error. T must have a
// static fromJson that takes one JSON object.
template<typename T>
QList<T> objectsSkippingOthers(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isArray())
        return {};
    return JsonRead::listOfObjectsSkippingOthers(value.toArray(), &T::fromJson);
}

} // namespace

Indicator AutomationZoneIndicatorTypeX::indicator(AutomationZoneIndicatorType type)
{
    switch (type) {
    case AutomationZoneIndicatorType::airTemperature:
        return Indicator::airTemperature;
    case AutomationZoneIndicatorType::airHumidity:
        return Indicator::airHumidity;
    // Leaves the switch to share the final return. With no default label, a compiler can warn when
    // a new enumerator has no case; until it gets one, it would read as CO2.
    case AutomationZoneIndicatorType::co2Concentration:
        break;
    }
    return Indicator::co2Concentration;
}

AutomationZoneIndicatorType AutomationZoneIndicatorTypeX::fromCode(const QString &code)
{
    if (const auto type = enumFromWire<AutomationZoneIndicatorType>(code))
        return *type;
    throw JsonReadError(QStringLiteral("Unsupported automation zone indicator: ") + code);
}

AutomationZoneAirCirculationAlgorithm AutomationZoneAirCirculationAlgorithmX::fromCode(const QString &code)
{
    if (const auto algorithm = enumFromWire<AutomationZoneAirCirculationAlgorithm>(code))
        return *algorithm;
    throw JsonReadError(QStringLiteral("Unsupported air circulation algorithm: ") + code);
}

AutomationZoneTargetScheduleItem AutomationZoneTargetScheduleItem::fromJson(const QJsonObject &json)
{
    // The start is required and the target is not: a missing start reaches the time parser as the
    // text "null", while a missing target stays empty.
    return {JsonTime::backendUtcRaw(JsonRead::textForm(json.value(QStringLiteral("start_at"))), QStringLiteral("start_at")),
            optionalDecimal(json, QStringLiteral("target"))};
}

QJsonObject AutomationZoneTargetScheduleItem::toJson() const
{
    return {{QStringLiteral("start_at"), startAt.toIsoString()}, {QStringLiteral("target"), jsonOrNull(target)}};
}

AutomationZoneIndicatorModel AutomationZoneIndicatorModel::fromJson(const QJsonObject &json)
{
    AutomationZoneIndicatorModel model;
    // A missing code becomes the text "null", which matches no wire code, so it throws as an
    // unsupported indicator.
    model.indicator = AutomationZoneIndicatorTypeX::fromCode(JsonRead::textForm(json.value(QStringLiteral("indicator"))));
    model.dayTarget = optionalDecimal(json, QStringLiteral("day_target"));
    model.nightTarget = optionalDecimal(json, QStringLiteral("night_target"));
    // Unlike the targets, the rates are required: a missing one throws and does not fall back to
    // the default 0.
    model.increaseRate = decimal(json, QStringLiteral("increase_rate"));
    model.decreaseRate = decimal(json, QStringLiteral("decrease_rate"));
    model.targetDetectionEnabled = JsonRead::isTrue(json, QStringLiteral("target_detection_enabled"));
    // A schedule that is no list becomes empty, but an object inside a list is read in full and
    // can still throw.
    model.targetSchedule = objectsSkippingOthers<AutomationZoneTargetScheduleItem>(json, QStringLiteral("target_schedule"));
    return model;
}

QJsonObject AutomationZoneIndicatorModel::toJson() const
{
    return {{QStringLiteral("indicator"), enumWire(indicator)},
            {QStringLiteral("day_target"), jsonOrNull(dayTarget)},
            {QStringLiteral("night_target"), jsonOrNull(nightTarget)},
            {QStringLiteral("increase_rate"), increaseRate},
            {QStringLiteral("decrease_rate"), decreaseRate},
            {QStringLiteral("target_detection_enabled"), targetDetectionEnabled},
            {QStringLiteral("target_schedule"),
             jsonArrayOf(targetSchedule, [](const AutomationZoneTargetScheduleItem &item) { return item.toJson(); })}};
}

AutomationZoneIndicatorModel AutomationZoneIndicatorModel::copyWith(const Changes &changes) const
{
    AutomationZoneIndicatorModel copy = *this;
    // Only the outer optional is unwrapped, so an inner empty value is copied and clears the
    // target. From a day target of 21, no change keeps 21, a change holding 23 gives 23, and a
    // change holding an empty optional gives none.
    if (changes.dayTarget)
        copy.dayTarget = *changes.dayTarget;
    if (changes.nightTarget)
        copy.nightTarget = *changes.nightTarget;
    // The rates and the flag cannot be cleared, so one optional is enough: empty keeps the current
    // value, and an explicit 0 or false replaces it.
    copy.increaseRate = changes.increaseRate.value_or(increaseRate);
    copy.decreaseRate = changes.decreaseRate.value_or(decreaseRate);
    copy.targetDetectionEnabled = changes.targetDetectionEnabled.value_or(targetDetectionEnabled);
    return copy;
}

// Both times stay plain text; their format and their order are not checked here.
AutomationZoneAirCirculationSlot AutomationZoneAirCirculationSlot::fromJson(const QJsonObject &json)
{
    return {JsonRead::textOrEmpty(json.value(QStringLiteral("start_time"))),
            JsonRead::textOrEmpty(json.value(QStringLiteral("end_time")))};
}

QJsonObject AutomationZoneAirCirculationSlot::toJson() const
{
    return {{QStringLiteral("start_time"), startTime}, {QStringLiteral("end_time"), endTime}};
}

AutomationZoneAirCirculationModel AutomationZoneAirCirculationModel::fromJson(const QJsonObject &json)
{
    // No key is required: an empty object gives the constant algorithm, empty durations, no slots
    // and a disabled programme.
    AutomationZoneAirCirculationModel model;
    const QJsonValue algorithm = json.value(QStringLiteral("algorithm"));
    // Only an absent algorithm keeps the default; one that is present but unknown throws.
    if (!JsonRead::isAbsent(algorithm))
        model.algorithm = AutomationZoneAirCirculationAlgorithmX::fromCode(JsonRead::textForm(algorithm));
    model.pulseDuration = JsonRead::textOrEmpty(json.value(QStringLiteral("pulse_duration")));
    model.pauseDuration = JsonRead::textOrEmpty(json.value(QStringLiteral("pause_duration")));
    model.timeSlots = objectsSkippingOthers<AutomationZoneAirCirculationSlot>(json, QStringLiteral("slots"));
    model.enabled = JsonRead::isTrue(json, QStringLiteral("enabled"));
    return model;
}

QJsonObject AutomationZoneAirCirculationModel::toJson() const
{
    return {{QStringLiteral("algorithm"), enumWire(algorithm)},
            {QStringLiteral("pulse_duration"), pulseDuration},
            {QStringLiteral("pause_duration"), pauseDuration},
            {QStringLiteral("slots"),
             jsonArrayOf(timeSlots, [](const AutomationZoneAirCirculationSlot &slot) { return slot.toJson(); })},
            {QStringLiteral("enabled"), enabled}};
}

AutomationZoneModel AutomationZoneModel::fromJson(const QJsonObject &json)
{
    AutomationZoneModel zone;
    // Id and name do not throw when missing: the zone is kept with the text "null" in their place.
    zone.id = JsonRead::textForm(json.value(QStringLiteral("id")));
    zone.name = JsonRead::textForm(json.value(QStringLiteral("name")));
    if (const auto indicators = JsonRead::optionalArray(json, QStringLiteral("indicators")))
        zone.indicators = JsonRead::listOfObjectsSkippingOthers(*indicators, &AutomationZoneIndicatorModel::fromJson);
    const QJsonValue airCirculation = json.value(QStringLiteral("air_circulation"));
    // Null or any other value that is no object means the zone has no programme, and toJson writes
    // that back as null. An object is read even when it is empty.
    if (airCirculation.isObject())
        zone.airCirculation = AutomationZoneAirCirculationModel::fromJson(airCirculation.toObject());
    return zone;
}

QList<AutomationZoneModel> AutomationZoneModel::listFromJson(const QJsonArray &json)
{
    return JsonRead::listOfObjectsSkippingOthers(json, &AutomationZoneModel::fromJson);
}

QJsonObject AutomationZoneModel::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("indicators"),
             jsonArrayOf(indicators, [](const AutomationZoneIndicatorModel &indicator) { return indicator.toJson(); })},
            {QStringLiteral("air_circulation"), recordOrNull(airCirculation)}};
}

AutomationZoneModel AutomationZoneModel::copyWith(const Changes &changes) const
{
    AutomationZoneModel copy = *this;
    // A change holding an empty list removes the indicators; only a change left out keeps them.
    if (changes.indicators)
        copy.indicators = *changes.indicators;
    if (changes.airCirculation)
        copy.airCirculation = *changes.airCirculation;
    return copy;
}

// The body names neither the indicator nor its schedule, so the caller has to say by other means
// which indicator it updates.
QJsonObject UpdateAutomationZoneIndicatorRequest::toJson() const
{
    return {{QStringLiteral("increase_rate"), increaseRate},
            {QStringLiteral("decrease_rate"), decreaseRate},
            {QStringLiteral("target_detection_enabled"), targetDetectionEnabled},
            {QStringLiteral("day_target"), jsonOrNull(dayTarget)},
            {QStringLiteral("night_target"), jsonOrNull(nightTarget)}};
}
