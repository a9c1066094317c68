// The inner page's controllers against a backend on 127.0.0.1: the load and its order, the
// section choice, the add-crop prompt, switches whose replies arrive late, the latest values,
// the section sensors, the manual value, the marks, the sub-pages, the charts and the error
// snack bar.

#include "inner_page_fixture.h"
#include "test_main.h"

#include "common/database/data_repository.h"
#include "common/models/indicator.h"
#include "inner_page/page/warmhouse/pop_ups/error_snack_bar_body.h"
#include "platform/async/manual_clock.h"

#include <QApplication>
#include <QJsonDocument>

namespace inner_page_controller_test {

using namespace std::chrono_literals;
using namespace inner_replies;

// QtTest runs the slots in the order they are declared, with init() and cleanup() around each one
// and around each data row. So the backend script, the navigator and the registered controllers
// are new each time, while the marks box is shared by the whole run: what one slot stores under
// "a1" is still there for the slots after it.
class InnerPageControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InnerPageFixture> _f;
    // The marks box opens at its first use and stays open for the run: in a directory that
    // outlives every test's own.
    std::unique_ptr<TempAppDir> _boxesDir;

    // Gives an empty string when nothing is selected, so that QCOMPARE can take the result without
    // a null check at each call.
    static QString selectedId(const InnerGrowingAreaPageController &controller)
    {
        return controller.selectedSection.value() ? controller.selectedSection.value()->id : QString();
    }
    // Keeps the order of the controller's list, so a comparison with these ids checks the order as
    // well as the members.
    static QStringList sectionIds(const InnerGrowingAreaPageController &controller)
    {
        QStringList ids;
        for (const SectionModel &section : controller.sections.value())
            ids.append(section.id);
        return ids;
    }

private slots:
    void initTestCase()
    {
        // The directory must exist before the read below touches the marks box, because that read
        // is what opens it. The id "-" belongs to no area of these tests, and the result is thrown
        // away.
        _boxesDir = std::make_unique<TempAppDir>();
        (void)runTask(DataRepository::getDisabledMarks(QStringLiteral("-")));
    }
    void cleanupTestCase() { _boxesDir.reset(); }
    // Building the fixture here rather than in initTestCase() also gives every data row its own
    // request log, which the exact comparison of paths needs.
    void init() { _f = std::make_unique<InnerPageFixture>(); }
    void cleanup() { _f.reset(); }

    // "s2" is in the served list and is used up by the choice. "s9" is not, so the first section
    // is selected and the asked id stays in initialSectionId. Without an argument there is nothing
    // to keep.
    void loadOrderAndInitialSection_data()
    {
        QTest::addColumn<QString>("sectionArgument");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("initialKept");
        QTest::newRow("section found") << "s2" << "s2" << false;
        QTest::newRow("section not found") << "s9" << "s1" << true;
        QTest::newRow("no section") << "" << "s1" << false;
    }
    void loadOrderAndInitialSection()
    {
        QFETCH(QString, sectionArgument);
        QFETCH(QString, selected);
        QFETCH(bool, initialKept);
        _f->serveArea("a1", {"s1", "s2"}, {"wind_direction"});
        // An empty column stands for "no section argument". It is turned into nullopt because an
        // optional holding an empty string would be a different argument.
        auto *controller = _f->open("a1", sectionArgument.isEmpty() ? std::nullopt : std::optional(sectionArgument));
        QVERIFY(InnerPageFixture::loaded(*controller));
        // The whole log is compared, so an extra, missing or reordered request fails the test. The
        // latest values come last because their path needs the id of the section chosen from the
        // sections reply, and they are asked for that section alone.
        QCOMPARE(_f->paths(), (QStringList{"GET " + areaPath("a1"), "GET " + meteoPath("a1"), "GET " + areaPath("a1") + "/sections",
                                           "GET " + unitPath("a1"), "GET " + lastPath(selected)}));
        QCOMPARE(selectedId(*controller), selected);
        QCOMPARE(controller->initialSectionId.has_value(), initialKept);
        QCOMPARE(controller->currentGrowingAreaNameOrEmpty(), QStringLiteral("Area a1"));
        QCOMPARE(controller->indicators().meteoIndicators.value(), QStringList{"wind_direction"});
        // serveArea() answers 20 plus the section's index: s1 at index 0 gives 20, s2 at index 1
        // gives 21. The number therefore tells whose values were loaded.
        QCOMPARE(controller->indicators().lastMeasurementByIndicator.value().value("air_temperature").value, selected == u"s2" ? 21.0 : 20.0);
        // The load told the wizard's store of the record it got.
        QVERIFY(GrowingAreaChanges::instance().latest("a1").has_value());
        QVERIFY(MainMenuHooks::installed().isInnerPageReady());
    }

