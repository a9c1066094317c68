// The all-indicators controller against a fake backend: the one request for all 40
// indicators and what its reply becomes, the range of one indicator, stale and failed
// replies, the preloaded list, series ids and titles, the value cards and the selection.

#include "async_test.h"
#include "backend_fixture.h"
#include "log_capture.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "charts/data/plot_query_lists.h"
#include "charts/data/range_model.h"
#include "charts_for_all_sensors/application/all_sensors_charts_hooks.h"
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

#include <chrono>

namespace all_sensors_charts_controller_test {

using namespace std::chrono;

namespace {

const QString plotPath = QStringLiteral("/scada/api/v1/measurements/plot");
const DateTime nowUtc = DateTime::utc(2024, 5, 10, 12, 0);
const DateTime now = DateTime::wallClock(2024, 5, 10, 12, 0);

QJsonObject sensorPoint(const QString &sensorId, const QString &name, double value, const DateTime &at,
                        const QString &status = QStringLiteral("ok"))
{
    QJsonObject point{{"source_type", "sensor"}, {"value", value}, {"measured_at", at.withUtcFlag(true).toIsoString()},
                      {"status", status}, {"sensor_name", name}};
    if (!sensorId.isEmpty())
        point.insert("sensor_id", sensorId);
    return point;
}

QJsonObject item(const QString &indicator, QJsonArray points, QJsonArray limits = {})
{
    return {{"indicator", indicator}, {"indicator_limits", limits}, {"measurements", points}};
}

QStringList queryValues(const RecordedRequest &request, const QString &key)
{
    QStringList values;
    for (const auto &[name, value] : request.query) {
        if (name == key)
            values.append(value);
    }
    return values;
}

SectionModel section(const QString &id)
{
    SectionModel model;
    model.id = id;
    return model;
}

QList<double> valuesOf(const ChartForAllSensorsPageController &controller, const QString &code)
{
    QList<double> values;
    if (const MarkState *state = controller.findMark(code)) {
        for (const ChartValue &value : state->series.value().values)
            values.append(value.value);
    }
    return values;
}

} // namespace

class AllSensorsChartsControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BackendFixture> _backend;
    std::optional<SectionModel> _section;
    QHash<QString, MeasurementLastItem> _latest;
    std::function<FakeReply(const RecordedRequest &)> _reply;

    ControllerRegistry &registry() { return ControllerRegistry::instance(); }

    ChartForAllSensorsPageController *open()
    {
        RetryOptions once;
        once.maxAttempts = 1;
        return registry().put(std::make_unique<ChartForAllSensorsPageController>(once));
    }

    // Opened (its start sends the all-indicators request) and that reply applied.
    ChartForAllSensorsPageController *loaded()
    {
        ChartForAllSensorsPageController *controller = open();
        if (!QTest::qWaitFor([controller] { return !controller->isLoading.value(); }, zelvane_tests::patientWaitMs))
            qFatal("the first all-indicators reply did not arrive");
        return controller;
    }

    QList<RecordedRequest> requests() const { return _backend->backend.requestsTo("GET", plotPath); }

private slots:
    void init()
    {
        _backend = std::make_unique<BackendFixture>();
        _backend->signIn(secret("access"), secret("refresh"));
        DateTime::setFixedCurrentTime(nowUtc);
        _section = section(QStringLiteral("sec1"));
        _latest.clear();
        _reply = [](const RecordedRequest &) {
            return reply(200, QJsonArray{item(QStringLiteral("air_temperature"),
                                              {sensorPoint("s1", "T1", 21, now.addHours(-2)),
                                               sensorPoint("s1", "T1", 22, now.addHours(-1))})});
        };
        AllSensorsChartsHooks &hooks = AllSensorsChartsHooks::installed();
        hooks.selectedSection = [this] { return _section; };
        hooks.latestMeasurements = [this] { return _latest; };
        _backend->backend.on("GET", plotPath, [this](const RecordedRequest &request) { return _reply(request); });
    }

    void cleanup()
    {
        registry().clear();
        widget_helpers::settle();
        AllSensorsChartsHooks::installed() = {};
        DateTime::setFixedCurrentTime(std::nullopt);
        _backend.reset();
    }

    // One request for the 40 codes over 12 hours at the finest step, all four sources.
    void oneRequestCarriesAllIndicators()
    {
        ChartForAllSensorsPageController *controller = loaded();
        QCOMPARE(requests().size(), 1);
        const RecordedRequest request = requests().front();
        const QStringList indicators = queryValues(request, "indicators");
        QCOMPARE(indicators, PlotQueryLists::allIndicatorCodes());
        QCOMPARE(indicators.size(), 40);
        QCOMPARE(indicators.last(), QStringLiteral("radiation_exposure_outside"));
        QCOMPARE(request.queryValue("start"), QStringLiteral("2024-05-10T00:00:00.000Z"));
        QCOMPARE(request.queryValue("step"), QStringLiteral("1"));
        QCOMPARE(queryValues(request, "source_types"),
                 (QStringList{"sensor", "manual", "meteo", "calculated"}));
        QCOMPARE(valuesOf(*controller, "air_temperature"), (QList<double>{21, 22}));
        QVERIFY(!controller->isLoading.value());
        QCOMPARE(controller->getVisibleMarks(), QStringList{"air_temperature"});
    }

