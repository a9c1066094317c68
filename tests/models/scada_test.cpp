/*
 * Checks the records for measurements, sensors, control units, automation zones and weather by
 * reading JSON literals and comparing the fields and the JSON written from them. Many cases run
 * writesBackTheSame before looking at single fields, so reader and writer are tested as a pair. A
 * non-null text from readError means the body was refused. The measurement cases that compare
 * converted times first set the growing area's offset, which is held outside the records: times
 * are turned into the area's wall clock on reading and back into UTC on writing.
 */
#include "models_test.h"

#include "common/models/automation_zone_model.h"
#include "common/models/control_unit_model.h"
#include "common/models/measurement_model.h"
#include "common/models/sensor_model.h"
#include "common/models/weather_forecast.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "model_fixtures.h"

#include <QJsonArray>

void ModelsTest::measurementLastValues()
{
    // Has to come before the reading, since the offset is applied there: 07:00 UTC plus three
    // hours gives the wall clock 10:00 expected below, and writing turns it back into 07:00.
    GrowingAreaTimeConverter::configureOffset(QString("+0300"));
    const QJsonObject fixture = jsonObject(R"({
        "indicator": "air_temperature", "source_type": "sensor", "value": "12,5",
        "measured_at": "2024-05-01T07:00:00Z", "status": "ok",
        "sensors": [{"sensor_id": 15, "sensor_status": "online", "value": 7, "measured_at": "NULL", "status": null},
                    {"sensor_id": "s2", "value": "n/a", "measured_at": "yesterday"},
                    {"sensor_id": "s3", "sensor_status": "online", "status": "warning"}]
    })");
    // The fixture's measured_at lacks the milliseconds that toJson adds, so this check does not
    // ask for equality with the input text.
    QVERIFY(writesBackTheSame<MeasurementLastItem>(fixture));
    const MeasurementLastItem item = MeasurementLastItem::fromJson(fixture);
    QCOMPARE(item.value, 12.5);
    QCOMPARE(item.measuredAt, DateTime::wallClock(2024, 5, 1, 10));
    QCOMPARE(item.toJson().value("measured_at").toString(), QString("2024-05-01T07:00:00.000Z"));
    // Ids may arrive as numbers and are kept as text.
    QCOMPARE(item.sensors.at(0).sensorId, QString("15"));
    QCOMPARE(item.sensors.at(0).value, 7.0);
    // The text "NULL" counts as no time, and so does "yesterday" in the next sensor. The plot
    // records below are stricter and refuse a time they cannot read.
    QCOMPARE(item.sensors.at(0).measuredAt, std::nullopt);
    QCOMPARE(item.sensors.at(1).value, std::nullopt);
    QCOMPARE(item.sensors.at(1).measuredAt, std::nullopt);
    // A status met again is the same text; one that differs is read anew.
    QCOMPARE(item.sensors.at(1).sensorStatus, std::nullopt);
    QCOMPARE(item.sensors.at(2).sensorStatus, QString("online"));
    QCOMPARE(item.sensors.at(0).status, std::nullopt);
    QCOMPARE(item.sensors.at(2).status, QString("warning"));
    QCOMPARE(MeasurementLastItem::fromJson(jsonObject(R"({"measured_at": "  "})")).measuredAt, std::nullopt);
    // An empty object is accepted, with the missing indicator read as empty text.
    QCOMPARE(MeasurementLastItem::fromJson(QJsonObject()).indicator, QString(""));
    // The sensors must be a list of objects. An unusable field inside a sensor is tolerated, but a
    // wrong container or entry is refused.
    QVERIFY(!readError([] { MeasurementLastItem::fromJson(jsonObject(R"({"sensors": {}})")); }).isNull());
    QVERIFY(!readError([] { MeasurementLastItem::fromJson(jsonObject(R"({"sensors": [3]})")); }).isNull());
}

