/*
 * Runs the main menu's controller against scripted replies and a clock moved by hand: choosing a
 * company, loading the user and the growing areas, recovering when the server fails, leaving
 * companies, checking access and closing in the middle of a request. A test scripts replies by
 * method and path before the step that needs them, and a list of replies is handed out in order.
 * It then compares the controller's observable values with what leaves it: requests, saved
 * preferences, the published company id and the route stack. runTask carries a step to its end,
 * while Started leaves it running so that the state in between can be checked.
 */
#include "main_menu_fixture.h"
#include "test_main.h"

#include "common/data/api_client.h"
#include "common/session/preferences.h"
#include "common/connectivity/network_status_getter.h"
#include "common/pop_ups/popup_manager.h"
#include "common/widgets/buttons/kit_button.h"
#include "main_menu/application/main_menu_user_intake.h"
#include "main_menu/application/registered_main_menu_access.h"
#include "main_menu/presentation/role/pop_up/role_dialogs.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/http/http_interceptor.h"
#include "wizard/growing_area_changes.h"

#include <QApplication>
#include <QJsonDocument>
#include <QUrl>

namespace main_menu_controller_test {

using namespace std::chrono_literals;

namespace {

// Takes the same way through JSON parsing as a backend reply, so entries with a null or empty
// company id reach the controller as parsing leaves them.
Me userWith(const QJsonArray &roles)
{
    return Me::fromJson(meJson(roles));
}

QString selectedId(const MainMenuController &controller)
{
    return controller.selectedCompanyId();
}

// The reasons of the cancelled requests to one path, as the client reports them.
class CancelReasons final : public HttpInterceptor {
public:
    // The path is compared without query or host, so the caller passes just the path.
    explicit CancelReasons(QString path)
        : _path(std::move(path))
    {
    }
    QStringList reasons;

    // Failed requests to other paths and failures of other kinds also pass through here, so both
    // the kind and the path are checked before a reason is kept.
    QCoro::Task<ErrorStep> onError(HttpError error) override
    {
        if (error.kind() == HttpError::Kind::Cancelled && QUrl(error.request().url).path() == _path)
            reasons << error.message();
        // The error goes on unchanged, so that watching does not alter what the caller gets. It is
        // moved only here, after its message has been read.
        co_return ErrorStep(std::move(error));
    }

private:
    QString _path;
};

} // namespace

class MainMenuControllerTest : public QObject {
    Q_OBJECT

private slots:
    // Each test starts with its own fixture and therefore with no recorded requests, which lets
    // the tests compare absolute counts.
    void init() { _fixture = std::make_unique<MainMenuFixture>(); }
    void cleanup() { _fixture.reset(); }

    void preferredCompanyChoice_data();
    void preferredCompanyChoice();
    void signedOutStartEndsTheSessionWithoutARequest();
    void startLoadsUserAndGrowingAreas();
    void signInHandsTheUserToTheRegisteredMainMenu();
    void profileAndFeedSeeTheMainMenusUser();
    void savedAndCreatedGrowingAreasReachTheList();
    void staleReplyIsDroppedAfterASwitch();
    void selectingTheSelectedCompanyDoesNotReload();
    void serverUnavailableProbeEvery15Seconds();
    void probeIsSingleFlight();
    void updateButtonLeavesTheModeAndReloads();
    void forbiddenCompanyMovesToAnother();
    void secondForbiddenInOneLoadShowsTheFailure();
    void forbiddenWithoutAnotherCompanyEmptiesTheList();
    void leaveCompany_data();
    void leaveCompany();
    void cancelledLeaveShowsNothing();
    void aSecondLeaveRestartsTheRunningOne();
    void deletingTheLastCompanyReturnsToTheMainMenu();
    void companyEditsAndListEdits();
    void accessChecks_data();
    void accessChecks();
    void noAccessPopupFollowsTheSelectedRole();
    void closedMenuWritesNothing_data();
    void closedMenuWritesNothing();

private:
    // Scripts one user reply and the areas of the companies in the map, then starts the menu. A
    // company left out of the map has no scripted areas, so a test names the ones it expects to
    // load. The replies have to be set before startMainMenu(), which already asks for them.
    MainMenuController *menuWithRoles(const QJsonArray &roles, QMap<QString, QStringList> areas = {})
    {
        _fixture->backend.backend.on("GET", mePath, FakeReply::json(200, meJson(roles)));
        for (auto it = areas.cbegin(); it != areas.cend(); ++it)
            _fixture->backend.backend.on("GET", areasPath(it.key()), FakeReply::json(200, areasJson(it.value())));
        return _fixture->startMainMenu();
    }

    // Keeps the order and the duplicates of the list, so that one comparison covers both.
    static QStringList areaIds(const MainMenuController &controller)
    {
        QStringList ids;
        for (const auto &area : controller.growingAreas.value())
            ids << area.id;
        return ids;
    }

