/*
 * Runs the sign-out of LogOut against a fake session and checks which steps ran, how often, and
 * which page is shown at the end. FakeSession hands out a LogOutSteps whose functions change and
 * record its own state, and a ManualClock decides when waiting steps finish, so a test can act in
 * the middle of a run. A LogOut remembers earlier runs, so a new one is installed before each
 * test. The last two tests set some steps to null to use the application's own navigation and
 * table clearing.
 */
#include "async_test.h"
#include "storage_fixture.h"
#include "temp_app_dir.h"
#include "test_main.h"

#include "common/database/data_repository.h"
#include "common/database/sqlite_database.h"
#include "company_form/application/logout/log_out.h"
#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include <QApplication>
#include <QLabel>

#include <stdexcept>

namespace log_out_test {

using namespace std::chrono_literals;

namespace {

// The pieces of a signed-in session as the sign-out's steps see them, recording what
// each step did.
class FakeSession {
public:
    // The token exists in three places that are cleared separately: accessToken and
    // sessionAuthToken in memory, and the secret store, for which tokensStored stands. They can
    // disagree: a refusing store leaves tokensStored true while both strings are empty.
    QString accessToken = "access-1";
    bool tokensStored = true;
    QString sessionAuthToken = "access-1";
    QString route = "/mainMenuPage";
    // Affects step() and unsubscribe() only. The marketing socket, the token handling and the
    // navigation go on working.
    bool failEveryStep = false;
    bool failNavigation = false;
    // How many attempts, counted from the first, the store refuses before it gives in.
    int tokenRemovalFailures = 0;
    std::chrono::milliseconds stepDuration{0};
    std::chrono::milliseconds tokenRemovalDuration{0};

    // Names in order of completion; a step that throws is not entered. Unsubscribed topics,
    // navigations and token removals are recorded separately.
    QStringList done;
    QStringList unsubscribed;
    QStringList navigations;
    int tokenRemovalAttempts = 0;

    void signIn(const QString &token)
    {
        accessToken = token;
        sessionAuthToken = token;
        tokensStored = true;
    }

    // The values are matched to the members of LogOutSteps by position, and several share a
    // signature, so two swapped entries could still compile. Each function captures this, so the
    // session must outlive the LogOut that holds them.
    LogOutSteps steps()
    {
        return {
            [this] { return !accessToken.isEmpty() || !sessionAuthToken.isEmpty(); },
            [this] { return sessionAuthToken; },
            [this](QString topic) { return unsubscribe(std::move(topic)); },
            [this] { return step("local tables"); },
            [this](QString key) { return step("remove " + key); },
            [this] { return step("finished registration"); },
            [this] { return step("company flag"); },
            [this] { done.append("marketing socket"); },
            [this] { return step("main menu"); },
            [this] { return removeTokens(); },
            [this] { accessToken.clear(); },
            [this] { sessionAuthToken.clear(); },
            [this] { return route; },
            [this](QString next) {
                // Thrown before anything is recorded, so a failed navigation leaves both the route
                // and the list as they were.
                if (failNavigation)
                    throw std::runtime_error("no navigator");
                navigations.append(next);
                // Later checks of the current page then see where the sign-out went.
                route = next;
            },
            [this] { return accessToken; },
        };
    }

private:
    // The name is taken by value because the coroutine needs it after its wait, when a temporary
    // such as "remove " + key would be gone. A failure also comes only after the wait.
    QCoro::Task<> step(QString name)
    {
        co_await Clock::instance().sleep(stepDuration);
        if (failEveryStep)
            throw std::runtime_error("step failed");
        done.append(name);
    }

    QCoro::Task<> unsubscribe(QString topic)
    {
        if (failEveryStep)
            throw std::runtime_error("push service failed");
        unsubscribed.append(topic);
        // Makes this a coroutine although it never waits, so the exception above reaches whoever
        // awaits the task instead of being thrown by the call itself.
        co_return;
    }

