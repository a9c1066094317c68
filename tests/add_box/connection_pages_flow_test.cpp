// The pages around the connection: the unit's network list and its cycles, the checks before
// it, the stories, the reconnection instruction, the cable page, and arguments of the wrong
// shape. Driven through the application's routes on the fake clock.

#include "add_box_world.h"
#include "backend_fixture.h"
#include "test_main.h"

#include "add_box/application/add_box_types.h"
#include "add_box/application/connect_control_box_controller.h"
#include "add_box/application/connection_type_controllers.h"
#include "add_box/application/control_box_by_cable_page_controller.h"
#include "add_box/application/wifi_name_and_password_page_controller.h"
#include "add_box/application/wifi_selection_controller.h"
#include "add_box/stories/story_controller.h"
#include "add_box/stories/story_screen.h"
#include "common/connectivity/app_lifecycle.h"
#include "common/connectivity/connectivity_monitor.h"
#include "common/connectivity/my_connectivity.h"
#include "common/widgets/buttons/kit_button.h"

#include <QJsonArray>

namespace connection_pages_flow_test {

using namespace std::chrono_literals;

namespace {

// Opens the connection pages through the window's routes and checks what their controllers, the
// route stack and the fake unit's request list show afterwards. Each case builds its own
// AddBoxWorld, opens a route with encoded arguments and looks the page's controller up in the
// registry. The fake clock moves only when a case moves it, while the unit's replies arrive in
// real time, so network results are awaited with the QTRY macros. Lifecycle events are reported by
// hand, and the network kind comes from a shared KindsMonitor. That monitor and the dialog
// counters must be installed before a world exists and removed after it is gone.
class KindsMonitor final : public ConnectivityMonitor {
    Q_OBJECT
public:
    // Public so that a case can set the links of the machine directly; it has to do so before the
    // tap that runs the checks.
    QList<ConnectionKind> kinds{ConnectionKind::wifi};
    QList<ConnectionKind> connectionKinds() const override { return kinds; }
    // The internet counts as reachable whatever the kinds are, so cases differ by the kind of link
    // alone.
    QCoro::Task<bool> isInternetReachable() override { co_return true; }
};

// Asks isRegistered first and gives null for a controller that is not there, so a page that did
// not open shows up as a failed QVERIFY in the cases that check the pointer.
template<typename T>
T *controller()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isRegistered<T>() ? registry.find<T>() : nullptr;
}

// Encodes the value with AddBoxArguments::write instead of passing the enum itself, because the
// pages refuse an argument of another shape.
QVariantMap navigation(BoxConnectionNavigation value)
{
    return {{AddBoxArguments::connectionNavigation, AddBoxArguments::write(value)}};
}

QVariantMap connectionType(ConnectionType value)
{
    return {{AddBoxArguments::connectionType, AddBoxArguments::write(value)}};
}

} // namespace

// Qt Test runs every case and data row on one object of this class, so the members keep their
// values between cases and init has to reset them.
class ConnectionPagesFlowTest : public BackendTestCase {
    Q_OBJECT

public:
    ConnectionPagesFlowTest()
        : BackendTestCase(true)
    {
    }

private:
    // Held by the fixture and not by a case, because ConnectivityMonitor keeps a plain pointer to
    // it for as long as a world lives.
    KindsMonitor _monitor;
    // Raised by the callbacks given to MyConnectivity in init; no real dialog is shown.
    int _wifiDialogs = 0;
    int _locationDialogs = 0;