    std::unique_ptr<MainMenuFixture> _fixture;
};

void MainMenuControllerTest::preferredCompanyChoice_data()
{
    QTest::addColumn<QJsonArray>("roles");
    // The company id stored before the choice; an empty text means that nothing is stored.
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QString>("preferred"); // "-" for none
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("employee");
    QTest::addColumn<bool>("expert");

    // The order matters: the owner is neither the first entry nor written in small letters, so
    // finding it takes both the search for the type and a comparison without case.
    const QJsonArray mixed{roleJson("admin", "a"), roleJson("OWNER", "o"), roleJson("Employee", "e")};
    QTest::newRow("no roles") << QJsonArray{} << "a" << QStringList{} << "-" << "" << false << false;
    // Being an owner does not help: a null id and an empty id are both passed over, which leaves
    // no selection at all.
    QTest::newRow("entries without a usable company are never chosen")
        << QJsonArray{roleJson("owner", QString()), roleJson("owner", "")} << "" << QStringList{} << "-" << "" << false
        << false;
    // The saved company is taken although the list has an owner. Its type, Employee, sets the
    // employee flag in spite of the capital letter.
    QTest::newRow("saved id wins") << mixed << "e" << QStringList{} << "-" << "e" << true << false;
    QTest::newRow("unknown saved id: first owner, in capitals too")
        << mixed << "gone" << QStringList{} << "-" << "o" << false << false;
    // The first entry has an empty id and is skipped, so x is chosen; it comes before a, and its
    // type sets the expert flag.
    QTest::newRow("no owner: first usable entry")
        << QJsonArray{roleJson("expert", ""), roleJson("expert", "x"), roleJson("admin", "a")} << "" << QStringList{}
        << "-" << "x" << false << true;
    QTest::newRow("preferred id beats the saved one") << mixed << "e" << QStringList{} << "a" << "a" << false << false;
    // The empty id matches no company, but because it was given, the saved e is not consulted
    // either and the choice falls to the owner.
    QTest::newRow("an empty preferred id counts as given") << mixed << "e" << QStringList{} << "" << "o" << false << false;
    // An exclusion is stronger than a preference: a is dropped, and the owner o is chosen as if no
    // id had been preferred.
    QTest::newRow("excluded preferred id is ignored") << mixed << "" << QStringList{"a"} << "a" << "o" << false << false;
    // Without o there is no owner left, so the first remaining entry, a, is taken.
    QTest::newRow("excluded owner: first remaining")
        << mixed << "" << QStringList{"o"} << "-" << "a" << false << false;
}

void MainMenuControllerTest::preferredCompanyChoice()
{
    QFETCH(QJsonArray, roles);
    QFETCH(QString, saved);
    QFETCH(QStringList, excluded);
    QFETCH(QString, preferred);
    QFETCH(QString, selected);
    // A controller outside the registry, with no replies scripted: the choice made by setUserData
    // is checked on its own.
    MainMenuController controller;
    // Has to be stored before setUserData, which reads the saved id while choosing and afterwards
    // writes its own result to the same key.
    if (!saved.isEmpty())
        Preferences::setString(MainMenuController::selectedCompanyIdKey, saved);

    const QSet<QString> exclusions(excluded.begin(), excluded.end());
    controller.setUserData(userWith(roles), exclusions,
                           preferred == u"-" ? std::nullopt : std::optional<QString>(preferred));

    // One choice has to show in three places: the controller, the published company id and the
    // preferences. Without a company the published id is empty, while the preference is removed
    // and not stored as an empty text; the row without roles starts with a saved id to show this.
    QCOMPARE(selectedId(controller), selected);
    QCOMPARE(NetworkStatusGetter::currentCompanyId().value(), selected);
    QCOMPARE(Preferences::getString(MainMenuController::selectedCompanyIdKey),
             selected.isEmpty() ? std::nullopt : std::optional<QString>(selected));
    QTEST(controller.isEmployee.value(), "employee");
    QTEST(controller.isExpert.value(), "expert");
}

void MainMenuControllerTest::signedOutStartEndsTheSessionWithoutARequest()
{
    // The old fixture has to be gone before the new one is built. A plain assignment would
    // construct the second while the first still exists, and both work with the same static
    // registry.
    _fixture.reset();
    _fixture = std::make_unique<MainMenuFixture>(false);
    RetryOptions once;
    once.maxAttempts = 1;
    // A QPointer becomes null when its object is deleted. The menu takes itself out of the
    // registry during its start, so a plain pointer could not be checked afterwards.
    QPointer controller = MainMenuFixture::putAppWide(std::make_unique<MainMenuController>(once));

    QVERIFY(MainMenuFixture::waitUntil([this] { return _fixture->sessionEnds == 1; }));
    QCOMPARE(_fixture->requestsTo("GET", mePath), 0);
    QCOMPARE(_fixture->navigator.currentRoute(), QStringLiteral("/loginPage"));
    QVERIFY(!MainMenuFixture::registry().isRegistered<MainMenuController>());
    // Leaving the registry and being deleted are two steps; the deletion may come later and is
    // therefore awaited.
    QVERIFY(MainMenuFixture::waitUntil([&] { return controller.isNull(); }));
}

void MainMenuControllerTest::startLoadsUserAndGrowingAreas()
{
    // The owner is listed second and still selected. Only its areas are scripted, and the last
    // check shows that the areas of a were never asked for.
    auto *menu = menuWithRoles({roleJson("admin", "a"), roleJson("owner", "o")}, {{"o", {"g1", "g2"}}});

    QCOMPARE(menu->userName.value(), QStringLiteral("Ann"));
    QCOMPARE(menu->userEmail.value(), QStringLiteral("grower@example.com"));
    QCOMPARE(menu->userPhone.value(), QString());
    QVERIFY(menu->isUserLoaded.value());
    QCOMPARE(selectedId(*menu), QStringLiteral("o"));
    QCOMPARE(areaIds(*menu), (QStringList{"g1", "g2"}));
    QVERIFY(!menu->isServerUnavailable.value());
    QCOMPARE(_fixture->requestsTo("GET", areasPath("a")), 0);
}

void MainMenuControllerTest::signInHandsTheUserToTheRegisteredMainMenu()
{
    // Installed once, before there is a menu. The lookup runs again at each call of registered(),
    // so it gives null now and finds the menu after its start without another install.
    MainMenuUserIntake::install(MainMenuFixture::registry());
    QVERIFY(!MainMenuUserHandover::registered()); // nobody to hand the user to yet

    auto *menu = menuWithRoles({roleJson("owner", "o")}, {{"o", {"g1"}}});
    MainMenuUserSink *sink = MainMenuUserHandover::registered();
    QVERIFY(sink);
    QJsonObject other = meJson({roleJson("admin", "n"), roleJson("owner", "p")});
    // Replaces the user object that meJson put under the same key, so that the second user has
    // another id and email.
    other.insert(QStringLiteral("me"), QJsonObject{{QStringLiteral("id"), QStringLiteral("u2")},
                                                  {QStringLiteral("email"), QStringLiteral("new@example.com")}});
    runTask(sink->setUserData(Me::fromJson(other)));
    // The earlier selection o is not among the new roles, so a new choice is due: the owner p,
    // although n comes first in the list.
    sink->ensureSelectedCompanyRole();
    QCOMPARE(menu->userEmail.value(), QStringLiteral("new@example.com"));
    QCOMPARE(selectedId(*menu), QStringLiteral("p"));
    // The lookup is static and would outlive this test's fixture, so it is taken away before the
    // next test.
    MainMenuUserHandover::setLookup({});
}

void MainMenuControllerTest::profileAndFeedSeeTheMainMenusUser()
{
    // Made before the menu exists. It looks the menu up when it is used, and until there is one it
    // answers with an empty user.
    RegisteredMainMenuAccess access(MainMenuFixture::registry());
    QVERIFY(!access.isRegistered());
    QCOMPARE(access.user().email, QString());

    auto *menu = menuWithRoles({roleJson("owner", "o")}, {{"o", {"g1"}}});
    QVERIFY(access.isRegistered());
    QCOMPARE(access.user().id, QStringLiteral("u1"));
    QCOMPARE(access.user().name, QStringLiteral("Ann"));
    // A copy: changes to it reach the menu only through setUser, which writes the fields back
    // together. The avatar has its own setter, and the id comes back unchanged.
    SignedInUser edited = access.user();
    edited.name = QStringLiteral("Anna");
    edited.phone = QStringLiteral("+100");
    access.setUser(edited);
    access.setAvatarUrl(QStringLiteral("https://pictures.example.com/a.jpg"));
    QCOMPARE(menu->userName.value(), QStringLiteral("Anna"));
    QCOMPARE(menu->userPhone.value(), QStringLiteral("+100"));
    QCOMPARE(menu->userId.value(), QStringLiteral("u1"));
    QCOMPARE(menu->userAvatarUrl.value(), QStringLiteral("https://pictures.example.com/a.jpg"));
}

void MainMenuControllerTest::savedAndCreatedGrowingAreasReachTheList()
{
    auto &server = _fixture->backend.backend;
    auto *menu = menuWithRoles({roleJson("owner", "o")}, {{"o", {"g1", "g2"}}});
    const auto area = [](const QString &id, const QString &name) {
        return GrowingAreaModel::fromJson(QJsonObject{{"id", id}, {"name", name}, {"company_id", "o"}});
    };

    // The stored area replaces the entry with the same id in its place, so the order stays g1, g2
    // and only the second name changes.
    GrowingAreaChanges::instance().publishStored(area(QStringLiteral("g2"), QStringLiteral("Renamed")));
    QCOMPARE(areaIds(*menu), (QStringList{"g1", "g2"}));
    QCOMPARE(menu->growingAreas.value().at(1).name, QStringLiteral("Renamed"));
    GrowingAreaChanges::instance().publishStored(area(QStringLiteral("elsewhere"), QStringLiteral("X")));
    QCOMPARE(areaIds(*menu), (QStringList{"g1", "g2"})); // not listed: nothing changes

    // Scripted before the new area is announced, so that a load that follows the announcement
    // already finds g3.
    server.on("GET", areasPath("o"), FakeReply::json(200, areasJson({"g1", "g2", "g3"})));
    GrowingAreaChanges::instance().publishCreated(area(QStringLiteral("g3"), QStringLiteral("New")));
    QVERIFY(MainMenuFixture::waitUntil([&] { return areaIds(*menu).size() == 3; }));
    QCOMPARE(areaIds(*menu), (QStringList{"g1", "g2", "g3"}));
    QVERIFY(!menu->isLoading.value());
    // The instance is shared by the whole process, so its state is cleared for the tests that
    // follow.
    GrowingAreaChanges::instance().clear();
}

void MainMenuControllerTest::staleReplyIsDroppedAfterASwitch()
{
    auto &server = _fixture->backend.backend;
    server.on("GET", mePath, FakeReply::json(200, meJson({roleJson("owner", "a"), roleJson("admin", "b")})));
    // The first reply fills the list at the start; the second belongs to the reload and comes 400
    // ms late, after the switch to b.
    server.on("GET", areasPath("a"), QList<FakeReply>{FakeReply::json(200, areasJson({"a1"})),
                                                      FakeReply::json(200, areasJson({"late"})).delayed(400ms)});
    server.on("GET", areasPath("b"), FakeReply::json(200, areasJson({"b1"})));
    auto *menu = _fixture->startMainMenu();
    QCOMPARE(areaIds(*menu), QStringList{"a1"});

    // A reload of company a is on its way when the user switches to b.
    menu->reloadPage();
    // The switch may begin only when the second request for a has reached the backend; otherwise
    // there would be no reply on its way that could come too late.
    QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->requestsTo("GET", areasPath("a")) == 2; }));
    const int versionBefore = menu->companySelectionVersion();
    // The lambda captures nothing and takes the menu as a parameter. Parameters are copied into
    // the coroutine's frame, while captures would live in the temporary closure, which is gone
    // when the coroutine resumes.
    Started<bool> switched([](MainMenuController *m) -> QCoro::Task<bool> {
        co_await m->saveSelectedCompany(m->companyRoles.value().at(1));
        co_return true;
    }(menu));
    QVERIFY(switched.wait());
    // One switch raises the number by exactly one, which is how a reply can be told to belong to
    // an earlier selection.
    QCOMPARE(menu->companySelectionVersion(), versionBefore + 1);
    QCOMPARE(areaIds(*menu), QStringList{"b1"});

    // 600 ms of real time is longer than the delay of 400 ms, so an accepted reply would show up
    // in the list as "late".
    QTest::qWait(600); // the late reply of a has arrived (or was cancelled) by now
    widget_helpers::settle();
    QCOMPARE(areaIds(*menu), QStringList{"b1"});
    QCOMPARE(selectedId(*menu), QStringLiteral("b"));
    QCOMPARE(Preferences::getString(MainMenuController::selectedCompanyIdKey), std::optional<QString>("b"));
}

