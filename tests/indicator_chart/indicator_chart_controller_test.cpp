// The chart of one indicator against a fake backend: the window and step of each range, the
// request's sensor filter, what a reply becomes (formula values held, series ids, the manual
// pseudo-sensor, value bounds), stale replies and closing mid-request, and the selection.

#include "async_test.h"
#include "backend_fixture.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "charts/data/range_model.h"
#include "common/utils/routes/specific_chart_navigation_args.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "platform/controllers/controller_registry.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_hooks.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"

#include <algorithm>
#include <QJsonArray>
#include <QTest>

#include <chrono>

namespace indicator_chart_controller_test {

using namespace std::chrono_literals;

namespace {

const QString plotPath = QStringLiteral("/scada/api/v1/measurements/plot");
// One clock reading in two forms: the first fixes the current time, the second is the wall-clock
// form in which the controller's points and ranges are compared. Both must show the same 12:00, or
// expected times such as the end of the held formula values no longer match.
const DateTime nowUtc = DateTime::utc(2024, 5, 10, 12, 0);
const DateTime now = DateTime::wallClock(2024, 5, 10, 12, 0);

// Builds one measurement as the backend sends it. The wall-clock time is written with the UTC
// flag, and the tests expect it back with the same digits: a point sent for 10:00 is read as
// wall-clock 10:00.
QJsonObject point(const QString &source, double value, const DateTime &at, const QString &sensorId = {},
                  const QString &name = QStringLiteral("T1"), const QString &status = QStringLiteral("ok"))
{
    QJsonObject json{{"source_type", source}, {"value", value}, {"measured_at", at.withUtcFlag(true).toIsoString()},
                     {"status", status}, {"sensor_name", name}};
    // Manual and calculated points are built without a sensor, so the key is left out instead of
    // being sent as an empty text.
    if (!sensorId.isEmpty())
        json.insert("sensor_id", sensorId);
    return json;
}

// Wraps the points in a reply body with a single indicator entry. The limits default to an empty
// list.
QJsonArray items(const QString &indicator, QJsonArray points, QJsonArray limits = {})
{
    return {QJsonObject{{"indicator", indicator}, {"indicator_limits", limits}, {"measurements", points}}};
}

// Collects every value of a repeated query key in the order sent. Lists such as source_types go
// out as one pair per value, so reading a single value would hide the rest.
QStringList queryValues(const RecordedRequest &request, const QString &key)
{
    QStringList values;
    for (const auto &[name, value] : request.query) {
        if (name == key)
            values.append(value);
    }
    return values;
}

// The id is the number by which the chart knows a series, while sensorId is the backend's text.
// The two are set apart so that tests can check the mapping, for example "s1" to 5.
Sensors sensor(int id, const QString &sensorId, const QString &title = {})
{
    Sensors record;
    record.id = id;
    record.sensorId = sensorId;
    record.title = title;
    record.indicatorCode = QStringLiteral("air_temperature");
    return record;
}

// Keeps the controller's own order and does not sort, so the tests also pin the order of the
// series, as in 1000000, 1000001, 42.
QList<int> seriesIds(const SpecificMarkChartPageController &controller)
{
    QList<int> ids;
    for (const auto &[id, points] : controller.visibleGroupedData())
        ids.append(id);
    return ids;
}

// A point made directly, without going through a reply, for calculations that take points as
// arguments.
MeasurementPlotPoint plain(double value, const DateTime &at, std::optional<SourceType> type = SourceType::sensor)
{
    MeasurementPlotPoint p;
    p.sourceType = type;
    p.value = value;
    p.measuredAt = at;
    return p;
}

} // namespace

// Each test runs a controller against its own fake backend and fixed clock. A test usually sets
// the reply, opens a controller, loads it with navigation arguments and then checks the request
// sent or the state it left.
class IndicatorChartControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BackendFixture> _backend;
    // Looked up again on each request, so a test can replace it between two requests and the
    // handler registered in init() follows.
    std::function<FakeReply(const RecordedRequest &)> _reply;

    ControllerRegistry &registry() { return ControllerRegistry::instance(); }

    // Allows a single attempt, so a failing reply leads to the error state without retries. The
    // registry owns the controller; the returned pointer is valid until the controller is removed
    // or cleanup() clears the registry.
    SpecificMarkChartPageController *open()
    {
        RetryOptions once;
        once.maxAttempts = 1;
        return registry().put(std::make_unique<SpecificMarkChartPageController>(once));
    }

