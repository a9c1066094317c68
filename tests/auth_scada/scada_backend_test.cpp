/*
 * Runs the SCADA repositories (control units, sensors, automation zones, measurements, daily
 * forecast) against a fake HTTP backend and compares the text each call ends in with an expected
 * one. One table maps an operation name to its HTTP method, path, query and a function that makes
 * the call and turns the result into a line such as "Success m1". Data rows name an operation, and
 * the test functions look it up there. The same table serves the tests for cancellation, an
 * unreachable address, token refresh, request bodies and logging. Tests that prepare replies
 * themselves do so on a new BackendCase, so replies and request counts do not mix.
 */
#include "common/domain/scada/automation_zones_repository.h"
#include "common/domain/scada/control_unit_backend_repository.h"
#include "common/domain/scada/measurements_repository.h"
#include "common/domain/scada/section_daily_forecast_repository.h"
#include "common/domain/scada/sensors_repository.h"
#include "platform/http/http_client.h"

#include "backend_case.h"
#include "async_test.h"
#include "scada_test_support.h"
#include "test_main.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace scada_backend_test {

using namespace std::chrono_literals;


namespace {

// The SCADA repositories of a test.
struct Scada {
    explicit Scada(BackendCase &backend)
        : b(backend)
    {
    }
    // Held by reference, so the case must outlive this object. The reference also lets the const
    // methods below work on a case they change.
    BackendCase &b;