void ModelsTest::measurementPlots()
{
    const QJsonObject fixture = jsonObject(R"({
        "indicator": "air_humidity",
        "indicator_limits": [{"start": "2024-05-01T00:00:00Z", "end": "2024-05-02T00:00:00Z", "min": 60, "max": null}],
        "measurements": [{"source_type": " sensor ", "sensor_id": 4, "sensor_name": "North", "value": 71.5,
                          "measured_at": "2024-05-01T06:00:00Z", "status": "ok"},
                         {"source_type": "Sensor", "value": null, "measured_at": "2024-05-01T07:00:00Z"}]
    })");
    QVERIFY(writesBackTheSame<MeasurementPlotItem>(fixture));
    const MeasurementPlotItem item = MeasurementPlotItem::fromJson(fixture);
    QCOMPARE(item.measurements.at(0).sourceType, SourceType::sensor);
    QCOMPARE(item.measurements.at(0).sensorId, QString("4"));
    // Spaces around a source type are ignored, but case counts: " sensor " is recognised, while
    // "Sensor" gives no source type and no refusal.
    QCOMPARE(item.measurements.at(1).sourceType, std::nullopt);
    // A null value becomes 0 here, whereas the last-value record leaves an unusable value unset.
    // The null upper limit is read as 0 in the same way.
    QCOMPARE(item.measurements.at(1).value, 0.0);
    QCOMPARE(item.indicatorLimits.at(0).max, 0.0);

    // In turn: a value given as text, a missing time, an unreadable time, a limit given as text, a
    // missing start, and an entry that is no object. The body is passed as the message, so a
    // failure shows which one was accepted.
    for (const char *json : {R"({"measurements": [{"value": "3", "measured_at": "2024-05-01T07:00:00Z"}]})",
                             R"({"measurements": [{"value": 3}]})",
                             R"({"measurements": [{"value": 3, "measured_at": "later"}]})",
                             R"({"indicator_limits": [{"start": "2024-05-01", "end": "2024-05-02", "min": "1"}]})",
                             R"({"indicator_limits": [{"end": "2024-05-02"}]})", R"({"measurements": [1]})"})
        QVERIFY2(!readError([&] { MeasurementPlotItem::fromJson(jsonObject(json)); }).isNull(), json);
    QCOMPARE(SourceTypeX::tryParse(QString("  ")), std::nullopt);
    QCOMPARE(SourceTypeX::tryParse(QString("meteo")), SourceType::meteo);
}

void ModelsTest::measurementRequests()
{
    GrowingAreaTimeConverter::configureOffset(QString("+0300"));
    // The start is a wall clock time, so 03:00 minus the offset of three hours is sent as 00:00Z.
    // The end is already in UTC and is sent unchanged.
    MeasurementsPlotRequest request{"s1", {"air_temperature", "vpd"}, DateTime::wallClock(2024, 5, 1, 3),
                                    DateTime::utc(2024, 5, 2), 15, QList<SourceType>(), std::nullopt};
    // A list of pairs, because keys repeat: each indicator gets its own entry. The empty list of
    // source types and the unset sensor ids add no parameter.
    const QList<std::pair<QString, QString>> expected = {{"section_id", "s1"},
                                                         {"indicators", "air_temperature"},
                                                         {"indicators", "vpd"},
                                                         {"start", "2024-05-01T00:00:00.000Z"},
                                                         {"end", "2024-05-02T00:00:00.000Z"},
                                                         {"step", "15"}};
    QCOMPARE(request.toQueryParameters(), expected);
    request.sourceTypes = QList<SourceType>{SourceType::manual, SourceType::sensor};
    request.sensorIds = QList<QString>{"x"};
    const auto query = request.toQueryParameters();
    // The six parameters above take the indexes 0 to 5, so 6 is the first source type, followed by
    // the second and then by the sensor id.
    QCOMPARE(query.at(6), (std::pair<QString, QString>("source_types", "manual")));
    QCOMPARE(query.last(), (std::pair<QString, QString>("sensor_ids", "x")));
    QVERIFY(request.debugText().startsWith("MeasurementsPlotRequest(sectionId: s1, indicators: [air_temperature, vpd]"));
    QCOMPARE((IndicatorInputModel{"s1", "solution_ph", 6.2}.toJson()),
             jsonObject(R"({"section_id": "s1", "indicator": "solution_ph", "value": 6.2})"));
}

