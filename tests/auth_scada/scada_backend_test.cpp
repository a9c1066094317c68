#include "common/domain/scada/automation_zones_repository.h"
#include "common/domain/scada/control_unit_backend_repository.h"
#include "common/domain/scada/measurements_repository.h"
#include "common/domain/scada/section_daily_forecast_repository.h"
#include "common/domain/scada/sensors_repository.h"

#include "../backend_road/backend_fixture.h"
#include "async_test.h"
#include "scada_test_support.h"
#include "test_main.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(FakeReply)

namespace {

using Query = QList<std::pair<QString, QString>>;

QJsonValue json(const char *text)
{
    const QByteArray wrapped = QByteArray("[") + text + "]";
    return QJsonDocument::fromJson(wrapped).array().first();
}

FakeReply reply(int status, const char *body)
{
    return FakeReply::json(status, json(body));
}

// One backend with the SCADA repositories on ApiClient's client, waiting on a manual clock.
struct Scada {
    Scada() { fixture.signIn(secret("access"), secret("refresh")); }

    BackendFixture fixture;
    ManualClock clock;
    PopupCounter popups;
    std::chrono::milliseconds waited{0};

    HttpClient &client() const { return fixture.api().httpClient(); }
    ControlUnitBackendRepository controlUnits() { return ControlUnitBackendRepository(ControlUnitBackendProvider(client(), exactRetry(clock, 4s))); }
    SensorsRepository sensors() { return SensorsRepository(SensorsProvider(client(), exactRetry(clock, 2s))); }
    AutomationZonesRepository zones() { return AutomationZonesRepository(AutomationZonesProvider(client(), exactRetry(clock, 4s))); }
    MeasurementsRepository measurements() { return MeasurementsRepository(MeasurementsProvider(client(), exactRetry(clock, 2s))); }
    SectionDailyForecastRepository forecast()
    {
        return SectionDailyForecastRepository(SectionDailyForecastProvider(client(), exactRetry(clock, 2s)));
    }