    // Returns a new repository by value. In a call such as
    // s.run(s.controlUnits().listControlUnits("c1")) that temporary lives to the end of the full
    // expression, so it is still there while run() drives the task. Keeping the task and running
    // it in a later statement would leave it without its repository. The same holds for the other
    // getters.
    ControlUnitBackendRepository controlUnits() const
    {
        // The base given to retry() is doubled before each wait: 4 s leads to waits of 8 s and 16
        // s, 24 s in all for three attempts. Changing it breaks the wait sums in the reply rows.
        return ControlUnitBackendRepository(ControlUnitBackendProvider(b.client(), b.retry(4s)));
    }
    // A base of 2 s would mean waits of 4 s and 8 s, 12 s in all, but the sensor rows expect a
    // single request even when the backend is unreachable.
    SensorsRepository sensors() const { return SensorsRepository(SensorsProvider(b.client(), b.retry(2s))); }
    AutomationZonesRepository zones() const
    {
        return AutomationZonesRepository(AutomationZonesProvider(b.client(), b.retry(4s)));
    }
    MeasurementsRepository measurements() const
    {
        return MeasurementsRepository(MeasurementsProvider(b.client(), b.retry(2s)));
    }
    SectionDailyForecastRepository forecast() const
    {
        return SectionDailyForecastRepository(SectionDailyForecastProvider(b.client(), b.retry(2s)));
    }
    // Drives the task to its end and hands back its result, so the table's functions can stay
    // ordinary functions instead of coroutines.
    template<typename T>
    T run(QCoro::Task<T> task) const
    {
        return b.run(std::move(task));
    }
};

// An absent unit is a success of its own and needs a visible text: it gives "Success none", while
// a unit with the mac m1 gives "Success m1".
QString macOf(const std::optional<ControlUnit> &unit)
{
    return unit ? unit->mac : QStringLiteral("none");
}

// The night target is left unset on purpose of the body check in requestBodies(), which expects it
// to be sent as an explicit null, next to a day target of 24.
UpdateAutomationZoneIndicatorRequest indicatorRequest()
{
    return UpdateAutomationZoneIndicatorRequest{.dayTarget = 24, .nightTarget = std::nullopt, .increaseRate = 1,
                                                .decreaseRate = 2, .targetDetectionEnabled = true};
}

// Called once for the expected query of the table and again for the call itself. Both must give
// the same values, so the dates are fixed ones in UTC and not taken from the clock.
MeasurementsPlotRequest plotRequest()
{
    MeasurementsPlotRequest request;
    request.sectionId = QStringLiteral("s1");
    request.indicators = {QStringLiteral("air_temperature"), QStringLiteral("vpd")};
    request.start = DateTime::utc(2024, 5, 1);
    request.end = DateTime::utc(2024, 5, 2);
    return request;
}

// Each entry holds the method, the path, the expected query parameters and the call. The
// identifiers in the path and query must match the arguments inside the function: "a1" in one
// place and "a2" in the other would send the request to a path with no prepared reply.
const Operations &operations()
{
    // Built once, on the first call, and shared by all tests afterwards. The functions capture
    // nothing and get their BackendCase as an argument, so no state passes from one test to the
    // next through the table.
    static const Operations table{
        {"getControlUnitByGrowingArea",
         {"GET", "/scada/api/v1/growing-areas/a1/control-unit", {}, [](BackendCase &b) {
              const Scada s(b);
              return outcome(s.run(s.controlUnits().getControlUnitByGrowingArea("a1")), macOf);
          }}},
        {"setControlUnit",
         {"POST", "/scada/api/v1/growing-areas/a1/control-unit", {{"growing_area_id", "a1"}}, [](BackendCase &b) {
              const Scada s(b);
              // The argument order is zone, growing area, mac. All three are texts, so a swap
              // would still compile; the check in requestBodies() ties "z1" to external_zone_id
              // and "AA:BB" to mac.
              return outcome(s.run(s.controlUnits().setControlUnit("z1", "a1", "AA:BB")));
          }}},
        {"retrieveAvailableChannels",
         {"GET", "/scada/api/v1/growing-areas/a1/available-channels", {{"growing_area_id", "a1"}}, [](BackendCase &b) {
              const Scada s(b);
              return outcome(s.run(s.controlUnits().retrieveAvailableChannels("a1")), [](const auto &list) {
                  return idsOf(list, [](const AvailableControlUnitChannel &c) { return c.deviceId; });
              });
          }}},
        {"createControlUnit",
         {"POST", "/scada/api/v1/control-units", {}, [](BackendCase &b) {
              const Scada s(b);
              // secret("key") yields a marked key, "key-S3CR3T" in the request body. The logging
              // test searches the captured lines for that mark.
              return outcome(s.run(s.controlUnits().createControlUnit("a1", secret("key"))),
                             [](const ControlUnit &unit) { return unit.mac; });
          }}},
        {"listControlUnits",
         {"GET", "/scada/api/v1/companies/c1/control-units", {{"company_id", "c1"}}, [](BackendCase &b) {
              const Scada s(b);
              return outcome(s.run(s.controlUnits().listControlUnits("c1")), [](const auto &list) {
                  return idsOf(list, [](const ControlUnit &unit) { return unit.mac; });
              });
          }}},
        {"retrieveAvailableZones",
         {"GET", "/scada/api/v1/control-units/AA:BB/available-zones", {{"mac_address", "AA:BB"}}, [](BackendCase &b) {
              const Scada s(b);
              return outcome(s.run(s.controlUnits().retrieveAvailableZones("AA:BB")), [](const auto &list) {
                  return idsOf(list, [](const AvailableControlUnitZone &zone) { return zone.id; });
              });
          }}},
        {"retrieveAvailableSensors",
         {"GET", "/scada/api/v1/growing-areas/a1/available-sensors", {{"growing_area_id", "a1"}}, [](BackendCase &b) {
              const Scada s(b);
              return outcome(s.run(s.controlUnits().retrieveAvailableSensors("a1")), [](const auto &list) {
                  return idsOf(list, [](const AvailableControlUnitSensor &sensor) { return sensor.deviceElementId; });
              });
          }}},
        {"unsetControlUnit",
         {"DELETE", "/scada/api/v1/growing-areas/a1/control-unit", {{"growing_area_id", "a1"}}, [](BackendCase &b) {
              const Scada s(b);
              // The first argument is the optional cancel token, which cancelledRequests() fills
              // in. Without a value the call cannot be cancelled through it.
              return outcome(s.run(s.controlUnits().unsetControlUnit(std::nullopt, "a1")));
          }}},
        {"retrieveSensorsSection",
         {"GET", "/scada/api/v1/sections/s1/sensors", {{"section_id", "s1"}, {"indicator", "air_temperature"}},
          [](BackendCase &b) {
              const Scada s(b);
              // The indicator comes first here and the section second, while
              // retrieveSensorsGrowingArea() below takes the area first. Both parameters are
              // texts, so only the expected path and query would reveal a swap.
              return outcome(s.run(s.sensors().retrieveSensorsSection("air_temperature", "s1")), [](const auto &list) {
                  return idsOf(list, [](const BackendSensor &sensor) { return sensor.id; });
              });
          }}},
        {"retrieveSensorsGrowingArea",
         {"GET", "/scada/api/v1/growing-areas/a1/sensors", {{"growing_area_id", "a1"}, {"indicator", "vpd"}},
          [](BackendCase &b) {
              const Scada s(b);
              return outcome(s.run(s.sensors().retrieveSensorsGrowingArea("a1", "vpd")), [](const auto &list) {
                  return idsOf(list, [](const BackendSensorSummary &sensor) { return sensor.id; });
              });
          }}},
        {"createSensorsBatch",
         {"POST", "/scada/api/v1/sections/s1/sensors/batch", {{"section_id", "s1"}}, [](BackendCase &b) {
              const Scada s(b);
              // The fields are name, indicator, device and device element, in that order, as the
              // body check in requestBodies() spells out.
              const QList<CreateSensorBatchItem> items{{"Probe 1", "vpd", "d1", "e1"}};
              return outcome(s.run(s.sensors().createSensorsBatch(items, "s1")), [](const auto &list) {
                  return idsOf(list, [](const BackendSensor &sensor) { return sensor.id; });
              });
          }}},
        {"deleteSensor",
         {"DELETE", "/scada/api/v1/sensors/15", {}, [](BackendCase &b) {
              const Scada s(b); return outcome(s.run(s.sensors().deleteSensor("15"))); }}},
        {"updateIndicator",
         {"PUT", "/scada/api/v1/automation-zones/z1/indicators/air_temperature", {}, [](BackendCase &b) {
              const Scada s(b);
              // The enum value decides the last part of the path: airTemperature becomes
              // "air_temperature" in the expected address.
              return outcome(s.run(s.zones().updateIndicator("z1", indicatorRequest(),
                                                             AutomationZoneIndicatorType::airTemperature)),
                             [](const AutomationZoneIndicatorModel &model) { return QString::number(model.increaseRate); });
          }}},
        {"updateAirCirculation",
         {"PUT", "/scada/api/v1/automation-zones/z1/air-circulation", {}, [](BackendCase &b) {
              const Scada s(b);
              // No slots and no cancel token. The empty slots still have to appear in the body,
              // which requestBodies() checks.
              return outcome(s.run(s.zones().updateAirCirculation("z1", {}, std::nullopt)),
                             [](const AutomationZoneAirCirculationModel &model) { return model.pulseDuration; });
          }}},
        {"retrieveAutomationZones",
         {"GET", "/scada/api/v1/growing-areas/a1/automation-zones", {}, [](BackendCase &b) {
              const Scada s(b);
              return outcome(s.run(s.zones().retrieveAutomationZones("a1")), [](const auto &list) {
                  return idsOf(list, [](const AutomationZoneModel &zone) { return zone.id; });
              });
          }}},
        {"getMeasurementsLast",
         {"GET", "/scada/api/v1/measurements/s1/last", {{"section_id", "s1"}}, [](BackendCase &b) {
              const Scada s(b);
              return outcome(s.run(s.measurements().getMeasurementsLast("s1")), [](const auto &list) {
                  return idsOf(list, [](const MeasurementLastItem &item) { return item.indicator; });
              });
          }}},
        {"getMeasurementsPlot",
         {"GET", "/scada/api/v1/measurements/plot", plotRequest().toQueryParameters(), [](BackendCase &b) {
              const Scada s(b);
              return outcome(s.run(s.measurements().getMeasurementsPlot(plotRequest())), [](const auto &list) {
                  return idsOf(list, [](const MeasurementPlotItem &item) { return item.indicator; });
              });
          }}},
        {"sendIndicator",
         {"POST", "/scada/api/v1/measurements", {}, [](BackendCase &b) {
              const Scada s(b);
              // Section, indicator and value, in this order. The section travels in the body, not
              // in the path or the query.
              return outcome(s.run(s.measurements().sendIndicator({"s1", "solution_ph", 6.2})),
                             [](const MeasurementLastItem &item) { return item.indicator; });
          }}},
        {"retrieveDailyForecast",
         {"GET", "/scada/api/v1/sections/s1/daily-forecast", {{"forecast_days", "7"}}, [](BackendCase &b) {
              const Scada s(b);
              // The number of days goes to the query and the section to the path. A day is
              // reported by its date alone, so a reply for 1 May 2024 gives "Success 2024-05-01".
              return outcome(s.run(s.forecast().retrieveDailyForecast(7, "s1")), [](const auto &list) {
                  return idsOf(list, [](const DailyWeatherForecast &day) { return day.date.format(QStringLiteral("yyyy-MM-dd")); });
              });
          }}},
    };
    return table;
}

} // namespace