void MainMenuControllerTest::selectingTheSelectedCompanyDoesNotReload()
{
    auto *menu = menuWithRoles({roleJson("owner", "a")}, {{"a", {"a1"}}});
    // Removed so that the last check proves that selecting the current company writes its id
    // again, even though nothing is loaded.
    Preferences::remove(MainMenuController::selectedCompanyIdKey);
    const int version = menu->companySelectionVersion();

    runTask(menu->saveSelectedCompany(menu->companyRoles.value().first()));

    QCOMPARE(menu->companySelectionVersion(), version);
    // This one request is from the start of the menu; the selection added none.
    QCOMPARE(_fixture->requestsTo("GET", areasPath("a")), 1);
    QCOMPARE(Preferences::getString(MainMenuController::selectedCompanyIdKey), std::optional<QString>("a"));
}

void MainMenuControllerTest::serverUnavailableProbeEvery15Seconds()
{
    auto &server = _fixture->backend.backend;
    // The very first user request fails, which is enough to enter the mode and start its timer.
    server.on("GET", mePath, FakeReply::empty(500));
    auto *menu = _fixture->startMainMenu();
    QVERIFY(menu->isServerUnavailable.value());
    QVERIFY(menu->isServerRecoveryTimerRunning());
    QCOMPARE(_fixture->requestsTo("GET", mePath), 1);

    // Nothing before the period; each tick probes once; a failing probe stays silent.
    _fixture->advance(14s);
    QCOMPARE(_fixture->requestsTo("GET", mePath), 1);
    // 14 + 1 seconds complete the first period of 15.
    _fixture->advance(1s);
    QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->requestsTo("GET", mePath) == 2; }));
    // A tick during a running probe starts nothing, so the probe has to be over before the clock
    // moves on, or the later counts would not hold.
    QVERIFY(MainMenuFixture::waitUntil([&] { return !menu->isServerRecoveryProbeRunning(); }));
    QVERIFY(menu->isServerUnavailable.value());
    QCOMPARE(_fixture->resultOverlays(), 0);

    // No connection: the probe asks nothing.
    _fixture->monitor.kinds = {};
    // A whole period passes, but without any kind of connection the tick sends no request and the
    // count stays at 2.
    _fixture->advance(15s);
    QCOMPARE(_fixture->requestsTo("GET", mePath), 2);

    // The backend is back: the first probe in which both requests succeed ends the mode.
    _fixture->monitor.kinds = {ConnectionKind::wifi};
    // Set to false by hand, so that the value true further down can only come from the successful
    // probe.
    NetworkStatusGetter::setOnlineStatus(false);
    server.on("GET", mePath, FakeReply::json(200, meJson({roleJson("owner", "a")})));
    server.on("GET", areasPath("a"), FakeReply::json(200, areasJson({"a1"})));
    _fixture->advance(15s);
    QVERIFY(MainMenuFixture::waitUntil([&] { return !menu->isServerUnavailable.value(); }));
    QVERIFY(!menu->isServerRecoveryTimerRunning());
    QVERIFY(NetworkStatusGetter::isOnline().value());
    QCOMPARE(areaIds(*menu), QStringList{"a1"});

    // 45 seconds would be three more ticks. The count stays at 3: the start, the failed probe and
    // the successful one.
    _fixture->advance(45s);
    QCOMPARE(_fixture->requestsTo("GET", mePath), 3);
}

