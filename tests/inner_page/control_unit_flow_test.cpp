// The control unit of the inner page on the fake backend: the attached unit and its
// channels, the two-step attach flow with its screens, the consultation request, the
// control-unit overlay and detaching.

#include "inner_page_fixture.h"
#include "test_main.h"

#include "common/connectivity/network_status_getter.h"
#include "inner_page/page/warmhouse/control_units/control_unit_screens.h"
#include "inner_page/page/warmhouse/control_units/control_unit_views.h"
#include "inner_page/page/warmhouse/pop_ups/error_snack_bar_body.h"
#include "platform/async/launch.h"
#include "common/utils/routes/route_names.h"
#include "localisation/language.h"
#include "platform/overlay/overlay_layer.h"
#include "platform/translations/translations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

namespace control_unit_flow_test {

using namespace std::chrono_literals;
using namespace inner_replies;

namespace {

// The "c1" in this path is the company id that init() puts into NetworkStatusGetter, so the two
// have to be changed together. With another id the list request would not meet the reply
// registered here.
QString unitsPath()
{
    return QStringLiteral("/scada/api/v1/companies/c1/control-units");
}
// Zones are asked for per unit, by its mac. Only "AA" gets a zones reply in serveUnitsAndZones(),
// so a test that goes on to step 2 has to pick that unit.
QString zonesPath(const QString &mac)
{
    return QStringLiteral("/scada/api/v1/control-units/") + mac + QStringLiteral("/available-zones");
}
QString channelsPath(const QString &area)
{
    return QStringLiteral("/scada/api/v1/growing-areas/") + area + QStringLiteral("/available-channels");
}
QString consultationPath(const QString &area)
{
    return areaPath(area) + QStringLiteral("/consultation-request");
}

// The status goes in as the raw word of the backend. The same object serves two shapes of reply:
// nested under "control_unit" for the unit of one area, and bare inside an array for the list of
// the company.
QJsonObject unitJson(const QString &mac, const QString &status)
{
    return {{"mac", mac}, {"status", status}};
}

// The model counterpart of unitJson(), for handing a choice straight to the controller. Fields
// that are not named here keep their default values.
ControlUnit unit(const QString &mac, ControlUnitStatus status)
{
    return {.mac = mac, .status = status};
}

// Hidden labels are passed over, so a text counts only when its label is showing. The match is on
// a part of the text: "Area a1" is found inside a longer sentence.
bool showsText(const QWidget &root, const QString &part)
{
    for (const QLabel *label : root.findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().contains(part))
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs init() and cleanup() around every test slot, and around every row of a slot that
// has a _data() function. Each case therefore starts with a fixture of its own, with no recorded
// requests and no overlays of an earlier one. Replies are registered before the action that asks
// for them, since the action sends its request as soon as the event loop runs.
class ControlUnitFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<InnerPageFixture> _f;
    // Lives for the whole run, from initTestCase() to cleanupTestCase(), while the fixture is
    // rebuilt for each case.
    std::unique_ptr<TempAppDir> _boxesDir;

    // Opens "a1" and waits for its load; `unitStatus` empty: no unit attached.
    InnerGrowingAreaPageController *openArea(const QString &unitStatus = {})
    {
        // The replies have to stand before open() below, because opening the area is what sends
        // the requests for it and for its unit.
        _f->serveArea("a1", {"s1"});
        if (!unitStatus.isEmpty()) {
            // The attached unit is "AA" in the given status. Its channels are answered with an
            // empty list, so a test that needs channels registers its own replies, as
            // attachedUnitWithDedupedChannels() does.
            _f->backend.backend.on("GET", unitPath("a1"), reply(200, QJsonObject{{"control_unit", unitJson("AA", unitStatus)}}));
            _f->backend.backend.on("GET", channelsPath("a1"), reply(200, QJsonArray{}));
        }
        auto *controller = _f->open("a1");
        // QVERIFY ends a function with a plain return, which does not compile in one that returns
        // a pointer. qFatal ends the whole program instead, so callers may use the result without
        // checking it.
        if (!InnerPageFixture::loaded(*controller))
            qFatal("the area did not load");
        return controller;
    }

    // One list holds two online units, an offline one and an unknown one, which is enough to try
    // every gate of step 1. The delay applies to the list of units only; the zones of "AA" are
    // answered without one.
    void serveUnitsAndZones(std::chrono::milliseconds delay = 0ms)
    {
        _f->backend.backend.on("GET", unitsPath(),
                               reply(200, QJsonArray{unitJson("AA", "online"), unitJson("BB", "offline"), unitJson("CC", "unknown"),
                                                     unitJson("DD", "online")})
                                   .delayed(delay));
        _f->backend.backend.on("GET", zonesPath("AA"),
                               reply(200, QJsonArray{QJsonObject{{"id", "z1"}, {"name", "Zone 1"}},
                                                     QJsonObject{{"id", "z2"}, {"name", "Zone 2"}}}));
    }

    Navigator &navigator() { return _f->navigator; }

    using Request = std::function<QCoro::Task<>(InnerGrowingAreaPageController &)>;

private slots:
    void initTestCase()
    {
        _boxesDir = std::make_unique<TempAppDir>();
        // The English texts, so a message shows its filled-in placeholders.
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }
    void cleanupTestCase() { _boxesDir.reset(); }
    void init()
    {
        // A new fixture brings an empty request log, which the exact counts below rely on, such as
        // one GET for two loads.
        _f = std::make_unique<InnerPageFixture>();
        NetworkStatusGetter::currentCompanyId() = QStringLiteral("c1");
    }
    void cleanup()
    {
        // The fixture goes first, so its teardown still runs with the company id it was used with.
        // The id is held outside the fixture and has to be emptied separately, or it would reach
        // the next case.
        _f.reset();
        NetworkStatusGetter::currentCompanyId() = QString();
    }

    // --- the attached unit ---

    void attachedUnitWithDedupedChannels()
    {
        _f->serveArea("a1", {"s1"});
        _f->backend.backend.on("GET", unitPath("a1"), reply(200, QJsonObject{{"control_unit", unitJson("AA", "online")}}));
        // Five channels go in and three come out. The second repeats the first: same id " d1 ",
        // and the name " Fan " is trimmed to "Fan". The third has the id "d1" without spaces and
        // is kept as a channel of its own. The fourth has a blank id and is dropped. The fifth has
        // no name and is kept.
        const QJsonArray channels{QJsonObject{{"device_id", " d1 "}, {"device_name", " Fan "}},
                                  QJsonObject{{"device_id", " d1 "}, {"device_name", "Fan"}},
                                  QJsonObject{{"device_id", "d1"}, {"device_name", "Fan"}},
                                  QJsonObject{{"device_id", "  "}, {"device_name", " "}},
                                  QJsonObject{{"device_id", "d2"}, {"device_name", ""}}};
        _f->backend.backend.on("GET", channelsPath("a1"), reply(200, channels));
        auto *controller = _f->open("a1");
        QVERIFY(InnerPageFixture::loaded(*controller));
        QCOMPARE(controller->controlUnits().connectedControlUnit.value()->mac, QStringLiteral("AA"));
        const QList<AvailableControlUnitChannel> kept = controller->controlUnits().availableEquipmentChannels.value();
        // The size is compared before the entries are read: a failing QCOMPARE leaves the test
        // here, so kept[0] to kept[2] are never read from a shorter list.
        QCOMPARE(kept.size(), 3);
        // The id keeps its spaces while the name is trimmed, so the id goes back to the backend
        // exactly as it was received.
        QCOMPARE(kept[0].deviceId, QStringLiteral(" d1 "));
        QCOMPARE(kept[0].deviceName, QStringLiteral("Fan"));
        QCOMPARE(kept[1].deviceId, QStringLiteral("d1")); // another untrimmed id is another key
        QCOMPARE(kept[2].deviceName, QStringLiteral("d2")); // no name: shown under its id
        QVERIFY(!controller->controlUnits().isEquipmentChannelsLoading.value());
    }

    void employeeSendsNoUnitRequest()
    {
        // The role has to be set before openArea(), because the request for the unit belongs to
        // opening the area.
        InnerPageHooks::installed().isEmployee = [] { return true; };
        // A unit is served all the same. That no unit shows up is then the effect of the role and
        // not of a reply that was never registered.
        auto *controller = openArea(QStringLiteral("online"));
        QVERIFY(!controller->controlUnits().connectedControlUnit.value());
        QVERIFY(_f->backend.backend.requestsTo("GET", unitPath("a1")).isEmpty());
    }

    // A unit reply of the area left behind must not show under the new one's name.
    void unitReplyOfAnAreaNoLongerOpenIsDropped()
    {
        _f->serveArea("a1", {"s1"});
        _f->serveArea("b1", {"t1"});
        // The 600 ms keep this reply on its way while the test moves on to "b1", for which no unit
        // is registered.
        _f->backend.backend.on("GET", unitPath("a1"),
                               reply(200, QJsonObject{{"control_unit", unitJson("AA", "online")}}).delayed(600ms));
        auto *controller = _f->open("a1");
        // Waits until the request has really gone out. Switching earlier could leave no reply in
        // flight, and the test would then pass without trying anything.
        QVERIFY(InnerPageFixture::waitUntil([&] { return !_f->backend.backend.requestsTo("GET", unitPath("a1")).isEmpty(); }));
        SimpleGrowingAreaModel b;
        b.id = "b1";
        // The task is kept in a variable and not run to its end here; the waits below turn the
        // event loop that carries it on.
        auto switching = controller->updateWarmhouseData(b);
        QVERIFY(InnerPageFixture::waitUntil([&] { return controller->currentGrowingAreaIdOrEmpty() == u"b1"; }));
        QVERIFY(InnerPageFixture::loaded(*controller));
        // 800 ms is more than the 600 ms delay, so the reply for "a1" has arrived by the time its
        // effect is looked for.
        QTest::qWait(800);
        widget_helpers::settle();
        QVERIFY(!controller->controlUnits().connectedControlUnit.value());
        // An accepted unit would be followed by a request for its channels. None was sent, so the
        // late reply was dropped altogether and not merely hidden.
        QVERIFY(_f->backend.backend.requestsTo("GET", channelsPath("a1")).isEmpty());
    }

    // --- step 1 and step 2 ---

    void choicesAndGates()
    {
        serveUnitsAndZones();
        auto *controller = openArea();
        // The load returns its outcome as a value, which the caller uses to choose between the
        // step 1 screen, the consultation offer and an error.
        QCOMPARE(runTask(controller->controlUnits().loadControlUnitsForAttachFlow()), ControlUnitAttachLoadResult::success);
        QCOMPARE(controller->controlUnits().companyControlUnits.value().size(), 4); // offline and unknown listed too
        // Selecting a unit that is not online is ignored: the selection stays empty, and the gate
        // to step 2 stays shut.
        controller->controlUnits().selectControlUnitForAttach(unit("BB", ControlUnitStatus::offline));
        controller->controlUnits().selectControlUnitForAttach(unit("CC", ControlUnitStatus::unknown));
        QVERIFY(!controller->controlUnits().selectedControlUnitForAttach.value());
        QVERIFY(!controller->controlUnits().canContinueControlUnitAttach());
        controller->controlUnits().selectControlUnitForAttach(unit("AA", ControlUnitStatus::online));
        // The two gates differ: going on to step 2 needs a unit only, completing the attach needs
        // a zone as well.
        QVERIFY(controller->controlUnits().canContinueControlUnitAttach());
        controller->controlUnits().selectControlUnitZoneForAttach({"z1", "Zone 1"});
        QVERIFY(controller->controlUnits().canCompleteControlUnitAttach());
        controller->controlUnits().selectControlUnitZoneForAttach({"z1", "Zone 1"}); // the same zone again clears it
        QVERIFY(!controller->controlUnits().canCompleteControlUnitAttach());
        // A zone is chosen again on purpose, so that the change of unit on the next line has
        // something to clear.
        controller->controlUnits().selectControlUnitZoneForAttach({"z2", "Zone 2"});
        controller->controlUnits().selectControlUnitForAttach(unit("DD", ControlUnitStatus::online)); // another unit clears the zone
        QVERIFY(!controller->controlUnits().selectedZoneForAttach.value());
        controller->controlUnits().selectControlUnitForAttach(unit("DD", ControlUnitStatus::online)); // the same unit again clears it
        QVERIFY(!controller->controlUnits().selectedControlUnitForAttach.value());
        QVERIFY(!controller->controlUnits().canContinueControlUnitAttach());
    }

    // A second screen asking while the list loads gets that load's answer (not "empty",
    // which would have offered a consultation although units exist), with one request.
    void secondStepOneLoadSharesTheFirst()
    {
        // The 300 ms hold the first load open long enough for the second one to join it.
        serveUnitsAndZones(300ms);
        auto *controller = openArea();
        std::optional<ControlUnitAttachLoadResult> first, second;
        // The coroutine takes its data as parameters, which are copied into its frame. Captures
        // would live in the lambda object, a temporary that is gone once this statement ends.
        // `first` is passed by reference, so the test must not end before it is filled; the wait
        // below sees to that.
        launch([](InnerGrowingAreaPageController *c, std::optional<ControlUnitAttachLoadResult> &out) -> QCoro::Task<> {
            out = co_await c->controlUnits().loadControlUnitsForAttachFlow();
        }(controller, first), QStringLiteral("first"));
        // Nothing turns the event loop between the launch and this check, so the load has to raise
        // its flag before it first suspends.
        QVERIFY(controller->controlUnits().isControlUnitsLoading.value());
        // Starts while the first load is still waiting for its reply; runTask() turns the event
        // loop until the shared answer is there.
        second = runTask(controller->controlUnits().loadControlUnitsForAttachFlow());
        QVERIFY(InnerPageFixture::waitUntil([&] { return first.has_value(); }));
        QCOMPARE(*first, ControlUnitAttachLoadResult::success);
        QCOMPARE(*second, ControlUnitAttachLoadResult::success);
        QCOMPARE(_f->backend.backend.requestsTo("GET", unitsPath()).size(), 1);
        QVERIFY(!controller->controlUnits().isControlUnitsLoading.value());
    }

    void stepOneLoadResults_data()
    {
        // The enum travels as an int, so the rows need no registered type and a mismatch is
        // printed as plain numbers.
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonArray>("units");
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("result");
        QTest::newRow("empty") << 200 << QJsonArray{} << "c1" << int(ControlUnitAttachLoadResult::empty);
        QTest::newRow("refused") << 403 << QJsonArray{} << "c1" << int(ControlUnitAttachLoadResult::error);
        // This row serves a valid unit, so its error can come only from the empty company id and
        // not from the reply.
        QTest::newRow("no company") << 200 << QJsonArray{unitJson("AA", "online")} << "" << int(ControlUnitAttachLoadResult::error);
    }
    void stepOneLoadResults()
    {
        QFETCH(int, status);
        QFETCH(QJsonArray, units);
        QFETCH(QString, company);
        QFETCH(int, result);
        _f->backend.backend.on("GET", unitsPath(), reply(status, units));
        auto *controller = openArea();
        // The id is changed after openArea(), so the area still loads under "c1" and only the load
        // of the units meets the row's company.
        NetworkStatusGetter::currentCompanyId() = company;
        QCOMPARE(int(runTask(controller->controlUnits().loadControlUnitsForAttachFlow())), result);
        // Holds for each of the three rows: the list stays empty, and the loading flag is lowered
        // on the error paths too.
        QVERIFY(controller->controlUnits().companyControlUnits.value().isEmpty());
        QVERIFY(!controller->controlUnits().isControlUnitsLoading.value());
    }

    // On a narrow window both step pages are gone before the success overlay shows, and the
    // sensors hint follows the overlay.
    void attachOnNarrowWindow()
    {
        // Assigning a new fixture directly would build it while the old one still lives. The reset
        // keeps the two from existing at the same time.
        _f.reset();
        _f = std::make_unique<InnerPageFixture>(QSize(500, 800));
        // Set once more after the new fixture, in the same order as in init().
        NetworkStatusGetter::currentCompanyId() = QStringLiteral("c1");
        serveUnitsAndZones();
        _f->backend.backend.on("POST", unitPath("a1"), reply(201, QJsonObject{}));
        auto *controller = openArea();
        // At a width of 500 the first step opens as a page of its own, as the route checked below
        // shows, and the units are loaded along with it.
        controller->controlUnits().goToConnectionBoxFlowDialog();
        QVERIFY(InnerPageFixture::waitUntil([&] { return controller->controlUnits().companyControlUnits.value().size() == 4; }));
        QCOMPARE(navigator().currentRoute(), ControlUnitScreens::selectionPageName);
        controller->controlUnits().selectControlUnitForAttach(unit("AA", ControlUnitStatus::online));
        // Opens the second step and asks for the zones of the selected unit, which is why "AA" had
        // to be chosen first.
        controller->controlUnits().proceedToControlUnitZoneSelection();
        QVERIFY(InnerPageFixture::waitUntil([&] { return controller->controlUnits().availableControlUnitZones.value().size() == 2; }));
        QCOMPARE(navigator().currentRoute(), ControlUnitScreens::zoneSelectionPageName);
        controller->controlUnits().selectControlUnitZoneForAttach({"z2", "Zone 2"});
        // From now on the attached unit is served.
        _f->backend.backend.on("GET", unitPath("a1"), reply(200, QJsonObject{{"control_unit", unitJson("AA", "online")}}));
        _f->backend.backend.on("GET", channelsPath("a1"), reply(200, QJsonArray{}));
        // Launched rather than run to its end, because the states in between are what counts:
        // first the success overlay, later the hint.
        launch(controller->controlUnits().attachSelectedControlUnit(), QStringLiteral("attach"));
        QVERIFY(InnerPageFixture::waitUntil([&] { return _f->resultOverlays() == 1; }));
        // Checked as soon as the overlay is seen. Pages closed only after it would still be in the
        // stack at this point.
        QVERIFY(!navigator().stack().contains(ControlUnitScreens::selectionPageName));
        QVERIFY(!navigator().stack().contains(ControlUnitScreens::zoneSelectionPageName));
        QCOMPARE(controller->controlUnits().connectedControlUnit.value()->mac, QStringLiteral("AA"));
        // The hint must not open together with the overlay. The wait after this line lasts until
        // the overlay has gone and the sheet has come up.
        QVERIFY(!navigator().overlay().isBottomSheetOpen());
        QVERIFY(InnerPageFixture::waitUntil([&] { return navigator().overlay().isBottomSheetOpen(); }, zelvane_tests::patientWaitMs));
        QCOMPARE(_f->resultOverlays(), 0);
        // value(0) gives an empty request when none was recorded, so a missing POST shows up as a
        // failed comparison below and not as an access past the end.
        const RecordedRequest sent = _f->backend.backend.requestsTo("POST", unitPath("a1")).value(0);
        const QJsonObject body = sent.json().toObject();
        QCOMPARE(body.value("mac").toString(), QStringLiteral("AA"));
        QCOMPARE(body.value("external_zone_id").toString(), QStringLiteral("z2"));
        // The flow starts empty next time.
        QVERIFY(controller->controlUnits().companyControlUnits.value().isEmpty());
        QVERIFY(!controller->controlUnits().selectedControlUnitForAttach.value());
    }

    // A failed attach: the failure overlay, and 400 ms after it the snack bar naming the
    // area; the choices stay for another try.
    void attachFailure()
    {
        _f->backend.backend.on("POST", unitPath("a1"), reply(500, QJsonObject{}));
        auto *controller = openArea();
        // Unit and zone are written straight into the controller's state. The two steps are not
        // walked through, so no units or zones need to be served.
        controller->controlUnits().selectedControlUnitForAttach = unit("AA", ControlUnitStatus::online);
        controller->controlUnits().selectedZoneForAttach = AvailableControlUnitZone{"z1", "Zone 1"};
        launch(controller->controlUnits().attachSelectedControlUnit(), QStringLiteral("attach"));
        QVERIFY(InnerPageFixture::waitUntil([&] { return _f->resultOverlays() == 1; }));
        // The snack bar has to wait its turn: at the moment the overlay appears it is still
        // hidden.
        QVERIFY(!controller->isErrorSnackBarVisible.value());
        QVERIFY(InnerPageFixture::waitUntil([&] { return controller->isErrorSnackBarVisible.value(); }, zelvane_tests::patientWaitMs));
        QVERIFY(showsText(_f->host, QStringLiteral("Area a1")));
        QVERIFY(controller->controlUnits().selectedZoneForAttach.value());
        // The flag comes down after a failure as well; left up, the attach would still count as
        // running.
        QVERIFY(!controller->controlUnits().isAttachingControlUnit.value());
    }

    void consultationWithoutAreaIdSendsNothing()
    {
        auto *controller = openArea();
        // The starting point is no overlay at all, so the one counted further down belongs to the
        // consultation request.
        QVERIFY(InnerPageFixture::waitUntil([&] { return _f->resultOverlays() == 0; }));
        // The id string and both area models are emptied together, so that none of them can still
        // supply an id.
        controller->growingAreaId.clear();
        controller->currentGrowingAreaModel = std::nullopt;
        controller->currentGrowingAreaNullable = std::nullopt;
        runTask(controller->controlUnits().requestControlUnitConsultation());
        QVERIFY(InnerPageFixture::waitUntil([&] { return _f->resultOverlays() == 1; }));
        // The requests are searched by the end of their path: a request sent without an area id
        // would not have the path that consultationPath() builds for "a1".
        for (const RecordedRequest &request : _f->backend.backend.requests())
            QVERIFY(!request.path.endsWith(QStringLiteral("/consultation-request")));
        // Leaving early because there is no id must still lower the progress flag.
        QVERIFY(!controller->controlUnits().isConsultationRequestInProgress.value());
    }

    void consultationSent()
    {
        _f->backend.backend.on("POST", consultationPath("a1"), reply(204, QJsonObject{}));
        auto *controller = openArea();
        ControlUnitScreens::openConsultationDialog(*controller);
        widget_helpers::settle();
        // Makes sure the offer is open first. A dialog is open before and after the request, so
        // only the text checked at the end tells the confirmation from the offer.
        QVERIFY(navigator().overlay().isDialogOpen());
        runTask(controller->controlUnits().requestControlUnitConsultation());
        widget_helpers::settle();
        QCOMPARE(_f->backend.backend.requestsTo("POST", consultationPath("a1")).size(), 1);
        // The offer is replaced by the confirmation.
        QVERIFY(navigator().overlay().isDialogOpen());
        QVERIFY(showsText(_f->host, translate("consultation_request_sent")));
    }

    // A request that succeeds on its retry while the failure box of the first try still
    // stands over its dialog closes the dialog, and the box with it.
    void answeredOnTheRetryUnderTheFailureBoxClosesTheDialog_data()
    {
        // Each row names a request, the dialog it belongs to and the path it is sent to. The
        // request is a function and not a task, because the test starts it twice and each call has
        // to give a new task.
        QTest::addColumn<QString>("unitStatus");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<Request>("request");
        // Detaching needs an attached unit, hence "online". The consultation row passes an empty
        // status and opens the area without one.
        QTest::newRow("detach") << "online" << QByteArray("DELETE") << unitPath("a1") << ControlUnitScreens::detachDialogName
                                << Request([](InnerGrowingAreaPageController &c) { return c.controlUnits().detachControlUnit(); });
        QTest::newRow("consultation") << "" << QByteArray("POST") << consultationPath("a1") << ControlUnitScreens::consultationDialogName
                                      << Request([](InnerGrowingAreaPageController &c) {
                                             return c.controlUnits().requestControlUnitConsultation();
                                         });
    }
    void answeredOnTheRetryUnderTheFailureBoxClosesTheDialog()
    {
        QFETCH(QString, unitStatus);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, dialog);
        QFETCH(Request, request);
        auto *controller = openArea(unitStatus);
        // The replies are handed out in order: 404 for the first request, 204 for the second.
        _f->backend.backend.on(method, path, QList<FakeReply>{reply(404, QJsonObject{}), reply(204, QJsonObject{})});
        if (dialog == ControlUnitScreens::detachDialogName)
            ControlUnitScreens::openDetachDialog(*controller, QStringLiteral("AA"));
        else
            ControlUnitScreens::openConsultationDialog(*controller);
        widget_helpers::settle();
        QVERIFY(navigator().stack().contains(dialog));
        runTask(request(*controller));
        QCOMPARE(_f->resultOverlays(), 1);
        // The failure box has an empty route name in the stack, and that is how it is recognised
        // as the topmost entry.
        QCOMPARE(navigator().stack().last(), QString()); // the failure box, over the dialog
        QVERIFY(navigator().stack().contains(dialog));
        // Sent while the box still stands over the dialog. Taking away only the topmost entry
        // would remove the box and leave the dialog.
        runTask(request(*controller));
        widget_helpers::settle();
        // Exactly two requests for two calls: the 404 was not repeated on its own.
        QCOMPARE(_f->backend.backend.requestsTo(method, path).size(), 2);
        QVERIFY(!navigator().stack().contains(dialog));
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/innerPage"));
    }