// Qt Test calls the private slots as tests and runs a function once for each row that its partner
// ending in _data has added. The class is declared in a source file with Q_OBJECT, so the
// generated .moc file has to be included at the end; without it the meta-object code would be
// missing at link time.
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
    void aCallEndedByItsClosingClientIsNotRepeated();
};

void ScadaBackendTest::replies_data()
{
    // The columns have to exist before the first row is added, since a row is filled column by
    // column.
    addReplyColumns();
    // Status 200 with a page in place of JSON, as a proxy in between might send. It shows that the
    // status alone does not make a success.
    const FakeReply notJson = FakeReply::raw(200, "<html>gateway</html>", "text/html");
    // JSON that ends in the middle of a text, like a transfer that broke off. It has to fail as a
    // whole and must not yield the part that arrived.
    const FakeReply cutOff = FakeReply::raw(200, R"([{"id": "1", "na)", "application/json");

    // The unit of a growing area: own attempt rule, three attempts with waits of 8 s and 16 s.
    const char *unit = "getControlUnitByGrowingArea";
    // A row holds the operation, a label, the replies and the expected outcome. The numbers that
    // may follow are the requests sent, the access pop-ups and the seconds waited: 3, 0, 24 means
    // three requests, no pop-up and waits of 8 s and 16 s.
    addReplyRow(unit, "a unit", {reply(200, R"({"control_unit": {"mac": "m1", "status": "online"}})")}, "Success m1");
    addReplyRow(unit, "no unit", {reply(200, R"({"control_unit": null})")}, "Success none");
    // A missing key counts the same as an explicit null: the area has no unit, which is no error.
    addReplyRow(unit, "no key", {reply(200, "{}")}, "Success none");
    // With several replies in a row, each attempt takes the next one: 503, then 500 after which 16
    // s pass, then the unit. The sum is 8 + 16 = 24 s.
    addReplyRow(unit, "recovers on the third attempt", {FakeReply::empty(503), FakeReply::empty(500), reply(200, R"({"control_unit": {"mac": "m3"}})")},
        "Success m3", 3, 0, 24);
    // The ids have to be a list. A text in their place makes the whole unit invalid instead of
    // leaving the field empty.
    addReplyRow(unit, "unit with a field of the wrong type", {reply(200, R"({"control_unit": {"mac": "m", "growing_area_ids": "x"}})")},
        "InvalidResponse");
    addReplyRow(unit, "a list", {reply(200, "[1]")}, "InvalidResponse");
    addReplyRow(unit, "not JSON", {notJson}, "InvalidResponse");
    // Only 200 counts as an answer for this read. A 201 is handled like a server failure, even
    // with valid JSON, and so goes through all three attempts.
    addReplyRow(unit, "201", {reply(201, "{}")}, "ServerError Не удалось получить блок управления", 3, 0, 24);
    addReplyRow(unit, "403", {reply(403, "{}")}, "ForbiddenAccess", 1, 1);
    addReplyRow(unit, "404", {reply(404, "{}")}, "NotFound");
    // A single reply serves every attempt, so one 500 in the list is enough for three failures.
    addReplyRow(unit, "500", {FakeReply::empty(500)}, "ServerError Не удалось получить блок управления", 3, 0, 24);
    addReplyRow(unit, "503", {FakeReply::empty(503)}, "ServerError Не удалось получить блок управления", 3, 0, 24);

    const char *attach = "setControlUnit";
    // Attaching succeeds with 200 or 201 and needs no body to do so.
    addReplyRow(attach, "200", {FakeReply::empty(200)}, "Success");
    addReplyRow(attach, "201", {reply(201, "{}")}, "Success");
    addReplyRow(attach, "403", {reply(403, "{}")}, "ForbiddenAccess", 1, 1);
    addReplyRow(attach, "404", {reply(404, "{}")}, "NotFound");
    addReplyRow(attach, "500 once", {FakeReply::empty(500)}, "ServerError Не удалось привязать блок управления");
    addReplyRow(attach, "503 once", {FakeReply::empty(503)}, "ServerError Не удалось привязать блок управления");

    const char *channels = "retrieveAvailableChannels";
    // Ids may arrive as text or as number; the 2 becomes the text "2". idsOf() joins the ids with
    // a comma.
    addReplyRow(channels, "a list", {reply(200, R"([{"device_id": "d1", "device_name": "Pump"}, {"device_id": 2}])")}, "Success d1,2");
    // An empty list is a success with nothing after the word, not a missing result.
    addReplyRow(channels, "empty", {reply(200, "[]")}, "Success");
    // The wrong outer shape and a wrong element fail differently: an object in place of the list
    // is a ServerError, while a 5 among the elements in the next row is an InvalidResponse. One
    // bad element spoils the entire list.
    addReplyRow(channels, "an object", {reply(200, R"({"items": []})")}, "ServerError Не удалось получить доступные каналы");
    addReplyRow(channels, "an element no map", {reply(200, R"([{"device_id": "d1"}, 5])")}, "InvalidResponse");
    addReplyRow(channels, "cut off", {cutOff}, "InvalidResponse");
    addReplyRow(channels, "201", {reply(201, "[]")}, "ServerError Не удалось получить доступные каналы");
    addReplyRow(channels, "403", {reply(403, "[]")}, "ForbiddenAccess", 1, 1);

    const char *create = "createControlUnit";
    // The created unit is read both directly from the body and, in the next row, from under
    // "control_unit".
    addReplyRow(create, "201", {reply(201, R"({"mac": "m2", "status": "offline"})")}, "Success m2");
    addReplyRow(create, "200", {reply(200, R"({"control_unit": {"mac": "m2"}})")}, "Success m2");
    // A conflict has an outcome of its own, so a unit that is already registered can be told from
    // other failures. The detail text of the backend does not show in it.
    addReplyRow(create, "409 once", {reply(409, R"({"detail": "exists"})")}, "ControlUnitExists");
    addReplyRow(create, "403 once", {reply(403, "{}")}, "ForbiddenAccess", 1, 1);
    // Unlike the read of an area's unit, where 404 is NotFound, creation treats 404 as a failure
    // worth repeating: three requests and 8 + 16 s of waiting.
    addReplyRow(create, "404 three times", {reply(404, "{}")}, "ServerError Не удалось создать блок управления", 3, 0, 24);
    addReplyRow(create, "a list", {reply(201, "[]")}, "InvalidResponse");
    // A failing server may have registered the unit before it failed: not sent again.
    addReplyRow(create, "500 once", {FakeReply::empty(500)}, "ServerError Не удалось создать блок управления", 1, 0, 0);

    const char *list = "listControlUnits";
    addReplyRow(list, "units", {reply(200, R"([{"mac": "m1"}, {"mac": "m2"}])")}, "Success m1,m2");
    addReplyRow(list, "empty", {reply(200, "[]")}, "Success");
    addReplyRow(list, "an object", {reply(200, "{}")}, "ServerError Не удалось получить список блоков управления");
    addReplyRow(list, "404", {reply(404, "{}")}, "NotFound");

    addReplyRow("retrieveAvailableZones", "zones", {reply(200, R"([{"id": "z1", "name": "Zone"}])")}, "Success z1");
    addReplyRow("retrieveAvailableZones", "500", {FakeReply::empty(500)}, "ServerError Не удалось получить доступные зоны");
    addReplyRow("retrieveAvailableSensors", "sensors",
        {reply(200, R"([{"device_id": "d", "device_name": "D", "device_element_id": 1, "device_element_name": "In"}])")},
        "Success 1");
    addReplyRow("retrieveAvailableSensors", "403", {reply(403, "{}")}, "ForbiddenAccess", 1, 1);

    const char *unset = "unsetControlUnit";
    addReplyRow(unset, "204", {FakeReply::empty(204)}, "Success");
    // Detaching accepts 204 but not 200, in contrast to deleteSensor below, which takes both.
    addReplyRow(unset, "200", {FakeReply::empty(200)}, "ServerError Не удалось отвязать блок управления");
    addReplyRow(unset, "403", {FakeReply::empty(403)}, "ForbiddenAccess", 1, 1);
    addReplyRow(unset, "404", {FakeReply::empty(404)}, "NotFound");

    // Sensors: one request each, no pop-up.
    const char *section = "retrieveSensorsSection";
    addReplyRow(section, "sensors", {reply(200, R"([{"id": 15, "name": "Probe", "indicator": "air_temperature"}])")}, "Success 15");
    addReplyRow(section, "empty", {reply(200, "[]")}, "Success");
    addReplyRow(section, "an object", {reply(200, "{}")}, "SensorBackendServerError");
    // The same split as for control units: an object instead of the list is a server error, a list
    // element with a wrongly typed field is an invalid response.
    addReplyRow(section, "a field of the wrong type", {reply(200, R"([{"id": 1, "section_ids": "a"}])")}, "SensorBackendInvalidResponse");
    addReplyRow(section, "not JSON", {notJson}, "SensorBackendInvalidResponse");
    addReplyRow(section, "201", {reply(201, "[]")}, "SensorBackendServerError");
    addReplyRow(section, "403 without pop-up", {reply(403, "{}")}, "SensorBackendForbidden");
    addReplyRow(section, "404", {reply(404, "{}")}, "SensorBackendNotFound");
    addReplyRow(section, "503 once", {FakeReply::empty(503)}, "SensorBackendServerError");
    addReplyRow("retrieveSensorsGrowingArea", "summaries", {reply(200, R"([{"id": 1, "name": null, "indicator": "vpd"}])")}, "Success 1");
    addReplyRow("createSensorsBatch", "201", {reply(201, R"([{"id": "n1"}])")}, "Success n1");
    // A creation has to be confirmed with 201. The body is the same as in the row before, so the
    // status alone decides the outcome.
    addReplyRow("createSensorsBatch", "200 is no creation", {reply(200, R"([{"id": "n1"}])")}, "SensorBackendServerError");
    addReplyRow("deleteSensor", "200", {FakeReply::empty(200)}, "Success");
    addReplyRow("deleteSensor", "204", {FakeReply::empty(204)}, "Success");
    addReplyRow("deleteSensor", "404", {FakeReply::empty(404)}, "SensorBackendNotFound");

    // Automation zones: one request each.
    const char *indicator = "updateIndicator";
    addReplyRow(indicator, "saved", {reply(200, R"({"indicator": "air_temperature", "increase_rate": 1.5, "decrease_rate": 2})")},
        "Success 1.5");
    // An indicator name outside the known ones fails the reading; it is not passed on or replaced
    // with a default.
    addReplyRow(indicator, "unknown indicator", {reply(200, R"({"indicator": "sunlight"})")},
        "AutomationZoneInvalidResponse Неверный формат данных");
    addReplyRow(indicator, "not JSON", {notJson}, "AutomationZoneInvalidResponse Неверный формат данных");
    // The saved model is read from the reply, so a success status without a body cannot count as
    // one here.
    addReplyRow(indicator, "204 without a body", {FakeReply::empty(204)}, "AutomationZoneServerError Ошибка при обновлении индикатора");
    // A change the role may not make is refused with its own text; the screen shows it.
    addReplyRow(indicator, "403", {reply(403, "{}")},
        "AutomationZoneUnauthorizedError Доступ к изменению индикатора запрещен");
    addReplyRow(indicator, "500 once", {FakeReply::empty(500)}, "AutomationZoneServerError Ошибка при обновлении индикатора");
    addReplyRow(indicator, "504 once", {FakeReply::empty(504)}, "AutomationZoneServerError Ошибка при обновлении индикатора");
    // The mapping depends on the exact status: 500 and 504 above end in a server error, 505 in a
    // network error with a different text.
    addReplyRow(indicator, "505 is a failed request", {FakeReply::empty(505)},
        "AutomationZoneNetworkError Не удалось обновить индикатор");
    const char *air = "updateAirCirculation";
    addReplyRow(air, "saved", {reply(200, R"({"algorithm": "pulse", "pulse_duration": "00:05:00"})")}, "Success 00:05:00");
    addReplyRow(air, "403", {reply(403, "{}")}, "AutomationZoneUnauthorizedError Доступ к изменению циркуляции запрещен");
    addReplyRow(air, "400", {reply(400, "{}")}, "AutomationZoneServerError Ошибка при обновлении циркуляции");
    const char *zones = "retrieveAutomationZones";
    // Elements that are no objects are left out and the rest is kept, so "noise" does not cost the
    // zone z1. The channels list above is stricter and fails on such an element.
    addReplyRow(zones, "zones, a text skipped", {reply(200, R"([{"id": "z1", "name": "Z"}, "noise"])")}, "Success z1");
    addReplyRow(zones, "an object", {reply(200, "{}")}, "AutomationZoneServerError Ошибка при получении automation zones");
    addReplyRow(zones, "403", {reply(403, "{}")}, "AutomationZoneUnauthorizedError Доступ к automation zones запрещен");
    addReplyRow(zones, "503", {FakeReply::empty(503)}, "AutomationZoneServerError Ошибка при получении automation zones");

    // Measurements: only transient failures are repeated (waits of 4 s and 8 s).
    const char *last = "getMeasurementsLast";
    // A value written as text with a decimal comma and an entry without any value both pass the
    // reading. The outcome lists only the indicators, so the number itself is not compared here.
    addReplyRow(last, "values", {reply(200, R"([{"indicator": "air_temperature", "value": "12,5"}, {"indicator": "vpd"}])")},
        "Success air_temperature,vpd");
    addReplyRow(last, "empty", {reply(200, "[]")}, "Success");
    addReplyRow(last, "an object", {reply(200, "{}")}, "IndicatorInputInvalidResponse Неверный формат ответа");
    addReplyRow(last, "a field of the wrong type", {reply(200, R"([{"indicator": "vpd", "sensors": "x"}])")},
        "IndicatorInputInvalidResponse Неверный формат ответа");
    // For a 400 the message comes from the detail field if there is one. The next two rows give
    // the other cases: an empty body leads to a fixed text, and a body that is no JSON is shown as
    // it is.
    addReplyRow(last, "400 with a detail", {reply(400, R"({"detail": "bad section"})")}, "IndicatorInputInvalidResponse bad section");
    addReplyRow(last, "400 without a body", {FakeReply::empty(400)}, "IndicatorInputInvalidResponse Неверный запрос");
    addReplyRow(last, "400 with a plain text", {FakeReply::raw(400, "plain failure")}, "IndicatorInputInvalidResponse plain failure");
    addReplyRow(last, "403", {reply(403, "{}")}, "IndicatorInputServerError Ошибка сервера");
    addReplyRow(last, "404", {reply(404, "{}")}, "IndicatorInputServerError Данные не найдены");
    // Of several details only the first is shown.
    addReplyRow(last, "422 with a list of details", {reply(422, R"({"detail": ["first", "second"]})")},
        "IndicatorInputInvalidResponse first");
    // A detail made of blanks counts as absent, so the text is taken from "message" instead.
    addReplyRow(last, "422 with blank details", {reply(422, R"({"detail": ["  "], "message": "use this"})")},
        "IndicatorInputInvalidResponse use this");
    // For a 500 the text is built from the status and the backend's detail is dropped, whereas the
    // 505 row below does use the detail.
    addReplyRow(last, "500 once, backend text unused", {reply(500, R"({"detail": "ignored"})")},
        "IndicatorInputServerError Exception: Invalid status code: 500");
    addReplyRow(last, "502 once", {FakeReply::empty(502)}, "IndicatorInputServerError Exception: Invalid status code: 502");
    // 4 s and 8 s of waiting make 12 s, after which the last 503 is reported as a connection
    // problem and not as a server error.
    addReplyRow(last, "503 three times", {FakeReply::empty(503)}, "IndicatorInputNetworkError Проблема с соединением", 3, 0, 12);
    // Success on the second attempt ends the series, so only the first wait of 4 s is counted.
    addReplyRow(last, "504 then values", {FakeReply::empty(504), reply(200, "[]")}, "Success", 2, 0, 4);
    addReplyRow(last, "505 once with the backend text", {reply(505, R"({"detail": "too new"})")},
        "IndicatorInputServerError too new");
    addReplyRow("getMeasurementsPlot", "series", {reply(200, R"([{"indicator": "air_humidity", "measurements": []}])")},
        "Success air_humidity");
    // A point of the plot needs a real number: the text "3" is refused here, while
    // getMeasurementsLast accepts "12,5" as text.
    addReplyRow("getMeasurementsPlot", "a point with a text for its value", {reply(200, R"([{"measurements": [{"value": "3", "measured_at": "2024-05-01T07:00:00Z"}]}])")},
        "IndicatorInputInvalidResponse Неверный формат ответа");
    const char *input = "sendIndicator";
    addReplyRow(input, "201", {reply(201, R"({"indicator": "solution_ph", "value": 6.2})")}, "Success solution_ph");
    addReplyRow(input, "200 is no creation", {reply(200, R"({"indicator": "solution_ph"})")}, "IndicatorInputServerError Ошибка сервера");
    addReplyRow(input, "201 with a list", {reply(201, "[]")}, "IndicatorInputInvalidResponse Неверный формат ответа");
    addReplyRow(input, "400 with a detail", {reply(400, R"({"detail": "out of range"})")}, "IndicatorInputInvalidResponse out of range");
    // The same empty 400 has another text in getMeasurementsLast, so the two operations cannot
    // share one expected message.
    addReplyRow(input, "400 empty", {FakeReply::empty(400)}, "IndicatorInputInvalidResponse Неверный формат ответа");
    // The message can also come from the list under non_field_errors, again by its first entry.
    addReplyRow(input, "403", {reply(403, R"({"non_field_errors": ["not yours"]})")}, "IndicatorInputServerError not yours");
    addReplyRow(input, "404", {FakeReply::empty(404)}, "IndicatorInputServerError Ошибка сервера");
    addReplyRow(input, "502 once", {FakeReply::empty(502)}, "IndicatorInputServerError Exception: Invalid status code: 502");
    // A failing server may have stored the value before it failed: not sent again.
    addReplyRow(input, "503 once", {FakeReply::empty(503)}, "IndicatorInputNetworkError Проблема с соединением", 1, 0, 0);

    // The daily forecast: every failure is repeated (waits of 4 s and 8 s).
    const char *days = "retrieveDailyForecast";
    // The date is the part a day cannot do without: the row below that leaves it out makes the
    // whole reply invalid.
    addReplyRow(days, "days", {reply(200, R"([{"date": "2024-05-01", "condition": "rain", "temperature_min": 1, "temperature_max": 5}])")},
        "Success 2024-05-01");
    addReplyRow(days, "empty", {reply(200, "[]")}, "Success");
    addReplyRow(days, "an object", {reply(200, "{}")}, "WeatherForecastInvalidResponse Неверный формат данных");
    addReplyRow(days, "a day without a date", {reply(200, R"([{"condition": "rain"}])")}, "WeatherForecastInvalidResponse Неверный формат данных");
    addReplyRow(days, "not JSON", {notJson}, "WeatherForecastInvalidResponse Неверный формат данных");
    // For the forecast 404 and 422 end in the invalid-response outcome, while 403 is a server
    // error.
    addReplyRow(days, "404", {reply(404, "{}")}, "WeatherForecastInvalidResponse Неверный формат данных");
    addReplyRow(days, "422", {reply(422, "{}")}, "WeatherForecastInvalidResponse Неверный формат данных");
    addReplyRow(days, "403", {reply(403, "{}")}, "WeatherForecastServerError Ошибка при получении прогноза погоды");
    addReplyRow(days, "500 three times", {FakeReply::empty(500)}, "WeatherForecastServerError Ошибка при получении прогноза погоды", 3, 0, 12);
    addReplyRow(days, "503 three times", {FakeReply::empty(503)}, "WeatherForecastServerError Ошибка при получении прогноза погоды", 3, 0, 12);
    addReplyRow(days, "500 then days", {FakeReply::empty(500), reply(200, "[]")}, "Success", 2, 0, 4);
}

