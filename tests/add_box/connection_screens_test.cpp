// What the connection pages show: the instruction column of each connection type, the
// process page's stage line, and pictures of every page at a wide and a narrow width.

#include "add_box_world.h"
#include "backend_fixture.h"
#include "test_main.h"

#include "add_box/application/add_box_types.h"
#include "add_box/application/connection_process_page_controller.h"
#include "add_box/application/wifi_selection_controller.h"
#include "add_box/presentation/connect_control_box_page.h"
#include "add_box/presentation/connection_process_page.h"
#include "add_box/presentation/connection_type_pages.h"
#include "add_box/presentation/control_box_by_cable_page.h"
#include "add_box/presentation/wifi_pages.h"
#include "common/connectivity/app_lifecycle.h"

#include <QJsonArray>
#include <QLabel>

namespace connection_screens_test {

using namespace std::chrono_literals;

// Checks the connection pages by looking for named widgets, by asking for the stage text of given
// seconds, and by grabbing a picture of each page it walks through. The picture case uses one
// window for its whole walk and goes back after most shots, so the order of its steps matters. It
// gives the unit its replies shortly before the page that needs them. Two kinds of time are in
// play: the fake clock drives the pages' logic, while animations and network replies need real
// waiting.
class ConnectionScreensTest : public BackendTestCase {
    Q_OBJECT

public:
    ConnectionScreensTest()
        : BackendTestCase(true)
    {
    }

private slots:
    // findChild also finds hidden widgets, so the negated checks demand that the Wi-Fi parts were
    // not built at all for a cable connection.
    void theCableConnectPageShowsOnlyTheCableCards()
    {
        AddBoxWorld world;
        world.window->open(RouteName::connectControlBoxPage,
                           {{AddBoxArguments::connectionType, AddBoxArguments::write(ConnectionType::cable)}});
        QWidget &host = world.window->host;
        QVERIFY(host.findChild<QWidget *>(QStringLiteral("instructionColumnCable")));
        QVERIFY(!host.findChild<QWidget *>(QStringLiteral("instructionColumnWifi")));
        QVERIFY(!host.findChild<QWidget *>(QStringLiteral("openSettingsLink")));
        QVERIFY(!host.findChild<QWidget *>(QStringLiteral("ifYouHaveQuestions")));
    }

    // The rows sit on both sides of each limit: 80 still belongs to the first stage and 79 to the
    // second, 40 to the second and 39 to the third. The keys must be spelled exactly as the page
    // returns them.
    void theStageLineFollowsTheSecondsLeft_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("key");
        QTest::newRow("150") << 150 << "getting_data";
        QTest::newRow("80") << 80 << "getting_data";
        QTest::newRow("79") << 79 << "connectin_control_unit_with_app";
        QTest::newRow("40") << 40 << "connectin_control_unit_with_app";
        QTest::newRow("39") << 39 << "connectin_control_unit_with_network";
        QTest::newRow("0") << 0 << "connectin_control_unit_with_network";
    }

    // stageKey is static and depends on the seconds alone, so this case needs no world and no
    // clock.
    void theStageLineFollowsTheSecondsLeft()
    {
        QFETCH(int, seconds);
        QFETCH(QString, key);
        QCOMPARE(ConnectionProcessPage::stageKey(seconds), key);
    }