    // Opens the network list for a first connection. Opening alone fetches nothing: the case must
    // then report a resume or emit statusChanged. The result is null if the page did not open.
    WifiSelectionController *openList(AddBoxWorld &world)
    {
        world.window->open(RouteName::connectControlBoxPageWifiSelection, navigation(BoxConnectionNavigation::connection));
        return controller<WifiSelectionController>();
    }

private slots:
    // Runs before each case and each data row, ahead of the case's own world.
    void init()
    {
        startFixture();
        ConnectivityMonitor::setShared(&_monitor);
        // A case may have left other kinds here, so every case starts on Wi-Fi alone.
        _monitor.kinds = {ConnectionKind::wifi};
        _wifiDialogs = 0;
        _locationDialogs = 0;
        // Location is reported as switched off while the road to the unit does not need it. A
        // location count above 0 would therefore mean that the checks asked for it all the same.
        MyConnectivity::setServices({.showNoWifiDialog = [this] { ++_wifiDialogs; },
                                     .showNoLocationDialog = [this] { ++_locationDialogs; },
                                     .isLocationServiceEnabled = [] { return false; },
                                     .controlUnitRoadNeedsLocation = false});
    }

    // Runs after a failed case too. The world was a local of the case and is already destroyed, so
    // no page is left to use the services and the monitor taken away here.
    void cleanup()
    {
        MyConnectivity::setServices({});
        ConnectivityMonitor::setShared(nullptr);
        stopFixture();
    }

    // --- the unit's networks ---

    void theListFetchesOnlyOnAReturnAndKeepsTheUnitsOrder()
    {
        AddBoxWorld world;
        // The names are unsorted and B-net comes twice, so sorting the list or dropping duplicates
        // would change the result compared below.
        world.unit->on("GET", AddBoxWorld::wlansPath,
                       FakeReply::json(200, QJsonObject{{"wlans", QJsonArray{"B-net", "A-net", "B-net"}}}));
        WifiSelectionController *list = openList(world);
        QVERIFY(list);
        // Five seconds of fake time with the page open and no lifecycle event: the request count
        // must stay at 0.
        world.advance(5s);
        QCOMPARE(world.unit->requestsTo("GET", AddBoxWorld::wlansPath).size(), 0);

        AppLifecycle::instance().report(AppLifecycleState::resumed);
        QVERIFY(list->isFetching());
        // A cycle starts with its full length; the first second has not passed yet.
        QCOMPARE(list->secondsLeft.value(), WifiSelectionController::cycleSeconds);
        // A return during the cycle starts nothing more.
        AppLifecycle::instance().report(AppLifecycleState::resumed);
        QTRY_COMPARE(list->ssids.value(), (QStringList{"B-net", "A-net", "B-net"}));
        QCOMPARE(world.unit->requestsTo("GET", AddBoxWorld::wlansPath).size(), 1);
        QVERIFY(!list->isLoading.value());

        // Joining from the panel without leaving the window counts as a return.
        emit _monitor.statusChanged();
        // The reply has ended the loading of the first cycle, so this signal is free to start
        // another one and the count goes from 1 to 2.
        QTRY_COMPARE(world.unit->requestsTo("GET", AddBoxWorld::wlansPath).size(), 2);
    }

    // One cycle is interrupted by a pause and a second one runs out before the unit has answered.
    void aPauseStopsTheCountdownAndThirtySecondsEndTheWait()
    {
        AddBoxWorld world;
        // The unit answers only after the wait has ended on the fake clock.
        world.unit->on("GET", AddBoxWorld::wlansPath,
                       FakeReply::json(200, QJsonObject{{"wlans", QJsonArray{"Late"}}}).delayed(1500ms));
        WifiSelectionController *list = openList(world);
        AppLifecycle::instance().report(AppLifecycleState::resumed);
        world.advance(3s);
        // The cycle starts at 30 and 3 s have passed, which leaves 27.
        QCOMPARE(list->secondsLeft.value(), 27);
        AppLifecycle::instance().report(AppLifecycleState::paused);
        QVERIFY(!list->isFetching());
        world.advance(5s);
        // Still 27 and not 22: the 5 s spent paused are not counted.
        QCOMPARE(list->secondsLeft.value(), 27);

        AppLifecycle::instance().report(AppLifecycleState::resumed);
        // A resume after a pause begins a new cycle at 30; it does not go on from 27.
        QCOMPARE(list->secondsLeft.value(), 30);
        world.advance(30s);
        // At exactly 30 s the page still waits. The wait ends within the next second, hence the
        // separate step of 1 s below.
        QVERIFY(list->isLoading.value());
        world.advance(1s);
        QVERIFY(!list->isLoading.value());
        QVERIFY(!list->isFetching());
        // A reply that still comes fills the list.
        QTRY_COMPARE(list->ssids.value(), QStringList{"Late"});
    }