void ScadaBackendTest::replies()
{
    // The rows name their operation only by text, so the table has to be handed over to find the
    // method, path and call.
    checkReplyRow(operations());
}

void ScadaBackendTest::cancelledRequests_data()
{
    // The columns are read by name in cancelledRequests(). The outcomes differ by repository, and
    // for measurements a cancelled call carries the server error type, so the text is what tells
    // it apart.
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
    BackendCase backend;
    const Scada scada(backend);
    // The reply is held back for 5 s so that the cancellation reaches a request still under way.
    // An immediate reply could win and turn the result into a success.
    backend.fixture.backend.on(op.method, op.path, FakeReply::json(200, QJsonArray()).delayed(5s));
    CancelToken token;
    // Cancels as soon as the backend has received the request. The function keeps its own copy of
    // the token, and cancelling the copy has to reach the one passed to the call; mutable is
    // needed because cancel() changes the captured copy.
    QObject::connect(&backend.fixture.backend, &FakeBackend::requestReceived, [token]() mutable { token.cancel("newer edit"); });

    QString result;
    // These calls are written out because those in the table pass no token. The last branch takes
    // every name not listed before it, so a new data row needs a branch of its own or it would run
    // the plot request.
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
    // A cancelled call is final: one request reached the backend and no wait for another attempt
    // was started.
    QCOMPARE(backend.fixture.backend.requestsTo(op.method, op.path).size(), 1);
    QCOMPARE(backend.waited, 0ms);
}