void MainMenuControllerTest::probeIsSingleFlight()
{
    auto &server = _fixture->backend.backend;
    // A 502 enters the mode just like a 500. The second reply is delayed in real time, while
    // advance() moves the test clock at once, so several ticks fit into one slow probe.
    server.on("GET", mePath, QList<FakeReply>{FakeReply::empty(502), FakeReply::empty(500).delayed(500ms)});
    auto *menu = _fixture->startMainMenu();
    QVERIFY(menu->isServerUnavailable.value());

    _fixture->advance(15s);
    QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->requestsTo("GET", mePath) == 2; }));
    // The slow probe still waits for its answer: the next two ticks start nothing.
    _fixture->advance(15s);
    _fixture->advance(15s);
    QCOMPARE(_fixture->requestsTo("GET", mePath), 2);
    QVERIFY(MainMenuFixture::waitUntil([&] { return !menu->isServerRecoveryProbeRunning(); }));
    // Once the slow probe has ended, the next tick starts a new one: the guard holds only while a
    // probe runs.
    _fixture->advance(15s);
    QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->requestsTo("GET", mePath) == 3; }));
    QVERIFY(MainMenuFixture::waitUntil([&] { return !menu->isServerRecoveryProbeRunning(); }));
}

void MainMenuControllerTest::updateButtonLeavesTheModeAndReloads()
{
    auto &server = _fixture->backend.backend;
    server.on("GET", mePath, QList<FakeReply>{FakeReply::json(200, meJson({roleJson("owner", "a")})),
                                              FakeReply::empty(500).delayed(200ms)});
    // Both paths answer well once and fail after that, so the start fills the list and the reload
    // enters the mode.
    server.on("GET", areasPath("a"), QList<FakeReply>{FakeReply::json(200, areasJson({"a1"})), FakeReply::empty(500)});
    auto *menu = _fixture->startMainMenu();
    QCOMPARE(areaIds(*menu), QStringList{"a1"});
    runTask(menu->reloadPage());
    QVERIFY(menu->isServerUnavailable.value());
    QCOMPARE(areaIds(*menu), QStringList{"a1"}); // the list keeps what it showed

    // Started leaves the retry under way, so the checks that follow see what it sets before its
    // first reply. runTask would show only the end state.
    Started<bool> retry([](MainMenuController *m) -> QCoro::Task<bool> {
        co_await m->retryMainMenuServerRequest();
        co_return true;
    }(menu));
    // At once: out of the mode, empty list, loading.
    QVERIFY(!menu->isServerUnavailable.value());
    QVERIFY(!menu->isServerRecoveryTimerRunning());
    QVERIFY(menu->growingAreas.value().isEmpty());
    QVERIFY(menu->isLoading.value());
    QVERIFY(retry.wait());
    // The retry has failed as well, so the mode and its timer are back, and loading has ended.
    QVERIFY(menu->isServerUnavailable.value());
    QVERIFY(menu->isServerRecoveryTimerRunning());
    QVERIFY(!menu->isLoading.value());
}