    // Opening the list inline for the first time (no controller yet) with the page's sensors
    // sends one all-indicators request, not one for the start and one for the sensors.
    void firstOpeningSendsOneRequest()
    {
        QVariantMap arguments{{"sensors", QVariant::fromValue(QList<Sensors>())}, {"boxUid", QString()}};
        ChartForAllSensorsPageController *controller = ChartForAllSensorsPageController::initialiseIn(registry(), arguments);
        QVERIFY(controller->isLoading.value());
        QTRY_VERIFY(!controller->isLoading.value());
        QTest::qWait(100);
        QCOMPARE(requests().size(), 1);
        QCOMPARE(valuesOf(*controller, "air_temperature"), (QList<double>{21, 22}));
        QCOMPARE(ChartForAllSensorsPageController::initialiseIn(registry(), arguments), controller);
        QTRY_COMPARE(requests().size(), 2);
    }

    // Without a section nothing is asked, the skip is logged and no loader stays on.
    void noSectionSkips()
    {
        _section.reset();
        LogCapture log;
        ChartForAllSensorsPageController *controller = open();
        controller->startGrowingAreaReload();
        runTask(controller->fetchPlotForAllIndicators());
        QCOMPARE(requests().size(), 0);
        QVERIFY(log.contains("Plot request skipped: section is null/empty"));
        QVERIFY(!controller->isLoading.value());
        QVERIFY(!controller->isGrowingAreaReloading.value());
    }

    // The reply as the charts take it: the later of two items of a code, a code outside
    // the 40 ignored, a missing indicator with the four fallback cards, a sensor point
    // without a name dropped, a named one without a sensor id as a manual value.
    void replyItemsBecomeCharts()
    {
        _reply = [](const RecordedRequest &) {
            return reply(200, QJsonArray{
                                  item("air_temperature", {sensorPoint("s1", "T1", 1, now.addHours(-1))}),
                                  item("air_temperature", {sensorPoint("s1", "T1", 2, now.addHours(-1))}),
                                  item("made_up_code", {sensorPoint("s1", "T1", 3, now.addHours(-1))}),
                                  item("air_humidity", {sensorPoint("s2", "   ", 50, now.addHours(-1)),
                                                        sensorPoint("", "T1", 60, now.addHours(-1))}),
                              });
        };
        ChartForAllSensorsPageController *controller = loaded();
        QCOMPARE(valuesOf(*controller, "air_temperature"), QList<double>{2});
        QVERIFY(!controller->findMark("made_up_code"));
        QCOMPARE(valuesOf(*controller, "air_humidity"), QList<double>{60});
        QVERIFY(controller->isManualChart("air_humidity"));

        QList<SensorChart> expected{{-3, std::nullopt, translate("sensor") + " -3", false},
                                    {0, std::nullopt, translate("manual_input"), false},
                                    {-1, std::nullopt, translate("weather_service"), false},
                                    {-2, std::nullopt, translate("formula"), false}};
        QCOMPARE(controller->mark("vpd").hoveredSensorValues.value(), expected);
        QVERIFY(valuesOf(*controller, "vpd").isEmpty());
    }

    void preloadedByLatestMeasurement_data()
    {
        QTest::addColumn<int>("minutesOld");
        QTest::addColumn<bool>("preloaded");
        QTest::newRow("12 h 59 min") << 12 * 60 + 59 << true;
        QTest::newRow("13 h") << 13 * 60 << false;
        QTest::newRow("in the future") << -30 << true;
    }

    void preloadedByLatestMeasurement()
    {
        QFETCH(int, minutesOld);
        MeasurementLastItem latest;
        latest.indicator = "co2_concentration";
        latest.measuredAt = now.addMinutes(-minutesOld);
        _latest.insert("co2_concentration", latest);
        ChartForAllSensorsPageController *controller = open();
        QTEST(controller->getPreloadedVisibleMarks().contains("co2_concentration"), "preloaded");
    }