    // --- detaching ---

    void cancelDuringDetachKeepsTheUnit()
    {
        auto *controller = openArea(QStringLiteral("online"));
        // The 1500 ms leave time to cancel while the reply is still on its way.
        _f->backend.backend.on("DELETE", unitPath("a1"), reply(204, QJsonObject{}).delayed(1500ms));
        launch(controller->controlUnits().detachControlUnit(), QStringLiteral("detach"));
        // The cancel has to meet a request that was already sent, so the test waits until the
        // DELETE is on record.
        QVERIFY(InnerPageFixture::waitUntil([&] { return !_f->backend.backend.requestsTo("DELETE", unitPath("a1")).isEmpty(); }));
        QVERIFY(controller->controlUnits().isDetachingControlUnit.value());
        controller->controlUnits().cancelDetachControlUnit();
        QTest::qWait(300);
        widget_helpers::settle();
        // A cancelled detach is neither a success nor a failure: no overlay appears, the unit
        // stays and the progress flag is down.
        QCOMPARE(_f->resultOverlays(), 0);
        QVERIFY(controller->controlUnits().connectedControlUnit.value());
        QVERIFY(!controller->controlUnits().isDetachingControlUnit.value());
    }

    void detachFromSettingsPage()
    {
        auto *controller = openArea(QStringLiteral("online"));
        _f->backend.backend.on("DELETE", unitPath("a1"), reply(204, QJsonObject{}));
        // Moves the inner page to the sub page of the control units, so that the return to the
        // first sub page at the end is a real change.
        controller->navigation().setNewNavigation(InnerPageChartNavigation::controlUnitsSubPage);
        // A plain QWidget is enough for the page, since only the route name matters here. Without
        // a transition the route changes with no animation to wait for.
        navigator().toPage({.name = RouteName::controlUnitSettingsPage, .page = [] { return new QWidget; },
                            .transition = RouteTransition::None});
        runTask(controller->controlUnits().detachControlUnit());
        // The detach itself leaves the settings route, because the page would show a unit that is
        // no longer attached.
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/innerPage"));
        QVERIFY(!controller->controlUnits().connectedControlUnit.value());
        // The channels belong to the unit and go with it; kept, they would offer equipment that
        // can no longer be reached.
        QVERIFY(controller->controlUnits().availableEquipmentChannels.value().isEmpty());
        QCOMPARE(controller->navigation().subPage.value(), InnerPageChartNavigation::innerPageSubPage);
        QCOMPARE(controller->navigation().subPageStack.value().size(), 1);
        QVERIFY(InnerPageFixture::waitUntil([&] { return _f->resultOverlays() == 1; }));
        // The area id is sent in the query as well as in the path.
        QCOMPARE(_f->backend.backend.requestsTo("DELETE", unitPath("a1")).value(0).queryValue("growing_area_id"),
                 QStringLiteral("a1"));
    }

