// The climate controller against a fake backend on the fake clock: the per-key debounce,
// cancellation by a newer edit, rollback of one key without touching another, the detection
// switch, stale loads, the rate status, the consultation request and the close.

#include "backend_fixture.h"
#include "climate_fixture.h"
#include "test_main.h"

#include "inner_page/climate/application/climate_page_controller.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"

#include <QTest>

namespace climate_controller_test {

using namespace std::chrono;
using namespace climate_fixture;

namespace {

constexpr auto temperature = AutomationZoneIndicatorType::airTemperature;
constexpr auto humidity = AutomationZoneIndicatorType::airHumidity;

RetryOptions once()
{
    RetryOptions options;
    options.maxAttempts = 1;
    return options;
}

QJsonArray twoZones()
{
    return {zoneJson("z1", "Zone 1",
                     {indicatorJson("air_temperature", 20, 16, 1, 1), indicatorJson("air_humidity", 60, 70, 2, 2)},
                     airCirculationJson()),
            zoneJson("z2", "Zone 2", {indicatorJson("air_temperature", 24, 18, 1, 1)})};
}

// A task without a value, run on while the test goes on.
Started<bool> started(QCoro::Task<> task)
{
    return Started<bool>([](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    }(std::move(task)));
}

} // namespace

class ClimateControllerTest : public BackendTestCase {
    Q_OBJECT

public:
    ClimateControllerTest()
        : BackendTestCase(true)
    {
    }

private:
    std::unique_ptr<ManualClock> _clock;
    InnerPageController *_innerPage = nullptr;
    InnerGrowingAreaPageController *_inner = nullptr;
    ClimatePageController *_climate = nullptr;

    static ControllerRegistry &registry() { return ControllerRegistry::instance(); }
    FakeBackend &backend() { return _fixture->backend; }

    QList<RecordedRequest> puts(const QString &zoneId = QStringLiteral("z1"),
                                const QString &code = QStringLiteral("air_temperature")) const
    {
        return _fixture->backend.requestsTo("PUT", indicatorPath(zoneId, code));
    }

    // The inner page with growing area "ga1" open and the climate controller after its load.
    void start(const QJsonArray &zones = twoZones())
    {
        _clock = std::make_unique<ManualClock>();
        Clock::setInstance(_clock.get());
        backend().on("GET", zonesPath, FakeReply::json(200, zones));
        backend().on("PUT", indicatorPath("z1"), echoIndicator);
        backend().on("PUT", indicatorPath("z1", "air_humidity"), echoIndicator);
        _innerPage = registry().put(std::make_unique<InnerPageController>());
        _inner = registry().put(std::make_unique<InnerGrowingAreaPageController>(once()));
        _inner->currentGrowingAreaNullable = area();
        _climate = registry().put(std::make_unique<ClimatePageController>(once()));
        QVERIFY(QTest::qWaitFor([&] { return !_climate->isLoading.value() && !_climate->zones.value().isEmpty(); }, zelvane_tests::patientWaitMs));
    }

    AutomationZoneIndicatorModel shown(AutomationZoneIndicatorType type = temperature,
                                       const QString &zoneId = QStringLiteral("z1")) const
    {
        return _climate->findIndicator(type, zoneId).value();
    }

    // Moves the fake clock on and lets the requests it started reach the backend.
    void advance(milliseconds by) { _clock->advance(by); QCoreApplication::processEvents(); }

    bool idle()
    {
        return QTest::qWaitFor(
            [&] {
                return _climate->savingTargetKeys.value().isEmpty() && _climate->savingRateKeys.value().isEmpty()
                    && _climate->updatingIndicatorKeys.value().isEmpty();
            },
            zelvane_tests::patientWaitMs);
    }

    static QJsonValue field(const RecordedRequest &request, const char *name)
    {
        return request.json().toObject().value(QLatin1String(name));
    }

private slots:
    void cleanup()
    {
        registry().clear();
        QCoreApplication::processEvents();
        Clock::setInstance(nullptr);
        _clock.reset();
        _fixture.reset();
    }

