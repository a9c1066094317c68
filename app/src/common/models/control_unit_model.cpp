/*
 * Turns JSON objects into control unit records and builds the request bodies. Single texts are
 * read through one helper that gives an empty text for a missing or null field, so the records
 * need no optional members. The zone, channel and sensor records write the same keys they read, so
 * they survive a round trip; the requests are only written and the two responses only read.
 */
#include "common/models/control_unit_model.h"

#include "common/models/json_read.h"
#include "common/models/models_log.h"

namespace {

// Serves the log line in ControlUnit::fromJson. Null and undefined share one name, so the log does
// not tell a missing status from a null one.
QString jsonTypeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

QString text(const QJsonObject &json, const char *key)
{
    return JsonRead::textOrEmpty(json.value(QLatin1String(key)));
}

} // namespace

ControlUnit ControlUnit::fromJson(const QJsonObject &json)
{
    const QJsonValue wrapped = json.value(QStringLiteral("control_unit"));
    // Without an object under "control_unit" the outer object is taken as the unit itself, so a
    // null wrapper is no error.
    const QJsonObject unit = wrapped.isObject() ? wrapped.toObject() : json;
    const QJsonValue rawStatus = unit.value(QStringLiteral("status"));
    qCDebug(lcModels).noquote() << "[ControlUnit.fromJson] raw status: " + JsonRead::textForm(rawStatus) + " ("
            + jsonTypeName(rawStatus) + ")";
    ControlUnit result;
    // Case and outer spaces do not matter: " Online " reads as online. Other texts, the empty one
    // included, leave the default, unknown.
    const QString status = JsonRead::textOrEmpty(rawStatus).trimmed().toLower();
    if (status == QLatin1String("online"))
        result.status = ControlUnitStatus::online;
    else if (status == QLatin1String("offline"))
        result.status = ControlUnitStatus::offline;
    result.mac = text(unit, "mac");
    // Checked for its shape only; the record does not keep the ids.
    textFormsOf(JsonRead::arrayOrEmpty(unit, QStringLiteral("growing_area_ids")));
    return result;
}

AvailableControlUnitZone AvailableControlUnitZone::fromJson(const QJsonObject &json)
{
    return {text(json, "id"), text(json, "name")};
}

QJsonObject AvailableControlUnitZone::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

AvailableControlUnitChannel AvailableControlUnitChannel::fromJson(const QJsonObject &json)
{
    return {text(json, "device_id"), text(json, "device_name")};
}

QJsonObject AvailableControlUnitChannel::toJson() const
{
    return {{QStringLiteral("device_id"), deviceId}, {QStringLiteral("device_name"), deviceName}};
}

AvailableControlUnitSensor AvailableControlUnitSensor::fromJson(const QJsonObject &json)
{
    // The values fill the struct by position. All four are QString, so a swapped pair would still
    // compile; keep the order of the declaration.
    return {text(json, "device_id"), text(json, "device_name"), text(json, "device_element_id"),
            text(json, "device_element_name")};
}

QJsonObject AvailableControlUnitSensor::toJson() const
{
    return {{QStringLiteral("device_id"), deviceId},
            {QStringLiteral("device_name"), deviceName},
            {QStringLiteral("device_element_id"), deviceElementId},
            {QStringLiteral("device_element_name"), deviceElementName}};
}

QJsonObject CreateControlUnitRequest::toJson() const
{
    return {{QStringLiteral("registration_key"), registrationKey}, {QStringLiteral("growing_area_id"), growingAreaId}};
}

QJsonObject SetControlUnitRequest::toJson() const
{
    return {{QStringLiteral("mac"), mac}, {QStringLiteral("external_zone_id"), externalZoneId}};
}

QJsonObject WifiConnectionRequest::toJson() const
{
    return {{QStringLiteral("wlan"), wlan}, {QStringLiteral("password"), password}};
}

RegistrationKeyResponse RegistrationKeyResponse::fromJson(const QJsonObject &json)
{
    return {text(json, "key")};
}

WlansResponse WlansResponse::fromJson(const QJsonObject &json)
{
    // Entries are taken by their text form; a missing or null list gives an empty one.
    return {textFormsOf(JsonRead::arrayOrEmpty(json, QStringLiteral("wlans")))};
}