    void detachRefused_data()
    {
        // Both refusals have to end alike: one overlay, the unit still attached and the progress
        // flag lowered.
        QTest::addColumn<int>("status");
        QTest::newRow("403") << 403;
        QTest::newRow("404") << 404;
    }
    void detachRefused()
    {
        QFETCH(int, status);
        auto *controller = openArea(QStringLiteral("online"));
        _f->backend.backend.on("DELETE", unitPath("a1"), reply(status, QJsonObject{}));
        runTask(controller->controlUnits().detachControlUnit());
        QVERIFY(InnerPageFixture::waitUntil([&] { return _f->resultOverlays() == 1; }));
        QVERIFY(controller->controlUnits().connectedControlUnit.value());
        QVERIFY(!controller->controlUnits().isDetachingControlUnit.value());
    }

    void employeeDetachInOverlay()
    {
        auto *controller = openArea(QStringLiteral("online"));
        int refusals = 0;
        // Access is taken away only after the area has loaded, so the unit is there and it is the
        // detach alone that gets refused.
        InnerPageHooks::installed().hasAccess = [] { return false; };
        InnerPageHooks::installed().showNoAccessDialog = [&refusals] { ++refusals; };
        controller->controlUnits().openControlUnitsPage(); // wide: the overlay
        widget_helpers::settle();
        QVERIFY(controller->controlUnits().isControlUnitsOverlayOpen());
        controller->controlUnits().showDetachControlUnitDialog(QStringLiteral("AA"));
        widget_helpers::settle();
        // Asking to detach closes the overlay first. The refusal then comes exactly once, and
        // neither the detach dialog nor a DELETE follows.
        QVERIFY(!controller->controlUnits().isControlUnitsOverlayOpen());
        QCOMPARE(refusals, 1);
        QVERIFY(!navigator().overlay().isDialogOpen());
        QVERIFY(_f->backend.backend.requestsTo("DELETE", unitPath("a1")).isEmpty());
    }