    // The third reply is well formed but holds an empty list, which the page must treat as a
    // failure like the other two.
    void aFailedFetchShowsTheErrorBlock_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("unit answers 500") << FakeReply::empty(500);
        QTest::newRow("unreadable reply") << FakeReply::raw(200, "not json");
        QTest::newRow("no networks") << FakeReply::json(200, QJsonObject{{"wlans", QJsonArray{}}});
    }

    void aFailedFetchShowsTheErrorBlock()
    {
        QFETCH(FakeReply, reply);
        AddBoxWorld world;
        world.unit->on("GET", AddBoxWorld::wlansPath, reply);
        WifiSelectionController *list = openList(world);
        QWidget &host = world.window->host;
        AppLifecycle::instance().report(AppLifecycleState::resumed);
        widget_helpers::settle();
        // The request is still under way here. findChild also finds hidden widgets, so the negated
        // checks further down mean that a widget is absent, not merely out of sight.
        QVERIFY(host.findChild<QWidget *>(QStringLiteral("waitingBox")));
        // Waits in real time for the reply; the fake clock stands still, so it cannot be the
        // countdown that ends the loading.
        QTRY_VERIFY(!list->isLoading.value());
        // The controller's value has changed, but the page may still have to rebuild itself before
        // its widgets can be looked up.
        widget_helpers::settle();
        QVERIFY(host.findChild<QWidget *>(QStringLiteral("wifiError")));
        QVERIFY(!host.findChild<QWidget *>(QStringLiteral("waitingBox")));
        QVERIFY(!host.findChild<QWidget *>(QStringLiteral("wifiList")));
    }

    // --- the checks before the list ---

    void theChecksAskForNoLocationButForWifi_data()
    {
        QTest::addColumn<QList<ConnectionKind>>("kinds");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("wifiDialogs");
        QTest::newRow("on Wi-Fi") << QList<ConnectionKind>{ConnectionKind::wifi}
                                  << RouteName::connectControlBoxPageWifiSelection << 0;
        QTest::newRow("Ethernet only") << QList<ConnectionKind>{ConnectionKind::ethernet} << RouteName::connectControlBoxPage
                                       << 1;
        // Wi-Fi together with a mobile link is turned away just like Ethernet alone: the page
        // stays where it is and one dialog is asked for.
        QTest::newRow("Wi-Fi and mobile") << QList<ConnectionKind>{ConnectionKind::wifi, ConnectionKind::mobile}
                                          << RouteName::connectControlBoxPage << 1;
    }

    void theChecksAskForNoLocationButForWifi()
    {
        QFETCH(QList<ConnectionKind>, kinds);
        QFETCH(QString, route);
        QFETCH(int, wifiDialogs);
        // Must be set before the tap, which runs the checks on the kinds of that moment.
        _monitor.kinds = kinds;
        AddBoxWorld world;
        world.window->open(RouteName::connectControlBoxPage, connectionType(ConnectionType::wifi));
        auto *connect = world.window->host.findChild<KitButton *>(QStringLiteral("connectBox"));
        QVERIFY(connect);
        AutomationWindow::tap(connect);
        QCOMPARE(world.currentRoute(), route);
        QCOMPARE(_wifiDialogs, wifiDialogs);
        // Stays 0 in all rows although the services report location as switched off.
        QCOMPARE(_locationDialogs, 0);
    }

    // --- stories ---

    void theStoriesHandOverOnceAfterTheirLastPage_data()
    {
        // The Wi-Fi story has one page more than the cable story.
        QTest::addColumn<ConnectionType>("type");
        QTest::addColumn<int>("pages");
        QTest::newRow("wifi") << ConnectionType::wifi << 4;
        QTest::newRow("cable") << ConnectionType::cable << 3;
    }

    // Goes through the whole story: a tap that changes nothing, the automatic turns, the hand-over
    // by the button, and a long wait that must not hand over again.
    void theStoriesHandOverOnceAfterTheirLastPage()
    {
        QFETCH(ConnectionType, type);
        QFETCH(int, pages);
        AddBoxWorld world;
        world.window->open(RouteName::storiesPage, connectionType(type));
        auto *stories = controller<StoryController>();
        QVERIFY(stories);
        QCOMPARE(stories->pages.size(), pages);
        auto *screen = world.window->host.findChild<StoryScreen *>();
        QCOMPARE(screen->progressRow()->pages(), pages);
        // In both rows the last event number equals the page count: 3 for cable and 4 for Wi-Fi.
        QCOMPARE(stories->pages.last().eventNumber, pages == 3 ? 3 : 4);

        // A tap on the left half of the first page keeps it and its progress.
        world.advance(1s);
        const double progress = stories->progress.value();
        QTest::mouseClick(screen->pageView(), Qt::LeftButton, {}, QPoint(10, 10));
        // Gives a page turn time to finish, had the tap started one.
        world.advance(150ms);
        QCOMPARE(stories->currentPage.value(), 0);
        // The bar has gone on from its value before the click, so the tap did not restart it.
        QVERIFY(stories->progress.value() > progress);

        // Each page turns by itself after about 15 s.
        for (int page = 1; page < pages; ++page) {
            // Each round takes 15.35 s and the first page already had 1.15 s. The fourth Wi-Fi
            // page is thus checked at 1.15 + 3 × 15.35 = 47.2 s, well before its own time runs out
            // at about 60 s.
            world.advance(15200ms);
            world.advance(150ms);
            QCOMPARE(stories->currentPage.value(), page);
        }
        // Taken on the last page, before the hand-over. The same depth afterwards shows that the
        // connect page replaced the story instead of being put on top of it.
        const int depth = int(world.window->navigator.stack().size());
        AutomationWindow::tap(world.window->host.findChild<QWidget *>(QStringLiteral("storyNext")));
        QCOMPARE(world.currentRoute(), RouteName::connectControlBoxPage);
        QCOMPARE(int(world.window->navigator.stack().size()), depth);
        auto *connect = controller<ConnectControlBoxController>();
        QVERIFY(connect);
        QCOMPARE(connect->connectionType, type);
        // Longer than the last page would have run, so a leftover story timer would have opened a
        // second connect page by now.
        world.advance(60s);
        QCOMPARE(world.currentRoute(), RouteName::connectControlBoxPage);
        QCOMPARE(int(world.window->navigator.stack().size()), depth);
    }

    // A sideways swipe shows the neighbouring page with a fresh bar; past either end it does
    // nothing, so swiping never hands over to the connect page.
    void swipesTurnBetweenStoryPages()
    {
        AddBoxWorld world;
        world.window->open(RouteName::storiesPage, connectionType(ConnectionType::cable));
        auto *stories = controller<StoryController>();
        QVERIFY(stories);
        QWidget *view = world.window->host.findChild<StoryScreen *>()->pageView();
        const int middle = view->height() / 2;
        // Sends a press and a release with no moves between them. The release lies 5 pixels lower,
        // so a swipe need not be perfectly level, and 150 ms let the turn finish.
        const auto swipe = [&](int fromX, int toX) {
            QTest::mousePress(view, Qt::LeftButton, {}, QPoint(fromX, middle));
            QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(toX, middle + 5));
            world.advance(150ms);
        };
        const int right = view->width() - 20;
        world.advance(2s);
        swipe(right, 20); // to the left: the next page
        QCOMPARE(stories->currentPage.value(), 1);
        // Only 150 ms have passed on the new page. With a bar that fills evenly over about 15 s
        // that is near 0.01, while the 2 s spent on the first page would be near 0.13.
        QVERIFY(stories->progress.value() < 0.05);
        swipe(20, right); // to the right: back
        QCOMPARE(stories->currentPage.value(), 0);
        swipe(20, right); // nothing before the first page
        QCOMPARE(stories->currentPage.value(), 0);
        swipe(right, 20);
        swipe(right, 20);
        // Two swipes from page 0 reach page 2, the last of the three cable pages.
        QCOMPARE(stories->currentPage.value(), 2);
        swipe(right, 20); // past the last page
        QCOMPARE(stories->currentPage.value(), 2);
        QCOMPARE(world.currentRoute(), RouteName::storiesPage);
        // A press that barely moves is still a tap: on the left half it turns back.
        swipe(30, 30 + int(StoryScreen::swipeDistance) - 10);
        QCOMPARE(stories->currentPage.value(), 1);
    }

    void storiesLeftBackwardsNeverHandOver()
    {
        AddBoxWorld world;
        world.window->open(RouteName::storiesPage, connectionType(ConnectionType::cable));
        // One long step must carry out both turns, at about 15 s and 30 s, and stops before the
        // last page ends.
        world.advance(31s); // on the last page
        QCOMPARE(controller<StoryController>()->currentPage.value(), 2);
        world.window->navigator.back();
        // Far more than the rest of the last page, so a timer that outlived the story would show
        // itself by opening the connect page.
        world.advance(60s);
        QCOMPARE(world.currentRoute(), RouteName::innerPage);
    }

    // --- reconnection ---

    void theReconnectionInstructionStartsTheChange_data()
    {
        // The target is the second half of the subtype's name. Only the change from Ethernet to
        // Wi-Fi goes through here; the other two return to the choice of change and show a cross.
        QTest::addColumn<ConnectionSubtype>("subtype");
        QTest::addColumn<ConnectionType>("target");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("crosses");
        QTest::newRow("ethernetToWifi") << ConnectionSubtype::ethernetToWifi << ConnectionType::wifi
                                        << RouteName::connectControlBoxPageWifiSelection << 0;
        QTest::newRow("wifiToWifi") << ConnectionSubtype::wifiToWifi << ConnectionType::wifi
                                    << RouteName::changeConnectionTypePage << 1;
        QTest::newRow("wifiToEthernet") << ConnectionSubtype::wifiToEthernet << ConnectionType::cable
                                        << RouteName::changeConnectionTypePage << 1;
    }

    void theReconnectionInstructionStartsTheChange()
    {
        QFETCH(ConnectionSubtype, subtype);
        QFETCH(ConnectionType, target);
        QFETCH(QString, route);
        QFETCH(int, crosses);
        AddBoxWorld world;
        world.window->open(RouteName::selectCurrentConnectionTypePage);
        // The subtype's first half decides which card is tapped as the current connection.
        const bool fromWifi = subtype == ConnectionSubtype::wifiToWifi || subtype == ConnectionSubtype::wifiToEthernet;
        AutomationWindow::tap(world.window->host.findChild<QWidget *>(fromWifi ? QStringLiteral("wifiCard")
                                                                               : QStringLiteral("cableCard")));
        QCOMPARE(world.currentRoute(), RouteName::changeConnectionTypePage);
        // The cards are named after the subtype, for example wifiToWifiCard.
        AutomationWindow::tap(world.window->host.findChild<QWidget *>(enumName(subtype) + QStringLiteral("Card")));
        QCOMPARE(world.currentRoute(), RouteName::connectionInstructionPage);
        auto *instruction = controller<ConnectionInstructionPageController>();
        QCOMPARE(instruction->connectionType.value(), target);
        auto *change = world.window->host.findChild<KitButton *>(QStringLiteral("change"));
        AutomationWindow::tap(change);
        // Only the row without a cross needs the clock: its change takes 1000 ms, checked from
        // both sides with 999 ms and then 1 ms. The other rows must have their result right after
        // the tap.
        if (crosses == 0) {
            QVERIFY(instruction->isPopUpRequest.value());
            // Taps while the change runs are ignored.
            AutomationWindow::tap(change);
            world.advance(999ms);
            QCOMPARE(world.currentRoute(), RouteName::connectionInstructionPage);
            world.advance(1ms);
        }
        QCOMPARE(world.currentRoute(), route);
        QCOMPARE(world.crosses(), crosses);
        if (crosses == 0) {
            // The list has to know that it serves a reconnection and not a first connection.
            QCOMPARE(controller<WifiSelectionController>()->connectionNavigation, BoxConnectionNavigation::reconnection);
            // The instruction page has left the stack, so going back from the list cannot return
            // to it.
            QCOMPARE(int(world.window->navigator.stack().count(RouteName::connectionInstructionPage)), 0);
        }
    }

    void theInstructionNamesTheOpenArea()
    {
        AddBoxWorld world;
        // This page takes a ConnectionType under the connectionNavigation key, with the subtype
        // beside it, so the navigation() helper does not fit here.
        world.window->open(RouteName::connectionInstructionPage,
                           {{AddBoxArguments::connectionNavigation, AddBoxArguments::write(ConnectionType::wifi)},
                            {AddBoxArguments::connectionSubtype, AddBoxArguments::write(ConnectionSubtype::ethernetToWifi)}});
        auto *main = world.window->host.findChild<QLabel *>(QStringLiteral("instructionMainText"));
        QVERIFY(main);
        // The name comes from the area that the world gave to the inner page's controller; the
        // arguments do not carry it.
        QVERIFY(main->text().contains(QStringLiteral("North Greenhouse")));
        QVERIFY(!main->text().contains(u'@'));
    }

    // --- by cable ---

    void theCablePageStaysInItsFirstStepAndActsNoMoreOnceClosed()
    {
        AddBoxWorld world;
        // The unit would hand out a key if asked, so the empty request list below shows that the
        // page never asked.
        world.unit->on("GET", AddBoxWorld::keyPath, FakeReply::json(200, QJsonObject{{"key", secret("key")}}));
        world.window->open(RouteName::controlBoxByCablePage, navigation(BoxConnectionNavigation::connection));
        auto *cable = controller<ControlBoxByCablePageController>();
        QVERIFY(cable);
        // Leaving the window and returning must not move the page past its first step.
        AppLifecycle::instance().report(AppLifecycleState::paused);
        AppLifecycle::instance().report(AppLifecycleState::resumed);
        world.advance(1s);
        QVERIFY(cable->isConnectingToBox.value());
        QVERIFY(!cable->isConnectEnabled.value());
        QVERIFY(!cable->hasRegistrationKey());
        QCOMPARE(world.unit->requests().size(), 0);
        auto *connect = world.window->host.findChild<KitButton *>(QStringLiteral("cableConnect"));
        QVERIFY(connect);
        QVERIFY(!connect->isActive());

        // From here on only the world is checked: neither a resume nor 400 s of fake time may
        // bring a cross, an error bar or another route.
        world.window->navigator.back();
        AppLifecycle::instance().report(AppLifecycleState::resumed);
        world.advance(400s);
        QCOMPARE(world.currentRoute(), RouteName::innerPage);
        QCOMPARE(world.crosses(), 0);
        QVERIFY(!world.inner->isErrorSnackBarVisible.value());
    }

    // --- arguments ---

    void anArgumentOfTheWrongShapeLeavesThePageUnopened_data()
    {
        // The rows cover a value of the wrong type, an unknown name, and arguments that are
        // missing altogether.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("arguments");
        const QVariantMap wrongType{{AddBoxArguments::connectionType, 3}};
        const QVariantMap unknownNavigation{{AddBoxArguments::connectionNavigation, QStringLiteral("sideways")}};
        QTest::newRow("stories") << RouteName::storiesPage << wrongType;
        QTest::newRow("connect") << RouteName::connectControlBoxPage << QVariantMap();
        QTest::newRow("list") << RouteName::connectControlBoxPageWifiSelection << unknownNavigation;
        QTest::newRow("password") << RouteName::wifiLoginAndPasswordInputPage << QVariantMap();
        QTest::newRow("cable") << RouteName::controlBoxByCablePage << QVariantMap{{AddBoxArguments::connectionNavigation, 1}};
        QTest::newRow("change") << RouteName::changeConnectionTypePage << unknownNavigation;
        // The navigation value is there, but the connectionSubtype that belongs with it is
        // missing.
        QTest::newRow("instruction") << RouteName::connectionInstructionPage
                                     << QVariantMap{{AddBoxArguments::connectionNavigation, QStringLiteral("wifi")}};
    }

    void anArgumentOfTheWrongShapeLeavesThePageUnopened()
    {
        QFETCH(QString, route);
        QFETCH(QVariantMap, arguments);
        // Created before the page is opened, because the refusal is logged during that call.
        LogCapture log({.category = "zelvane.addbox"});
        AddBoxWorld world;
        world.window->open(route, arguments);
        world.advance(1s);
        // A refused page leaves the stack as it was, with the inner page on top.
        QCOMPARE(world.currentRoute(), RouteName::innerPage);
        QVERIFY(log.contains(QStringLiteral("the page is not opened")));
    }

    // --- name and password ---

    void connectNeedsANetworkNameOnlyAndSendsAnEmptyPassword()
    {
        AddBoxWorld world;
        world.window->open(RouteName::wifiLoginAndPasswordInputPage,
                           {{AddBoxArguments::connectionNavigation, AddBoxArguments::write(BoxConnectionNavigation::connection)},
                            {AddBoxArguments::ssid, QStringLiteral("Greenhouse")}});
        auto *page = controller<WifiNameAndPasswordPageController>();
        // The name came with the arguments and no password was typed, yet the button is already
        // enabled.
        QVERIFY(page->isEnable.value());
        QCOMPARE(page->networkNameController().text(), QStringLiteral("Greenhouse"));
        // The process page would start a connection: keep the unit silent, it is not the case here.
        world.unit->on("GET", AddBoxWorld::keyPath, FakeReply::empty(500));
        AutomationWindow::tap(world.window->host.findChild<QWidget *>(QStringLiteral("connectWifi")));
        QCOMPARE(world.currentRoute(), RouteName::connectionProcessPage);
        const QVariantMap sent = world.window->navigator.arguments();
        QCOMPARE(sent.value(AddBoxArguments::ssid).toString(), QStringLiteral("Greenhouse"));
        QCOMPARE(sent.value(AddBoxArguments::password).toString(), QString());
        // Has to exist before runUntil moves the clock, since the awaited line is looked for in
        // this log.
        LogCapture log({.allZelvaneLines = true});
        // Lets the connection end first, so that it does not run on behind the second half of the
        // case.
        QVERIFY(world.runUntil(log, QStringLiteral("The connection ended: ")));
        world.advance(1s);

        world.window->open(RouteName::wifiLoginAndPasswordInputPage,
                           {{AddBoxArguments::connectionNavigation, AddBoxArguments::write(BoxConnectionNavigation::connection)}});
        // Without an ssid argument the name field starts empty, which keeps the button disabled.
        QVERIFY(!controller<WifiNameAndPasswordPageController>()->isEnable.value());
    }
};

// Q_OBJECT classes defined in a .cpp need the .moc include at the end of the file, or their
// meta-objects are missing when the test is linked.
ZELVANE_TEST_MAIN(ConnectionPagesFlowTest)

} // namespace connection_pages_flow_test

#include "connection_pages_flow_test.moc"