void ModelsTest::sensorRecords()
{
    const QJsonObject fixture = jsonObject(R"({"id": 15, "name": "North probe", "indicator": "leaf_wetness",
        "device_id": "d1", "device_element_id": 2, "section_ids": ["a", 2],
        "measurement": {"value": 21.5, "status": "ok"}, "status": "active"})");
    QVERIFY(writesBackTheSame<BackendSensor>(fixture));
    const BackendSensor sensor = BackendSensor::fromJson(fixture);
    QCOMPARE(sensor.id, QString("15"));
    QCOMPARE(sensor.sectionIds, QList<QString>({"a", "2"}));
    // leaf_wetness has no counterpart among the indicators. The sensor is still read, and
    // indicatorModel gives nothing for it.
    QCOMPARE(sensor.indicatorModel(), std::nullopt);
    QCOMPARE(BackendSensor::fromJson(jsonObject(R"({"indicator": "vpd"})")).indicatorModel(), Indicator::vpd);
    QCOMPARE(BackendSensor::fromJson(without(fixture, "measurement")).measurement, std::nullopt);
    // A measurement that is missing or no object leaves the field unset. Once it is an object its
    // content counts, and a value given as text makes the reader refuse the sensor.
    QCOMPARE(BackendSensor::fromJson(with(fixture, "measurement", "x")).measurement, std::nullopt);
    QVERIFY(!readError([&] { BackendSensor::fromJson(with(fixture, "measurement", jsonObject(R"({"value": "7"})"))); }).isNull());
    QVERIFY(!readError([&] { BackendSensor::fromJson(with(fixture, "section_ids", "a")); }).isNull());
    QVERIFY(writesBackTheSame<BackendSensorSummary>(jsonObject(R"({"id": 1, "name": null, "indicator": "vpd"})")));
    QCOMPARE((CreateSensorBatchItem{"n", "vpd", "d", "e"}.toJson()),
             jsonObject(R"({"name": "n", "indicator": "vpd", "device_id": "d", "device_element_id": "e"})"));
}

void ModelsTest::controlUnitRecords()
{
    // The unit may come wrapped in "control_unit" or as the object itself; both forms must give
    // the same record.
    const ControlUnit wrapped = ControlUnit::fromJson(jsonObject(R"({"control_unit": {"mac": "m", "status": "offline"}})"));
    const ControlUnit flat = ControlUnit::fromJson(jsonObject(R"({"mac": "m", "status": "offline"})"));
    QCOMPARE(wrapped.mac, flat.mac);
    QCOMPARE(wrapped.status, ControlUnitStatus::offline);
    // The status is matched without regard to case or surrounding spaces. Null and unfamiliar
    // words become unknown and are not refused.
    QCOMPARE(ControlUnit::fromJson(jsonObject(R"({"status": " ONLINE "})")).status, ControlUnitStatus::online);
    QCOMPARE(ControlUnit::fromJson(jsonObject(R"({"status": null})")).status, ControlUnitStatus::unknown);
    QCOMPARE(ControlUnit::fromJson(jsonObject(R"({"status": "sleeping"})")).status, ControlUnitStatus::unknown);
    QCOMPARE(ControlUnit::fromJson({}).mac, QString(""));
    QVERIFY(!readError([] { ControlUnit::fromJson(jsonObject(R"({"growing_area_ids": "x"})")); }).isNull());
    // A null text from readError means nothing was thrown: a number among the area ids is
    // tolerated, while text in place of the list is refused.
    QVERIFY(readError([] { ControlUnit::fromJson(jsonObject(R"({"growing_area_ids": ["a", 1]})")); }).isNull());

    QCOMPARE(AvailableControlUnitZone::fromJson(jsonObject(R"({"id": 3, "name": "Zone"})")).id, QString("3"));
    QVERIFY(writesBackTheSame<AvailableControlUnitChannel>(jsonObject(R"({"device_id": "d", "device_name": "Pump"})")));
    QVERIFY(writesBackTheSame<AvailableControlUnitSensor>(
        jsonObject(R"({"device_id": "d", "device_name": "D", "device_element_id": 1, "device_element_name": "In 1"})")));
    QCOMPARE((CreateControlUnitRequest{"key", "a1"}.toJson()), jsonObject(R"({"registration_key": "key", "growing_area_id": "a1"})"));
    QCOMPARE((SetControlUnitRequest{"m", "z"}.toJson()), jsonObject(R"({"mac": "m", "external_zone_id": "z"})"));
    QCOMPARE((WifiConnectionRequest{"home", "pw"}.toJson()), jsonObject(R"({"wlan": "home", "password": "pw"})"));
    QCOMPARE(RegistrationKeyResponse::fromJson({}).key, QString(""));
    QCOMPARE(WlansResponse::fromJson(jsonObject(R"({"wlans": ["home", 5]})")).wlans, QList<QString>({"home", "5"}));
    // Null stands for an empty list of networks, but a single name outside a list is refused.
    QVERIFY(WlansResponse::fromJson(jsonObject(R"({"wlans": null})")).wlans.isEmpty());
    QVERIFY(!readError([] { WlansResponse::fromJson(jsonObject(R"({"wlans": "home"})")); }).isNull());
}

