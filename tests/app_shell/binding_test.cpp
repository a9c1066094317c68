/*
 * Checks that the app-wide controllers are created up front and live exactly as long as they
 * should. Binding::dependencies fills a ControllerRegistry, and the entries of
 * Binding::registrations then serve as handles to find, query or remove the controllers in it. The
 * simpler cases work on a bare registry, while the later ones drive a ShellFixture through
 * navigation and sign-out. Snapshots of QPointers taken before and after a step show whether a
 * controller was kept, replaced or deleted. The tests that redirect Clock or Preferences put them
 * back as their last step.
 */
#include "async_test.h"
#include "shell_fixture.h"
#include "temp_app_dir.h"
#include "test_main.h"

#include "app/session_end_steps.h"
#include "binding.h"
#include "common/session/app_session.h"
#include "common/session/preferences.h"
#include "common/data/in_memory_secret_store.h"
#include "common/data/token_storage.h"
#include "common/models/device_kinds.h"
#include "common/application/lifecycle_controller.h"
#include "platform/async/manual_clock.h"

#include <QApplication>
#include <QPointer>

namespace binding_test {

using Mode = ControllerRegistration::Mode;
using widget_helpers::settle;

namespace {

// The result has one entry per registration in the same order, so index i here matches
// Binding::registrations()[i]. QPointer does not own the controller and turns null when it is
// deleted, which lets an old snapshot reveal a deletion.
QList<QPointer<Controller>> instancesOf(ControllerRegistry &registry)
{
    QList<QPointer<Controller>> instances;
    for (const auto &registration : Binding::registrations())
        instances << registration.find(registry);
    return instances;
}

} // namespace

class BindingTest : public QObject {
    Q_OBJECT
private slots:
    void registersElevenControllersInOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<Mode>("mode");
        // The position in this list is part of the check: the row number is used to pick the
        // registration to compare with.
        const QList<std::pair<const char *, Mode>> expected{
            {"LifecycleController", Mode::AtOnce},
            {"LoginPageController", Mode::AtOnce},
            {"DevicePermissionController", Mode::AtOnce},
            {"MainMenuController", Mode::AtOnce},
            {"DirectMarketingSocketController", Mode::AtOnce},
            {"DeepLinkController", Mode::AtOnce},
            {"InnerPageController", Mode::AtOnce},
            {"AddSensorPageController", Mode::AtOnce},
            {"ConnectionWithDataPageController", Mode::AtOnce},
            {"AdditionalUserDataCacheController", Mode::AtOncePermanent},
            {"AdditionalTechmapDataCacheController", Mode::AtOncePermanent},
        };
        // The order counts from 1, so the first row is named "1 LifecycleController" and carries
        // order 1.
        for (int i = 0; i < expected.size(); ++i)
            QTest::addRow("%d %s", i + 1, expected[i].first)
                << i + 1 << QString::fromLatin1(expected[i].first) << expected[i].second;
    }

    void registersElevenControllersInOrder()
    {
        QFETCH(int, order);
        QFETCH(QString, controller);
        QFETCH(Mode, mode);
        // A failed QCOMPARE leaves the function, so the lookup below stays in range: order runs
        // from 1 to 11 and becomes index 0 to 10.
        QCOMPARE(Binding::registrations().size(), 11);
        const ControllerRegistration &registration = Binding::registrations().at(order - 1);
        QCOMPARE(registration.controllerName(), controller);
        QCOMPARE(registration.mode(), mode);

        ControllerRegistry registry;
        Binding::dependencies(registry);
        // At once: the instance exists before any page asks for it.
        QVERIFY(registration.isCreated(registry));
    }

    // The controllers are registered as their own classes.
    void landedControllersAreTheRealOnes()
    {
        ControllerRegistry registry;
        Binding::dependencies(registry);
        QVERIFY(registry.isCreated<LifecycleController>());
        QVERIFY(registry.isCreated<DevicePermissionController>());
    }

    // An ordinary removal must report true and delete the AtOnce controllers, but report false and
    // leave the AtOncePermanent ones in place.
    void onlyTheCachesSurviveAnOrdinaryDeletion()
    {
        ControllerRegistry registry;
        Binding::dependencies(registry);
        for (const auto &registration : Binding::registrations()) {
            const bool permanent = registration.mode() == Mode::AtOncePermanent;
            QCOMPARE(registration.remove(registry), !permanent);
            QCOMPARE(registration.isCreated(registry), permanent);
        }
        // Only the permanent controllers are left after the first loop. A forced removal takes
        // away the registration as well as the instance, hence the check on isRegistered rather
        // than isCreated.
        for (const auto &registration : Binding::registrations()) {
            if (registration.mode() == Mode::AtOncePermanent) {
                QVERIFY(registration.remove(registry, Removal::Forced));
                QVERIFY(!registration.isRegistered(registry));
            }
        }
    }

    void bindingAgainKeepsTheInstances()
    {
        ControllerRegistry registry;
        Binding::dependencies(registry);
        const auto first = instancesOf(registry);
        Binding::dependencies(registry);
        // Had the second binding replaced a controller, its QPointer in the first snapshot would
        // be null or hold another address, and the lists would differ.
        QCOMPARE(instancesOf(registry), first);
    }