    // The removal takes effect when it is asked for; the answer comes after the duration.
    QCoro::Task<> removeTokens()
    {
        ++tokenRemovalAttempts;
        accessToken.clear();
        // With one failure, attempt 1 is refused (1 <= 1) and attempt 2 succeeds (2 <= 1 is
        // false). The access token in memory is cleared in both cases.
        const bool refused = tokenRemovalAttempts <= tokenRemovalFailures;
        if (!refused)
            tokensStored = false;
        // Nothing in the session is changed after this wait, so tokens stored by a sign-in in the
        // meantime are not touched by this attempt.
        co_await Clock::instance().sleep(tokenRemovalDuration);
        if (refused)
            throw std::runtime_error("the secret store refused");
    }
};

// The order matters, as the list is compared with FakeSession::done. Unsubscribing, token removal
// and navigation are missing because they are recorded elsewhere.
const QStringList kAllSteps = {"local tables",     "remove selectedGradientIndex", "finished registration",
                               "company flag",     "marketing socket",             "main menu"};

} // namespace

class LogOutTest : public QObject {
    Q_OBJECT

    TempAppDir _appDir;
    std::unique_ptr<ManualClock> _clock;
    FakeSession _session;

    // Replaces whatever LogOut was installed, and with it the memory of earlier runs that decides
    // whether a sign-out without tokens still runs.
    void installSession()
    {
        LogOut::install(std::make_unique<LogOut>(_session.steps()));
    }

private slots:
    void init()
    {
        _clock = std::make_unique<ManualClock>();
        Clock::setInstance(_clock.get());
        // Assigned in place, so the address that steps() captures stays that of the member for the
        // whole test.
        _session = FakeSession();
        installSession();
    }
    void cleanup()
    {
        // Taken away before the clock, since its steps sleep on that clock.
        LogOut::install(nullptr);
        _clock.reset();
    }

    void signOutRunsEveryStepAndShowsTheLoginPage()
    {
        runTask(LogOut::logout());

        // The topic is the session's token, so it has to be read before the sign-out clears it.
        QCOMPARE(_session.unsubscribed, QStringList{"access-1"});
        QCOMPARE(_session.done, kAllSteps);
        QVERIFY(!_session.tokensStored);
        QCOMPARE(_session.accessToken, QString());
        QCOMPARE(_session.sessionAuthToken, QString());
        QCOMPARE(_session.navigations, QStringList{"/loginPage"});
    }

    // Three calls overlap while the steps are still waiting. They must share one run: all three
    // finish, but each step, the token removal and the navigation happen once.
    void concurrentSessionEndsRunOnce()
    {
        _session.stepDuration = 100ms;
        auto first = LogOut::logout();
        auto second = LogOut::logout();
        auto third = LogOut::logout();
        QVERIFY(!first.isReady() && !second.isReady() && !third.isReady());

        // Five of the six recorded steps sleep 100 ms each, so one run needs at most 500 ms of
        // this second.
        _clock->advance(1s);

        QVERIFY(first.isReady() && second.isReady() && third.isReady());
        QCOMPARE(_session.done, kAllSteps);
        QCOMPARE(_session.tokenRemovalAttempts, 1);
        QCOMPARE(_session.navigations, QStringList{"/loginPage"});
    }

    void laterSignOutsRunOnlyWhileSignedIn()
    {
        runTask(LogOut::logout());
        // Moves away from the login page, where a sign-out never navigates. Otherwise the
        // unchanged count below would not show that the second call did nothing.
        _session.route = "/mainMenuPage";

        // Signed out already: nothing happens, not even navigation.
        runTask(LogOut::logout());
        QCOMPARE(_session.navigations.size(), 1);
        QCOMPARE(_session.tokenRemovalAttempts, 1);

        // Signed in again: the next sign-out runs fully.
        _session.signIn("access-2");
        runTask(LogOut::logout());
        QCOMPARE(_session.unsubscribed, (QStringList{"access-1", "access-2"}));
        QCOMPARE(_session.done, kAllSteps + kAllSteps);
        QCOMPARE(_session.navigations.size(), 2);
    }

    // The start without a session runs the sign-out too. Its page (the login page or the
    // first language choice) stays, also when the user has gone on to sign in by the time a
    // slow keychain lets the run end.
    void firstSignOutRunsEvenWithoutTokensAndLeavesThePage_data()
    {
        QTest::addColumn<QString>("routeWhenItEnds");
        QTest::newRow("the start's own page") << "/";
        QTest::newRow("the code page, reached meanwhile") << "/codePage";
    }