void MainMenuControllerTest::forbiddenCompanyMovesToAnother()
{
    auto &server = _fixture->backend.backend;
    // This reply serves both user requests, so o is still listed as an owner after its areas were
    // refused. The controller itself has to leave o out of the second choice; then a is the first
    // remaining entry, ahead of b.
    server.on("GET", mePath, FakeReply::json(200, meJson({roleJson("admin", "a"), roleJson("owner", "o"),
                                                          roleJson("admin", "b")})));
    server.on("GET", areasPath("o"), FakeReply::json(403, QJsonObject{{"detail", "forbidden"}}));
    server.on("GET", areasPath("a"), FakeReply::json(200, areasJson({"a1"})));
    auto *menu = _fixture->startMainMenu();

    // One user request from the start and one after the refusal, to read the roles again before
    // moving on.
    QCOMPARE(_fixture->requestsTo("GET", mePath), 2);
    QCOMPARE(selectedId(*menu), QStringLiteral("a"));
    QCOMPARE(Preferences::getString(MainMenuController::selectedCompanyIdKey), std::optional<QString>("a"));
    QCOMPARE(areaIds(*menu), QStringList{"a1"});
    // The move is silent: no failure is shown when another company could be loaded.
    QCOMPARE(_fixture->resultOverlays(), 0);
}

void MainMenuControllerTest::secondForbiddenInOneLoadShowsTheFailure()
{
    auto &server = _fixture->backend.backend;
    server.on("GET", mePath, FakeReply::json(200, meJson({roleJson("owner", "o"), roleJson("admin", "a")})));
    server.on("GET", areasPath("o"), FakeReply::json(403, QJsonObject{{"detail", "forbidden"}}));
    server.on("GET", areasPath("a"), FakeReply::json(403, QJsonObject{{"detail", "forbidden"}}));
    auto *menu = _fixture->startMainMenu();

    // One load recovers from a refusal once: o is refused, the roles are read again, a is refused,
    // and the failure is shown. Without that limit two refused companies could send the load back
    // and forth.
    QCOMPARE(_fixture->requestsTo("GET", mePath), 2);
    QCOMPARE(_fixture->requestsTo("GET", areasPath("a")), 1);
    QCOMPARE(selectedId(*menu), QStringLiteral("a"));
    QCOMPARE(_fixture->resultOverlays(), 1);
    // A 403 is an answer from a working server, so it does not enter the mode for an unavailable
    // one.
    QVERIFY(!menu->isServerUnavailable.value());
}

void MainMenuControllerTest::forbiddenWithoutAnotherCompanyEmptiesTheList()
{
    auto &server = _fixture->backend.backend;
    server.on("GET", mePath, FakeReply::json(200, meJson({roleJson("owner", "o")})));
    // The first reply lets the menu start normally; the refusal comes with the reload.
    server.on("GET", areasPath("o"), QList<FakeReply>{FakeReply::json(200, areasJson({"o1"})), FakeReply::json(403, QJsonObject{{"detail", "forbidden"}})});
    auto *menu = _fixture->startMainMenu();
    QCOMPARE(areaIds(*menu), QStringList{"o1"});
    // Opens a second route, so that the stack at the end shows the return to the main menu.
    _fixture->navigator.toNamed(QStringLiteral("/innerPage"));

    runTask(menu->reloadPage());

    // The roles read again name only o, which has just been refused. With nothing left to choose,
    // the list and the selection both become empty.
    QVERIFY(menu->growingAreas.value().isEmpty());
    QCOMPARE(selectedId(*menu), QString());
    QCOMPARE(_fixture->navigator.stack(), QStringList{"/mainMenuPage"});
}

void MainMenuControllerTest::leaveCompany_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QJsonArray>("rolesAfter");
    QTest::addColumn<QString>("selectedAfter");
    // Counts the area requests to the company selected at the end, the start of the menu included.
    // When x is left, o was loaded once at the start and once more afterwards, which makes 2; e is
    // loaded for the first time after the leave, which makes 1.
    QTest::addColumn<int>("areaRequestsOfSelected");

    const QJsonArray rest{roleJson("admin", "a"), roleJson("owner", "o")};
    // The selected company o is left: the first owner, else the first entry, and its areas.
    QTest::newRow("the selected company") << "o" << QJsonArray{roleJson("employee", "e"), roleJson("admin", "a")}
                                          << "e" << 1;
    // Another company is left: the selection stays and its areas load again.
    QTest::newRow("another company") << "x" << rest << "o" << 2;
    // With no role left there is no company to load, and the test compares 0 without building a
    // path from an empty id.
    QTest::newRow("the only company") << "o" << QJsonArray{} << "" << 0;
}

