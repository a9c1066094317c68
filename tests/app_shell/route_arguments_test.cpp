/*
 * Runs one signed-in application for the whole class and checks that a route's arguments survive
 * the trip from the main menu controller that writes them to the reader the page would use. A data
 * row pairs an opener with the route it should reach and a reading of what arrived; the test
 * opens, compares the route, then reads the navigator's arguments. Because the application, engine
 * and process-wide registry are shared between tests, the cleanup after each one goes back to the
 * root route and restores the window size. The last test needs no navigation: it hands mistyped
 * values straight to the readers and expects both a critical message and the result for a missing
 * value.
 */
#include "async_test.h"
#include "fake_backend.h"
#include "shell_fixture.h"
#include "temp_app_dir.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "app/my_app.h"
#include "common/session/app_session.h"
#include "common/session/preferences.h"
#include "common/connectivity/connectivity_monitor.h"
#include "common/data/in_memory_secret_store.h"
#include "common/data/token_storage.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/company_page_arguments.h"
#include "common/utils/routes/growing_area_page_arguments.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/routes/wizard_arguments.h"
#include "common/widgets/text/text_editing_controller.h"
#include "main_menu/application/main_menu_controller.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/host/engine.h"
#include "platform/navigation/navigator.h"
#include "wizard/warmhouse_location_controller.h"
#include "wizard/warmhouse_name_controller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <functional>
#include <memory>

namespace route_arguments_test {

namespace {

// Answer for the "me" request: one user whose single role is owner of company c1. The tests
// compare against that id, and the growing-areas address stubbed in initTestCase contains it, so
// the three have to change together.
QJsonObject ownerOfOneCompany()
{
    const QJsonObject company{{"id", "c1"}, {"name", "Green"}, {"logo_url", QJsonValue::Null}};
    return {{"me", QJsonObject{{"id", "u1"}, {"email", "grower@example.com"}, {"name", "Ann"}}},
            {"roles", QJsonArray{QJsonObject{{"type", "owner"}, {"company", company}}}}};
}

// How an opener opens its route, on the application's main menu.
using Opening = std::function<void(MainMenuController &)>;
// What the route's page reads from the arguments, compared with what the opener meant.
using Reading = std::function<void(const QVariantMap &arguments, const MainMenuController &)>;

} // namespace

// The application built on its own registry and route table, signed in, with the main menu
// loaded from a backend on 127.0.0.1. Each route is opened by its real opener, and the page's
// side reads the arguments with the route's reader.
class RouteArgumentsTest : public QObject {
    Q_OBJECT
private:
    // Members are destroyed in reverse order, so the application goes before the engine it was
    // built on, and both go before the monitor, backend and directory they were set up with. Keep
    // that order when adding a member.
    std::unique_ptr<TempAppDir> _dir;
    std::unique_ptr<FakeBackend> _backend;
    TestConnection _monitor;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<MyApp> _app;