    // A range chosen while the indicator loads changes nothing; afterwards it asks for
    // that indicator alone.
    void rangeOfOneIndicator()
    {
        _reply = [](const RecordedRequest &r) {
            return reply(200, QJsonArray{item("air_temperature", {sensorPoint("s1", "T1", 1, now.addHours(-1))})})
                .delayed(queryValues(r, "indicators").size() > 1 ? 300ms : 0ms);
        };
        ChartForAllSensorsPageController *controller = open(); // its all-indicators request runs
        QVERIFY(controller->mark("air_temperature").isLoading.value());
        runTask(controller->selectRangeForMark("air_temperature", RangeKeys::days7));
        QCOMPARE(controller->rangeKeyOf("air_temperature"), RangeKeys::hours12);
        QTRY_VERIFY(!controller->isLoading.value());
        QCOMPARE(requests().size(), 1);

        runTask(controller->selectRangeForMark("air_temperature", RangeKeys::days7));
        QCOMPARE(requests().size(), 2);
        QCOMPARE(queryValues(requests().last(), "indicators"), QStringList{"air_temperature"});
        QCOMPARE(requests().last().queryValue("step"), QStringLiteral("15"));
        QCOMPARE(controller->rangeKeyOf("air_temperature"), RangeKeys::days7);
        QVERIFY(!controller->mark("air_temperature").isLoading.value());
    }

    // Section B chosen while A loads: A's late reply never shows, and the loaders end
    // with B's reply.
    void staleSectionReplyIsDropped()
    {
        _reply = [](const RecordedRequest &r) {
            const bool a = r.queryValue("section_id") == "A";
            return reply(200, QJsonArray{item("air_temperature",
                                              {sensorPoint("s1", "T1", a ? 100 : 200, now.addHours(-1))})})
                .delayed(a ? 400ms : 50ms);
        };
        _section = section("A");
        ChartForAllSensorsPageController *controller = open(); // asks for A
        QTRY_COMPARE(requests().size(), 1);
        _section = section("B");
        runTask(controller->fetchPlotForAllIndicators());
        QCOMPARE(valuesOf(*controller, "air_temperature"), QList<double>{200});
        QVERIFY(!controller->isLoading.value());
        QTest::qWait(600); // A's reply comes after the fake backend's real-time delay
        QCOMPARE(valuesOf(*controller, "air_temperature"), QList<double>{200});
        QVERIFY(!controller->isLoading.value());
    }

    // A one-indicator reply that arrives after an all-indicators request reset the chart
    // to 12 hours is dropped.
    void oneIndicatorReplyAfterResetIsDropped()
    {
        ChartForAllSensorsPageController *controller = loaded();
        _reply = [](const RecordedRequest &r) {
            const bool one = queryValues(r, "indicators").size() == 1;
            return reply(200, QJsonArray{item("air_temperature",
                                              {sensorPoint("s1", "T1", one ? 7 : 12, now.addHours(-1))})})
                .delayed(one ? 400ms : 50ms);
        };
        Started<bool> week([](ChartForAllSensorsPageController *c) -> QCoro::Task<bool> {
            co_await c->selectRangeForMark("air_temperature", RangeKeys::days7);
            co_return true;
        }(controller));
        QTRY_COMPARE(requests().size(), 2);
        runTask(controller->fetchPlotForAllIndicators());
        QVERIFY(week.wait());
        QCOMPARE(controller->rangeKeyOf("air_temperature"), RangeKeys::hours12);
        QCOMPARE(valuesOf(*controller, "air_temperature"), QList<double>{12});
        QVERIFY(!controller->mark("air_temperature").isLoading.value());
    }

    // A failure is told apart from "no data": a failed indicator stays listed and marked,
    // a failed all-indicators request is flagged for the list.
    void failuresAreNotNoData()
    {
        ChartForAllSensorsPageController *controller = loaded();
        _reply = [](const RecordedRequest &) { return reply(500, QJsonObject{{"detail", "down"}}); };
        runTask(controller->selectRangeForMark("air_temperature", RangeKeys::hours24));
        QVERIFY(controller->mark("air_temperature").hasFailed.value());
        QVERIFY(valuesOf(*controller, "air_temperature").isEmpty());
        QVERIFY(controller->getVisibleMarks().contains("air_temperature"));
        QCOMPARE(controller->rangeKeyOf("air_temperature"), RangeKeys::hours24);

        runTask(controller->fetchPlotForAllIndicators());
        QVERIFY(controller->isAllRequestFailed.value());
        QVERIFY(controller->mark("vpd").hasFailed.value());
        QVERIFY(controller->getVisibleMarks().isEmpty());
        QVERIFY(!controller->isLoading.value());

        _reply = [](const RecordedRequest &) { return reply(200, QJsonArray()); };
        runTask(controller->fetchPlotForAllIndicators());
        QVERIFY(!controller->isAllRequestFailed.value());
        QVERIFY(!controller->mark("vpd").hasFailed.value());
    }