void MainMenuControllerTest::leaveCompany()
{
    QFETCH(QString, left);
    QFETCH(QJsonArray, rolesAfter);
    QFETCH(QString, selectedAfter);
    auto &server = _fixture->backend.backend;
    // The first reply is for the start and the second for the load after the leave, which no
    // longer lists the company that was left.
    server.on("GET", mePath, QList<FakeReply>{FakeReply::json(200, meJson({roleJson("admin", "a"), roleJson("owner", "o"),
                                                                           roleJson("expert", "x")})),
                                              FakeReply::json(200, meJson(rolesAfter))});
    // Each company's one area is its id followed by 1, so the area list tells which company it was
    // loaded for: e1 belongs to e.
    for (const QString &id : {u"a"_qs, u"o"_qs, u"e"_qs})
        server.on("GET", areasPath(id), FakeReply::json(200, areasJson({id + u'1'})));
    server.on("DELETE", QStringLiteral("/auth/api/v1/me/companies/") + left + u'/', FakeReply::empty(204));
    server.on("POST", QStringLiteral("/auth/api/v1/users/refresh"),
              FakeReply::json(201, QJsonObject{{QStringLiteral("access_token"), secret("new")}}));
    auto *menu = _fixture->startMainMenu();
    QCOMPARE(selectedId(*menu), QStringLiteral("o"));
    MeRoleEntry leaving;
    // The entry comes from the menu's own list, so it is the very role the menu holds for that
    // company.
    for (const MeRoleEntry &entry : menu->companyRoles.value())
        if (entry.companyBase->id == left)
            leaving = entry;

    runTask(menu->leaveCompanyRequest(leaving));

    // Leaving a company changes what the user may do, and one new token is fetched for each leave.
    QCOMPARE(_fixture->requestsTo("POST", QStringLiteral("/auth/api/v1/users/refresh")), 1);
    QCOMPARE(selectedId(*menu), selectedAfter);
    QVERIFY(!menu->isLoading.value());
    QVERIFY(!menu->isPopUpRequest.value());
    QTEST(selectedAfter.isEmpty() ? 0 : _fixture->requestsTo("GET", areasPath(selectedAfter)), "areaRequestsOfSelected");
    QCOMPARE(areaIds(*menu), selectedAfter.isEmpty() ? QStringList{} : QStringList{selectedAfter + u'1'});
    QCOMPARE(_fixture->resultOverlays(), 1); // the success mark
}

void MainMenuControllerTest::cancelledLeaveShowsNothing()
{
    auto &server = _fixture->backend.backend;
    server.on("GET", mePath, FakeReply::json(200, meJson({roleJson("owner", "o"), roleJson("expert", "x")})));
    server.on("GET", areasPath("o"), FakeReply::json(200, areasJson({"o1"})));
    // Two seconds leave enough time to tap the cancel button while the request is still running.
    server.on("DELETE", QStringLiteral("/auth/api/v1/me/companies/x/"), FakeReply::empty(204).delayed(2s));
    auto *menu = _fixture->startMainMenu();
    // Only opens the dialog. The request is started separately below, so that the test holds its
    // task and can wait for its end.
    menu->leaveCompany(menu->companyRoles.value().at(1));
    QVERIFY(_fixture->navigator.stack().size() == 2); // the leave dialog

    Started<bool> leaving([](MainMenuController *m) -> QCoro::Task<bool> {
        co_await m->leaveCompanyRequest(m->companyRoles.value().at(1));
        co_return true;
    }(menu));
    // Already true before any reply arrives: the flag is set as the request begins.
    QVERIFY(menu->isPopUpRequest.value());
    QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->requestsTo("DELETE", "/auth/api/v1/me/companies/x/") == 1; }));
    auto *dialog = _fixture->host.findChild<LeaveCompanyDialog *>();
    QVERIFY(dialog);
    // The request was not started from the dialog, so its loading state has to follow the
    // controller.
    QVERIFY(dialog->isLoading());
    // One tap both cancels the running request and closes the dialog, which takes the stack from
    // two routes back to one.
    tap(dialog->cancelButton());
    QVERIFY(leaving.wait());

    QVERIFY(!menu->isPopUpRequest.value());
    // A cancelled leave counts as neither success nor failure: both companies stay in the list and
    // no result is shown.
    QCOMPARE(menu->companyRoles.value().size(), 2);
    QCOMPARE(_fixture->resultOverlays(), 0);
    QCOMPARE(_fixture->navigator.stack().size(), 1);
}