    void firstSignOutRunsEvenWithoutTokensAndLeavesThePage()
    {
        QFETCH(QString, routeWhenItEnds);
        _session.accessToken.clear();
        _session.sessionAuthToken.clear();
        _session.tokensStored = false;
        _session.route = "/";
        _session.tokenRemovalDuration = 2s;

        auto signOut = LogOut::logout();
        // Changed while the token removal is still waiting for its 2 s, so the page differs
        // between the beginning and the end of the run.
        _session.route = routeWhenItEnds;
        _clock->advance(3s);

        QVERIFY(signOut.isReady());
        QVERIFY(_session.unsubscribed.isEmpty());
        QCOMPARE(_session.done, kAllSteps);
        // With a session, a sign-out on "/" does lead to the login page, as navigation() checks.
        // Here it is the missing session that keeps the page.
        QCOMPARE(_session.navigations, QStringList{});
    }

    // A sign-in that stores its tokens while the old ones are being removed (and, the store
    // refusing, removed again) keeps its session and stays where it is.
    void aSignInDuringTheTokenRemovalIsKept_data()
    {
        QTest::addColumn<int>("failures");
        QTest::newRow("removed at once") << 0;
        QTest::newRow("the removal is retried") << 1;
    }

    // The removal clears the old token at 0 s, the new sign-in comes at 1 s and the store answers
    // at 2 s. If the store refused, a retry would now delete the new tokens, so the sign-out has
    // to notice them and give up both the retry and the navigation.
    void aSignInDuringTheTokenRemovalIsKept()
    {
        QFETCH(int, failures);
        _session.tokenRemovalDuration = 2s;
        _session.tokenRemovalFailures = failures;

        auto signOut = LogOut::logout();
        _clock->advance(1s);
        _session.signIn("access-2");
        _session.route = "/mainMenuPage";
        // Runs on to 6 s, well past the answer at 2 s, so that an unwanted retry would have time
        // to show up.
        _clock->advance(5s);

        QVERIFY(signOut.isReady());
        QCOMPARE(_session.tokenRemovalAttempts, 1);
        QCOMPARE(_session.accessToken, QString("access-2"));
        QCOMPARE(_session.sessionAuthToken, QString("access-2"));
        QVERIFY(_session.tokensStored);
        QCOMPARE(_session.navigations, QStringList{});
    }

    // A page that already belongs to signing in is left alone, including the spelling with a
    // capital L; other pages are replaced by the login page.
    void navigation_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("main menu") << "/mainMenuPage" << QStringList{"/loginPage"};
        QTest::newRow("first page") << "/" << QStringList{"/loginPage"};
        QTest::newRow("login page") << "/loginPage" << QStringList{};
        QTest::newRow("e-mail input") << "/emailInputLoginPage" << QStringList{};
        QTest::newRow("old login name") << "/LoginPage" << QStringList{};
    }

    void navigation()
    {
        QFETCH(QString, route);
        QFETCH(QStringList, expected);
        _session.route = route;

        runTask(LogOut::logout());

        QCOMPARE(_session.navigations, expected);
        QVERIFY(!_session.tokensStored);
    }

    // Unsubscribing and the ordinary steps all throw, yet the tokens must go and the login page
    // must appear.
    void failingStepsDoNotStopTheSignOut()
    {
        _session.failEveryStep = true;

        runTask(LogOut::logout());

        // Only the steps that cannot fail here are done; the company flag is skipped
        // because the finished-registration flag could not be reset.
        QCOMPARE(_session.done, QStringList{"marketing socket"});
        QVERIFY(!_session.tokensStored);
        QCOMPARE(_session.sessionAuthToken, QString());
        QCOMPARE(_session.navigations, QStringList{"/loginPage"});
    }

