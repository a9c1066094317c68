// Attaching free sensor elements to a section against a fake backend on the fake clock: the
// numbering after the existing names, the batch in offered order, each failure's feedback,
// and what success does to the inner page and the navigation.

#include "../automation/automation_window.h"
#include "backend_fixture.h"
#include "result_overlays.h"
#include "sensors_fixture.h"
#include "test_main.h"

#include "common/utils/routes/route_names.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/text/clamped_text.h"
#include "inner_page/page/sensors_in_warmhouse/add_sensor_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/clock.h"
#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QLabel>
#include <QTest>

namespace attach_test {

using namespace std::chrono;
using namespace sensors_fixture;

namespace {

// Limits a request to a single attempt, so a failing reply is final at once and the tests can
// count exactly one batch request per attach.
RetryOptions once()
{
    RetryOptions options;
    options.maxAttempts = 1;
    return options;
}

// Whether a label or a clamped text of the window shows the text now.
bool showsText(const QWidget &window, const QString &text)
{
    // The search covers the whole widget tree below the window. A hidden widget does not count,
    // and the match is on a substring, so a longer text that contains the wanted one is enough.
    const auto labels = window.findChildren<QLabel *>();
    const auto clamped = window.findChildren<ClampedText *>();
    return std::any_of(labels.cbegin(), labels.cend(),
                       [&](const QLabel *label) { return label->isVisible() && label->text().contains(text); })
        || std::any_of(clamped.cbegin(), clamped.cend(),
                       [&](const ClampedText *label) { return label->isVisible() && label->text().contains(text); });
}

// The fake clock's runner takes a task with a value.
QCoro::Task<bool> finished(QCoro::Task<> task)
{
    // A named parameter is an lvalue, so it is moved to be awaited. The value returned afterwards
    // carries no verdict on the attach; it only gives the runner a result to wait for.
    co_await std::move(task);
    co_return true;
}

} // namespace

// Each test calls start() itself, because the starting state differs between tests, and cleanup()
// undoes it after each test and each data row. Between the two, the controllers live in the global
// registry and the clock is installed globally, so one test's state would reach the next if the
// teardown were cut short.
class AttachTest : public BackendTestCase {
    Q_OBJECT

public:
    AttachTest()
        : BackendTestCase(true)
    {
    }

private:
    // Owned here, while Clock is handed just the raw pointer, so this object has to outlive
    // whatever still asks the app clock for time.
    std::unique_ptr<ManualClock> _clock;
    std::unique_ptr<AutomationWindow> _window;
    // Both controller pointers are borrowed: the registry takes the unique_ptr, so they dangle
    // once it is cleared and are valid again after the next start().
    InnerGrowingAreaPageController *_inner = nullptr;
    AddSensorPageController *_attach = nullptr;

    FakeBackend &backend() { return _fixture->backend; }
    static ControllerRegistry &registry() { return ControllerRegistry::instance(); }

    // The inner page with "ga1" open, section "s1" selected and a unit attached; the
    // add-sensor page open for air temperature with three free elements A, B, C.
    void start(bool withUnit = true, bool withSection = true)
    {
        // Without a fixed language the expected names, such as "Air temperature 3", would not
        // match what the controller builds.
        installEnglish(); // the names are built from the indicator's English title
        _clock = std::make_unique<ManualClock>();
        // Installed before the window and the controllers are created, so that delays they
        // schedule run on the fake clock.
        Clock::setInstance(_clock.get());
        // Registered before the page opens, since opening it sends this request. A and B belong to
        // device d1 and C to d2, so the offer spans two devices.
        backend().on("GET", availablePath,
                     FakeReply::json(200, QJsonArray{available("d1", "A"), available("d1", "B"), available("d2", "C")}));
        _window = std::make_unique<AutomationWindow>();
        _inner = registry().put(std::make_unique<InnerGrowingAreaPageController>(once()));
        _inner->growingAreaId = QStringLiteral("ga1");
        // The area has to be set before the page opens, because the offer is fetched for the
        // current area.
        _inner->currentGrowingAreaNullable = area();
        if (withSection)
            _inner->selectedSection = section();
        // With withUnit false the connected unit keeps its default value, which is the state the
        // "no control unit" row needs.
        if (withUnit)
            _inner->controlUnits().connectedControlUnit = ControlUnit{.mac = QStringLiteral("AA:BB"), .status = ControlUnitStatus::online};
        _attach = registry().put(std::make_unique<AddSensorPageController>(once()));
        _window->open(RouteName::addSensorPage, {{QStringLiteral("displayName"), QStringLiteral("air_temperature")}});
        // The offer is fetched when the page opens: wait for it, not only for a loading flag
        // that may not have been raised yet.
        QVERIFY(QTest::qWaitFor([&] { return !_attach->isLoading.value() && _attach->availableSensors.value().size() == 3; },
                                zelvane_tests::patientWaitMs));
    }