void MainMenuControllerTest::aSecondLeaveRestartsTheRunningOne()
{
    const QString leavePath = QStringLiteral("/auth/api/v1/me/companies/x/");
    auto &server = _fixture->backend.backend;
    server.on("GET", mePath, FakeReply::json(200, meJson({roleJson("owner", "o"), roleJson("expert", "x")})));
    server.on("GET", areasPath("o"), FakeReply::json(200, areasJson({"o1"})));
    server.on("DELETE", leavePath, FakeReply::empty(204).delayed(2s));
    // Shared with the HTTP client, while the test keeps its own reference to read the reasons. It
    // is added before the menu starts, so it sees its requests from the beginning.
    auto reasons = std::make_shared<CancelReasons>(leavePath);
    _fixture->backend.api().httpClient().addInterceptor(reasons);
    auto *menu = _fixture->startMainMenu();
    // A copy, because both calls need the same entry whatever happens to the list in between. The
    // lambdas take it by value too, so each coroutine frame holds its own.
    const MeRoleEntry leaving = menu->companyRoles.value().at(1);

    Started<bool> first([](MainMenuController *m, MeRoleEntry entry) -> QCoro::Task<bool> {
        co_await m->leaveCompanyRequest(entry);
        co_return true;
    }(menu, leaving));
    // The second call may come only after the first request has reached the backend; otherwise
    // there would be nothing running to restart.
    QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->requestsTo("DELETE", leavePath) == 1; }));
    Started<bool> second([](MainMenuController *m, MeRoleEntry entry) -> QCoro::Task<bool> {
        co_await m->leaveCompanyRequest(entry);
        co_return true;
    }(menu, leaving));
    QVERIFY(first.wait());
    // The first call ends early with the reason that the second one gave when it cancelled the
    // request.
    QCOMPARE(reasons->reasons, QStringList{QStringLiteral("Restart leave company request")});
    QVERIFY(second.wait());
    // Both requests were sent: the second call does not join the running one, it replaces it.
    QCOMPARE(_fixture->requestsTo("DELETE", leavePath), 2);
    QCOMPARE(reasons->reasons.size(), 1); // the second one ran to its end
}

void MainMenuControllerTest::deletingTheLastCompanyReturnsToTheMainMenu()
{
    auto *menu = menuWithRoles({roleJson("owner", "o")}, {{"o", {"o1"}}});
    // Stands for the page from which the company is deleted; it has to be gone from the stack at
    // the end.
    _fixture->navigator.toNamed(QStringLiteral("/companyFormPage"));

    // No reply to a DELETE is scripted; what is checked is how the menu's own state follows when
    // its last company is taken away.
    runTask(menu->deleteCompanyFromList(menu->companyRoles.value().first()));

    QVERIFY(menu->companyRoles.value().isEmpty());
    QCOMPARE(selectedId(*menu), QString());
    QVERIFY(menu->growingAreas.value().isEmpty());
    // The key itself has to be gone; an empty text stored under it would still count as contained.
    QVERIFY(!Preferences::contains(MainMenuController::selectedCompanyIdKey));
    QCOMPARE(_fixture->navigator.stack(), QStringList{"/mainMenuPage"});
}

void MainMenuControllerTest::companyEditsAndListEdits()
{
    // o1 is listed twice on purpose, so that the removal at the end shows whether it stops at the
    // first match.
    auto *menu = menuWithRoles({roleJson("owner", "o"), roleJson("admin", "a")}, {{"o", {"o1", "o2", "o1"}}});

    // A company already present under another role is not added again.
    menu->addNewCompanyRole(MeRoleEntry::fromJson(roleJson("employee", "a")));
    QCOMPARE(menu->companyRoles.value().size(), 2);
    menu->addNewCompanyRole(MeRoleEntry::fromJson(roleJson("owner", "n")));
    QCOMPARE(menu->companyRoles.value().size(), 3);

    CompanyBase renamed;
    renamed.id = QStringLiteral("o");
    renamed.name = QStringLiteral("Renamed");
    // The renamed company is the selected one, so the new name has to show both in the selected
    // role and in the list entry.
    menu->updateCompany(renamed, menu->selectedCompanyRole.value().value());
    QCOMPARE(menu->selectedCompanyRole.value()->companyBase->name, QStringLiteral("Renamed"));
    QCOMPARE(menu->companyRoles.value().first().companyBase->name, QStringLiteral("Renamed"));

    SimpleGrowingAreaModel changed{QStringLiteral("o2"), std::nullopt, QStringLiteral("New name"), std::nullopt};
    // The entry is found by its id; o2 is at index 1 and keeps its place.
    menu->updateGrowingArea(changed);
    QCOMPARE(menu->growingAreas.value().at(1).name, std::optional<QString>("New name"));
    // An unknown id changes nothing: no entry is added for it.
    menu->updateGrowingArea({QStringLiteral("missing"), std::nullopt, QStringLiteral("x"), std::nullopt});
    QCOMPARE(areaIds(*menu), (QStringList{"o1", "o2", "o1"}));
    // Removes every entry with this id, so o1, o2, o1 becomes o2.
    menu->deleteWarmhouseFromTheListById(QStringLiteral("o1"));
    QCOMPARE(areaIds(*menu), QStringList{"o2"});
}

void MainMenuControllerTest::accessChecks_data()
{
    QTest::addColumn<QString>("type");
    // general holds for owners and admins, owner for owners alone. Case and outer blanks do not
    // matter, and an unknown type gets neither.
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("owner");

    QTest::newRow("owner") << "owner" << true << true;
    QTest::newRow("admin in capitals") << "ADMIN" << true << false;
    QTest::newRow("owner with spaces") << " Owner " << true << true;
    QTest::newRow("expert") << "expert" << false << false;
    QTest::newRow("employee") << "Employee" << false << false;
    QTest::newRow("unknown") << "guest" << false << false;
}

void MainMenuControllerTest::accessChecks()
{
    QFETCH(QString, type);
    QFETCH(bool, general);
    // The company answers with an empty area list, so the menu loads normally and only the role
    // type differs between the rows.
    auto *menu = menuWithRoles({roleJson(type, "c")}, {{"c", {}}});
    const MeRoleEntry entry = menu->selectedCompanyRole.value().value();

    QCOMPARE(menu->hasAccessToThisFunctionality(), general);
    QTEST(menu->hasAccessToThisFunctionalityOnlyOwner(entry), "owner");
    // Gives the same answer as the plain check and, when that is no, also opens the dialog that is
    // looked for below.
    QCOMPARE(menu->hasAccessToThisFunctionalityWithPopUp(), general);
    widget_helpers::settle();
    auto *dialog = _fixture->host.findChild<NoAccessForThisRole *>();
    // The dialog follows the general check and not the owner check, so an admin does not get to
    // see it.
    QCOMPARE(dialog != nullptr, !general);
}