    static ControllerRegistry &registry() { return ControllerRegistry::instance(); }
    // Dereferences the lookup without a check, so it is valid only while the registry holds the
    // controller: after build() in initTestCase and before the registry is cleared in
    // cleanupTestCase.
    static MainMenuController &mainMenu() { return *registry().find<MainMenuController>(); }
    static Navigator &navigator() { return *Navigator::instance(); }

private slots:
    void initTestCase()
    {
        _dir = std::make_unique<TempAppDir>();
        // Preferences go to a file in the temporary directory, so the run does not touch the
        // user's own settings.
        Preferences::useFile(_dir->path() + QStringLiteral("/preferences.ini"));
        ConnectivityMonitor::setShared(&_monitor);
        // Signed in: the main menu asks the backend for the user only with a token.
        TokenStorage::useSecretStore(std::make_shared<InMemorySecretStore>());
        // The token is written after the in-memory store is installed; in the other order it would
        // go to whichever store was set before.
        runTask(TokenStorage::setToken(QStringLiteral("access")));
        AppSession::setSessionAuthToken(QStringLiteral("access"));
        _backend = std::make_unique<FakeBackend>();
        _backend->on("GET", QStringLiteral("/auth/api/v1/me"), FakeReply::json(200, ownerOfOneCompany()));
        // The list of areas is empty on purpose of the stub's answer: ids such as a1 and s2 used
        // further down match no record here, they only have to come through the arguments
        // unchanged.
        _backend->on("GET", QStringLiteral("/farm/api/v1/companies/c1/growing-areas"),
                     FakeReply::json(200, QJsonObject{{"growing_areas", QJsonArray{}}}));
        // The address is known only once the fake backend exists, and it is set before the
        // application is built.
        qputenv("ZELVANE_BACKEND_URL", _backend->baseUrl().toUtf8());
        // Map tiles of the location step come from the local server (404).
        qputenv("ZELVANE_TILE_URL", (_backend->baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png")).toUtf8());
        // The fallback points at the same local server, so a second try after a 404 does not leave
        // the machine either.
        qputenv("ZELVANE_TILE_FALLBACK_URL", (_backend->baseUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png")).toUtf8());

        _engine = std::make_unique<Engine>();
        CustomSizeSelection::setNavigatorContext(_engine->view());
        widget_helpers::showOffscreen(*_engine->view(), QSize(1280, 800));
        _engine->holdFirstFrame();
        _app = std::make_unique<MyApp>(AppLocale(QStringLiteral("en"), QStringLiteral("US")), QStringLiteral("token"),
                                       true);
        // Built on the process-wide registry, unlike ShellFixture, which owns one; mainMenu() and
        // the controller lookups in the tests search this same instance.
        _app->build(*_engine, registry());
        // Loading finishes asynchronously, so the test waits for it. If the wait runs out, the
        // check fails and Qt Test runs none of the test functions.
        QVERIFY(QTest::qWaitFor([] { return !mainMenu().isLoading.value(); }, zelvane_tests::patientWaitMs));
        // The organization rows dereference the selected role, so its presence is settled here
        // once.
        QVERIFY(mainMenu().selectedCompanyRole.value());
    }

    void cleanupTestCase()
    {
        // Teardown runs from the users to what they use: application, controllers, engine, then
        // the shared pointers to the view and to _monitor, which would otherwise outlive their
        // targets. The backend stops after its clients are gone, and the directory goes last, once
        // Preferences no longer names a file in it.
        _app.reset();
        registry().clear();
        widget_helpers::settle();
        _engine.reset();
        CustomSizeSelection::setNavigatorContext(nullptr);
        ConnectivityMonitor::setShared(nullptr);
        AppSession::setSessionAuthToken(QString());
        TokenStorage::useSecretStore(std::make_shared<InMemorySecretStore>());
        for (const char *name : {"ZELVANE_BACKEND_URL", "ZELVANE_TILE_URL", "ZELVANE_TILE_FALLBACK_URL"})
            qunsetenv(name);
        Preferences::useFile({});
        _backend.reset();
        _dir.reset();
    }

    void cleanup()
    {
        // Qt Test calls this after each test function and each data row, also after a failed one,
        // so a page left open by one row is not on the stack for the next.
        navigator().until([](const QString &name) { return name == RouteName::root; });
        // Undoes the 500-pixel width set by the narrow-window row.
        _engine->view()->window()->resize(1280, 800);
        widget_helpers::settle();
    }

    // The main menu's add button opens the name step in the creation flow: the name goes
    // into a draft of the selected company, and the location step lets Next go on with an
    // empty field (it finds a fallback location), as creation does.
    void theMainMenuOpensTheWizardsCreationFlow()
    {
        runTask(mainMenu().addGrowingArea());
        widget_helpers::settle();
        QCOMPARE(navigator().currentRoute(), RouteName::warmhouseName);
        auto *name = registry().find<WarmhouseNameController>();
        QCOMPARE(name->navigationType, WarmhouseNavigation::registration);
        // c1 is the company of the only role the backend returned, so the draft took its company
        // from the main menu's selection.
        QCOMPARE(name->draft.value().companyId, std::optional<QString>(QStringLiteral("c1")));

        name->nameTextController().setText(QStringLiteral("North"));
        runTask(name->trySubmit());
        widget_helpers::settle();
        QCOMPARE(navigator().currentRoute(), RouteName::warmhouseLocation);
        auto *location = registry().find<WarmhouseLocationController>();
        QVERIFY(location->isCreateFlow());
        // The name typed in the first step and the company set before it both have to arrive,
        // which shows that the draft travels with the route to the next step.
        QCOMPARE(location->draft.value().name, std::optional<QString>(QStringLiteral("North")));
        QCOMPARE(location->draft.value().companyId, std::optional<QString>(QStringLiteral("c1")));
        QVERIFY(location->locationTextController().text().isEmpty());
        QVERIFY(location->canSubmit());
        // Creation sends nothing before the day/night step.
        QVERIFY(_backend->requestsTo("POST", QStringLiteral("/farm/api/v1/growing-areas")).isEmpty());
    }

    void theMainMenuOpensEachRouteWithItsArguments_data()
    {
        // Qt Test checks a value's type against its column, so the lambdas are wrapped in Opening
        // or Reading; a bare lambda has a type of its own and would not match. They are stored,
        // not run, while the rows are being filled in.
        QTest::addColumn<Opening>("open");
        QTest::addColumn<QString>("route");
        QTest::addColumn<Reading>("read");
        QTest::newRow("growing-area card") << Opening([](MainMenuController &menu) {
            runTask(menu.goToInnerGrowingAreaPage(QStringLiteral("a1")));
        }) << RouteName::innerPage << Reading([](const QVariantMap &arguments, const MainMenuController &) {
            const auto read = InnerPageArguments::read(arguments);
            // On failure QVERIFY returns from this lambda, before the empty result would be
            // dereferenced. It also means a Reading has to return void.
            QVERIFY(read);
            QCOMPARE(read->growingAreaId, QStringLiteral("a1"));
            QVERIFY(!read->sectionId);
        });
        QTest::newRow("a section of a growing area") << Opening([](MainMenuController &menu) {
            runTask(menu.goToInnerGrowingAreaPage(QStringLiteral("a1"), QStringLiteral("s2")));
        }) << RouteName::innerPage << Reading([](const QVariantMap &arguments, const MainMenuController &) {
            const auto read = InnerPageArguments::read(arguments);
            QVERIFY(read);
            QCOMPARE(read->sectionId, std::optional<QString>(QStringLiteral("s2")));
        });
        QTest::newRow("today's tasks on a narrow window") << Opening([](MainMenuController &menu) {
            // The window is narrowed before the opener runs, so the menu is already at 500 pixels
            // when it opens the tasks.
            Navigator::instance()->view()->window()->resize(500, 800);
            widget_helpers::settle();
            runTask(menu.openTodayTasksForGrowingArea(QStringLiteral("a1")));
        }) << RouteName::taskForDayPage << Reading([](const QVariantMap &arguments, const MainMenuController &) {
            const auto read = TaskForDayArguments::read(arguments);
            QVERIFY(read);
            QCOMPARE(read->growingAreaId, QStringLiteral("a1"));
            QCOMPARE(read->selectedDate.date(), Clock::instance().now().toLocalTime().date());
            QVERIFY(read->quickMainMenuOpen);
        });
        // Shared by the two organization rows: the role type is compared with the menu's current
        // selection, the company with the id from the backend's answer.
        const Reading selectedRole = [](const QVariantMap &arguments, const MainMenuController &menu) {
            const auto read = CompanyPageArguments::read(arguments);
            QVERIFY(read);
            QCOMPARE(read->meRoleEntry.type, menu.selectedCompanyRole.value()->type);
            QCOMPARE(read->meRoleEntry.companyBase->id, QStringLiteral("c1"));
        };
        QTest::newRow("organization setup")
            << Opening([](MainMenuController &menu) { menu.openCompanySettings(); }) << RouteName::companyFormPage
            << selectedRole;
        QTest::newRow("employees")
            << Opening([](MainMenuController &menu) { menu.openCompanyCommandSettings(); })
            << RouteName::companyCommandPage << selectedRole;
    }

    void theMainMenuOpensEachRouteWithItsArguments()
    {
        QFETCH(Opening, open);
        QFETCH(QString, route);
        QFETCH(Reading, read);
        open(mainMenu());
        widget_helpers::settle();
        // A wrong route ends the test here, so the reading is never applied to another page's
        // arguments.
        QCOMPARE(navigator().currentRoute(), route);
        read(navigator().arguments(), mainMenu());
    }

    // A value of another type than the reader's is the opener's fault: it is logged as such
    // and read as missing, so the reader's rule for a missing value applies, never a guess.
    void aValueOfTheWrongTypeIsLoggedAsTheOpenersFault_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("key");
        // The read is kept in a closure because it logs: it has to run after the test has
        // announced the message, not while the rows are built.
        QTest::addColumn<std::function<bool()>>("readsAsMissing");
        QTest::newRow("wizard step, navigation as text")
            << "WizardArguments" << "navigationType" << std::function<bool()>([] {
                   // The text spells a real enumerator, yet it is not converted: the result is
                   // fromInnerPage, not registration.
                   const QVariantMap written{{WizardArguments::navigationTypeKey, QStringLiteral("registration")}};
                   return WizardArguments::read(written).navigationType == WarmhouseNavigation::fromInnerPage;
               });
        QTest::newRow("wizard step, draft of another type")
            << "WizardArguments" << "draft" << std::function<bool()>([] {
                   const QVariantMap written{{WizardArguments::draftKey, QStringLiteral("draft")}};
                   const WizardArguments read = WizardArguments::read(written);
                   return !read.draft && !read.draftModel;
               });
        // The id is required, so a number in its place leaves no arguments at all, whereas the
        // wizard's reader above still returns an object with its defaults.
        QTest::newRow("growing area id as a number") << "InnerPageArguments" << "simple_growing_area_model_id"
                                                    << std::function<bool()>([] {
                                                           const QVariantMap written{
                                                               {QStringLiteral("simple_growing_area_model_id"), 7}};
                                                           return !InnerPageArguments::read(written);
                                                       });
    }

    void aValueOfTheWrongTypeIsLoggedAsTheOpenersFault()
    {
        QFETCH(QString, what);
        QFETCH(QString, key);
        QFETCH(std::function<bool()>, readsAsMissing);
        // Has to come before the read. An expected message that never arrives fails the test, so
        // both the log line and the result are checked. For the last row the pattern begins with
        // InnerPageArguments: "simple_growing_area_model_id" holds a.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^%1: \"%2\" holds a .* where a .* belongs")
                                                    .arg(what, QRegularExpression::escape(key))));
        QVERIFY(readsAsMissing());
    }
};

ZELVANE_TEST_MAIN(RouteArgumentsTest)

} // namespace route_arguments_test

#include "route_arguments_test.moc"