void ScadaBackendTest::unreachableBackend_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");
    // The sum of all waits between attempts: 24 is 8 + 16, 12 is 4 + 8, and 0 stands for a single
    // attempt.
    QTest::addColumn<int>("waitSeconds");
    QTest::newRow("unit of a growing area, three attempts")
        << "getControlUnitByGrowingArea" << "ServerError Не удалось получить блок управления" << 24;
    QTest::newRow("attach, one attempt") << "setControlUnit" << "ServerError Не удалось привязать блок управления" << 0;
    QTest::newRow("sensors, one attempt") << "retrieveSensorsSection" << "SensorBackendServerError" << 0;
    QTest::newRow("zones") << "retrieveAutomationZones" << "AutomationZoneNetworkError Не удалось получить automation zones" << 0;
    // With status 503 this POST is sent only once, as the value may have been stored. A connection
    // that was never made cannot have delivered it, so here it is repeated.
    QTest::newRow("manual value, three attempts") << "sendIndicator" << "IndicatorInputNetworkError Проблема с соединением" << 12;
    QTest::newRow("forecast, three attempts") << "retrieveDailyForecast" << "WeatherForecastNetworkError Проблема с соединением" << 12;
}

void ScadaBackendTest::unreachableBackend()
{
    QFETCH(QString, operation);
    BackendCase backend;
    const Scada scada(backend);
    // Points the backend address at a local port from closedPort(), so the connection fails and no
    // status arrives at all. This has to happen before the call below.
    qputenv("ZELVANE_BACKEND_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(closedPort()));

    QTEST(operations()[operation].call(backend), "expected");
    QFETCH(int, waitSeconds);
    // Waits are counted in milliseconds, so the seconds of the row are converted first: 24 becomes
    // 24000 ms.
    QCOMPARE(backend.waited, std::chrono::milliseconds(std::chrono::seconds(waitSeconds)));
}

void ScadaBackendTest::refusedStatusesGoThroughTheRefresh()
{
    // Automation zones refuse 401: the token is refreshed and the request sent again; when
    // the refresh fails, the failed request is a network error.
    BackendCase backend;
    const Scada scada(backend);
    const Operation &op = operations()["updateIndicator"];
    // The first request gets the 401, the one sent after the refresh gets the saved indicator. Its
    // increase rate of 3 is what "Success 3" below shows.
    backend.fixture.backend.on(op.method, op.path,
                             QList<FakeReply>{reply(401, "{}"), reply(200, R"({"indicator": "air_temperature", "increase_rate": 3, "decrease_rate": 1})")});
    backend.fixture.backend.on("POST", refreshPath, reply(201, R"({"access_token": "new-S3CR3T", "refresh_token": "r-S3CR3T"})"));
    QCOMPARE(op.call(backend), QString("Success 3"));
    // Two requests to the same address: the refused one and its repeat with the new token. The
    // refresh has a path of its own and is not counted here.
    QCOMPARE(backend.fixture.backend.requestsTo(op.method, op.path).size(), 2);

    // A second case starts with no prepared replies and no recorded requests. The operation can be
    // reused, as it holds nothing of the first case.
    BackendCase failing;
    failing.fixture.backend.on(op.method, op.path, reply(401, "{}"));
    failing.fixture.backend.on("POST", refreshPath, reply(401, "{}"));
    QCOMPARE(op.call(failing), QString("AutomationZoneNetworkError Не удалось обновить индикатор"));

    // The measurements, the forecast, the sensors and the control units take a 401 to the
    // refresh as well (an access token that ran out must not fail them until another request
    // renews it); still refused after the refresh, they answer their failure, sent once.
    const QList<std::pair<QString, QString>> refusedAfterRefresh{
        {"getMeasurementsLast", "IndicatorInputUnauthorized Неавторизованный доступ"},
        {"retrieveDailyForecast", "WeatherForecastUnauthorizedError Неавторизованный доступ"},
        {"retrieveSensorsSection", "SensorBackendServerError"},
        {"listControlUnits", "ServerError Не удалось получить список блоков управления"}};
    // Every operation named in the list has to accept an empty list as a success, because the loop
    // answers the repeated request with "[]" and expects a bare "Success".
    for (const auto &[name, refusal] : refusedAfterRefresh) {
        const Operation &measured = operations()[name];
        BackendCase renewed;
        renewed.fixture.backend.on(measured.method, measured.path, QList<FakeReply>{reply(401, "{}"), reply(200, "[]")});
        renewed.fixture.backend.on("POST", refreshPath, reply(201, R"({"access_token": "new-S3CR3T", "refresh_token": "r-S3CR3T"})"));
        QCOMPARE(measured.call(renewed), QString("Success"));
        QCOMPARE(renewed.fixture.backend.requestsTo(measured.method, measured.path).size(), 2);

        BackendCase refused;
        refused.fixture.backend.on(measured.method, measured.path, reply(401, R"({"detail": "who"})"));
        refused.fixture.backend.on("POST", refreshPath, reply(401, "{}"));
        QCOMPARE(measured.call(refused), refusal);
        // With the refresh refused there is no new token, so the request is not sent a second
        // time.
        QCOMPARE(refused.fixture.backend.requestsTo(measured.method, measured.path).size(), 1);
    }
}

void ScadaBackendTest::requestBodies()
{
    BackendCase backend;
    const Scada scada(backend);
    for (const char *name : {"setControlUnit", "createControlUnit", "createSensorsBatch", "updateIndicator",
                                "updateAirCirculation", "sendIndicator"}) {
        const Operation &op = operations()[name];
        // The outcome does not matter here. The backend records the body whatever it answers, and
        // a 500 spares preparing a fitting reply for each operation.
        backend.fixture.backend.on(op.method, op.path, FakeReply::empty(500));
        op.call(backend);
    }
    // Requests are found by method and path, so several operations can share one backend. first()
    // needs at least one recorded request, so each name used below must also be in the loop above.
    const auto bodyOf = [&](const QString &name) {
        const Operation &op = operations()[name];
        return backend.fixture.backend.requestsTo(op.method, op.path).first().json();
    };
    // The body is compared as a whole, so an extra field would fail as well. The growing area is
    // absent from it because it already stands in the path.
    QCOMPARE(bodyOf("setControlUnit"), json(R"({"mac": "AA:BB", "external_zone_id": "z1"})"));
    QCOMPARE(bodyOf("createControlUnit"), json(R"({"registration_key": "key-S3CR3T", "growing_area_id": "a1"})"));
    QCOMPARE(bodyOf("createSensorsBatch"),
             json(R"([{"name": "Probe 1", "indicator": "vpd", "device_id": "d1", "device_element_id": "e1"}])"));
    // An absent field would read as undefined, which is not equal to null. The check therefore
    // proves that the unset night target is really sent as null.
    QCOMPARE(bodyOf("updateIndicator").toObject().value("night_target"), QJsonValue(QJsonValue::Null));
    QCOMPARE(bodyOf("updateIndicator").toObject().value("day_target"), QJsonValue(24));
    QVERIFY(bodyOf("updateAirCirculation").toObject().contains("slots"));
    QCOMPARE(bodyOf("sendIndicator"), json(R"({"section_id": "s1", "indicator": "solution_ph", "value": 6.2})"));
}

void ScadaBackendTest::noLogLineCarriesTheRegistrationKey()
{
    // Created before the backend and the call, so lines written during their setup are captured
    // too.
    LogCapture log({.allZelvaneLines = true});
    BackendCase backend;
    const Scada scada(backend);
    const Operation &op = operations()["createControlUnit"];
    // A backend that echoes the key in a field and in a text, on every attempt.
    backend.fixture.backend.on(op.method, op.path, [](const RecordedRequest &request) {
        const QString key = request.json().toObject().value("registration_key").toString();
        return FakeReply::json(400, QJsonObject{{"registration_key", key}, {"detail", "key " + key + " is unknown"}});
    });

    QCOMPARE(op.call(backend), QString("ServerError Не удалось создать блок управления"));

    // Shows that the call did write its data line. Without this check the loop below would also
    // pass on an empty log.
    QVERIFY(log.contains("createControlUnit data "));
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(secretMark), qPrintable(line));
}

