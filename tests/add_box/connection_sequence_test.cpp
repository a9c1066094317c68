// A connection over the unit's access point against a TLS unit and the fake backend, on the
// fake clock: what the unit and the backend receive, each ending's timeline on the inner
// page, and what never reaches the log.

#include "add_box_world.h"
#include "backend_fixture.h"
#include "test_main.h"

#include "add_box/application/add_box_types.h"
#include "add_box/presentation/add_box_sheets.h"

#include <QJsonObject>

namespace connection_sequence_test {

using namespace std::chrono_literals;

namespace {

// Each case waits for this prefix in the log. The ending word follows it, so a wait for the prefix
// alone stops at success and failure alike, and a later check tells them apart.
const QString ended = QStringLiteral("The connection ended: ");

QJsonObject createdUnit()
{
    return {{"mac", "AA:BB:CC:DD:EE:FF"}, {"status", "online"}};
}

// With present false the reply is still a 200 whose control_unit is null, so the request succeeds
// and only the unit is absent.
QJsonObject areaUnit(bool present)
{
    return {{"control_unit", present ? QJsonValue(createdUnit()) : QJsonValue(QJsonValue::Null)}};
}

} // namespace

// The access point and the window come from an AddBoxWorld local to each case, the backend from
// the base class's fixture. Replies must be scripted before open(), because opening the process
// page is what sets the connection going.
class ConnectionSequenceTest : public BackendTestCase {
    Q_OBJECT

public:
    ConnectionSequenceTest()
        : BackendTestCase(true)
    {
    }

private:
    FakeBackend &backend() { return _fixture->backend; }

    // The unit and the backend answer every step; each case changes what it tests.
    void scriptSuccess(AddBoxWorld &world)
    {
        // The same secret("key") is expected later as registration_key in the body sent to the
        // backend, which shows that the key travels from the unit to the registration unchanged.
        world.unit->on("GET", AddBoxWorld::keyPath, FakeReply::json(200, QJsonObject{{"key", secret("key")}}));
        world.unit->on("POST", AddBoxWorld::wifiPath, FakeReply::empty(204));
        backend().on("POST", AddBoxWorld::createPath, FakeReply::json(201, createdUnit()));
        backend().on("GET", AddBoxWorld::unitOfAreaPath, FakeReply::json(200, areaUnit(true)));
    }

    static void open(AddBoxWorld &world, BoxConnectionNavigation navigation)
    {
        // The password is made with secret(), so a log line that carried it would be caught by the
        // search for secretMark.
        world.window->open(RouteName::connectionProcessPage,
                           {{AddBoxArguments::ssid, QStringLiteral("Greenhouse")},
                            {AddBoxArguments::password, secret("pw")},
                            {AddBoxArguments::connection, AddBoxArguments::write(navigation)}});
    }

private slots:
    void aNewConnectionSendsBothBodiesAndEndsWithConfettiThenTheSheet()
    {
        // The capture is declared before the world, so it is already in place when the world is
        // built and is destroyed after it.
        LogCapture log({.allZelvaneLines = true});
        AddBoxWorld world;
        scriptSuccess(world);
        open(world, BoxConnectionNavigation::connection);
        QCOMPARE(world.currentRoute(), RouteName::connectionProcessPage);

        // The delays below count from this log line. runUntil moves the case up to the ending, and
        // from there the clock moves only by the given amounts.
        QVERIFY(world.runUntil(log, ended + QStringLiteral("success")));
        QCOMPARE(world.currentRoute(), RouteName::innerPage);
        QVERIFY(world.inner->controlUnits().connectedControlUnit.value().has_value());

        const auto wifi = world.unit->requestsTo("POST", AddBoxWorld::wifiPath);
        QCOMPARE(wifi.size(), 1);
        QCOMPARE(wifi.first().json().toObject(),
                 (QJsonObject{{"wlan", "Greenhouse"}, {"password", secret("pw")}}));
        const auto created = backend().requestsTo("POST", AddBoxWorld::createPath);
        QCOMPARE(created.size(), 1);
        QCOMPARE(created.first().json().toObject(),
                 (QJsonObject{{"registration_key", secret("key")}, {"growing_area_id", "ga1"}}));

        const QString success = translate(QStringLiteral("connection_control_unit_is_success"));
        // Each step is checked 1 ms before it is due and again when it is due. The message comes
        // at 499 + 1 = 500 ms, and the sheet 1149 + 1 = 1150 ms later, 1650 ms after the ending.
        world.advance(499ms);
        QCOMPARE(world.messageBoxesWith(success), 0);
        world.advance(1ms);
        QCOMPARE(world.messageBoxesWith(success), 1);
        world.advance(1149ms);
        QVERIFY(!AddBoxSheets::isBoxConnectedSheetOpen());
        world.advance(1ms);
        QVERIFY(AddBoxSheets::isBoxConnectedSheetOpen());
        QCOMPARE(world.window->host.findChildren<QWidget *>(QStringLiteral("boxConnectedSheet")).size(), 1);
        // A second call while it is open shows nothing more.
        QVERIFY(!AddBoxSheets::showBoxConnectedPositiveResult());
        // Tapping the button must also clear the open state that isBoxConnectedSheetOpen()
        // reports, not just hide the widget.
        AutomationWindow::tap(world.window->host.findChild<QWidget *>(QStringLiteral("boxConnectedGreat")));
        QVERIFY(!AddBoxSheets::isBoxConnectedSheetOpen());

        // Checked last, so that the search covers the log of the whole run, the sheet included.
        QVERIFY(!log.text().contains(secretMark));
    }