    void loadsTheZonesOfTheOpenAreaAndListsThemByType()
    {
        start();
        QCOMPARE(_climate->currentGrowingAreaId.value(), QStringLiteral("ga1"));
        const QList<AutomationZoneIndicatorEntry> temperatures = _climate->indicatorsByType(temperature);
        QCOMPARE(temperatures.size(), 2);
        QCOMPARE(temperatures.at(1).zoneName, QStringLiteral("Zone 2"));
        QCOMPARE(_climate->indicatorsByType(humidity).size(), 1);
        QVERIFY(_climate->indicatorsByType(AutomationZoneIndicatorType::co2Concentration).isEmpty());
        const QList<AutomationZoneAirCirculationEntry> air = _climate->airCirculationEntries();
        QCOMPARE(air.size(), 2);
        QVERIFY(air.at(0).airCirculation.has_value());
        QVERIFY(!air.at(1).airCirculation.has_value());
    }

    // Only the last edit within the quiet spell is sent, 700 ms after it.
    void editsWithinTheDelaySendOnePutWithTheLastValue()
    {
        start();
        for (const double day : {21.0, 22.0, 23.0}) {
            _climate->scheduleTargetValuesAutosave(day, 16, temperature, "z1");
            advance(300ms);
        }
        QCOMPARE(shown().dayTarget, std::optional(23.0));
        QCOMPARE(puts().size(), 0);
        advance(399ms);
        QCOMPARE(puts().size(), 0);
        advance(1ms);
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 1; }, zelvane_tests::patientWaitMs));
        QVERIFY(idle());
        QCOMPARE(field(puts().at(0), "day_target").toDouble(), 23.0);
        QCOMPARE(field(puts().at(0), "night_target").toDouble(), 16.0);
        QCOMPARE(puts().size(), 1);
    }

    // A newer edit cancels the running save: no rollback, no failure, and the next save
    // follows 700 ms after the edit.
    void anEditDuringASaveCancelsItWithoutRollingBack()
    {
        start();
        backend().on("PUT", indicatorPath("z1"), [](const RecordedRequest &request) {
            return echoIndicator(request).delayed(3000ms);
        });
        _climate->scheduleTargetValuesAutosave(21, 16, temperature, "z1");
        advance(700ms);
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 1; }, zelvane_tests::patientWaitMs));
        QVERIFY(_climate->savingTargetKeys.value().contains(ClimatePageController::targetSaveKey("z1", temperature)));

        _climate->scheduleTargetValuesAutosave(25, 16, temperature, "z1");
        QVERIFY(QTest::qWaitFor([&] { return _climate->savingTargetKeys.value().isEmpty(); }, zelvane_tests::patientWaitMs));
        QCOMPARE(shown().dayTarget, std::optional(25.0));

        backend().on("PUT", indicatorPath("z1"), echoIndicator);
        advance(699ms);
        QCOMPARE(puts().size(), 1);
        advance(1ms);
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 2; }, zelvane_tests::patientWaitMs));
        QVERIFY(idle());
        QCOMPARE(field(puts().at(1), "day_target").toDouble(), 25.0);
        QCOMPARE(shown().dayTarget, std::optional(25.0));
    }

    // A failed target save puts back the confirmed targets only: the rates typed meanwhile
    // stay and are sent as typed.
    void aFailedSaveRestoresOnlyItsOwnKey()
    {
        start();
        backend().on("PUT", indicatorPath("z1"), [n = 0](const RecordedRequest &request) mutable {
            return ++n == 1 ? FakeReply::json(500, QJsonObject()) : echoIndicator(request);
        });
        _climate->scheduleTargetValuesAutosave(30, 10, temperature, "z1");
        advance(400ms);
        _climate->scheduleRateAutosave("z1", temperature, 3, 4);
        advance(300ms); // the target save goes and fails; the rate edit still waits
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 1; }, zelvane_tests::patientWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return _climate->savingTargetKeys.value().isEmpty(); }, zelvane_tests::patientWaitMs));
        QCOMPARE(shown().dayTarget, std::optional(20.0));
        QCOMPARE(shown().nightTarget, std::optional(16.0));
        QCOMPARE(shown().increaseRate, 3.0);
        QCOMPARE(shown().decreaseRate, 4.0);

        advance(400ms);
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 2; }, zelvane_tests::patientWaitMs));
        QVERIFY(idle());
        QCOMPARE(field(puts().at(1), "increase_rate").toDouble(), 3.0);
        QCOMPARE(field(puts().at(1), "day_target").toDouble(), 20.0);
        QVERIFY(_climate->isRateSaved("z1", temperature));
    }

    // The reply of one key keeps the fields of another key edited while it ran: a slow rate
    // reply carrying the old targets must not undo the targets typed meanwhile.
    void aReplyDoesNotUndoAnotherKeysNewerEdit()
    {
        start();
        backend().on("PUT", indicatorPath("z1"), [](const RecordedRequest &request) {
            return echoIndicator(request).delayed(500ms);
        });
        _climate->scheduleRateAutosave("z1", temperature, 5, 6);
        advance(700ms);
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 1; }, zelvane_tests::patientWaitMs));
        _climate->scheduleTargetValuesAutosave(26, 12, temperature, "z1");
        QVERIFY(QTest::qWaitFor([&] { return _climate->savingRateKeys.value().isEmpty(); }, zelvane_tests::patientWaitMs));
        QCOMPARE(field(puts().at(0), "day_target").toDouble(), 20.0);
        QCOMPARE(shown().dayTarget, std::optional(26.0));
        QCOMPARE(shown().increaseRate, 5.0);
        advance(700ms);
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 2; }, zelvane_tests::patientWaitMs));
        QVERIFY(idle());
        QCOMPARE(field(puts().at(1), "day_target").toDouble(), 26.0);
        QCOMPARE(field(puts().at(1), "increase_rate").toDouble(), 5.0);
        QCOMPARE(shown().dayTarget, std::optional(26.0));
    }

    // A load that comes while edits wait or run (the tab shown again) keeps them on screen,
    // and the edit that goes is the one typed.
    void aReloadKeepsTheEditsOnTheirWay()
    {
        start();
        backend().on("PUT", indicatorPath("z1"), [](const RecordedRequest &request) {
            return echoIndicator(request).delayed(300ms);
        });
        _climate->scheduleRateAutosave("z1", temperature, 5, 6);
        advance(700ms);
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 1; }, zelvane_tests::patientWaitMs));
        _climate->scheduleTargetValuesAutosave(25, 12, temperature, "z1");
        runTask(_climate->loadClimateData("ga1"));
        QCOMPARE(shown().dayTarget, std::optional(25.0));
        QCOMPARE(shown().increaseRate, 5.0);
        advance(700ms);
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 2; }, zelvane_tests::patientWaitMs));
        QVERIFY(idle());
        QCOMPARE(field(puts().at(1), "day_target").toDouble(), 25.0);
        QCOMPARE(shown().dayTarget, std::optional(25.0));
    }

    void detectionSwitch_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("refused") << 500 << false;
    }

    // Switching detection on sends null targets at once; a refusal puts the switch back off.
    void detectionSwitch()
    {
        QFETCH(int, status);
        QFETCH(bool, shownAfter);
        start();
        if (status != 200)
            backend().on("PUT", indicatorPath("z1"), FakeReply::json(status, QJsonObject()));
        const Started<bool> running = started(_climate->updateIndicatorEntry(shown(), true, "z1"));
        QVERIFY(_climate->isIndicatorUpdating("z1", temperature));
        QVERIFY(shown().targetDetectionEnabled);
        QVERIFY(running.wait());
        QCOMPARE(puts().size(), 1);
        QVERIFY(field(puts().at(0), "day_target").isNull());
        QVERIFY(field(puts().at(0), "night_target").isNull());
        QCOMPARE(field(puts().at(0), "target_detection_enabled").toBool(), true);
        QCOMPARE(shown().targetDetectionEnabled, shownAfter);
        QVERIFY(!_climate->isIndicatorUpdating("z1", temperature));
    }

    // Typing a target with detection on first switches detection off, then saves the targets.
    void typingWithDetectionOnSendsDetectionOffThenTheTargets()
    {
        start({zoneJson("z1", "Zone 1", {indicatorJson("air_temperature", 20, 16, 1, 1, true)})});
        _climate->startManualTargetEditing(temperature, "z1");
        _climate->scheduleTargetValuesAutosave(22, 17, temperature, "z1");
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 1; }, zelvane_tests::patientWaitMs));
        QCOMPARE(field(puts().at(0), "target_detection_enabled").toBool(), false);
        QVERIFY(QTest::qWaitFor([&] { return _climate->updatingIndicatorKeys.value().isEmpty(); }, zelvane_tests::patientWaitMs));
        // The switch's reply leaves the waiting targets alone.
        QCOMPARE(shown().dayTarget, std::optional(22.0));
        advance(700ms);
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == 2; }, zelvane_tests::patientWaitMs));
        QVERIFY(idle());
        QCOMPARE(field(puts().at(1), "target_detection_enabled").toBool(), false);
        QCOMPARE(field(puts().at(1), "day_target").toDouble(), 22.0);
    }

    // An older load answering after a newer one started changes nothing, not even isLoading.
    void aStaleLoadChangesNothing()
    {
        start();
        backend().on("GET", zonesPath, QList<FakeReply>{FakeReply::json(200, QJsonArray()).delayed(600ms),
                                                        FakeReply::json(200, twoZones()).delayed(1500ms)});
        launch(_climate->loadClimateData("ga1"), QStringLiteral("first"));
        QVERIFY(QTest::qWaitFor([&] { return backend().requestsTo("GET", zonesPath).size() == 2; }, zelvane_tests::patientWaitMs));
        launch(_climate->loadClimateData("ga1"), QStringLiteral("second"));
        QVERIFY(QTest::qWaitFor([&] { return backend().requestsTo("GET", zonesPath).size() == 3; }, zelvane_tests::patientWaitMs));
        QTest::qWait(900); // the first reply has come and gone
        QVERIFY(_climate->isLoading.value());
        QCOMPARE(_climate->zones.value().size(), 2);
        QVERIFY(QTest::qWaitFor([&] { return !_climate->isLoading.value(); }, zelvane_tests::patientWaitMs));
        QCOMPARE(_climate->zones.value().size(), 2);
    }

    // A failed load empties the zones and says so; an area without id sends nothing.
    void aFailedLoadIsReportedAndNoAreaSendsNothing()
    {
        start();
        backend().on("GET", zonesPath, FakeReply::json(500, QJsonObject()));
        runTask(_climate->loadClimateData("ga1"));
        QVERIFY(_climate->zones.value().isEmpty());
        QVERIFY(_climate->loadFailure.value().has_value());
        QVERIFY(!_climate->isLoading.value());

        const qsizetype before = backend().requests().size();
        runTask(_climate->loadClimateData(QString()));
        QCOMPARE(backend().requests().size(), before);
        QVERIFY(!_climate->loadFailure.value().has_value());
    }

    // Returning to tab 5 reloads; another tab does not.
    void returningToTheClimateTabReloads()
    {
        start();
        const auto loads = [&] { return backend().requestsTo("GET", zonesPath).size(); };
        QCOMPARE(loads(), 1);
        _innerPage->tabIndex = 3;
        QTest::qWait(50);
        QCOMPARE(loads(), 1);
        _innerPage->tabIndex = ClimatePageController::climateTab;
        QVERIFY(QTest::qWaitFor([&] { return loads() == 2; }, zelvane_tests::patientWaitMs));
        QVERIFY(QTest::qWaitFor([&] { return !_climate->isLoading.value(); }, zelvane_tests::patientWaitMs));
    }

    // After a failure the retry sends the rates that failed (the zone shows the confirmed
    // ones meanwhile) and shows saving, then saved, and nothing 2 s later.
    void retryAfterAFailedRateSave()
    {
        start();
        backend().on("PUT", indicatorPath("z1"), [n = 0](const RecordedRequest &request) mutable {
            return ++n == 1 ? FakeReply::json(500, QJsonObject()) : echoIndicator(request).delayed(200ms);
        });
        _climate->scheduleRateAutosave("z1", temperature, 7, 8);
        advance(700ms);
        QVERIFY(QTest::qWaitFor([&] { return _climate->hasRateSaveError("z1", temperature); }, zelvane_tests::patientWaitMs));
        // Rolled back to the confirmed rates.
        QCOMPARE(shown().increaseRate, 1.0);

        _climate->retryRateSave(temperature, "z1");
        QVERIFY(!_climate->hasRateSaveError("z1", temperature));
        QVERIFY(_climate->isRateSaving("z1", temperature));
        QVERIFY(QTest::qWaitFor([&] { return _climate->isRateSaved("z1", temperature); }, zelvane_tests::patientWaitMs));
        QVERIFY(!_climate->isRateSaving("z1", temperature));
        QCOMPARE(puts().size(), 2);
        QCOMPARE(field(puts().last(), "increase_rate").toDouble(), 7.0);
        QCOMPARE(field(puts().last(), "decrease_rate").toDouble(), 8.0);
        QCOMPARE(shown().increaseRate, 7.0);
        advance(1999ms);
        QVERIFY(_climate->isRateSaved("z1", temperature));
        advance(1ms);
        QVERIFY(!_climate->isRateSaved("z1", temperature));
        QVERIFY(!_climate->hasRateSaveError("z1", temperature));
    }

    void twoConsultationTapsSendOnePost()
    {
        start();
        const QString path = QStringLiteral("/farm/api/v1/growing-areas/ga1/consultation-request");
        backend().on("POST", path, FakeReply::empty(204).delayed(200ms));
        const Started<bool> first = started(_climate->requestConsultation());
        const Started<bool> second = started(_climate->requestConsultation());
        QVERIFY(second.wait());
        QVERIFY(_climate->isConsultationRequestInProgress.value());
        QVERIFY(first.wait());
        QCOMPARE(backend().requestsTo("POST", path).size(), 1);
        QVERIFY(!_climate->isConsultationRequestInProgress.value());
    }

    // Closing the page sends the edits still waiting at once, and a save in flight (here
    // called off by a newer edit typed during it) is followed by that newer edit: the backend
    // ends with what was typed. The replies find the controller gone and touch nothing.
    void closingSendsWhatWaits_data()
    {
        QTest::addColumn<bool>("duringAFlight");
        QTest::newRow("during the quiet spell") << false;
        QTest::newRow("a newer edit typed during a flight") << true;
    }

    void closingSendsWhatWaits()
    {
        QFETCH(bool, duringAFlight);
        start();
        backend().on("PUT", indicatorPath("z1"), [](const RecordedRequest &request) {
            return echoIndicator(request).delayed(300ms);
        });
        if (duringAFlight) {
            _climate->scheduleTargetValuesAutosave(21, 16, temperature, "z1");
            advance(700ms);
            QVERIFY(QTest::qWaitFor([&] { return puts().size() == 1; }, zelvane_tests::patientWaitMs));
        }
        _climate->scheduleTargetValuesAutosave(25, 16, temperature, "z1");
        _climate->scheduleRateAutosave("z1", humidity, 3, 3);
        registry().remove<ClimatePageController>();
        _climate = nullptr;
        const qsizetype sent = duringAFlight ? 2 : 1;
        QVERIFY(QTest::qWaitFor([&] { return puts().size() == sent && puts("z1", "air_humidity").size() == 1; },
                                zelvane_tests::patientWaitMs));
        QCOMPARE(field(puts().last(), "day_target").toDouble(), 25.0);
        QCOMPARE(field(puts("z1", "air_humidity").at(0), "increase_rate").toDouble(), 3.0);
        QTest::qWait(500); // the replies come to a controller that has gone
        QCOMPARE(puts().size(), sent);
        QCOMPARE(_clock->pendingTimerCount(), 0);
    }

    // The immediate air-circulation save answers only after its success overlay has gone.
    void savingAirCirculationNowAnswersAfterTheOverlay()
    {
        start();
        backend().on("PUT", QStringLiteral("/scada/api/v1/automation-zones/z1/air-circulation"),
                     FakeReply::json(200, airCirculationJson(false)));
        AutomationZoneAirCirculationModel model = AutomationZoneAirCirculationModel::fromJson(airCirculationJson(false));
        const ClockRun<bool> run = runOnClock(_climate->saveAirCirculationNow("z1", model), *_clock);
        QVERIFY(run.value);
        QVERIFY(run.waited() >= ClimatePageController::successOverlayDuration);
        QVERIFY(!_climate->isAirCirculationSaving("z1"));
        QCOMPARE(_climate->airCirculationEntries().at(0).airCirculation->enabled, false);
    }
};

ZELVANE_TEST_MAIN(ClimateControllerTest)

} // namespace climate_controller_test

#include "climate_controller_test.moc"