// A call that repeats every failure still takes a cancellation as final: the client that
// cancelled it while closing is gone by the time a repeat would send through it.
void ScadaBackendTest::aCallEndedByItsClosingClientIsNotRepeated()
{
    BackendCase backend;
    // Taken from the table only for its method and path; the call itself is made below with a
    // client the test can destroy.
    const Operation &op = operations()["retrieveDailyForecast"];
    backend.fixture.backend.on(op.method, op.path, FakeReply::json(200, QJsonArray()).delayed(5s));
    // A client of its own, held by pointer, so that it can be destroyed in the middle of the
    // request.
    auto client = std::make_unique<HttpClient>(HttpClientOptions{.baseUrl = backend.fixture.backend.baseUrl()});
    // Destroys the client once the request has arrived, while its reply is still 5 s away. A
    // further signal would find the pointer already empty, and resetting it again does nothing.
    QObject::connect(&backend.fixture.backend, &FakeBackend::requestReceived, [&client] { client.reset(); });

    // The provider is called directly, without the repository, so that the raw status and
    // transport error can be checked. After the reset above the reference to the client must not
    // be used again, which is why a repeat would be fatal.
    const SectionDailyForecastProvider provider(*client, backend.retry(2s));
    const ProviderReply reply = backend.run(provider.retrieveDailyForecast(7, "s1"));

    // No answer came from the backend; 503 is the status given to the closed call. A plain 503 is
    // repeated twice for the forecast, so the reason in the transport error is what marks this one
    // as final.
    QCOMPARE(reply.statusCode, 503);
    QCOMPARE(reply.transportError.value_or(QString()).contains(HttpClient::closedReason()), true);
    QCOMPARE(backend.fixture.backend.requestsTo(op.method, op.path).size(), 1);
    QCOMPARE(backend.waited, 0ms);
}

ZELVANE_TEST_MAIN(ScadaBackendTest)

} // namespace scada_backend_test

#include "scada_backend_test.moc"