    void tokenRemovalIsRetried_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("stored");
        QTest::newRow("removed at once") << 0 << 1 << false;
        QTest::newRow("removed on the second attempt") << 1 << 2 << false;
        // The limit is three attempts. After that the sign-out ends normally with the tokens still
        // in the store.
        QTest::newRow("the store keeps refusing") << 10 << 3 << true;
    }

    void tokenRemovalIsRetried()
    {
        QFETCH(int, failures);
        QFETCH(int, attempts);
        QFETCH(bool, stored);
        _session.tokenRemovalFailures = failures;

        auto signOut = LogOut::logout();
        // Leaves time for any pause between attempts; the store itself answers without delay here.
        _clock->advance(5s);
        QVERIFY(signOut.isReady());

        QCOMPARE(_session.tokenRemovalAttempts, attempts);
        QCOMPARE(_session.tokensStored, stored);
        // However the store answered, nobody is signed in for the rest of this run.
        QCOMPARE(_session.accessToken, QString());
        QCOMPARE(_session.sessionAuthToken, QString());
        QCOMPARE(_session.navigations, QStringList{"/loginPage"});
    }

    // The exception must reach the caller and also end the run. A run that still counted as active
    // would hold up the next sign-out or pass on the old failure. The new sign-in is needed
    // because a later sign-out does nothing without a session.
    void navigationFailureReachesTheCallerAndEndsTheRun()
    {
        _session.failNavigation = true;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(LogOut::logout()));

        _session.failNavigation = false;
        _session.signIn("access-2");
        runTask(LogOut::logout());
        QCOMPARE(_session.navigations, QStringList{"/loginPage"});
    }

    void signOutReplacesTheApplicationsStack()
    {
        QWidget host;
        ControllerRegistry registry;
        Navigator navigator(&host, registry);
        QList<RouteDefinition> routes;
        for (const QString name : {"/mainMenuPage", "/innerPage", "/loginPage"})
            routes.append({.name = name, .page = [] { return new QLabel; }, .transition = RouteTransition::None});
        navigator.setRoutes(routes);
        navigator.toNamed("/mainMenuPage");
        navigator.toNamed("/innerPage");
        LogOutSteps steps = _session.steps();
        // Without these two functions LogOut falls back to the application's own, which work on
        // the navigator set up above.
        steps.currentRouteName = nullptr;
        steps.replaceStackWith = nullptr;
        LogOut::install(std::make_unique<LogOut>(std::move(steps)));

        runTask(LogOut::logout());

        // Two pages were on the stack. A login page merely pushed on top would give three entries,
        // so a single one proves the replacement.
        QCOMPARE(navigator.stack(), QStringList{"/loginPage"});
    }

    void signOutEmptiesTheLegacyCacheAndKeepsTheBoxes()
    {
        LogOutSteps steps = _session.steps();
        steps.clearLocalTables = nullptr; // the application's own: the legacy cache tables
        LogOut::install(std::make_unique<LogOut>(std::move(steps)));
        // init() does not touch the database in this class, so the test makes sure itself that it
        // starts from a new file, which the legacy open then fills with its tables.
        removeDatabaseFile();
        runTask(SQLiteDatabase::database());
        DatabaseFile().exec("INSERT INTO USER (EMAIL) VALUES ('a@example.org')");
        // Column widths, disabled marks and the last executor are kept in box files beside the
        // database, so clearing the cache tables must not reach them.
        runTask(DataRepository::saveColumnWidth("A1", "yield", 120));
        runTask(DataRepository::setMarkEnabledState("A1", "ph", false));
        runTask(DataRepository::saveLastSelectedTaskExecutor("C1", "U1", "u1@example.org", std::nullopt, std::nullopt));

        runTask(LogOut::logout());

        QCOMPARE(DatabaseFile().count("USER"), 0);
        QCOMPARE(runTask(DataRepository::getColumnWidths("A1")).value("yield"), 120.0);
        QCOMPARE(runTask(DataRepository::getDisabledMarks("A1")), QStringList{"ph"});
        QVERIFY(runTask(DataRepository::getLastSelectedTaskExecutor("C1")).has_value());
        // This test opened the shared connection, and the class has no cleanupTestCase() that
        // would close it.
        SharedDatabaseConnections::closeAll();
    }
};

ZELVANE_TEST_MAIN(LogOutTest)

} // namespace log_out_test

#include "log_out_test.moc"