    // Goes straight to the controller rather than through a row widget. The index must lie within
    // the current offer, and a second call with the same index undoes the first.
    void tick(int index) { _attach->toggleSensor(_attach->availableSensors.value().at(index)); }

    // Moves the fake clock on and lets what it started run.
    void advance(milliseconds by)
    {
        // The order matters: due timers are released first, then settling lets the work they
        // started reach the widgets before the test looks at them.
        _clock->advance(by);
        widget_helpers::settle();
    }

    QWidget &window() { return _window->host; }

private slots:
    void cleanup()
    {
        // The window goes first, while the controllers its pages use still exist.
        _window.reset();
        // From here _inner and _attach point at destroyed objects until start() assigns them
        // again.
        registry().clear();
        // Lets pending events run while the fake clock is still installed.
        widget_helpers::settle();
        // The global pointer is cleared before the clock is freed; the other way round it would
        // briefly refer to a dead object.
        Clock::setInstance(nullptr);
        _clock.reset();
        stopFixture(); // this slot hides the fixture's own clean-up
    }

    // A tap ticks its row in place: every row, the tapped one too, stays the widget it was
    // (the pointer over it keeps its hover), and only the tapped row's box changes.
    void aTickKeepsEveryRow()
    {
        start();
        widget_helpers::settle();
        // A QPointer turns null when its widget is destroyed, so a rebuilt list shows up as a
        // failed check below instead of an access to freed memory.
        QList<QPointer<QWidget>> rows;
        for (const AvailableControlUnitSensor &sensor : _attach->availableSensors.value()) {
            // Rows are found by object name, which ends in the sensor's key, so the row at index i
            // belongs to the offered sensor at index i.
            rows.append(window().findChild<QWidget *>(QStringLiteral("availableSensor_") + AddSensorPageController::sensorKey(sensor)));
            QVERIFY(rows.last());
        }
        AutomationWindow::tap(rows[1]);
        QVERIFY(_attach->isSensorSelected(_attach->availableSensors.value().at(1)));
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY(rows[i]);
            QVERIFY(rows[i]->isVisible());
            QCOMPARE(rows[i]->findChild<CustomCheckBox *>()->value(), i == 1);
        }
        // The old rows surviving is not enough: an equal number of check boxes shows that no
        // duplicate rows were added beside them.
        QCOMPARE(window().findChildren<CustomCheckBox *>().size(), rows.size());
    }

    void attachSendsOneBatchNumberedAfterTheExisting_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("elements");