void ModelsTest::automationZones()
{
    const QJsonObject fixture = jsonObject(R"({
        "id": 7, "name": "Climate",
        "indicators": [5, {"indicator": "air_temperature", "day_target": "24", "night_target": null,
                           "increase_rate": "0.5", "decrease_rate": 1, "target_detection_enabled": "true",
                           "target_schedule": [{"start_at": "2024-05-01T06:00:00Z", "target": 22}, "x"]}],
        "air_circulation": {"algorithm": "pulse", "pulse_duration": "00:10:00", "pause_duration": "00:05:00",
                            "slots": [{"start_time": "06:00", "end_time": "21:00"}, 1], "enabled": true}
    })");
    // The fixture has a bare value in each of its three lists: 5, "x" and 1. They are dropped on
    // reading, which is why each list is expected to hold one entry below.
    QVERIFY(writesBackTheSame<AutomationZoneModel>(fixture));
    const AutomationZoneModel zone = AutomationZoneModel::fromJson(fixture);
    QCOMPARE(zone.id, QString("7"));
    QCOMPARE(zone.indicators.size(), 1);
    const AutomationZoneIndicatorModel &indicator = zone.indicators.at(0);
    QCOMPARE(indicator.increaseRate, 0.5);
    QCOMPARE(indicator.dayTarget, 24.0);
    // The text "true" is not taken for a boolean and reads as false, although the rates and
    // targets beside it are accepted as text.
    QVERIFY(!indicator.targetDetectionEnabled);
    QCOMPARE(indicator.targetSchedule.size(), 1);
    QCOMPARE(zone.airCirculation->timeSlots.size(), 1);
    QCOMPARE(AutomationZoneIndicatorTypeX::indicator(indicator.indicator), Indicator::airTemperature);
    // A missing name reads as the four-letter word null, not as empty text.
    QCOMPARE(AutomationZoneModel::fromJson({}).name, QString("null"));
    // A missing algorithm falls back to constant. An unfamiliar one is refused below, and case
    // counts there: "PULSE" is not "pulse".
    QCOMPARE(AutomationZoneAirCirculationModel::fromJson({}).algorithm, AutomationZoneAirCirculationAlgorithm::constant);
    QCOMPARE(AutomationZoneModel::listFromJson(QJsonArray{fixture, 1}).size(), 1);

    // Entry 0 of the fixture's list is the bare 5, so the usable indicator is at index 1.
    const QJsonObject validIndicator = fixture.value("indicators").toArray().at(1).toObject();
    // Each pair holds a body with one field spoiled and the error text expected. An empty text
    // means that the wording is not checked, just that the body is refused.
    const QList<std::pair<QJsonObject, QString>> refused = {
        {with(validIndicator, "indicator", "vpd"), "Unsupported automation zone indicator: vpd"},
        {without(validIndicator, "increase_rate"), QString()},
        {with(validIndicator, "decrease_rate", "fast"), QString()},
        {with(validIndicator, "day_target", "warm"), QString()},
        {with(validIndicator, "target_schedule", QJsonArray{jsonObject(R"({"start_at": "dawn"})")}), QString()},
    };
    for (const auto &[json, message] : refused) {
        const QString error = readError([&] { AutomationZoneIndicatorModel::fromJson(json); });
        QVERIFY(!error.isNull());
        if (!message.isEmpty())
            QCOMPARE(error, message);
    }
    QCOMPARE(readError([] { AutomationZoneAirCirculationModel::fromJson(jsonObject(R"({"algorithm": "PULSE"})")); }),
             QString("Unsupported air circulation algorithm: PULSE"));

    // An empty brace keeps a field, while an explicitly empty optional clears it. The day target
    // of 24 is therefore removed, the increase rate goes from 0.5 to 2, and the decrease rate
    // stays at 1.
    const AutomationZoneIndicatorModel cleared = indicator.copyWith(
        {.dayTarget = std::optional<double>(), .nightTarget = {}, .increaseRate = 2.0, .decreaseRate = {}, .targetDetectionEnabled = {}});
    QCOMPARE(cleared.dayTarget, std::nullopt);
    QCOMPARE(cleared.increaseRate, 2.0);
    QCOMPARE(cleared.decreaseRate, 1.0);
    QCOMPARE(cleared.targetSchedule.size(), 1);
    // The same rule for the zone: the empty optional removes the air circulation, and the empty
    // argument on the next line keeps it.
    QVERIFY(!zone.copyWith({.indicators = {}, .airCirculation = std::optional<AutomationZoneAirCirculationModel>()}).airCirculation);
    QVERIFY(zone.copyWith({}).airCirculation);

    const QJsonObject update = UpdateAutomationZoneIndicatorRequest{std::nullopt, 18.0, 0.5, 0.5, true}.toJson();
    // An unset target has to be present as null in the request; leaving the key out would not
    // satisfy this check.
    QVERIFY(update.contains("day_target") && update.value("day_target").isNull());
    QCOMPARE(update.value("night_target").toDouble(), 18.0);
    QCOMPARE(UpdateAutomationZoneAirCirculationRequest{*zone.airCirculation}.toJson(), zone.airCirculation->toJson());
}