void MainMenuControllerTest::noAccessPopupFollowsTheSelectedRole()
{
    // Without roles there is no selection: access is refused, but there is no role that a dialog
    // could speak about.
    auto *menu = menuWithRoles({}, {});
    QVERIFY(!menu->hasAccessToThisFunctionalityWithPopUp());
    PopupManager::showNoAccessForThisRole();
    widget_helpers::settle();
    QVERIFY(!_fixture->host.findChild<NoAccessForThisRole *>()); // no role, no dialog

    menu->addNewCompanyRole(MeRoleEntry::fromJson(roleJson("expert", "x")));
    // Selects the company just added, which gives the popup a role to show.
    menu->ensureSelectedCompanyRole();
    // Called twice in a row: while the dialog is open, another call must not put a second one on
    // top of it.
    PopupManager::showNoAccessForThisRole();
    PopupManager::showNoAccessForThisRole();
    widget_helpers::settle();
    QCOMPARE(_fixture->host.findChildren<NoAccessForThisRole *>().size(), 1);
}

// Closing cancels the growing-area request on its way, and the step that waited for it
// resumes inside the close: it must leave the application as it was.
void MainMenuControllerTest::closedMenuWritesNothing_data()
{
    // Names the step that is waiting for its areas when the menu is closed. The three steps write
    // different things after that wait, so each is closed in turn.
    QTest::addColumn<QString>("step");
    QTest::newRow("company switch") << "switch";
    QTest::newRow("update button") << "retry";
    QTest::newRow("server recovery probe") << "probe";
}

void MainMenuControllerTest::closedMenuWritesNothing()
{
    QFETCH(QString, step);
    auto &server = _fixture->backend.backend;
    const QJsonObject me = meJson({roleJson("owner", "a"), roleJson("admin", "b")});
    // Long enough that the reply is still on its way at the close in each of the three branches.
    const FakeReply late = FakeReply::json(200, areasJson({"late"})).delayed(2s);
    // Stays empty for the probe: the timer starts that step, so the test has no task of its own to
    // wait for.
    std::optional<Started<bool>> running;
    MainMenuController *menu = nullptr;
    if (step == u"switch") {
        server.on("GET", mePath, FakeReply::json(200, me));
        server.on("GET", areasPath("a"), FakeReply::json(200, areasJson({"a1"})));
        server.on("GET", areasPath("b"), late);
        menu = _fixture->startMainMenu();
        running.emplace([](MainMenuController *m) -> QCoro::Task<bool> {
            MeRoleEntry other = m->companyRoles.value().at(1);
            co_await m->saveSelectedCompany(std::move(other));
            co_return true;
        }(menu));
        // The close has to hit the step at its area request, so the test goes on only when that
        // request has been recorded.
        QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->requestsTo("GET", areasPath("b")) == 1; }));
    } else if (step == u"retry") {
        server.on("GET", mePath, FakeReply::json(200, me));
        // The start uses up the first reply; the retry meets the late one.
        server.on("GET", areasPath("a"), QList<FakeReply>{FakeReply::json(200, areasJson({"a1"})), late});
        menu = _fixture->startMainMenu();
        running.emplace([](MainMenuController *m) -> QCoro::Task<bool> {
            co_await m->retryMainMenuServerRequest();
            co_return true;
        }(menu));
        QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->requestsTo("GET", areasPath("a")) == 2; }));
    } else {
        // The failed first request enters the mode. The second one succeeds, so that the probe
        // gets past the user and waits for the areas, as the other two steps do.
        server.on("GET", mePath, QList<FakeReply>{FakeReply::empty(500), FakeReply::json(200, me)});
        server.on("GET", areasPath("a"), late);
        menu = _fixture->startMainMenu();
        QVERIFY(menu->isServerUnavailable.value());
        _fixture->advance(15s);
        QVERIFY(MainMenuFixture::waitUntil([&] { return _fixture->requestsTo("GET", areasPath("a")) == 1; }));
    }
    // Meanwhile the connection went away; the company the rest of the application follows
    // is whatever the menu published last.
    NetworkStatusGetter::setOnlineStatus(false);
    // Read from the running application and not written as fixed values, because the three steps
    // reach this point in different states.
    const QString company = NetworkStatusGetter::currentCompanyId().value();
    const std::optional<QString> saved = Preferences::getString(MainMenuController::selectedCompanyIdKey);
    const int userRequests = _fixture->requestsTo("GET", mePath);
    // After the removal menu must no longer be used; this QPointer is what shows its deletion.
    QPointer<MainMenuController> closing(menu);

    MainMenuFixture::registry().remove<MainMenuController>({}, Removal::Forced);

    // Being cancelled must still let the step run to its end; a coroutine that stayed suspended
    // would make this wait fail.
    if (running)
        QVERIFY(running->wait());
    QVERIFY(MainMenuFixture::waitUntil([&] { return closing.isNull(); }));
    // 30 seconds are two probe periods, so a timer that outlived the menu would show up in the
    // count of user requests.
    _fixture->advance(30s); // no probe runs any more
    // A step that went on as if its load had succeeded could set this back to true, as the
    // successful probe does in the recovery test.
    QVERIFY(!NetworkStatusGetter::isOnline().value());
    QCOMPARE(NetworkStatusGetter::currentCompanyId().value(), company);
    QCOMPARE(Preferences::getString(MainMenuController::selectedCompanyIdKey), saved);
    QCOMPARE(_fixture->requestsTo("GET", mePath), userRequests);
    QCOMPARE(_fixture->resultOverlays(), 0);
}

ZELVANE_TEST_MAIN(MainMenuControllerTest)

} // namespace main_menu_controller_test

#include "main_menu_controller_test.moc"