    template<typename T>
    T run(QCoro::Task<T> task)
    {
        auto [result, moved] = runOnClock(std::move(task), clock);
        waited = moved;
        return std::move(result);
    }
};

// One operation: where it goes and how a test calls it.
struct Operation {
    QByteArray method;
    QString path;
    Query query;
    std::function<QString(Scada &)> call;
};

QString macOf(const std::optional<ControlUnit> &unit)
{
    return unit ? unit->mac : QStringLiteral("none");
}

UpdateAutomationZoneIndicatorRequest indicatorRequest()
{
    return UpdateAutomationZoneIndicatorRequest{.dayTarget = 24, .nightTarget = std::nullopt, .increaseRate = 1,
                                                .decreaseRate = 2, .targetDetectionEnabled = true};
}

MeasurementsPlotRequest plotRequest()
{
    MeasurementsPlotRequest request;
    request.sectionId = QStringLiteral("s1");
    request.indicators = {QStringLiteral("air_temperature"), QStringLiteral("vpd")};
    request.start = DateTime::utc(2024, 5, 1);
    request.end = DateTime::utc(2024, 5, 2);
    return request;
}

const QMap<QString, Operation> &operations()
{
    static const QMap<QString, Operation> table{
        {"getControlUnitByGrowingArea",
         {"GET", "/scada/api/v1/growing-areas/a1/control-unit", {}, [](Scada &s) {
              return outcome(s.run(s.controlUnits().getControlUnitByGrowingArea("a1")), macOf);
          }}},
        {"setControlUnit",
         {"POST", "/scada/api/v1/growing-areas/a1/control-unit", {{"growing_area_id", "a1"}}, [](Scada &s) {
              return outcome(s.run(s.controlUnits().setControlUnit("z1", "a1", "AA:BB")));
          }}},
        {"retrieveAvailableChannels",
         {"GET", "/scada/api/v1/growing-areas/a1/available-channels", {{"growing_area_id", "a1"}}, [](Scada &s) {
              return outcome(s.run(s.controlUnits().retrieveAvailableChannels("a1")), [](const auto &list) {
                  return idsOf(list, [](const AvailableControlUnitChannel &c) { return c.deviceId; });
              });
          }}},
        {"createControlUnit",
         {"POST", "/scada/api/v1/control-units", {}, [](Scada &s) {
              return outcome(s.run(s.controlUnits().createControlUnit("a1", secret("key"))),
                             [](const ControlUnit &unit) { return unit.mac; });
          }}},
        {"listControlUnits",
         {"GET", "/scada/api/v1/companies/c1/control-units", {{"company_id", "c1"}}, [](Scada &s) {
              return outcome(s.run(s.controlUnits().listControlUnits("c1")), [](const auto &list) {
                  return idsOf(list, [](const ControlUnit &unit) { return unit.mac; });
              });
          }}},
        {"retrieveAvailableZones",
         {"GET", "/scada/api/v1/control-units/AA:BB/available-zones", {{"mac_address", "AA:BB"}}, [](Scada &s) {
              return outcome(s.run(s.controlUnits().retrieveAvailableZones("AA:BB")), [](const auto &list) {
                  return idsOf(list, [](const AvailableControlUnitZone &zone) { return zone.id; });
              });
          }}},
        {"retrieveAvailableSensors",
         {"GET", "/scada/api/v1/growing-areas/a1/available-sensors", {{"growing_area_id", "a1"}}, [](Scada &s) {
              return outcome(s.run(s.controlUnits().retrieveAvailableSensors("a1")), [](const auto &list) {
                  return idsOf(list, [](const AvailableControlUnitSensor &sensor) { return sensor.deviceElementId; });
              });
          }}},
        {"unsetControlUnit",
         {"DELETE", "/scada/api/v1/growing-areas/a1/control-unit", {{"growing_area_id", "a1"}}, [](Scada &s) {
              return outcome(s.run(s.controlUnits().unsetControlUnit(std::nullopt, "a1")));
          }}},
        {"retrieveSensorsSection",
         {"GET", "/scada/api/v1/sections/s1/sensors", {{"section_id", "s1"}, {"indicator", "air_temperature"}},
          [](Scada &s) {
              return outcome(s.run(s.sensors().retrieveSensorsSection("air_temperature", "s1")), [](const auto &list) {
                  return idsOf(list, [](const BackendSensor &sensor) { return sensor.id; });
              });
          }}},
        {"retrieveSensorsGrowingArea",
         {"GET", "/scada/api/v1/growing-areas/a1/sensors", {{"growing_area_id", "a1"}, {"indicator", "vpd"}},
          [](Scada &s) {
              return outcome(s.run(s.sensors().retrieveSensorsGrowingArea("a1", "vpd")), [](const auto &list) {
                  return idsOf(list, [](const BackendSensorSummary &sensor) { return sensor.id; });
              });
          }}},
        {"createSensorsBatch",
         {"POST", "/scada/api/v1/sections/s1/sensors/batch", {{"section_id", "s1"}}, [](Scada &s) {
              const QList<CreateSensorBatchItem> items{{"Probe 1", "vpd", "d1", "e1"}};
              return outcome(s.run(s.sensors().createSensorsBatch(items, "s1")), [](const auto &list) {
                  return idsOf(list, [](const BackendSensor &sensor) { return sensor.id; });
              });
          }}},
        {"deleteSensor",
         {"DELETE", "/scada/api/v1/sensors/15", {}, [](Scada &s) { return outcome(s.run(s.sensors().deleteSensor("15"))); }}},
        {"updateIndicator",
         {"PUT", "/scada/api/v1/automation-zones/z1/indicators/air_temperature", {}, [](Scada &s) {
              return outcome(s.run(s.zones().updateIndicator("z1", indicatorRequest(),
                                                             AutomationZoneIndicatorType::airTemperature)),
                             [](const AutomationZoneIndicatorModel &model) { return QString::number(model.increaseRate); });
          }}},
        {"updateAirCirculation",
         {"PUT", "/scada/api/v1/automation-zones/z1/air-circulation", {}, [](Scada &s) {
              return outcome(s.run(s.zones().updateAirCirculation("z1", {}, std::nullopt)),
                             [](const AutomationZoneAirCirculationModel &model) { return model.pulseDuration; });
          }}},
        {"retrieveAutomationZones",
         {"GET", "/scada/api/v1/growing-areas/a1/automation-zones", {}, [](Scada &s) {
              return outcome(s.run(s.zones().retrieveAutomationZones("a1")), [](const auto &list) {
                  return idsOf(list, [](const AutomationZoneModel &zone) { return zone.id; });
              });
          }}},
        {"getMeasurementsLast",
         {"GET", "/scada/api/v1/measurements/s1/last", {{"section_id", "s1"}}, [](Scada &s) {
              return outcome(s.run(s.measurements().getMeasurementsLast("s1")), [](const auto &list) {
                  return idsOf(list, [](const MeasurementLastItem &item) { return item.indicator; });
              });
          }}},
        {"getMeasurementsPlot",
         {"GET", "/scada/api/v1/measurements/plot", plotRequest().toQueryParameters(), [](Scada &s) {
              return outcome(s.run(s.measurements().getMeasurementsPlot(plotRequest())), [](const auto &list) {
                  return idsOf(list, [](const MeasurementPlotItem &item) { return item.indicator; });
              });
          }}},
        {"sendIndicator",
         {"POST", "/scada/api/v1/measurements", {}, [](Scada &s) {
              return outcome(s.run(s.measurements().sendIndicator({"s1", "solution_ph", 6.2})),
                             [](const MeasurementLastItem &item) { return item.indicator; });
          }}},
        {"retrieveDailyForecast",
         {"GET", "/scada/api/v1/sections/s1/daily-forecast", {{"forecast_days", "7"}}, [](Scada &s) {
              return outcome(s.run(s.forecast().retrieveDailyForecast(7, "s1")), [](const auto &list) {
                  return idsOf(list, [](const DailyWeatherForecast &day) { return day.date.format(QStringLiteral("yyyy-MM-dd")); });
              });
          }}},
    };
    return table;
}

const QString refreshPath = QStringLiteral("/auth/api/v1/users/refresh");

} // namespace