    // The width becomes part of each picture's name, which keeps the two rows apart.
    void pictures_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }

    void pictures()
    {
        QFETCH(QSize, size);
        const QString width = QString::number(size.width());
        AddBoxWorld world(false, size);
        QWidget &host = world.window->host;
        // A name such as story gives add_box_story_1280. QVERIFY returns only from this lambda, so
        // an empty picture marks the case as failed while the remaining pages are still opened.
        const auto shoot = [&](const QString &name) {
            QTest::qWait(450); // the page's own slide-in animation runs on Qt's timers
            widget_helpers::settle();
            QVERIFY(!widget_helpers::grabPng(host, QStringLiteral("add_box_") + name + u'_' + width).isEmpty());
        };
        const auto back = [&] {
            world.window->navigator.back();
            widget_helpers::settle();
        };

        // This page is not left after its shot; it stays under the pages that follow, and each
        // back() returns towards it.
        world.window->open(RouteName::controlBoxConnectionSelectionPage);
        shoot(QStringLiteral("type_choice"));
        world.window->open(RouteName::storiesPage,
                           {{AddBoxArguments::connectionType, AddBoxArguments::write(ConnectionType::wifi)}});
        // Moves the story's bar on, so that the picture shows it partly filled.
        world.advance(5s);
        shoot(QStringLiteral("story"));
        back();
        for (ConnectionType type : {ConnectionType::wifi, ConnectionType::cable}) {
            world.window->open(RouteName::connectControlBoxPage,
                               {{AddBoxArguments::connectionType, AddBoxArguments::write(type)}});
            shoot(QStringLiteral("connect_") + enumName(type));
            back();
        }
        world.unit->on("GET", AddBoxWorld::wlansPath,
                       FakeReply::json(200, QJsonObject{{"wlans", QJsonArray{"Greenhouse", "Office", "Guest"}}}));
        world.window->open(RouteName::connectControlBoxPageWifiSelection,
                           {{AddBoxArguments::connectionNavigation,
                             AddBoxArguments::write(BoxConnectionNavigation::connection)}});
        // Taken before any return to the window, so no fetch has been started and the reply set
        // above is not in use yet.
        shoot(QStringLiteral("list_error"));
        // The resume starts the fetch. The reply comes in real time, so the list is awaited and
        // not expected at once.
        AppLifecycle::instance().report(AppLifecycleState::resumed);
        QTRY_VERIFY(host.findChild<QWidget *>(QStringLiteral("wifiList")));
        shoot(QStringLiteral("list"));
        world.window->open(RouteName::wifiLoginAndPasswordInputPage,
                           {{AddBoxArguments::connectionNavigation,
                             AddBoxArguments::write(BoxConnectionNavigation::connection)},
                            {AddBoxArguments::ssid, QStringLiteral("Greenhouse")}});
        shoot(QStringLiteral("password"));
        // Two pages are open here, the password page on top of the network list, so it takes two
        // steps back.
        back();
        back();
        world.window->open(RouteName::connectionInstructionPage,
                           {{AddBoxArguments::connectionNavigation, AddBoxArguments::write(ConnectionType::wifi)},
                            {AddBoxArguments::connectionSubtype,
                             AddBoxArguments::write(ConnectionSubtype::ethernetToWifi)}});
        shoot(QStringLiteral("instruction"));
        back();
        world.window->open(RouteName::controlBoxByCablePage,
                           {{AddBoxArguments::connectionNavigation,
                             AddBoxArguments::write(BoxConnectionNavigation::connection)}});
        shoot(QStringLiteral("cable"));
        back();
        // The process page starts a connection; the unit refuses it, which ends it.
        world.unit->on("GET", AddBoxWorld::keyPath, FakeReply::empty(500));
        // Must exist before the process page opens: the shot below waits in real time, and the
        // connection may already end during that wait.
        LogCapture log({.allZelvaneLines = true});
        world.window->open(RouteName::connectionProcessPage, {{AddBoxArguments::ssid, QStringLiteral("Greenhouse")}});
        shoot(QStringLiteral("process"));
        // The connection has to be over before the case returns and the world is destroyed.
        QVERIFY(world.runUntil(log, QStringLiteral("The connection ended: ")));
        // Lets what follows the end of the connection run on the fake clock while the window still
        // exists.
        world.advance(2s);
    }
};

ZELVANE_TEST_MAIN(ConnectionScreensTest)

} // namespace connection_screens_test

#include "connection_screens_test.moc"