    void routeWithoutArgumentsLoadsNothing()
    {
        _f->navigator.toNamed("/innerPage");
        // The controller is registered by hand because open() would pass route arguments, and
        // their absence is the case under test.
        auto *controller = InnerPageFixture::registry().put(std::make_unique<InnerGrowingAreaPageController>());
        QVERIFY(!controller->isIndicatorsLoading.value());
        // Leaves time for a request to reach the backend; without the wait the empty log would
        // prove nothing.
        QTest::qWait(50);
        QVERIFY(_f->paths().isEmpty());
    }

    // The crop planting flow opens once, a frame later, and only on the two routes.
    void emptySectionsPromptTheCropFlowOnce_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("prompts");
        QTest::newRow("inner page") << "/innerPage" << 1;
        QTest::newRow("day tasks") << "/taskForDayPage" << 1;
        // The section list is just as empty in this row, so only the route accounts for the
        // missing prompt.
        QTest::newRow("another page") << "/mainMenuPage" << 0;
    }
    void emptySectionsPromptTheCropFlowOnce()
    {
        QFETCH(QString, route);
        QFETCH(int, prompts);
        int asked = 0;
        bool backToMainMenu = false;
        // The crop flow leaves the page, as the techmap tab's opener does.
        InnerPageHooks::installed().addHousekind = [&](bool back) {
            ++asked;
            backToMainMenu = back;
            // After this the current route is neither of the two that prompt, which is the state
            // the second fetch below runs in.
            _f->navigator.toNamed(QStringLiteral("/chartForAllSensorsPage"));
        };
        _f->serveArea("a1", {});
        auto *controller = _f->open("a1", std::nullopt, route);
        QVERIFY(InnerPageFixture::loaded(*controller));
        // The prompt comes a frame after the load has ended, so loaded() alone returns too early.
        // In the row that expects no prompt, the same wait gives an unwanted one time to show up.
        QTest::qWait(100);
        widget_helpers::settle();
        QCOMPARE(asked, prompts);
        // The flag starts false and only the hook sets it, so true means that the hook was called
        // with true. In the row without a prompt it keeps its first value.
        QCOMPARE(backToMainMenu, prompts > 0);
        QVERIFY(!controller->selectedSection.value());
        // A refresh that finds the list still empty asks no more once the flow is open.
        auto again = controller->fetchSections();
        QVERIFY(InnerPageFixture::waitUntil([&] { return again.isReady(); }));
        QTest::qWait(100);
        widget_helpers::settle();
        QCOMPARE(asked, prompts);
    }

    // A switch from A to B while A's replies are still on their way ends on B alone.
    void switchWithLateRepliesEndsOnTheNewArea()
    {
        _f->serveArea("a1", {"s1", "s2"}, {"wind_direction"}, 400ms);
        _f->serveArea("b1", {"t1"}, {"precipitation"});
        auto *controller = _f->open("a1");
        // The switch may start only once the request for a1 has reached the backend. Otherwise
        // there might be no late reply, and the test would pass without trying the race.
        QVERIFY(InnerPageFixture::waitUntil([&] { return !_f->backend.backend.requestsTo("GET", areaPath("a1")).isEmpty(); }));
        SimpleGrowingAreaModel b;
        b.id = "b1";
        auto switching = controller->updateWarmhouseData(b);
        // The new id is awaited before the flags are looked at, so that loaded() judges the state
        // after b1 was taken over and not the load of a1.
        QVERIFY(InnerPageFixture::waitUntil([&] { return controller->currentGrowingAreaIdOrEmpty() == u"b1"; }));
        QVERIFY(InnerPageFixture::loaded(*controller));
        QTest::qWait(700); // A's replies arrive now and must change nothing
        widget_helpers::settle();
        QCOMPARE(controller->currentGrowingAreaIdOrEmpty(), QStringLiteral("b1"));
        // The list, the selection, the weather codes and the values are each checked because they
        // come from separate requests, and any one of them could be overwritten by a late reply.
        QCOMPARE(sectionIds(*controller), QStringList{"t1"});
        QCOMPARE(selectedId(*controller), QStringLiteral("t1"));
        QCOMPARE(controller->indicators().meteoIndicators.value(), QStringList{"precipitation"});
        QCOMPARE(controller->indicators().lastMeasurementByIndicator.value().value("air_temperature").value, 20.0);
        QVERIFY(!controller->isIndicatorsLoading.value());
        QVERIFY(!controller->isPageLoading.value());
        // The load of a1 ends at its overtaken step: it does not go on to ask for the sections of
        // an area that is no longer shown.
        QVERIFY(_f->backend.backend.requestsTo("GET", areaPath("a1") + "/sections").isEmpty());
    }

    // A's list must not show under B's name when B's sections fail.
    void sectionsFailureOfTheNewAreaEmptiesTheList()
    {
        _f->serveArea("a1", {"s1"});
        _f->serveArea("b1", {"t1"});
        // Scripting the same method and path again takes the place of the reply set by
        // serveArea(). The record of b1 still loads, so the area does change and only its sections
        // fail.
        _f->backend.backend.on("GET", areaPath("b1") + "/sections", reply(500, QJsonObject{}));
        auto *controller = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*controller));
        QCOMPARE(sectionIds(*controller), QStringList{"s1"});
        // A failure for the same area keeps what it had.
        _f->backend.backend.on("GET", areaPath("a1") + "/sections", reply(500, QJsonObject{}));
        auto refetch = controller->fetchSections();
        QVERIFY(InnerPageFixture::waitUntil([&] { return refetch.isReady(); }));
        QCOMPARE(sectionIds(*controller), QStringList{"s1"});
        SimpleGrowingAreaModel b;
        b.id = "b1";
        auto switching = controller->updateWarmhouseData(b);
        QVERIFY(InnerPageFixture::waitUntil([&] { return switching.isReady(); }));
        // The same failure has two outcomes. A refetch for a1 keeps {"s1"}, since those sections
        // still belong to the area shown, while after the switch to b1 they would be another
        // area's, so the list, the selection and the values all go.
        QVERIFY(sectionIds(*controller).isEmpty());
        QVERIFY(!controller->selectedSection.value());
        QVERIFY(controller->indicators().lastMeasurementByIndicator.value().isEmpty());
    }

    // Here the request for the area's own record fails, not the one for its sections. The switch
    // then does not take place: a1 stays current with its list, unlike in the slot above, where b1
    // was already taken over.
    void failedSwitchKeepsTheAreaAndShowsTheFailure()
    {
        _f->serveArea("a1", {"s1"});
        _f->backend.backend.on("GET", areaPath("b1"), reply(500, QJsonObject{}));
        auto *controller = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*controller));
        SimpleGrowingAreaModel b;
        b.id = "b1";
        auto switching = controller->updateWarmhouseData(b);
        QVERIFY(InnerPageFixture::waitUntil([&] { return switching.isReady(); }));
        QCOMPARE(controller->currentGrowingAreaIdOrEmpty(), QStringLiteral("a1"));
        QCOMPARE(sectionIds(*controller), QStringList{"s1"});
        // Both flags have to come down on the failing path too, or the page would stay in its
        // loading state with the old area behind it.
        QVERIFY(!controller->isIndicatorsLoading.value());
        QVERIFY(!controller->isPageLoading.value());
        QCOMPARE(_f->resultOverlays(), 1);
    }

    void refetchKeepsTheSelectionById()
    {
        _f->serveArea("a1", {"s1", "s2", "s3"});
        auto *controller = _f->open("a1", QStringLiteral("s3"));
        QVERIFY(InnerPageFixture::loaded(*controller));
        // s3 moves from index 2 to index 1 in the shorter list. The selection follows the id, so
        // the index has to be worked out again; keeping 2 would point past the end of {"s2",
        // "s3"}.
        _f->backend.backend.on("GET", areaPath("a1") + "/sections", reply(200, sections("a1", {"s2", "s3"})));
        auto kept = controller->fetchSections();
        QVERIFY(InnerPageFixture::waitUntil([&] { return kept.isReady(); }));
        QCOMPARE(selectedId(*controller), QStringLiteral("s3"));
        QCOMPARE(controller->selectedSectionIndex.value(), 1);
        // Now s3 is gone. With no id to match, the choice falls back to the first section, s1 at
        // index 0.
        _f->backend.backend.on("GET", areaPath("a1") + "/sections", reply(200, sections("a1", {"s1", "s2"})));
        auto gone = controller->fetchSections();
        QVERIFY(InnerPageFixture::waitUntil([&] { return gone.isReady(); }));
        QCOMPARE(selectedId(*controller), QStringLiteral("s1"));
        QCOMPARE(controller->selectedSectionIndex.value(), 0);
    }

    // Only the newest request's values apply; an older reply arriving later is dropped.
    void lateValuesOfTheSectionBeforeAreDropped()
    {
        _f->serveArea("a1", {"s1", "s2"});
        auto *controller = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*controller));
        // Scripted after the first load, so that only the next request for s1 is slow. The value
        // 99 occurs nowhere else, and seeing it would mean that the late reply was applied.
        _f->backend.backend.on("GET", lastPath("s1"), reply(200, QJsonArray{last("air_temperature", 99)}).delayed(400ms));
        // A copy of the list, so that held[0] and held[1] stay valid even if the controller
        // replaces its own list while the two selections run.
        const QList<SectionModel> held = controller->sections.value();
        auto first = controller->setSelectedSection(held[0]);
        auto second = controller->setSelectedSection(held[1]);
        // Both tasks must end, the overtaken one included: dropping its values does not leave it
        // hanging.
        QVERIFY(InnerPageFixture::waitUntil([&] { return first.isReady() && second.isReady(); }));
        QTest::qWait(200);
        QCOMPARE(selectedId(*controller), QStringLiteral("s2"));
        QCOMPARE(controller->indicators().lastMeasurementByIndicator.value().value("air_temperature").value, 21.0);
    }

    void seededValueGivesWayToTheBackendsAndCountsFollowTheEffectiveValue()
    {
        _f->serveArea("a1", {"s1"});
        QJsonObject withSensors = last("air_temperature", 20);
        // The two sensors carry their state under different keys, "sensor_status" and "status",
        // and both are read. One "error" makes one cross and one "warning" makes one dot.
        withSensors.insert("sensors", QJsonArray{QJsonObject{{"sensor_id", "x"}, {"sensor_status", "error"}},
                                                 QJsonObject{{"sensor_id", "y"}, {"status", "warning"}}});
        _f->backend.backend.on("GET", lastPath("s1"), reply(200, QJsonArray{withSensors}));
        auto *controller = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*controller));
        BackendSensor co2;
        co2.id = "c";
        co2.indicator = "co2_concentration";
        co2.measurement = BackendSensorMeasurement{.value = 800, .status = "ok"};
        // The backend sent no value for this indicator, so the seeded 800 is the effective one.
        controller->indicators().seedLastMeasurementFromSectionSensors({co2}, "co2_concentration");
        QCOMPARE(controller->indicators().getEffectiveLastMeasurementByIndicator("co2_concentration")->value, 800.0);
        QCOMPARE(controller->indicators().matrixCounts("air_temperature")->errorCrosses, 1);
        QCOMPARE(controller->indicators().matrixCounts("air_temperature")->warningDots, 1);
        // The same sensor is now offered for an indicator that has a value from the backend. The
        // result stays 20; had the seed won, it would be 800.
        controller->indicators().seedLastMeasurementFromSectionSensors({co2}, "air_temperature");
        QCOMPARE(controller->indicators().getEffectiveLastMeasurementByIndicator("air_temperature")->value, 20.0);
    }

    // Two requests for the section's sensors: the newest reply wins, whatever arrives last.
    void newestSectionSensorsReplyWins()
    {
        _f->serveArea("a1", {"s1"});
        auto *controller = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*controller));
        const QString path = "/scada/api/v1/sections/s1/sensors";
        const QJsonArray slow{QJsonObject{{"id", "old"}, {"name", "Old"}, {"indicator", "air_temperature"}}};
        const QJsonArray fast{QJsonObject{{"id", "new"}, {"name", "New"}, {"indicator", "co2_concentration"}}};
        // One handler serves both requests and tells them apart by the query: the first, for air
        // temperature, is held back 400 ms, and the second is answered at once. The replies
        // therefore arrive in the reverse order of the requests.
        _f->backend.backend.on("GET", path, [&](const RecordedRequest &request) {
            return request.queryValue("indicator") == u"air_temperature" ? reply(200, slow).delayed(400ms) : reply(200, fast);
        });
        controller->indicators().currentIndicator = QStringLiteral("air_temperature");
        auto first = controller->indicators().fetchSectionSensorsForCurrentIndicator();
        // The indicator is changed while the first request is still open, because the fetch takes
        // no argument and goes by the current indicator.
        controller->indicators().currentIndicator = QStringLiteral("co2_concentration");
        auto second = controller->indicators().fetchSectionSensorsForCurrentIndicator();
        QVERIFY(InnerPageFixture::waitUntil([&] { return second.isReady(); }));
        // Only the second task was awaited. 600 ms is longer than the 400 ms delay, so the old
        // reply has had its chance to overwrite the list before it is checked.
        QTest::qWait(600);
        widget_helpers::settle();
        QCOMPARE(controller->indicators().sectionSensors.value().size(), 1);
        QCOMPARE(controller->indicators().sectionSensors.value().first().id, QStringLiteral("new"));
        QVERIFY(!controller->indicators().isSectionSensorsLoading.value());
    }

    void manualValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        // The outer spaces are dropped and the comma is read as a decimal point, so 7.5 is sent.
        // "1e3" would be a valid number for a plain conversion to double, yet it is refused like
        // empty input.
        QTest::newRow("comma") << " 7,5 " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("exponent") << "1e3" << false;
    }
    void manualValue()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        _f->serveArea("a1", {"s1"});
        // The reply echoes the posted value with the time 10:30, while the sensor's value from
        // serveArea() is from 10:00. The half hour makes the manual value the later of the two.
        _f->backend.backend.on("POST", "/scada/api/v1/measurements", [](const RecordedRequest &request) {
            QJsonObject stored = last("air_temperature", request.json().toObject().value("value").toDouble(), "manual", 30);
            return reply(201, stored);
        });
        auto *controller = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*controller));
        controller->indicators().manualInputController.setText(typed);
        auto posting = controller->indicators().postManualSensorState("air_temperature");
        QVERIFY(InnerPageFixture::waitUntil([&] { return posting.isReady(); }));
        const auto posts = _f->backend.backend.requestsTo("POST", "/scada/api/v1/measurements");
        QCOMPARE(posts.size(), sent ? 1 : 0);
        QVERIFY(!controller->indicators().isManualValueSending.value());
        // Success and refusal each show exactly one result overlay, so the user gets an answer
        // even when nothing was sent.
        QCOMPARE(_f->resultOverlays(), 1);
        // The refused rows end here, because posts is empty and first() must not be called on an
        // empty list.
        if (!sent)
            return;
        const QJsonObject body = posts.first().json().toObject();
        QCOMPARE(body.value("value").toDouble(), 7.5);
        QCOMPARE(body.value("section_id").toString(), QStringLiteral("s1"));
        // QJsonObject returns its keys sorted, hence the alphabetical order. Comparing the full
        // list also shows that no other field is sent.
        QCOMPARE(QStringList(body.keys()), (QStringList{"indicator", "section_id", "value"}));
        // The manual value is the later one and shows; the sensor value stays in the list.
        QCOMPARE(controller->indicators().lastMeasurementByIndicator.value().value("air_temperature").value, 7.5);
        QCOMPARE(controller->indicators().lastMeasurementsByIndicator.value().value("air_temperature")->size(), 2);
    }

    // A value sent for one section and answered after another was selected stays out of it.
    void manualReplyAfterASectionChangeIsNotMerged()
    {
        _f->serveArea("a1", {"s1", "s2"});
        _f->backend.backend.on("POST", "/scada/api/v1/measurements",
                               reply(201, last("air_temperature", 55, "manual", 30)).delayed(300ms));
        auto *controller = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*controller));
        controller->indicators().manualInputController.setText("55");
        auto posting = controller->indicators().postManualSensorState("air_temperature");
        // The section changes while the POST is still open for 300 ms. The reply bears the later
        // time 10:30, so if it were merged, 55 would show in place of the 21 of s2.
        auto selecting = controller->setSelectedSection(controller->sections.value()[1]);
        QVERIFY(InnerPageFixture::waitUntil([&] { return posting.isReady() && selecting.isReady(); }));
        QCOMPARE(selectedId(*controller), QStringLiteral("s2"));
        QCOMPARE(controller->indicators().lastMeasurementByIndicator.value().value("air_temperature").value, 21.0);
    }

    void marksStoredAndDefaultPositions()
    {
        const QStringList registered = IndicatorHelper::registeredCodes();
        const QString a = registered[0], b = registered[1], c = registered[2];
        // The positions are stored before the page opens, because the load reads them. -3 sorts
        // before the default positions and 9999 after them, so c comes first and a last, whatever
        // the other marks are.
        runTask(DataRepository::updateMarkPosition("a1", c, -3));
        runTask(DataRepository::updateMarkPosition("a1", a, 9999));
        runTask(DataRepository::setMarkEnabledState("a1", b, false));
        _f->serveArea("a1", {"s1"});
        auto *controller = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*controller));
        QCOMPARE(controller->indicators().allMarks.value().first(), c);
        QCOMPARE(controller->indicators().allMarks.value().last(), a);
        QCOMPARE(controller->indicators().disabledMarks.value(), QStringList{b});
        QVERIFY(!controller->indicators().visibleMarks.value().contains(b));
        // Hiding b takes it out of visibleMarks only; allMarks still holds it, hence the
        // difference of one.
        QCOMPARE(controller->indicators().visibleMarks.value().size(), controller->indicators().allMarks.value().size() - 1);
        // A new order is stored from 1 on and keeps the hidden flag.
        runTask(controller->indicators().updateMarksOrder("a1", {b, a, c}));
        const QList<QVariantMap> stored = runTask(DataRepository::getAllMarksWithPositions("a1"));
        QHash<QString, int> positions;
        for (const QVariantMap &record : stored)
            positions.insert(record.value("MARK").toString(), record.value("POSITION").toInt());
        // The positions follow the order passed in, counted from 1: b, a, c become 1, 2, 3 and
        // replace the earlier -3 and 9999.
        QCOMPARE(positions.value(b), 1);
        QCOMPARE(positions.value(a), 2);
        QCOMPARE(positions.value(c), 3);
        QCOMPARE(runTask(DataRepository::getDisabledMarks("a1")), QStringList{b});
        controller->indicators().updateDisabledMarks(controller->indicators().allMarks.value());
        QVERIFY(controller->indicators().visibleMarks.value().isEmpty());
        // After the reordering allMarks holds the three marks passed in, and hiding all of them
        // empties visibleMarks without shortening this list.
        QCOMPARE(controller->indicators().allMarks.value().size(), 3);
    }

    void subPageStack()
    {
        auto *controller = _f->open("a1");
        const int routes = int(_f->navigator.stack().size());
        controller->navigation().setNewNavigation("indicator_sensors");
        // Setting the sub-page that is already on top adds nothing: the stack holds "inner_page"
        // at the bottom and one "indicator_sensors", so its size is 2.
        controller->navigation().setNewNavigation("indicator_sensors");
        QCOMPARE(controller->navigation().subPageStack.value().size(), 2);
        QCOMPARE(controller->navigation().subPage.value(), QStringLiteral("indicator_sensors"));
        controller->navigation().backNavigation();
        QCOMPARE(controller->navigation().subPage.value(), QStringLiteral("inner_page"));
        QCOMPARE(int(_f->navigator.stack().size()), routes);
        // Only the bottom sub-page is left, so this step back leaves the route itself. The one
        // before took a sub-page off and left the routes alone.
        controller->navigation().backNavigation();
        QCOMPARE(int(_f->navigator.stack().size()), routes - 1);
    }

    // Narrow windows open the chart as a page with all eleven arguments; wide ones in the
    // overlay, which a tab change removes together with its chart.
    void chartOpening()
    {
        _f->serveArea("a1", {"s1"});
        auto *controller = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*controller));
        int removed = 0;
        QVariantMap initialised;
        // Set after open(), so that these recorders replace the hooks the fixture's constructor
        // has installed.
        InnerPageHooks::installed().initialiseSpecificChart = [&](const QVariantMap &arguments) { initialised = arguments; };
        InnerPageHooks::installed().removeSpecificChart = [&] { ++removed; };
        controller->navigation().getToCalculatedIndicatorChartPageWeb("vpd");
        QVERIFY(controller->navigation().isChartOverlayVisible.value());
        QCOMPARE(initialised.value("sourceTypes").toStringList(), QStringList{"calculated"});
        // The fixture's window is 1300 wide, so this call also fills the overlay and pushes no
        // page; the arguments recorded last are now those of the group chart.
        controller->navigation().getToGroupSensorChartPage("air_temperature");
        QCOMPARE(initialised.value("mark").toString(), QStringLiteral("air_temperature"));
        InnerPageController tabs;
        tabs.onTabClick(2);
        QVERIFY(!controller->navigation().isChartOverlayVisible.value());
        // Two charts were opened but one removal is counted, since the second took the place of
        // the first in the same overlay.
        QCOMPARE(removed, 1);
        QCOMPARE(tabs.tabIndex.value(), 2);

        // 500 is narrow enough for the page variant. The window has to be resized and settled
        // before the call, which chooses between page and overlay.
        _f->host.resize(500, 850);
        widget_helpers::settle();
        controller->navigation().getToGroupSensorChartPage("air_temperature");
        QCOMPARE(_f->navigator.currentRoute(), QStringLiteral("/groupSensorChartPage"));
        const QVariantMap arguments = _f->navigator.arguments();
        QCOMPARE(arguments.size(), 11);
        QCOMPARE(arguments.value("sourceTypes").toStringList(), (QStringList{"sensor", "manual", "meteo", "calculated"}));
        QCOMPARE(arguments.value("section").value<SectionModel>().id, QStringLiteral("s1"));
        // Each way of opening a chart leaves its own name here: the group chart
        // "inner_sensor_page", the calculated one "warmhouse_page". The value is read through the
        // class, not through a controller.
        QCOMPARE(InnerPageChartNavigation::currentNavigationChart(), QStringLiteral("inner_sensor_page"));
        controller->navigation().getToCalculatedIndicatorChartPage("vpd");
        QCOMPARE(InnerPageChartNavigation::currentNavigationChart(), QStringLiteral("warmhouse_page"));
    }

    void innerPageTabs()
    {
        InnerPageController tabs;
        QCOMPARE(tabs.defaultObjectPageIndex(), 0);
        tabs.onTabClick(7);
        QCOMPARE(tabs.tabIndex.value(), 7);
        // The index is stored as given and is not limited to a range.
        tabs.onTabClick(42);
        QCOMPARE(tabs.tabIndex.value(), 42);
        // The default is worked out at each call: the same controller answered 0 above and answers
        // 1 once the hook says employee.
        InnerPageHooks::installed().isEmployee = [] { return true; };
        QCOMPARE(tabs.defaultObjectPageIndex(), 1);
        // A new controller starts on the default tab. It is put in the registry because the main
        // menu's hook acts on the registered one, not on the local `tabs`.
        auto *registered = InnerPageFixture::registry().put(std::make_unique<InnerPageController>());
        QCOMPARE(registered->tabIndex.value(), 1);
        MainMenuHooks::installed().preselectInnerPageTab(false);
        QCOMPARE(registered->tabIndex.value(), 1);
        InnerPageHooks::installed().isEmployee = [] { return false; };
        MainMenuHooks::installed().preselectInnerPageTab(false);
        QCOMPARE(registered->tabIndex.value(), 0);
        // With true the tab is 1 even for a user whose default is 0; with false it goes back to
        // the default, 1 for an employee and 0 otherwise.
        MainMenuHooks::installed().preselectInnerPageTab(true);
        QCOMPARE(registered->tabIndex.value(), 1);
    }

    // One snack bar at a time; its action runs once, when it closes by its timer or by
    // "close"; without a window the action runs at once.
    void errorSnackBar()
    {
        ManualClock clock;
        // Set before the first snack bar opens, so that its timer runs on this clock. Time then
        // moves only with advance(), and 20 seconds pass without waiting.
        Clock::setInstance(&clock);
        auto *controller = _f->open("a1");
        int first = 0, second = 0;
        controller->showErrorSnackBar("First", [&] { ++first; });
        // Asked for while the first bar is open, this one is dropped along with its action:
        // `second` is still 0 after the first bar has closed.
        controller->showErrorSnackBar("Second", [&] { ++second; });
        widget_helpers::settle();
        QVERIFY(controller->isErrorSnackBarVisible.value());
        QCOMPARE(_f->host.findChildren<ErrorSnackBarBody *>().size(), 1);
        // The bar stays for 20 seconds: nothing has run at 19, and one more second closes it and
        // runs the action.
        clock.advance(19s);
        QCOMPARE(first, 0);
        clock.advance(1s);
        widget_helpers::settle();
        QCOMPARE(first, 1);
        QCOMPARE(second, 0);
        QVERIFY(!controller->isErrorSnackBarVisible.value());
        controller->showErrorSnackBar("Third", [&] { ++second; });
        widget_helpers::settle();
        auto bodies = _f->host.findChildren<ErrorSnackBarBody *>();
        QVERIFY(!bodies.isEmpty());
        QWidget *link = bodies.last()->closeLink();
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        widget_helpers::settle();
        // Runs past the 20 seconds of the bar that was closed by hand. If its timer were still
        // active, the action would run again and `second` would be 2.
        clock.advance(30s);
        QCOMPARE(second, 1);
        QCOMPARE(first, 1);
        // The clock is a local object, so the global pointer to it must be cleared before the slot
        // returns and the object is gone.
        Clock::setInstance(nullptr);
    }
};

ZELVANE_TEST_MAIN(InnerPageControllerTest)

} // namespace inner_page_controller_test

#include "inner_page_controller_test.moc"