class ScadaBackendTest : public QObject {
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void cancelledRequests_data();
    void cancelledRequests();
    void unreachableBackend_data();
    void unreachableBackend();
    void refusedStatusesGoThroughTheRefresh();
    void requestBodies();
    void noLogLineCarriesTheRegistrationKey();
};

void ScadaBackendTest::replies_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<FakeReply>>("answers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("popups");
    QTest::addColumn<int>("waitSeconds");

    const auto row = [](const char *operation, const char *tag, QList<FakeReply> answers, const char *expected,
                        int requests = 1, int popups = 0, int waitSeconds = 0) {
        QTest::addRow("%s: %s", operation, tag) << QString(operation) << answers << QString::fromUtf8(expected)
                                                << requests << popups << waitSeconds;
    };
    const FakeReply notJson = FakeReply::raw(200, "<html>gateway</html>", "text/html");
    const FakeReply cutOff = FakeReply::raw(200, R"([{"id": "1", "na)", "application/json");

    // The unit of a growing area: own attempt rule, three attempts with waits of 8 s and 16 s.
    const char *unit = "getControlUnitByGrowingArea";
    row(unit, "a unit", {reply(200, R"({"control_unit": {"mac": "m1", "status": "online"}})")}, "Success m1");
    row(unit, "no unit", {reply(200, R"({"control_unit": null})")}, "Success none");
    row(unit, "no key", {reply(200, "{}")}, "Success none");
    row(unit, "recovers on the third attempt", {FakeReply::empty(503), FakeReply::empty(500), reply(200, R"({"control_unit": {"mac": "m3"}})")},
        "Success m3", 3, 0, 24);
    row(unit, "unit with a field of the wrong type", {reply(200, R"({"control_unit": {"mac": "m", "growing_area_ids": "x"}})")},
        "InvalidResponse");
    row(unit, "a list", {reply(200, "[1]")}, "InvalidResponse");
    row(unit, "not JSON", {notJson}, "InvalidResponse");
    row(unit, "201", {reply(201, "{}")}, "ServerError Не удалось получить блок управления", 3, 0, 24);
    row(unit, "401 is retried, no refresh", {reply(401, "{}")}, "ServerError Не удалось получить блок управления", 3, 0, 24);
    row(unit, "403", {reply(403, "{}")}, "ForbiddenAccess", 1, 1);
    row(unit, "404", {reply(404, "{}")}, "NotFound");
    row(unit, "500", {FakeReply::empty(500)}, "ServerError Не удалось получить блок управления", 3, 0, 24);
    row(unit, "503", {FakeReply::empty(503)}, "ServerError Не удалось получить блок управления", 3, 0, 24);

    const char *attach = "setControlUnit";
    row(attach, "200", {FakeReply::empty(200)}, "Success");
    row(attach, "201", {reply(201, "{}")}, "Success");
    row(attach, "401, no refresh", {reply(401, "{}")}, "ServerError Не удалось привязать блок управления");
    row(attach, "403", {reply(403, "{}")}, "ForbiddenAccess", 1, 1);
    row(attach, "404", {reply(404, "{}")}, "NotFound");
    row(attach, "500 once", {FakeReply::empty(500)}, "ServerError Не удалось привязать блок управления");
    row(attach, "503 once", {FakeReply::empty(503)}, "ServerError Не удалось привязать блок управления");

    const char *channels = "retrieveAvailableChannels";
    row(channels, "a list", {reply(200, R"([{"device_id": "d1", "device_name": "Pump"}, {"device_id": 2}])")}, "Success d1,2");
    row(channels, "empty", {reply(200, "[]")}, "Success");
    row(channels, "an object", {reply(200, R"({"items": []})")}, "ServerError Не удалось получить доступные каналы");
    row(channels, "an element no map", {reply(200, R"([{"device_id": "d1"}, 5])")}, "InvalidResponse");
    row(channels, "cut off", {cutOff}, "InvalidResponse");
    row(channels, "201", {reply(201, "[]")}, "ServerError Не удалось получить доступные каналы");
    row(channels, "403", {reply(403, "[]")}, "ForbiddenAccess", 1, 1);

    const char *create = "createControlUnit";
    row(create, "201", {reply(201, R"({"mac": "m2", "status": "offline"})")}, "Success m2");
    row(create, "200", {reply(200, R"({"control_unit": {"mac": "m2"}})")}, "Success m2");
    row(create, "409 once", {reply(409, R"({"detail": "exists"})")}, "ControlUnitExists");
    row(create, "403 once", {reply(403, "{}")}, "ForbiddenAccess", 1, 1);
    row(create, "404 three times", {reply(404, "{}")}, "ServerError Не удалось создать блок управления", 3, 0, 24);
    row(create, "a list", {reply(201, "[]")}, "InvalidResponse");
    row(create, "500 three times", {FakeReply::empty(500)}, "ServerError Не удалось создать блок управления", 3, 0, 24);

    const char *list = "listControlUnits";
    row(list, "units", {reply(200, R"([{"mac": "m1"}, {"mac": "m2"}])")}, "Success m1,m2");
    row(list, "empty", {reply(200, "[]")}, "Success");
    row(list, "an object", {reply(200, "{}")}, "ServerError Не удалось получить список блоков управления");
    row(list, "401", {reply(401, "{}")}, "ServerError Не удалось получить список блоков управления");
    row(list, "404", {reply(404, "{}")}, "NotFound");

    row("retrieveAvailableZones", "zones", {reply(200, R"([{"id": "z1", "name": "Zone"}])")}, "Success z1");
    row("retrieveAvailableZones", "500", {FakeReply::empty(500)}, "ServerError Не удалось получить доступные зоны");
    row("retrieveAvailableSensors", "sensors",
        {reply(200, R"([{"device_id": "d", "device_name": "D", "device_element_id": 1, "device_element_name": "In"}])")},
        "Success 1");
    row("retrieveAvailableSensors", "403", {reply(403, "{}")}, "ForbiddenAccess", 1, 1);

    const char *unset = "unsetControlUnit";
    row(unset, "204", {FakeReply::empty(204)}, "Success");
    row(unset, "200", {FakeReply::empty(200)}, "ServerError Не удалось отвязать блок управления");
    row(unset, "403", {FakeReply::empty(403)}, "ForbiddenAccess", 1, 1);
    row(unset, "404", {FakeReply::empty(404)}, "NotFound");

    // Sensors: one request each, no pop-up.
    const char *section = "retrieveSensorsSection";
    row(section, "sensors", {reply(200, R"([{"id": 15, "name": "Probe", "indicator": "air_temperature"}])")}, "Success 15");
    row(section, "empty", {reply(200, "[]")}, "Success");
    row(section, "an object", {reply(200, "{}")}, "SensorBackendServerError");
    row(section, "a field of the wrong type", {reply(200, R"([{"id": 1, "section_ids": "a"}])")}, "SensorBackendInvalidResponse");
    row(section, "not JSON", {notJson}, "SensorBackendInvalidResponse");
    row(section, "201", {reply(201, "[]")}, "SensorBackendServerError");
    row(section, "401, no refresh", {reply(401, "{}")}, "SensorBackendServerError");
    row(section, "403 without pop-up", {reply(403, "{}")}, "SensorBackendForbidden");
    row(section, "404", {reply(404, "{}")}, "SensorBackendNotFound");
    row(section, "503 once", {FakeReply::empty(503)}, "SensorBackendServerError");
    row("retrieveSensorsGrowingArea", "summaries", {reply(200, R"([{"id": 1, "name": null, "indicator": "vpd"}])")}, "Success 1");
    row("createSensorsBatch", "201", {reply(201, R"([{"id": "n1"}])")}, "Success n1");
    row("createSensorsBatch", "200 is no creation", {reply(200, R"([{"id": "n1"}])")}, "SensorBackendServerError");
    row("deleteSensor", "200", {FakeReply::empty(200)}, "Success");
    row("deleteSensor", "204", {FakeReply::empty(204)}, "Success");
    row("deleteSensor", "401", {FakeReply::empty(401)}, "SensorBackendServerError");
    row("deleteSensor", "404", {FakeReply::empty(404)}, "SensorBackendNotFound");

    // Automation zones: one request each.
    const char *indicator = "updateIndicator";
    row(indicator, "saved", {reply(200, R"({"indicator": "air_temperature", "increase_rate": 1.5, "decrease_rate": 2})")},
        "Success 1.5");
    row(indicator, "unknown indicator", {reply(200, R"({"indicator": "sunlight"})")},
        "AutomationZoneInvalidResponse Неверный формат данных");
    row(indicator, "not JSON", {notJson}, "AutomationZoneInvalidResponse Неверный формат данных");
    row(indicator, "204 without a body", {FakeReply::empty(204)}, "AutomationZoneServerError Ошибка при обновлении индикатора");
    row(indicator, "403 without pop-up", {reply(403, "{}")},
        "AutomationZoneUnauthorizedError Доступ к изменению индикатора запрещен");
    row(indicator, "500 once", {FakeReply::empty(500)}, "AutomationZoneServerError Ошибка при обновлении индикатора");
    row(indicator, "504 once", {FakeReply::empty(504)}, "AutomationZoneServerError Ошибка при обновлении индикатора");
    row(indicator, "505 is a failed request", {FakeReply::empty(505)},
        "AutomationZoneNetworkError Не удалось обновить индикатор");
    const char *air = "updateAirCirculation";
    row(air, "saved", {reply(200, R"({"algorithm": "pulse", "pulse_duration": "00:05:00"})")}, "Success 00:05:00");
    row(air, "403", {reply(403, "{}")}, "AutomationZoneUnauthorizedError Доступ к изменению циркуляции запрещен");
    row(air, "400", {reply(400, "{}")}, "AutomationZoneServerError Ошибка при обновлении циркуляции");
    const char *zones = "retrieveAutomationZones";
    row(zones, "zones, a text skipped", {reply(200, R"([{"id": "z1", "name": "Z"}, "noise"])")}, "Success z1");
    row(zones, "an object", {reply(200, "{}")}, "AutomationZoneServerError Ошибка при получении automation zones");
    row(zones, "403", {reply(403, "{}")}, "AutomationZoneUnauthorizedError Доступ к automation zones запрещен");
    row(zones, "503", {FakeReply::empty(503)}, "AutomationZoneServerError Ошибка при получении automation zones");

    // Measurements: only transient failures are repeated (waits of 4 s and 8 s).
    const char *last = "getMeasurementsLast";
    row(last, "values", {reply(200, R"([{"indicator": "air_temperature", "value": "12,5"}, {"indicator": "vpd"}])")},
        "Success air_temperature,vpd");
    row(last, "empty", {reply(200, "[]")}, "Success");
    row(last, "an object", {reply(200, "{}")}, "IndicatorInputInvalidResponse Неверный формат ответа");
    row(last, "a field of the wrong type", {reply(200, R"([{"indicator": "vpd", "sensors": "x"}])")},
        "IndicatorInputInvalidResponse Неверный формат ответа");
    row(last, "400 with a detail", {reply(400, R"({"detail": "bad section"})")}, "IndicatorInputInvalidResponse bad section");
    row(last, "400 without a body", {FakeReply::empty(400)}, "IndicatorInputInvalidResponse Неверный запрос");
    row(last, "400 with a plain text", {FakeReply::raw(400, "plain failure")}, "IndicatorInputInvalidResponse plain failure");
    row(last, "401, no refresh", {reply(401, R"({"detail": "who"})")}, "IndicatorInputUnauthorized Неавторизованный доступ");
    row(last, "403", {reply(403, "{}")}, "IndicatorInputServerError Ошибка сервера");
    row(last, "404", {reply(404, "{}")}, "IndicatorInputServerError Данные не найдены");
    row(last, "422 with a list of details", {reply(422, R"({"detail": ["first", "second"]})")},
        "IndicatorInputInvalidResponse first");
    row(last, "422 with blank details", {reply(422, R"({"detail": ["  "], "message": "use this"})")},
        "IndicatorInputInvalidResponse use this");
    row(last, "500 once, backend text unused", {reply(500, R"({"detail": "ignored"})")},
        "IndicatorInputServerError Exception: Invalid status code: 500");
    row(last, "502 once", {FakeReply::empty(502)}, "IndicatorInputServerError Exception: Invalid status code: 502");
    row(last, "503 three times", {FakeReply::empty(503)}, "IndicatorInputNetworkError Проблема с соединением", 3, 0, 12);
    row(last, "504 then values", {FakeReply::empty(504), reply(200, "[]")}, "Success", 2, 0, 4);
    row(last, "505 once with the backend text", {reply(505, R"({"detail": "too new"})")},
        "IndicatorInputServerError too new");
    row("getMeasurementsPlot", "series", {reply(200, R"([{"indicator": "air_humidity", "measurements": []}])")},
        "Success air_humidity");
    row("getMeasurementsPlot", "a point with a text for its value", {reply(200, R"([{"measurements": [{"value": "3", "measured_at": "2024-05-01T07:00:00Z"}]}])")},
        "IndicatorInputInvalidResponse Неверный формат ответа");
    const char *input = "sendIndicator";
    row(input, "201", {reply(201, R"({"indicator": "solution_ph", "value": 6.2})")}, "Success solution_ph");
    row(input, "200 is no creation", {reply(200, R"({"indicator": "solution_ph"})")}, "IndicatorInputServerError Ошибка сервера");
    row(input, "201 with a list", {reply(201, "[]")}, "IndicatorInputInvalidResponse Неверный формат ответа");
    row(input, "400 with a detail", {reply(400, R"({"detail": "out of range"})")}, "IndicatorInputInvalidResponse out of range");
    row(input, "400 empty", {FakeReply::empty(400)}, "IndicatorInputInvalidResponse Неверный формат ответа");
    row(input, "403", {reply(403, R"({"non_field_errors": ["not yours"]})")}, "IndicatorInputServerError not yours");
    row(input, "404", {FakeReply::empty(404)}, "IndicatorInputServerError Ошибка сервера");
    row(input, "502 once", {FakeReply::empty(502)}, "IndicatorInputServerError Exception: Invalid status code: 502");
    row(input, "503 three times", {FakeReply::empty(503)}, "IndicatorInputNetworkError Проблема с соединением", 3, 0, 12);

    // The daily forecast: every failure is repeated (waits of 4 s and 8 s).
    const char *days = "retrieveDailyForecast";
    row(days, "days", {reply(200, R"([{"date": "2024-05-01", "condition": "rain", "temperature_min": 1, "temperature_max": 5}])")},
        "Success 2024-05-01");
    row(days, "empty", {reply(200, "[]")}, "Success");
    row(days, "an object", {reply(200, "{}")}, "WeatherForecastInvalidResponse Неверный формат данных");
    row(days, "a day without a date", {reply(200, R"([{"condition": "rain"}])")}, "WeatherForecastInvalidResponse Неверный формат данных");
    row(days, "not JSON", {notJson}, "WeatherForecastInvalidResponse Неверный формат данных");
    row(days, "401, no refresh", {reply(401, "{}")}, "WeatherForecastUnauthorizedError Неавторизованный доступ");
    row(days, "404", {reply(404, "{}")}, "WeatherForecastInvalidResponse Неверный формат данных");
    row(days, "422", {reply(422, "{}")}, "WeatherForecastInvalidResponse Неверный формат данных");
    row(days, "403", {reply(403, "{}")}, "WeatherForecastServerError Ошибка при получении прогноза погоды");
    row(days, "500 three times", {FakeReply::empty(500)}, "WeatherForecastServerError Ошибка при получении прогноза погоды", 3, 0, 12);
    row(days, "503 three times", {FakeReply::empty(503)}, "WeatherForecastServerError Ошибка при получении прогноза погоды", 3, 0, 12);
    row(days, "500 then days", {FakeReply::empty(500), reply(200, "[]")}, "Success", 2, 0, 4);
}