    // A rename of the area changes the settings page's title and leaves the unit's card, and
    // its detach button, the widgets they were.
    void unitSettingsPageFollowsARenameInPlace()
    {
        auto *controller = openArea(QStringLiteral("online"));
        // The page refers to the controller and has the fixture's window as its parent. It is
        // deleted by hand at the end, while both still exist.
        auto *page = new ControlUnitSettingsPage(*controller, &_f->host);
        page->resize(_f->host.size());
        page->show();
        widget_helpers::settle();
        // A QPointer turns null when its widget is destroyed. That it is still set after the
        // rename shows the card was kept and not built again.
        const QPointer<ControlUnitCard> card = page->findChild<ControlUnitCard *>();
        QVERIFY(card);
        GrowingAreaModel renamed = *controller->currentGrowingAreaOrNull();
        renamed.name = QStringLiteral("Renamed house");
        // Both fields hold the open area, so the rename is written to both; changing one alone
        // would leave the two with different names.
        controller->currentGrowingAreaNullable = renamed;
        controller->currentGrowingAreaModel = renamed;
        widget_helpers::settle();
        QVERIFY(card);
        // One card in all: no second one was added beside the card that was kept.
        QCOMPARE(page->findChildren<ControlUnitCard *>().size(), 1);
        const QList<QLabel *> labels = page->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(),
                            [](const QLabel *label) { return label->text().endsWith(QStringLiteral("\nRenamed house")); }));
        delete page;
    }

    // Opening the overlay twice leaves one.
    void overlayOpensOnce()
    {
        auto *controller = openArea(QStringLiteral("online"));
        // The two calls follow each other with no turn of the event loop between them, so the
        // second one must already know of an overlay that has not been laid out yet.
        controller->controlUnits().openControlUnitsPage();
        controller->controlUnits().openControlUnitsPage();
        widget_helpers::settle();
        QCOMPARE(_f->host.findChildren<ControlUnitsOverlayDialog *>().size(), 1);
    }
};

ZELVANE_TEST_MAIN(ControlUnitFlowTest)

} // namespace control_unit_flow_test

#include "control_unit_flow_test.moc"
