/*
 * Converts sensor records between the backend's JSON objects and plain structs. Reading goes field
 * by field through the shared JSON helpers, and a nested measurement is passed on to the
 * measurement's own reader. Writing uses the same keys as reading, while the creation item is only
 * written.
 */
#include "common/models/sensor_model.h"

#include "common/models/json_read.h"

BackendSensorMeasurement BackendSensorMeasurement::fromJson(const QJsonObject &json)
{
    // Filled by position, so the order here must follow the field order in the struct: value, then
    // status.
    return {JsonRead::optionalDouble(json, QStringLiteral("value")), JsonRead::textOrEmpty(json.value(QStringLiteral("status")))};
}

QJsonObject BackendSensorMeasurement::toJson() const
{
    return {{QStringLiteral("value"), jsonOrNull(value)}, {QStringLiteral("status"), status}};
}

BackendSensor BackendSensor::fromJson(const QJsonObject &json)
{
    BackendSensor sensor;
    sensor.id = JsonRead::textOrEmpty(json.value(QStringLiteral("id")));
    sensor.name = JsonRead::textOrEmpty(json.value(QStringLiteral("name")));
    sensor.indicator = JsonRead::textOrEmpty(json.value(QStringLiteral("indicator")));
    sensor.deviceId = JsonRead::textOrEmpty(json.value(QStringLiteral("device_id")));
    sensor.deviceElementId = JsonRead::textOrEmpty(json.value(QStringLiteral("device_element_id")));
    sensor.sectionIds = textFormsOf(JsonRead::arrayOrEmpty(json, QStringLiteral("section_ids")));
    const QJsonValue measurement = json.value(QStringLiteral("measurement"));
    // Null, a missing key or a value that is no object leaves the measurement absent. An empty
    // object still gives a measurement, one without a value.
    if (measurement.isObject())
        sensor.measurement = BackendSensorMeasurement::fromJson(measurement.toObject());
    sensor.status = JsonRead::textOrEmpty(json.value(QStringLiteral("status")));
    return sensor;
}

QJsonObject BackendSensor::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("indicator"), indicator},
            {QStringLiteral("device_id"), deviceId},
            {QStringLiteral("device_element_id"), deviceElementId},
            {QStringLiteral("section_ids"), jsonTextArray(sectionIds)},
            {QStringLiteral("measurement"), recordOrNull(measurement)},
            {QStringLiteral("status"), status}};
}

// The record keeps the indicator as raw text and looks it up only on request, so a code missing
// from the table still survives reading and writing.
std::optional<Indicator> BackendSensor::indicatorModel() const
{
    return IndicatorExtension::byCode(indicator);
}

BackendSensorSummary BackendSensorSummary::fromJson(const QJsonObject &json)
{
    // Also filled by position. All three fields are texts, so a swapped pair would compile and go
    // unnoticed.
    return {JsonRead::textOrEmpty(json.value(QStringLiteral("id"))), JsonRead::textOrEmpty(json.value(QStringLiteral("name"))),
            JsonRead::textOrEmpty(json.value(QStringLiteral("indicator")))};
}

QJsonObject BackendSensorSummary::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("indicator"), indicator}};
}

QJsonObject CreateSensorBatchItem::toJson() const
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("indicator"), indicator},
            {QStringLiteral("device_id"), deviceId},
            {QStringLiteral("device_element_id"), deviceElementId}};
}