void ScadaBackendTest::replies()
{
    QFETCH(QString, operation);
    QFETCH(QList<FakeReply>, answers);
    const Operation &op = operations()[operation];
    Scada scada;
    scada.fixture.backend.on(op.method, op.path, answers);

    QTEST(op.call(scada), "expected");

    const auto sent = scada.fixture.backend.requestsTo(op.method, op.path);
    QTEST(int(sent.size()), "requests");
    QCOMPARE(sent.first().query, op.query);
    QTEST(scada.popups.count(), "popups");
    QFETCH(int, waitSeconds);
    QCOMPARE(scada.waited, std::chrono::milliseconds(std::chrono::seconds(waitSeconds)));
    // These operations take 401 as a reply, or have it refreshed only under their own rule.
    QVERIFY(scada.fixture.backend.requestsTo("POST", refreshPath).isEmpty());
}

void ScadaBackendTest::cancelledRequests_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unsetControlUnit") << "unsetControlUnit" << "ServerError Request cancelled";
    QTest::newRow("updateIndicator") << "updateIndicator" << "AutomationZoneRequestCancelled Запрос был отменен";
    QTest::newRow("updateAirCirculation") << "updateAirCirculation" << "AutomationZoneRequestCancelled Запрос был отменен";
    QTest::newRow("getMeasurementsPlot") << "getMeasurementsPlot" << "IndicatorInputServerError cancelled";
}

