/*
 * Builds the JSON that a fake backend serves to the climate tests, and the request paths it is
 * registered under. Records nest from the inside out: indicator objects go into an array, which
 * goes into a zone, and an array of zones answers the GET on the zones path. The helpers keep no
 * state, so a test may change a returned object freely.
 */
#pragma once

#include "backend_fixture.h"

#include "common/models/automation_zone_model.h"
#include "common/models/growing_area_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The wire records of the climate tests: zones of growing area "ga1" with their indicators.
namespace climate_fixture {

// The id in this path has to match the default id of area(), or the zones load asks for a path
// with no reply registered here.
inline const QString zonesPath = QStringLiteral("/scada/api/v1/growing-areas/ga1/automation-zones");

inline QString indicatorPath(const QString &zoneId, const QString &code = QStringLiteral("air_temperature"))
{
    return QStringLiteral("/scada/api/v1/automation-zones/") + zoneId + QStringLiteral("/indicators/") + code;
}

inline QJsonValue numberOrNull(std::optional<double> value)
{
    // Tests presence, not value: 0.0 stays the number 0, and only an empty optional becomes null,
    // so the key is still sent.
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

inline QJsonObject indicatorJson(const QString &code, std::optional<double> day, std::optional<double> night,
                                 double increase = 1, double decrease = 1, bool detection = false,
                                 const QJsonArray &schedule = {})
{
    return {{"indicator", code},          {"day_target", numberOrNull(day)},
            {"night_target", numberOrNull(night)}, {"increase_rate", increase},
            {"decrease_rate", decrease},  {"target_detection_enabled", detection},
            {"target_schedule", schedule}};
}

inline QJsonObject zoneJson(const QString &id, const QString &name, const QJsonArray &indicators,
                            const QJsonValue &airCirculation = QJsonValue::Null)
{
    return {{"id", id}, {"name", name}, {"indicators", indicators}, {"air_circulation", airCirculation}};
}

inline QJsonObject airCirculationJson(bool enabled = true)
{
    return {{"algorithm", "constant"},
            {"pulse_duration", "00:10:00"},
            {"pause_duration", "00:20:00"},
            {"slots", QJsonArray{QJsonObject{{"start_time", "08:00"}, {"end_time", "20:00"}}}},
            {"enabled", enabled}};
}

// An indicator reply that echoes the body it was sent, as the backend does.
inline FakeReply echoIndicator(const RecordedRequest &request)
{
    const QJsonObject body = request.json().toObject();
    QJsonObject reply = body;
    // The code comes from the last path segment: ".../z1/indicators/air_temperature" gives
    // "air_temperature".
    reply.insert("indicator", request.path.section(u'/', -1));
    // Replaces any schedule in the body, so the reply to a save carries an empty plan.
    reply.insert("target_schedule", QJsonArray());
    return FakeReply::json(200, reply);
}

inline GrowingAreaModel area(const QString &id = QStringLiteral("ga1"))
{
    GrowingAreaModel model;
    model.id = id;
    model.name = QStringLiteral("North Greenhouse");
    return model;
}

} // namespace climate_fixture