void ModelsTest::weatherForecast()
{
    const DailyWeatherForecast day = DailyWeatherForecast::fromJson(
        jsonObject(R"({"date": "2024-05-01T12:00:00Z", "condition": " Heavy_Rain ", "temperature_min": " -3,5",
                       "temperature_max": "warm"})"));
    // The condition is matched without regard to case or surrounding spaces and is written back as
    // heavy_rain.
    QCOMPARE(day.condition, WeatherCondition::heavyRain);
    // The minimum comes as text with a leading space and a decimal comma. The maximum is a word,
    // which leaves that field unset without a refusal.
    QCOMPARE(day.temperatureMin, -3.5);
    QCOMPARE(day.temperatureMax, std::nullopt);
    // The time of day is dropped on writing, so the date goes out as the bare day, a form the
    // reader has to accept again in the next check.
    QCOMPARE(day.toJson(), jsonObject(R"({"date": "2024-05-01", "condition": "heavy_rain", "temperature_min": -3.5,
                                          "temperature_max": null})"));
    QVERIFY(writesBackTheSame<DailyWeatherForecast>(day.toJson()));
    QCOMPARE(WeatherConditionX::fromApi(QJsonValue("hail")), WeatherCondition::unknown);
    QCOMPARE(WeatherConditionX::fromApi(QJsonValue(QJsonValue::Null)), WeatherCondition::unknown);
    // The date is the strict field: a missing or unreadable one refuses the forecast, while an
    // unfamiliar condition just becomes unknown.
    QVERIFY(!readError([] { DailyWeatherForecast::fromJson(jsonObject(R"({"condition": "fog"})")); }).isNull());
    QVERIFY(!readError([] { DailyWeatherForecast::fromJson(jsonObject(R"({"date": "May Day"})")); }).isNull());
}