void ScadaBackendTest::cancelledRequests()
{
    QFETCH(QString, operation);
    const Operation &op = operations()[operation];
    Scada scada;
    scada.fixture.backend.on(op.method, op.path, FakeReply::json(200, QJsonArray()).delayed(5s));
    CancelToken token;
    QObject::connect(&scada.fixture.backend, &FakeBackend::requestReceived, [token]() mutable { token.cancel("newer edit"); });

    QString result;
    if (operation == "unsetControlUnit")
        result = outcome(scada.run(scada.controlUnits().unsetControlUnit(token, "a1")));
    else if (operation == "updateIndicator")
        result = outcome(scada.run(scada.zones().updateIndicator("z1", indicatorRequest(),
                                                                 AutomationZoneIndicatorType::airTemperature, token)),
                         [](const auto &) { return QString(); });
    else if (operation == "updateAirCirculation")
        result = outcome(scada.run(scada.zones().updateAirCirculation("z1", {}, token)), [](const auto &) { return QString(); });
    else
        result = outcome(scada.run(scada.measurements().getMeasurementsPlot(plotRequest(), token)),
                         [](const auto &) { return QString(); });

    QTEST(result, "expected");
    QCOMPARE(scada.fixture.backend.requestsTo(op.method, op.path).size(), 1);
    QCOMPARE(scada.waited, 0ms);
}