    // Complete arguments that lead to a request: an area, a section, a mark and all four source
    // types. Tests change single fields of the copy they get.
    static SpecificChartNavigationArgs args(const QString &mark = QStringLiteral("air_temperature"))
    {
        SpecificChartNavigationArgs a;
        a.growingArea.id = QStringLiteral("area1");
        SectionModel section;
        section.id = QStringLiteral("sec1");
        a.section = section;
        a.mark = mark;
        a.sourceTypes = QList<SourceType>{SourceType::sensor, SourceType::manual, SourceType::meteo, SourceType::calculated};
        return a;
    }

    // Initialised with the arguments and the first reply applied.
    void load(SpecificMarkChartPageController *controller, const SpecificChartNavigationArgs &a)
    {
        // Counted before the start because the loader alone proves nothing: it is also off before
        // any request has gone out. A further request together with a loader that is off means the
        // new reply has been dealt with.
        const qsizetype before = requests().size();
        controller->initialization(a.toMap());
        QVERIFY(QTest::qWaitFor([&] { return requests().size() > before && !controller->isChartLoading.value(); }, zelvane_tests::patientWaitMs));
    }

    // Counts plot requests and leaves out whatever else reaches the backend, so the size can serve
    // as a marker for "one more request".
    QList<RecordedRequest> requests() const { return _backend->backend.requestsTo("GET", plotPath); }

private slots:
    // The backend has to exist and be signed in before a controller is opened. The default reply
    // is two points of one sensor, two hours and one hour before the fixed time.
    void init()
    {
        _backend = std::make_unique<BackendFixture>();
        _backend->signIn(secret("access"), secret("refresh"));
        DateTime::setFixedCurrentTime(nowUtc);
        _reply = [](const RecordedRequest &) {
            return reply(200, items("air_temperature", {point("sensor", 21, now.addHours(-2), "s1"),
                                                         point("sensor", 22, now.addHours(-1), "s1")}));
        };
        _backend->backend.on("GET", plotPath, [this](const RecordedRequest &request) { return _reply(request); });
    }

    // Controllers go first, while the backend they send requests to still exists, and the backend
    // goes last. The hooks and the clock are shared by the whole process, so leaving them set
    // would carry over into the next test.
    void cleanup()
    {
        registry().clear();
        widget_helpers::settle();
        SpecificMarkChartHooks::installed() = {};
        DateTime::setFixedCurrentTime(std::nullopt);
        _backend.reset();
    }