        // Two names exist and the highest number is 2, so numbering goes on at 3 and rises by one
        // per element.
        QTest::newRow("two existing: 3, 4, 5") << QStringList{"Air temperature 1", "Air temperature 2"}
                                                << QList<int>{0, 1, 2}
                                                << QStringList{"Air temperature 3", "Air temperature 4",
                                                               "Air temperature 5"}
                                                << QStringList{"A", "B", "C"};
        // Two names are left but the highest number is 3. Count plus one would give 3 again and
        // clash with an existing name, so 4 is expected.
        QTest::newRow("a gap left by a deletion") << QStringList{"Air temperature 1", "Air temperature 3"}
                                                  << QList<int>{2} << QStringList{"Air temperature 4"}
                                                  << QStringList{"C"};
        // None of the names carries a number, so the count of three decides and the next is 4.
        QTest::newRow("renamed: the count still counts") << QStringList{"Window", "Door", "Roof"} << QList<int>{0}
                                                         << QStringList{"Air temperature 4"} << QStringList{"A"};
        // Tapping B before A changes neither the order nor the numbers: A comes first in the offer
        // and gets 1, B gets 2.
        QTest::newRow("B then A are sent as A, B") << QStringList{} << QList<int>{1, 0}
                                                   << QStringList{"Air temperature 1", "Air temperature 2"}
                                                   << QStringList{"A", "B"};
    }

    void attachSendsOneBatchNumberedAfterTheExisting()
    {
        QFETCH(QStringList, existing);
        QFETCH(QList<int>, taps);
        QFETCH(QStringList, names);
        QFETCH(QStringList, elements);
        start();
        // The three replies follow the attach: the area's existing sensors for the numbering, the
        // batch itself, then the section's sensors read again after success.
        backend().on("GET", areaSensorsPath, FakeReply::json(200, summaries(existing)));
        backend().on("POST", batchPath, echoBatch);
        backend().on("GET", sectionSensorsPath, FakeReply::json(200, QJsonArray()));
        for (int index : taps)
            tick(index);
        QVERIFY(_attach->canSubmit());
        runOnClock(finished(_attach->attachSelectedSensors()), *_clock);

        const auto batches = backend().requestsTo("POST", batchPath);
        QCOMPARE(batches.size(), 1);
        QCOMPARE(batches[0].queryValue("section_id"), QStringLiteral("s1"));
        const QJsonArray body = batches[0].json().toArray();
        // Checked before the loop because a mismatch ends the test here, which keeps the index
        // into the expected lists within range.
        QCOMPARE(body.size(), names.size());
        for (int i = 0; i < body.size(); ++i) {
            const QJsonObject item = body[i].toObject();
            QCOMPARE(item.value("name").toString(), names[i]);
            QCOMPARE(item.value("indicator").toString(), QStringLiteral("air_temperature"));
            QCOMPARE(item.value("device_element_id").toString(), elements[i]);
        }
        QCOMPARE(backend().requestsTo("GET", areaSensorsPath).at(0).queryValue("indicator"),
                 QStringLiteral("air_temperature"));
    }

    void nothingSelectedSendsNothing()
    {
        start();
        QVERIFY(!_attach->canSubmit());
        // Attaching is called although canSubmit() is false, so the method itself has to refuse an
        // empty selection, not just the button.
        runOnClock(finished(_attach->attachSelectedSensors()), *_clock);
        tick(0);
        tick(0); // a second tap takes the key off again
        QVERIFY(_attach->selectedSensorKeys.value().isEmpty());
        runOnClock(finished(_attach->attachSelectedSensors()), *_clock);
        QVERIFY(backend().requestsTo("POST", batchPath).isEmpty());
    }

    void failuresShowTheOverlayThenTheErrorBar_data()
    {
        QTest::addColumn<int>("countStatus");
        QTest::addColumn<int>("batchStatus");
        QTest::addColumn<bool>("withUnit");
        QTest::addColumn<bool>("withSection");
        QTest::addColumn<QString>("barText"); // empty: no error bar
        QTest::addColumn<QString>("sensorName");
        QTest::addColumn<int>("batches");

        // With the count request failing, the existing name stays unknown, so the error names "Air
        // temperature 1" and the batch is not sent at all.
        QTest::newRow("count request fails") << 500 << 201 << true << true << "failed_to_attach_sensor"
                                             << "Air temperature 1" << 0;
        // Here the count succeeds and lists one sensor, so the name in the error is number 2 and
        // one batch has gone out.
        QTest::newRow("batch refused") << 200 << 400 << true << true << "failed_to_attach_sensor" << "Air temperature 2"
                                       << 1;
        // A 200 is a success in general, yet this call accepts 201 as the sign that the sensors
        // were created.
        QTest::newRow("batch answers 200, not 201") << 200 << 200 << true << true << "failed_to_attach_sensor"
                                                    << "Air temperature 2" << 1;
        QTest::newRow("no control unit") << 200 << 201 << false << true
                                         << "attach_sensors_requires_control_unit_description" << QString() << 0;
        // The overlay still appears, but no error bar follows it.
        QTest::newRow("no section selected") << 200 << 201 << true << false << QString() << QString() << 0;
    }

    void failuresShowTheOverlayThenTheErrorBar()
    {
        QFETCH(int, countStatus);
        QFETCH(int, batchStatus);
        QFETCH(bool, withUnit);
        QFETCH(bool, withSection);
        QFETCH(QString, barText);
        QFETCH(QString, sensorName);
        QFETCH(int, batches);
        start(withUnit, withSection);
        backend().on("GET", areaSensorsPath, FakeReply::json(countStatus, summaries({"Air temperature 1"})));
        backend().on("POST", batchPath, FakeReply::json(batchStatus, QJsonArray()));
        tick(0);
        // Taken before the attach to prove afterwards that a failure keeps the ticks, so the user
        // can try again without selecting anew.
        const QStringList selection = _attach->selectedSensorKeys.value();
        runOnClock(finished(_attach->attachSelectedSensors()), *_clock, milliseconds(10));

        QCOMPARE(backend().requestsTo("POST", batchPath).size(), batches);
        QCOMPARE(visibleResultOverlays(window()), 1);
        QVERIFY(!_inner->isErrorSnackBarVisible.value());
        // Pins the delay to the millisecond: still hidden at 399 ms after the attach ends, shown
        // at 400. Rows without a bar text must stay hidden at 400 too.
        advance(milliseconds(399));
        QVERIFY(!_inner->isErrorSnackBarVisible.value());
        advance(milliseconds(1));
        QCOMPARE(_inner->isErrorSnackBarVisible.value(), !barText.isEmpty());
        // The bar shows in the window's overlay, in English: the key's text, not the key.
        if (!barText.isEmpty())
            QTRY_VERIFY(showsText(window(), translate(barText, {{QStringLiteral("sensorName"), sensorName}})));
        QCOMPARE(_attach->selectedSensorKeys.value(), selection);
        QVERIFY(!_attach->isSubmitting.value());
        QCOMPARE(_window->navigator.currentRoute(), RouteName::addSensorPage);
    }

    void successReloadsClosesThenConfetti()
    {
        start();
        // No sensors exist yet, so the one being attached becomes "Air temperature 1".
        backend().on("GET", areaSensorsPath, FakeReply::json(200, QJsonArray()));
        backend().on("POST", batchPath, echoBatch);
        backend().on("GET", sectionSensorsPath,
                     FakeReply::json(200, QJsonArray{QJsonObject{{"id", "new1"},
                                                                 {"name", "Air temperature 1"},
                                                                 {"indicator", "air_temperature"},
                                                                 {"status", "ok"}}}));
        tick(1);
        // Started without a runner that moves the clock by itself, because this test has to stop
        // the clock at the moment the page closes.
        const Started<bool> attach(finished(_attach->attachSelectedSensors()));
        // The steps after the reply wait on the app clock: it is moved on while waiting, but
        // not once the page has closed, since the confetti's delay counts from then.
        const auto closed = [&] { return _window->navigator.currentRoute() != RouteName::addSensorPage; };
        QVERIFY(QTest::qWaitFor([&] {
            if (closed())
                return true;
            advance(milliseconds(50));
            return closed();
        }, zelvane_tests::patientWaitMs));
        QCOMPARE(_window->navigator.currentRoute(), QStringLiteral("/"));
        // Looks for the area being reloaded. Matching the end of the path keeps out requests for
        // resources below the area, such as its available sensors.
        const auto &sent = backend().requests();
        QVERIFY(std::any_of(sent.cbegin(), sent.cend(), [](const RecordedRequest &request) {
            return request.method == "GET" && request.path.endsWith(QStringLiteral("/growing-areas/ga1"));
        }));
        QVERIFY(!backend().requestsTo("GET", sectionSensorsPath).isEmpty());
        // The reloaded reply holds one sensor, so a count of 1 shows that it reached the inner
        // page's state under its indicator.
        QCOMPARE(_inner->indicators().sectionSensorsByIndicator.value().value("air_temperature").size(), 1);
        const QString attached = translate(QStringLiteral("sensors_attached"));
        QVERIFY(!showsText(window(), attached));
        // 119 ms after closing nothing shows yet; one more millisecond completes the 120 ms delay
        // and the text must be there.
        advance(milliseconds(119));
        QVERIFY(!showsText(window(), attached));
        advance(milliseconds(1));
        QVERIFY(showsText(window(), attached));
        // Moves past the remaining delays so the task can end before cleanup() destroys the
        // controller it belongs to.
        advance(milliseconds(1500));
        QVERIFY(attach.wait());
    }

    // The free sensors of the area left meanwhile answer late: they never replace what is
    // offered now, so no tick can send the old area's elements to the new area's section.
    void aLateOfferOfTheAreaLeftIsDropped_data()
    {
        QTest::addColumn<bool>("reopened");
        QTest::newRow("the page opened again for the new area") << true;
        QTest::newRow("the same opening") << false;
    }
    void aLateOfferOfTheAreaLeftIsDropped()
    {
        QFETCH(bool, reopened);
        start();
        // Answers for ga1 slowly enough that the area can change while the request is under way,
        // and offers one element rather than the three start() loaded.
        backend().on("GET", availablePath, FakeReply::json(200, QJsonArray{available("d1", "A")}).delayed(milliseconds(400)));
        backend().on("GET", QStringLiteral("/scada/api/v1/growing-areas/ga2/available-sensors"),
                     FakeReply::json(200, QJsonArray{available("d7", "Z")}));
        // Has to start before the area changes below, so that its request belongs to ga1.
        const Started<bool> late(finished(_attach->initialize(QStringLiteral("air_temperature"))));
        GrowingAreaModel other = area();
        other.id = QStringLiteral("ga2");
        _inner->currentGrowingAreaNullable = other;
        // Optional because the second loading exists just in the "reopened" row.
        std::optional<Started<bool>> now;
        if (reopened)
            now.emplace(finished(_attach->initialize(QStringLiteral("air_temperature"))));
        // Both loadings are awaited before the offer is compared, so the late answer has had its
        // chance to overwrite it.
        QVERIFY(late.wait());
        if (now)
            QVERIFY(now->wait());
        // Dropping the late answer must still end the loading state, or the page would keep
        // showing its loader.
        QVERIFY(!_attach->isLoading.value());
        QStringList offered;
        for (const AvailableControlUnitSensor &sensor : _attach->availableSensors.value())
            offered.append(sensor.deviceElementName);
        // Reopened, the offer is ga2's single element. Otherwise it is empty: neither the late A
        // nor the A, B, C loaded earlier may remain for the new area.
        QCOMPARE(offered, reopened ? QStringList{"Element Z"} : QStringList{});
    }

    void aLateSuccessLeavesThePageTheUserWentTo()
    {
        start();
        backend().on("GET", areaSensorsPath, FakeReply::json(200, QJsonArray()));
        // Wraps the echoing reply in a delay, which leaves time to navigate away while the batch
        // is in flight.
        backend().on("POST", batchPath, [](const RecordedRequest &request) { return echoBatch(request).delayed(milliseconds(300)); });
        backend().on("GET", sectionSensorsPath, FakeReply::json(200, QJsonArray()));
        tick(0);
        const Started<bool> attach(finished(_attach->attachSelectedSensors()));
        // Leaving before the batch is sent would test a different case, so the test waits until
        // the backend has recorded it.
        QVERIFY(QTest::qWaitFor([&] { return !backend().requestsTo("POST", batchPath).isEmpty(); }, zelvane_tests::patientWaitMs));
        // Going back and opening another page puts a new page on top, which a late "close" meant
        // for the add-sensor page would wrongly remove.
        _window->navigator.back();
        _window->open(RouteName::dayNightPage);
        // The flag dropping marks the reply as handled; the clock then moves on so that delayed
        // follow-up steps get to run before the route is compared.
        QVERIFY(QTest::qWaitFor([&] { return !_attach->isSubmitting.value(); }, zelvane_tests::patientWaitMs));
        advance(milliseconds(200));
        QCOMPARE(_window->navigator.currentRoute(), RouteName::dayNightPage);
        advance(milliseconds(1500));
        QVERIFY(attach.wait());
    }
};

ZELVANE_TEST_MAIN(AttachTest)

} // namespace attach_test

#include "attach_test.moc"