    void aReconnectionEndsWithTheConfettiOnly()
    {
        LogCapture log({.allZelvaneLines = true});
        AddBoxWorld world;
        scriptSuccess(world);
        open(world, BoxConnectionNavigation::reconnection);
        QVERIFY(world.runUntil(log, ended + QStringLiteral("success")));
        world.advance(500ms);
        QCOMPARE(world.messageBoxesWith(translate(QStringLiteral("connection_control_unit_is_success"))), 1);
        // This reaches 3500 ms after the ending, well past the 1650 ms at which a new connection
        // shows its sheet.
        world.advance(3s);
        QVERIFY(!AddBoxSheets::isBoxConnectedSheetOpen());
    }

    void aWifiCommandMetByAClosedConnectionGoesOn()
    {
        LogCapture log({.allZelvaneLines = true});
        AddBoxWorld world;
        scriptSuccess(world);
        // Set after scriptSuccess() so that it takes the place of the 204 given there for the same
        // path.
        world.unit->on("POST", AddBoxWorld::wifiPath, FakeReply::dropped());
        open(world, BoxConnectionNavigation::reconnection);
        // Waiting for the prefix alone lets a failed connection stop the wait too, so the next
        // line reports the wrong ending instead of a timeout.
        QVERIFY(world.runUntil(log, ended));
        QVERIFY(log.contains(ended + QStringLiteral("success")));
        // One registration shows that the dropped reply neither stopped the sequence nor made it
        // register twice.
        QCOMPARE(backend().requestsTo("POST", AddBoxWorld::createPath).size(), 1);
        world.advance(2s);
    }

    void everyFailureEndsWithTheCrossThenTheErrorBar_data()
    {
        // The first five columns set up the unit, the backend and the area; registrationSent is
        // the expectation, whether the create request goes out before the sequence stops.
        QTest::addColumn<FakeReply>("keyReply");
        QTest::addColumn<bool>("unitOfAnotherRoot");
        QTest::addColumn<FakeReply>("createReply");
        QTest::addColumn<bool>("areaOpen");
        QTest::addColumn<bool>("unitFoundAfterwards");
        QTest::addColumn<bool>("registrationSent");

        const FakeReply key = FakeReply::json(200, QJsonObject{{"key", secret("key")}});
        const FakeReply created = FakeReply::json(201, createdUnit());
        // Each row breaks one step and leaves the others as in a success. Here the create reply is
        // 201 and the area has its unit, so only the key reply can cause the failure.
        QTest::newRow("key answered 500") << FakeReply::empty(500) << false << created << true << true << false;
        QTest::newRow("key refused 403") << FakeReply::empty(403) << false << created << true << true << false;
        QTest::newRow("unit outside the root") << key << true << created << true << true << false;
        QTest::newRow("backend refuses 409") << key << false << FakeReply::empty(409) << true << true << true;
        QTest::newRow("backend refuses 400") << key << false << FakeReply::empty(400) << true << true << true;
        QTest::newRow("no growing area id") << key << false << created << false << true << false;
        // The registration itself is answered 201. The failure comes from the area's unit being
        // null afterwards, so the create request is still expected once.
        QTest::newRow("no unit after the registration") << key << false << created << true << false << true;
    }

    void everyFailureEndsWithTheCrossThenTheErrorBar()
    {
        QFETCH(FakeReply, keyReply);
        QFETCH(bool, unitOfAnotherRoot);
        QFETCH(FakeReply, createReply);
        QFETCH(bool, areaOpen);
        QFETCH(bool, unitFoundAfterwards);
        QFETCH(bool, registrationSent);

        LogCapture log({.allZelvaneLines = true});
        AddBoxWorld world(unitOfAnotherRoot);
        world.unit->on("GET", AddBoxWorld::keyPath, keyReply);
        world.unit->on("POST", AddBoxWorld::wifiPath, FakeReply::empty(204));
        backend().on("POST", AddBoxWorld::createPath, createReply);
        backend().on("GET", AddBoxWorld::unitOfAreaPath, FakeReply::json(200, areaUnit(unitFoundAfterwards)));
        // The id must be cleared before open(), so that the connection never sees it.
        if (!areaOpen)
            world.inner->growingAreaId.clear();
        open(world, BoxConnectionNavigation::connection);

        QVERIFY(world.runUntil(log, ended));
        QVERIFY(log.contains(ended + QStringLiteral("failure")));
        QCOMPARE(world.currentRoute(), RouteName::innerPage);
        QCOMPARE(backend().requestsTo("POST", AddBoxWorld::createPath).size(), registrationSent ? 1 : 0);

        // The cross is due at 149 + 1 = 150 ms after the ending and the error bar 399 + 1 = 400 ms
        // later, at 550 ms. Each is checked 1 ms early as well.
        world.advance(149ms);
        QCOMPARE(world.crosses(), 0);
        world.advance(1ms);
        QCOMPARE(world.crosses(), 1);
        world.advance(399ms);
        QVERIFY(!world.inner->isErrorSnackBarVisible.value());
        world.advance(1ms);
        QVERIFY(world.inner->isErrorSnackBarVisible.value());
        QVERIFY(!AddBoxSheets::isBoxConnectedSheetOpen());

        QVERIFY(!log.text().contains(secretMark));
    }
};

ZELVANE_TEST_MAIN(ConnectionSequenceTest)

} // namespace connection_sequence_test

#include "connection_sequence_test.moc"