    // Sensor id texts that are not numbers get ids from 1000000; the counter goes on after
    // the indicator is cleared. Titles come from the points' names.
    void syntheticIdsNeverRepeat()
    {
        _reply = [](const RecordedRequest &) { return reply(200, QJsonArray()); };
        ChartForAllSensorsPageController *controller = loaded();
        const QString code = QStringLiteral("substrate_ph");
        const int a1 = controller->resolveSensorIdForMark(code, QStringLiteral("a1"), QStringLiteral(" Probe A "));
        const int b2 = controller->resolveSensorIdForMark(code, QStringLiteral("b2"), std::nullopt);
        QCOMPARE(a1, 1000000);
        QCOMPARE(b2, 1000001);
        QCOMPARE(controller->resolveSensorIdForMark(code, QStringLiteral("a1"), std::nullopt), a1);
        QCOMPARE(controller->titleForSeries(code, a1, SourceType::sensor), QStringLiteral("Probe A"));
        QCOMPARE(controller->titleForSeries(code, b2, SourceType::sensor), translate("sensor") + " 1000001");
        QCOMPARE(controller->resolveSensorIdForMark(code, QStringLiteral("42"), std::nullopt), 42);
        controller->startGrowingAreaReload(); // clears every indicator of the list
        QCOMPARE(controller->resolveSensorIdForMark(code, QStringLiteral("a1"), std::nullopt), 1000002);
    }

    // The cards at a slot: per series the value nearest in slots, the later of two at the
    // same distance; a manual chart's cards stay on the slot of two values at one moment.
    void cardsFollowTheSlot()
    {
        _reply = [](const RecordedRequest &) {
            return reply(200, QJsonArray{item("air_temperature", {sensorPoint("s1", "T1", 1, now.addHours(-3)),
                                                                  sensorPoint("s1", "T1", 3, now.addHours(-1)),
                                                                  sensorPoint("s2", "T2", 9, now.addHours(-2), "fault")})});
        };
        ChartForAllSensorsPageController *controller = loaded();
        // Slots: 0 = −3 h (s1), 1 = −2 h (s2), 2 = −1 h (s1).
        const QList<SensorChart> cards = controller->calculateSensorValuesForMark("air_temperature", 1);
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0].title, QStringLiteral("T2")); // the error card first
        QVERIFY(cards[0].isError);
        QCOMPARE(cards[1].value, std::optional<double>(3)); // slots 0 and 2 tie: the later
    }

    void manualChartKeepsItsSlot()
    {
        QJsonObject manualAt{{"source_type", "manual"}, {"value", 5}, {"measured_at", now.addHours(-1).withUtcFlag(true).toIsoString()}};
        QJsonObject unnamed = sensorPoint("", "T1", 6, now.addHours(-1));
        QJsonObject earlier{{"source_type", "manual"}, {"value", 4}, {"measured_at", now.addHours(-2).withUtcFlag(true).toIsoString()}};
        _reply = [earlier, manualAt, unnamed](const RecordedRequest &) {
            return reply(200, QJsonArray{item("solution_ph", {earlier, manualAt, unnamed})});
        };
        ChartForAllSensorsPageController *controller = loaded();
        QVERIFY(controller->isManualChart("solution_ph"));
        QCOMPARE(controller->findNearestManualIndex(1, "solution_ph"), 1);
        QCOMPARE(controller->findNearestManualIndex(7, "solution_ph"), 1);
        const QList<SensorChart> cards = controller->calculateSensorValuesForMark("solution_ph", 0);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.front().value, std::optional<double>(4));
    }

    // A value on a transition slot shows that stage; elsewhere the section's stage at its
    // time, "" without a section.
    void selectionOnATransition()
    {
        SectionModel withStage = section("sec1");
        StageTransition transition;
        transition.id = "st2";
        transition.name = "Flowering";
        transition.start = nowUtc.addHours(-1);
        withStage.stageTransitions = {transition};
        _section = withStage;
        ChartForAllSensorsPageController *controller = loaded();
        const MarkSeries series = controller->mark("air_temperature").series.value();
        QCOMPARE(series.transitionNames.keys(), QList<int>{1});
        controller->setValueSelectedForMark("air_temperature", 1, series.values[1]);
        QVERIFY(controller->mark("air_temperature").isSelectedAtTransition.value());
        QCOMPARE(controller->mark("air_temperature").selectedTime.value(), series.values[1].measuredAt);
        _section.reset();
        controller->setValueSelectedForMark("air_temperature", 0, series.values[0]);
        QVERIFY(!controller->mark("air_temperature").isSelectedAtTransition.value());
        QCOMPARE(controller->mark("air_temperature").selectedStageLabel.value(), QString());
    }
};

ZELVANE_TEST_MAIN(AllSensorsChartsControllerTest)

} // namespace all_sensors_charts_controller_test

#include "all_sensors_charts_controller_test.moc"