    // Pages come and go; the app-wide controllers stay the same instances, including for the
    // routes that bring no binding and use them directly.
    void leavingRoutesNeverDeletesThem()
    {
        ShellFixture shell;
        shell.startSignedIn();
        const auto atStart = instancesOf(shell.registry);
        // Each route is opened and left again before the next one. The add-sensor page appears
        // twice, so a repeated visit is covered too.
        for (const char *route : {"/loginPage", "/mainMenuPage", "/addSensorPage", "/connectionPage", "/addSensorPage",
                                  "/innerPage"}) {
            shell.navigator().toNamed(QString::fromLatin1(route));
            shell.navigator().back();
            settle();
        }
        shell.navigator().offAllNamed(QStringLiteral("/startPage"));
        settle();
        // Equality alone is not enough: if a controller were deleted and not replaced, both
        // snapshots would hold null and still match. The loop after it rules that out.
        QCOMPARE(instancesOf(shell.registry), atStart);
        for (const auto &instance : atStart)
            QVERIFY(instance);
    }

    // The add-sensor page, opened without a growing area, waits a moment before its error bar.
    // With the clock held, that wait is still pending when everything closes: it ends with its
    // controller, leaving no timer behind (a frame left waiting would fail the leak check).
    void aWaitStillPendingAtTheEndEndsWithItsController()
    {
        // Declared outside the inner block so that the clock outlives the shell and can still be
        // asked for its pending timers once the shell is gone.
        ManualClock clock;
        Clock::setInstance(&clock);
        {
            ShellFixture shell;
            shell.startSignedIn();
            shell.navigator().toNamed(QStringLiteral("/addSensorPage"));
            settle();
            // Proves that the wait has really started; without it the zero count at the end could
            // pass with no timer ever made.
            QVERIFY(clock.pendingTimerCount() > 0);
        }
        settle();
        QCOMPARE(clock.pendingTimerCount(), 0);
        // The clock is a local object, so the static pointer to it is dropped before it goes out
        // of scope.
        Clock::setInstance(nullptr);
    }

    // The session end deletes the main menu's controller; the next main menu gets a new one,
    // linked to its route, while every other app-wide controller is the one from start-up.
    void newMainMenuControllerAfterTheSessionEnd()
    {
        TempAppDir dir;
        Preferences::useFile(dir.path() + QStringLiteral("/preferences.ini"));
        // The test keeps its own share of the store so that it can look at the raw entries after
        // sign-out.
        auto keychain = std::make_shared<InMemorySecretStore>();
        TokenStorage::useSecretStore(keychain);
        runTask(TokenStorage::setToken(QStringLiteral("token")));
        runTask(TokenStorage::setRefreshToken(QStringLiteral("refresh")));
        ShellFixture shell;
        shell.startSignedIn();
        // Set to true first, so that the false found after sign-out must come from the session
        // end.
        AppSession::setFinishedRegistration(true);
        AppSession::setSessionAuthToken(QStringLiteral("token"));
        const auto atStart = instancesOf(shell.registry);
        // Serves only as a handle for looking up the main menu controller in the shell's registry,
        // both before and after the session end.
        const auto mainMenu = mainMenuController(Mode::AtOnce);
        QPointer<Controller> oldMainMenu = mainMenu.find(shell.registry);

        LogOut logOut(sessionEndSteps(shell.registry));
        runTask(logOut.signOut());
        settle();
        QVERIFY(!oldMainMenu);
        QCOMPARE(shell.navigator().stack(), QStringList({"/loginPage"}));
        QCOMPARE(AppSession::sessionAuthToken(), QString());
        QCOMPARE(TokenStorage::token(), std::nullopt);
        QVERIFY(keychain->entries().isEmpty());
        // The optional tells a stored false from a missing key: the session end has to write
        // false, not just erase the entry.
        QCOMPARE(Preferences::getBool(AppSession::finishedRegistrationKey), std::optional(false));
        QCOMPARE(Preferences::getBool(QStringLiteral("company_set")), std::optional(false));

        shell.navigator().offAllNamed(QStringLiteral("/mainMenuPage"));
        QPointer<Controller> newMainMenu = mainMenu.find(shell.registry);
        QVERIFY(newMainMenu);
        const auto now = instancesOf(shell.registry);
        // Both snapshots follow the registration order, so the same index names the same
        // controller. By now oldMainMenu is null, so for the main menu the comparison asks for a
        // live instance.
        for (qsizetype i = 0; i < now.size(); ++i) {
            const QString name = Binding::registrations()[i].controllerName();
            if (name == QLatin1String("MainMenuController"))
                QVERIFY(now[i] != oldMainMenu);
            else
                QVERIFY2(now[i] == atStart[i], qPrintable(name));
        }
        // This one belongs to its route and goes with it.
        shell.navigator().offAllNamed(QStringLiteral("/loginPage"));
        settle();
        QVERIFY(!newMainMenu);
        // Lets go of the file inside dir before dir itself goes out of scope.
        Preferences::useFile({});
    }
};

ZELVANE_TEST_MAIN(BindingTest)

} // namespace binding_test

#include "binding_test.moc"