    void rangeAndStep_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("withFocus");
        QTest::addColumn<DateTime>("start");
        QTest::addColumn<DateTime>("end");
        QTest::addColumn<int>("step");
        QTest::addColumn<DateTime>("displayEnd");
        const DateTime at = DateTime::wallClock(2024, 5, 10, 15, 0);
        // The display end leaves room after the data: 15:00 becomes 17:00 here, and 23:59 in the
        // focus row becomes 02:00 of the next day, two hours on and at a full hour.
        QTest::newRow("12h") << RangeKeys::hours12 << false << at.addHours(-12) << at << 1 << DateTime::wallClock(2024, 5, 10, 17);
        // With a step of 15 minutes the axis runs on to the next midnight.
        QTest::newRow("72h") << RangeKeys::hours72 << false << at.addHours(-72) << at << 15 << DateTime::wallClock(2024, 5, 11, 0);
        // Seven days back starts at midnight of the 3rd, not at 15:00. The axis ends at midnight
        // of the 12th, so the whole of the 11th stays free after the current day.
        QTest::newRow("7d at 15:00") << RangeKeys::days7 << false << DateTime::wallClock(2024, 5, 3) << at << 30
                                     << DateTime::wallClock(2024, 5, 12);
        // 10 May 2024 is a Friday: its week began on Monday the 6th.
        QTest::newRow("30d") << RangeKeys::days30 << false << DateTime::wallClock(2024, 4, 10) << at << 30
                             << DateTime::wallClock(2024, 5, 20);
        // The focus time of 09:30 is dropped: the range covers 1 May from 00:00 to 23:59, whatever
        // the current time is.
        QTest::newRow("focus day") << RangeKeys::hours24 << true << DateTime::wallClock(2024, 5, 1)
                                   << DateTime::wallClock(2024, 5, 1, 23, 59) << 1 << DateTime::wallClock(2024, 5, 2, 2);
        // A key that is not recognised gives the twelve-hour range up to the current time with a
        // step of 1, and its display end gets no extra room.
        QTest::newRow("unknown key ignores the focus") << QStringLiteral("1Г") << true << at.addHours(-12) << at << 1 << at;
    }

    void rangeAndStep()
    {
        QFETCH(QString, key);
        QFETCH(bool, withFocus);
        QFETCH(DateTime, start);
        QFETCH(DateTime, end);
        QFETCH(int, step);
        QFETCH(DateTime, displayEnd);
        const std::optional<DateTime> focus =
            withFocus ? std::optional<DateTime>(DateTime::wallClock(2024, 5, 1, 9, 30)) : std::nullopt;
        // The current time is an argument here, so these rows use 15:00 and do not depend on the
        // clock fixed in init().
        const IndicatorChartRange range =
            SpecificMarkChartPageController::plotRange(key, focus, DateTime::wallClock(2024, 5, 10, 15, 0));
        QCOMPARE(range.start, start);
        QCOMPARE(range.end, end);
        QCOMPARE(range.stepMinutes, step);
        // The display end is worked out from the computed end and the key, so a wrong range end
        // would show up here as well.
        QCOMPARE(SpecificMarkChartPageController::displayEndFor(range.end, key), displayEnd);
    }

    // A focus date from the monitoring table switches to "24Ч" over that whole day; the
    // request goes out in UTC with the step, the indicator and the source types.
    void focusDateRequestsItsDay()
    {
        SpecificMarkChartPageController *controller = open();
        SpecificChartNavigationArgs a = args();
        a.focusDate = QDateTime(QDate(2024, 5, 8), QTime(0, 0));
        // The range key is not set by the test; the focus date alone has to change it before the
        // request is built.
        load(controller, a);
        QCOMPARE(controller->selectedRange.value(), RangeKeys::hours24);
        const RecordedRequest request = requests().back();
        QCOMPARE(request.queryValue("start"), QStringLiteral("2024-05-08T00:00:00.000Z"));
        QCOMPARE(request.queryValue("end"), QStringLiteral("2024-05-08T23:59:00.000Z"));
        QCOMPARE(request.queryValue("step"), QStringLiteral("1"));
        QCOMPARE(queryValues(request, "indicators"), QStringList{"air_temperature"});
        QCOMPARE(queryValues(request, "source_types"), (QStringList{"sensor", "manual", "meteo", "calculated"}));
    }

    void sensorFilter_data()
    {
        QTest::addColumn<QList<QString>>("explicitIds");
        QTest::addColumn<QList<Sensors>>("known");
        QTest::addColumn<bool>("oneSensor");
        QTest::addColumn<QStringList>("expected");
        // Of these six, two ids remain. The records with id 0 and -1 and the one with an empty
        // text are dropped, " s1 " is trimmed, and the second "s1" then counts as a duplicate.
        const QList<Sensors> mixed{sensor(0, "0"), sensor(5, " s1 "), sensor(6, "s2"), sensor(7, "s1"), sensor(-1, "w"),
                                   sensor(8, "")};
        // Explicit ids take precedence over the known sensors and are not trimmed, so the spaces
        // around x reach the query.
        QTest::newRow("explicit ids as given") << QList<QString>{" x ", "y"} << mixed << false << QStringList{" x ", "y"};
        QTest::newRow("known sensors trimmed, once each") << QList<QString>{} << mixed << false << QStringList{"s1", "s2"};
        // The known list holds just the record with id 0, which gives no filter. The id comes from
        // the single sensor instead, trimmed from " s9 ".
        QTest::newRow("the one sensor") << QList<QString>{} << QList<Sensors>{sensor(0, "0")} << true << QStringList{"s9"};
        QTest::newRow("no filter") << QList<QString>{} << QList<Sensors>{} << false << QStringList{};
    }

    void sensorFilter()
    {
        QFETCH(QList<QString>, explicitIds);
        QFETCH(QList<Sensors>, known);
        QFETCH(bool, oneSensor);
        QFETCH(QStringList, expected);
        SpecificChartNavigationArgs a = args();
        // Without explicit ids the field stays unset, so the filter has to come from the sensors
        // or be left out.
        if (!explicitIds.isEmpty())
            a.sensorIds = explicitIds;
        a.sensors = known;
        if (oneSensor)
            a.sensor = sensor(9, " s9 ");
        load(open(), a);
        QCOMPARE(queryValues(requests().back(), "sensor_ids"), expected);
    }

    // A formula value holds until the next one, then the last one up to the range end, once
    // more exactly at the end.
    void formulaValuesHoldUntilTheNext()
    {
        _reply = [](const RecordedRequest &) {
            return reply(200, items("air_temperature", {point("calculated", 1, DateTime::wallClock(2024, 5, 10, 10, 0)),
                                                         point("calculated", 2, DateTime::wallClock(2024, 5, 10, 10, 5))}));
        };
        SpecificMarkChartPageController *controller = open();
        load(controller, args());
        const QList<MeasurementPlotPoint> &values = controller->visibleChartValueList();
        // 1 is held for the five minutes from 10:00 to 10:04 and 2 for the 116 from 10:05 to
        // 12:00, which makes 121. The end falls on the one-minute grid and must not be added
        // twice.
        QCOMPARE(values.size(), 121); // 10:00 … 12:00 every minute
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(values[i].measuredAt, DateTime::wallClock(2024, 5, 10, 10, i));
            QCOMPARE(values[i].value, i < 5 ? 1.0 : 2.0);
        }
        QCOMPARE(values.back().measuredAt, now);
        // Calculated points carry no sensor id and form a series of their own under the fixed id
        // -2.
        QCOMPARE(seriesIds(*controller), QList<int>{-2});
        QVERIFY(!controller->isChartEmpty.value());
    }

    void verticalBounds_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<bool>("withLimit");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lower");
        // Equal values leave no span to scale, so the bounds still have to differ: 1 above and 0
        // below.
        QTest::newRow("all zero") << QList<double>{0, 0} << false << 1.0 << 0.0;
        // The limit of 15 to 25 counts along with the values. The extremes are then 10 and 25, and
        // 3 of room on each side, a fifth of the span of 15, gives 7 and 28.
        QTest::newRow("under a limit") << QList<double>{10, 20} << true << 28.0 << 7.0;
        // The upper bound lies above zero although no value does, so the zero line stays inside
        // the chart.
        QTest::newRow("all negative") << QList<double>{-10, -5} << false << 1.0 << -11.0;
        // The room is not the same on both sides here: 1.5 above the 5 and 2.5 below the -10.
        QTest::newRow("across zero") << QList<double>{-10, 5} << false << 6.5 << -12.5;
        // Without any values the axis falls back to 0 to 100, so there is still a height to divide
        // by.
        QTest::newRow("nothing") << QList<double>{} << false << 100.0 << 0.0;
    }

    void verticalBounds()
    {
        QFETCH(QList<double>, values);
        QFETCH(bool, withLimit);
        QFETCH(double, upper);
        QFETCH(double, lower);
        QList<MeasurementPlotPoint> points;
        for (const double v : values)
            points.append(plain(v, now.addMinutes(-int(points.size()))));
        QList<MeasurementIndicatorLimit> limits;
        // The limit is in force from a day before to a day after the fixed time, so it covers all
        // the points, which lie at most a minute back.
        if (withLimit)
            limits.append({now.addDays(-1), now.addDays(1), 15, 25});
        const auto [high, low] = SpecificMarkChartPageController::resolveVerticalBounds(points, limits);
        QCOMPARE(high, upper);
        QCOMPARE(low, lower);
    }

    // Texts that are no numbers and match no sensor get 1000000, 1000001 in order of first
    // sight; the next request numbers from 1000000 again. Titles come from the points.
    void syntheticIdsRestartPerRequest()
    {
        _reply = [](const RecordedRequest &) {
            return reply(200, items("air_temperature", {point("sensor", 1, now.addHours(-3), "abc", "North"),
                                                         point("sensor", 2, now.addHours(-2), "def", "South"),
                                                         point("sensor", 3, now.addHours(-1), "42", "Numbered")}));
        };
        SpecificMarkChartPageController *controller = open();
        load(controller, args());
        // The text "42" is a number and is used as the id directly. It takes no synthetic number,
        // and the order is that of the reply, not of the ids.
        QCOMPARE(seriesIds(*controller), (QList<int>{1000000, 1000001, 42}));
        QCOMPARE(controller->seriesTitleForId(1000001), QStringLiteral("South"));
        // The weather series has the fixed id -1 and a translated title, even when the reply has
        // no such point.
        QCOMPARE(controller->seriesTitleForId(-1), translate("weather_service"));

        _reply = [](const RecordedRequest &) {
            return reply(200, items("air_temperature", {point("sensor", 2, now.addHours(-2), "def", "South")}));
        };
        const qsizetype before = requests().size();
        launch(controller->fetchPlotForCurrentIndicator(), "refetch");
        QVERIFY(QTest::qWaitFor([&] { return requests().size() > before && !controller->isChartLoading.value(); }, zelvane_tests::patientWaitMs));
        // "def" was 1000001 after the first reply and is 1000000 now. An id of this kind must not
        // be kept across requests, because it can then mean another sensor.
        QCOMPARE(seriesIds(*controller), QList<int>{1000000});
    }

    // A reply with manual values adds the "manual input" record with the latest of them;
    // the next reply without any removes it.
    void manualPseudoSensorFollowsTheReply()
    {
        _reply = [](const RecordedRequest &) {
            return reply(200, items("air_temperature", {point("manual", 5, now.addHours(-3)), point("manual", 6, now.addHours(-1)),
                                                         point("sensor", 20, now.addHours(-1), "s1")}));
        };
        SpecificMarkChartPageController *controller = open();
        SpecificChartNavigationArgs a = args();
        // With "s1" known under the id 5, its points must use that id instead of a synthetic one.
        a.sensors = QList<Sensors>{sensor(5, "s1", "Sensor one")};
        load(controller, a);
        const QList<Sensors> withManual = controller->sensors.value();
        QCOMPARE(withManual.size(), 2);
        // The added record comes last in the list and has the id 0, the same id under which the
        // manual series is drawn.
        QCOMPARE(withManual.back().id, 0);
        // Latest means by time: 6 was measured one hour ago, 5 three hours ago.
        QCOMPARE(withManual.back().value, std::optional<double>(6));
        QCOMPARE(seriesIds(*controller), (QList<int>{0, 5}));

        _reply = [](const RecordedRequest &) {
            return reply(200, items("air_temperature", {point("sensor", 20, now.addHours(-1), "s1")}));
        };
        const qsizetype before = requests().size();
        launch(controller->fetchPlotForCurrentIndicator(), "refetch");
        QVERIFY(QTest::qWaitFor([&] { return requests().size() > before && !controller->isChartLoading.value(); }, zelvane_tests::patientWaitMs));
        QCOMPARE(controller->sensors.value().size(), 1);
        // The record passed in by the caller has to survive; what goes is the one added for the
        // previous reply.
        QCOMPARE(controller->sensors.value().front().id, 5);
    }

    // Opening B while A's reply is still on its way: A's request is cancelled and its late
    // reply, if any, never shows; the loader ends with B.
    void laterChartWins()
    {
        _reply = [](const RecordedRequest &request) {
            const QString indicator = request.queryValue("indicators");
            // The value tells the replies apart: 60 belongs to air_humidity and 20 to
            // air_temperature.
            const FakeReply answer = reply(200, items(indicator, {point("sensor", indicator == "air_humidity" ? 60 : 20,
                                                                        now.addHours(-1), "s1")}));
            return indicator == "air_temperature" ? answer.delayed(600ms) : answer;
        };
        SpecificMarkChartPageController *controller = open();
        controller->initialization(args().toMap());
        // Waits until the first request is on its way. Opening the second chart earlier would not
        // test a reply that is overtaken.
        QVERIFY(QTest::qWaitFor([&] { return requests().size() == 1; }, zelvane_tests::patientWaitMs));
        QVERIFY(controller->isChartLoading.value());
        controller->initialization(args("air_humidity").toMap());
        QVERIFY(QTest::qWaitFor([&] { return !controller->isChartLoading.value(); }, zelvane_tests::patientWaitMs));
        // Longer than the 600 ms delay of the first reply, so if that reply could still get
        // through, it would have done so before the checks.
        QTest::qWait(900);
        QCOMPARE(controller->mark, QStringLiteral("air_humidity"));
        QCOMPARE(controller->visibleChartValueList().size(), 1);
        QCOMPARE(controller->visibleChartValueList().front().value, 60.0);
        QVERIFY(!controller->isChartLoading.value());
    }

    // Removing the overlay deletes the controller mid-request: nothing touches it later.
    void closingMidRequest()
    {
        _reply = [](const RecordedRequest &) {
            return reply(200, items("air_temperature", {point("sensor", 20, now.addHours(-1), "s1")})).delayed(300ms);
        };
        SpecificMarkChartPageController *controller = open();
        controller->initialization(args().toMap());
        QVERIFY(QTest::qWaitFor([&] { return requests().size() == 1; }, zelvane_tests::patientWaitMs));
        // The controller pointer is dangling from here on; the rest of the test goes through the
        // registry.
        QVERIFY(registry().remove<SpecificMarkChartPageController>());
        // Twice the reply's delay, so the reply falls due while the controller is already gone.
        QTest::qWait(600);
        QVERIFY(!registry().isRegistered<SpecificMarkChartPageController>());
    }

    void failureShowsTheErrorState()
    {
        _reply = [](const RecordedRequest &) { return reply(500, QJsonObject{{"detail", "down"}}); };
        SpecificMarkChartPageController *controller = open();
        load(controller, args());
        QVERIFY(controller->hasLoadError.value());
        // Failed and empty are separate states: a chart that could not be loaded must not claim
        // that there is no data.
        QVERIFY(!controller->isChartEmpty.value());
        QVERIFY(controller->visibleChartValueList().isEmpty());
        QCOMPARE(controller->maxValueVertical, 0.0);
    }

    // No section or no mark: no request and no loader.
    void nothingToAskWithoutSectionOrMark()
    {
        SpecificMarkChartPageController *controller = open();
        controller->initialization({{"sensorType", QString()}});
        // There is no event to wait for when nothing is sent, so the test gives a wrongly sent
        // request time to arrive.
        QTest::qWait(100);
        QCOMPARE(requests().size(), 0);
        QVERIFY(!controller->isChartLoading.value());
        // The fallback arguments take the mark from "sensorType" when the map has no area.
        SpecificMarkChartHooks::installed().selectedSection = [] {
            SectionModel s;
            s.id = QStringLiteral("sec9");
            return std::optional<SectionModel>(s);
        };
        controller->initialization({{"sensorType", QStringLiteral("co2_concentration")}});
        QVERIFY(QTest::qWaitFor([&] { return requests().size() == 1; }, zelvane_tests::patientWaitMs));
        QCOMPARE(controller->mark, QStringLiteral("co2_concentration"));
    }

    // The values of every series at a slot: the nearest point; at a tie an error beats an
    // earlier normal value and a later normal value beats an error; a one-sensor chart leaves
    // them alone; manual mode snaps to the nearest manual value.
    void selectionAtASlot()
    {
        _reply = [](const RecordedRequest &) {
            return reply(200, items("air_temperature",
                                    {point("sensor", 20, DateTime::wallClock(2024, 5, 10, 11, 0), "s1", "A"),
                                     point("sensor", 21, DateTime::wallClock(2024, 5, 10, 11, 2), "s1", "A", "error"),
                                     point("sensor", 30, DateTime::wallClock(2024, 5, 10, 11, 1), "s2", "B"),
                                     point("sensor", 40, DateTime::wallClock(2024, 5, 10, 11, 0), "s3", "C", "error"),
                                     point("sensor", 41, DateTime::wallClock(2024, 5, 10, 11, 2), "s3", "C")}));
        };
        SpecificMarkChartPageController *controller = open();
        load(controller, args());
        // The slot is 11:01, one minute from both 11:00 and 11:02, which makes the tie for the
        // first and third sensor.
        const int slot = controller->buildIndexForTime(DateTime::wallClock(2024, 5, 10, 11, 1));
        // Choosing one series fills the points of all of them. No sensors are known here, so
        // 1000000 is the first synthetic id.
        controller->setSensorValue(1000000, slot);
        QVERIFY(controller->isValueSelected.value());
        const QMap<int, MeasurementPlotPoint> chosen = controller->selectedPoints.value();
        // A: 11:00 and 11:02 are as near, the later error wins; B: its one point; C: the later
        // normal value beats the earlier error. (The series' ids follow their own order.)
        QList<double> values;
        for (const MeasurementPlotPoint &point : chosen)
            values.append(point.value);
        // The map is ordered by series id, so sorting by value keeps the comparison independent of
        // how the ids were given out.
        std::sort(values.begin(), values.end());
        QCOMPARE(values, (QList<double>{21.0, 30.0, 41.0}));
        const int revision = controller->revision.value();
        controller->closeSelectedValue();
        QVERIFY(!controller->isValueSelected.value());
        QVERIFY(controller->selectedPoints.value().isEmpty());
        // Closing counts as exactly one change, so whatever watches the revision is told once.
        QCOMPARE(controller->revision.value(), revision + 1);

        // This is what makes it a one-sensor chart: the same choice at the same slot now fills
        // nothing.
        controller->selectedSensor = sensor(5, "s1");
        controller->setSensorValue(1000000, slot);
        QVERIFY(controller->selectedPoints.value().isEmpty());
    }

    void manualSelectionSnaps()
    {
        _reply = [](const RecordedRequest &) {
            return reply(200, items("air_temperature", {point("manual", 5, DateTime::wallClock(2024, 5, 10, 9, 0)),
                                                         point("calculated", 6, DateTime::wallClock(2024, 5, 10, 10, 0))}));
        };
        SpecificMarkChartPageController *controller = open();
        SpecificChartNavigationArgs a = args();
        // Manual mode comes from the source types: with manual and calculated alone, the chart is
        // expected to be of the manual kind.
        a.sourceTypes = QList<SourceType>{SourceType::manual, SourceType::calculated};
        load(controller, a);
        QVERIFY(controller->isManual);
        QCOMPARE(controller->chartKind, std::optional<QString>("MANUAL"));
        const int manualSlot = controller->buildIndexForTime(DateTime::wallClock(2024, 5, 10, 9, 0));
        const int later = controller->buildIndexForTime(DateTime::wallClock(2024, 5, 10, 11, 30));
        // The calculated point at 10:00 is nearer to 11:30 than the manual one at 09:00, but only
        // manual values count in this search.
        QCOMPARE(controller->findNearestManualIndex(later), manualSlot);
        // Even when the calculated series -2 is the one chosen, the selected time moves back from
        // 11:30 to the manual value at 09:00.
        controller->setSensorValue(-2, later);
        QCOMPARE(controller->selectedTime.value(), DateTime::wallClock(2024, 5, 10, 9, 0));
    }

    void fallbackMarkAliases_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("parses");
        // A default-constructed area is enough: what counts for parsing is that the map has one.
        QVariantMap withArea{{"growingArea", QVariant::fromValue(GrowingAreaModel{})}};
        QVariantMap alias = withArea;
        alias.insert("sensorType", "co2_concentration");
        QVariantMap display = withArea;
        display.insert("markDisplay", "vpd");
        QTest::newRow("sensorType") << alias << "co2_concentration" << true;
        QTest::newRow("markDisplay") << display << "vpd" << true;
        QTest::newRow("no mark") << withArea << "" << false;
        // The mark is there under its own key, yet without an area the map must be refused. Its
        // mark is not compared, since only maps that parse are read.
        QTest::newRow("no area") << QVariantMap{{"mark", "vpd"}} << "vpd" << false;
    }

    void fallbackMarkAliases()
    {
        QFETCH(QVariantMap, map);
        QFETCH(QString, mark);
        QFETCH(bool, parses);
        // Callers are expected to ask canParse() first, and the test keeps to that order.
        QCOMPARE(SpecificChartNavigationArgs::canParse(map), parses);
        if (parses)
            QCOMPARE(SpecificChartNavigationArgs::fromMap(map).mark, mark);
    }

    void dateOnlyFocusIsMidnight()
    {
        QVariantMap map = args().toMap();
        map.insert("focusDate", "2024-05-03");
        // A text without a time stands for the start of that day in local time.
        QCOMPARE(SpecificChartNavigationArgs::fromMap(map).focusDate, std::optional<QDateTime>(QDate(2024, 5, 3).startOfDay()));
        map.insert("focusDate", "not a date");
        // An unreadable date leaves the focus unset, and the rest of the arguments can still be
        // read.
        QVERIFY(!SpecificChartNavigationArgs::fromMap(map).focusDate);
    }
};

ZELVANE_TEST_MAIN(IndicatorChartControllerTest)

} // namespace indicator_chart_controller_test

#include "indicator_chart_controller_test.moc"