void ScadaBackendTest::unreachableBackend_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("waitSeconds");
    QTest::newRow("unit of a growing area, three attempts")
        << "getControlUnitByGrowingArea" << "ServerError Не удалось получить блок управления" << 24;
    QTest::newRow("attach, one attempt") << "setControlUnit" << "ServerError Не удалось привязать блок управления" << 0;
    QTest::newRow("sensors, one attempt") << "retrieveSensorsSection" << "SensorBackendServerError" << 0;
    QTest::newRow("zones") << "retrieveAutomationZones" << "AutomationZoneNetworkError Не удалось получить automation zones" << 0;
    QTest::newRow("manual value, three attempts") << "sendIndicator" << "IndicatorInputNetworkError Проблема с соединением" << 12;
    QTest::newRow("forecast, three attempts") << "retrieveDailyForecast" << "WeatherForecastNetworkError Проблема с соединением" << 12;
}

void ScadaBackendTest::unreachableBackend()
{
    QFETCH(QString, operation);
    Scada scada;
    qputenv("ZELVANE_BACKEND_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(closedPort()));

    QTEST(operations()[operation].call(scada), "expected");
    QFETCH(int, waitSeconds);
    QCOMPARE(scada.waited, std::chrono::milliseconds(std::chrono::seconds(waitSeconds)));
}

void ScadaBackendTest::refusedStatusesGoThroughTheRefresh()
{
    // Automation zones refuse 401: the token is refreshed and the request sent again; when
    // the refresh fails, the failed request is a network error.
    Scada scada;
    const Operation &op = operations()["updateIndicator"];
    scada.fixture.backend.on(op.method, op.path,
                             QList<FakeReply>{reply(401, "{}"), reply(200, R"({"indicator": "air_temperature", "increase_rate": 3, "decrease_rate": 1})")});
    scada.fixture.backend.on("POST", refreshPath, reply(201, R"({"access_token": "new-S3CR3T", "refresh_token": "r-S3CR3T"})"));
    QCOMPARE(op.call(scada), QString("Success 3"));
    QCOMPARE(scada.fixture.backend.requestsTo(op.method, op.path).size(), 2);

    Scada failing;
    failing.fixture.backend.on(op.method, op.path, reply(401, "{}"));
    failing.fixture.backend.on("POST", refreshPath, reply(401, "{}"));
    QCOMPARE(op.call(failing), QString("AutomationZoneNetworkError Не удалось обновить индикатор"));
}

void ScadaBackendTest::requestBodies()
{
    Scada scada;
    for (const char *name : {"setControlUnit", "createControlUnit", "createSensorsBatch", "updateIndicator",
                                "updateAirCirculation", "sendIndicator"}) {
        const Operation &op = operations()[name];
        scada.fixture.backend.on(op.method, op.path, FakeReply::empty(500));
        op.call(scada);
    }
    const auto bodyOf = [&](const QString &name) {
        const Operation &op = operations()[name];
        return scada.fixture.backend.requestsTo(op.method, op.path).first().json();
    };
    QCOMPARE(bodyOf("setControlUnit"), json(R"({"mac": "AA:BB", "external_zone_id": "z1"})"));
    QCOMPARE(bodyOf("createControlUnit"), json(R"({"registration_key": "key-S3CR3T", "growing_area_id": "a1"})"));
    QCOMPARE(bodyOf("createSensorsBatch"),
             json(R"([{"name": "Probe 1", "indicator": "vpd", "device_id": "d1", "device_element_id": "e1"}])"));
    QCOMPARE(bodyOf("updateIndicator").toObject().value("night_target"), QJsonValue(QJsonValue::Null));
    QCOMPARE(bodyOf("updateIndicator").toObject().value("day_target"), QJsonValue(24));
    QVERIFY(bodyOf("updateAirCirculation").toObject().contains("slots"));
    QCOMPARE(bodyOf("sendIndicator"), json(R"({"section_id": "s1", "indicator": "solution_ph", "value": 6.2})"));
}

void ScadaBackendTest::noLogLineCarriesTheRegistrationKey()
{
    LineCapture log;
    Scada scada;
    const Operation &op = operations()["createControlUnit"];
    // A backend that echoes the key in a field and in a text, on every attempt.
    scada.fixture.backend.on(op.method, op.path, [](const RecordedRequest &request) {
        const QString key = request.json().toObject().value("registration_key").toString();
        return FakeReply::json(400, QJsonObject{{"registration_key", key}, {"detail", "key " + key + " is unknown"}});
    });

    QCOMPARE(op.call(scada), QString("ServerError Не удалось создать блок управления"));

    QVERIFY(log.contains("createControlUnit data "));
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(secretMark), qPrintable(line));
}

ZELVANE_TEST_MAIN(ScadaBackendTest)
#include "scada_backend_test.moc"
