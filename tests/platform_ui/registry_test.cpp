/*
 * Checks how a ControllerRegistry creates, finds, closes and forgets controllers under its
 * different kinds of registration. The Probe controllers write each lifecycle hook into a global
 * list together with a serial number, so a test can tell which instance was started or closed and
 * in what order. A table runs each kind of registration through releasing its route or removing
 * it, and the other tests cover single rules. Ready hooks and deletions happen on a later turn of
 * the event loop, so tests call settle before they look for them.
 */
#include "test_main.h"
#include "widget_helpers.h"

#include "platform/controllers/controller_registry.h"

#include <QApplication>
#include <QPointer>

namespace registry_test {

namespace {

// Shared by the probes of a test and emptied in init() before each test and each data row, so the
// expected lists can start from "init 1".
QStringList g_events;
// Counts constructed probes, not started ones: an instance that the registry drops unused still
// takes a number.
int g_created = 0;

// Writes its lifecycle into g_events as "<hook> <serial>".
class Probe : public Controller {
public:
    Probe()
        : serial(++g_created)
    {
    }
    const int serial;

protected:
    void onInit() override { g_events << QStringLiteral("init %1").arg(serial); }
    void onReady() override { g_events << QStringLiteral("ready %1").arg(serial); }
    void onClose() override { g_events << QStringLiteral("close %1").arg(serial); }
};

// A second type with its own registration, while its instances share the event list and the serial
// counter with Probe.
class OtherProbe : public Probe {};

// Throws from the init hook, to show what remains registered when a start fails.
class FailingStart : public Controller {
protected:
    void onInit() override { throw std::runtime_error("start failed"); }
};

// The ways registerIn can register a Probe. Unlinked registers like AtOnce, but with no route
// current.
enum class Mode { AtOnce, Lazy, Permanent, Recreatable, Tagged, Unlinked };
enum class Step { ReleaseRoute, Remove, ForcedRemove };

} // namespace

class RegistryTest : public QObject {
    Q_OBJECT

    static constexpr quint64 route = 7;

    // Sets the current route before registering, because a controller is tied to the route that is
    // current when it is created. Route 0 means that there is none, so a later release of route 7
    // must pass an Unlinked probe by.
    static void registerIn(ControllerRegistry &registry, Mode mode)
    {
        registry.setCurrentRoute(mode == Mode::Unlinked ? 0 : route);
        switch (mode) {
        case Mode::AtOnce:
        case Mode::Unlinked:
            registry.put(std::make_unique<Probe>());
            break;
        case Mode::Lazy:
            registry.lazyPut<Probe>();
            break;
        case Mode::Permanent:
            registry.put(std::make_unique<Probe>(), {.permanent = true});
            break;
        case Mode::Recreatable:
            registry.lazyPut<Probe>({.recreatable = true});
            break;
        case Mode::Tagged:
            registry.put(std::make_unique<Probe>(), {.tag = QStringLiteral("side")});
            break;
        }
    }

private slots:
    void init()
    {
        g_events.clear();
        g_created = 0;
    }

    void modes_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("closed");     // the first instance was closed by the step
        QTest::addColumn<bool>("registered"); // the type is still registered afterwards
        QTest::addColumn<int>("nextSerial");  // what find gives afterwards (0: throws)

        QTest::newRow("at once, route released") << Mode::AtOnce << Step::ReleaseRoute << true << false << 0;
        QTest::newRow("at once, removed") << Mode::AtOnce << Step::Remove << true << false << 0;
        QTest::newRow("lazy, route released") << Mode::Lazy << Step::ReleaseRoute << true << false << 0;
        QTest::newRow("lazy, removed") << Mode::Lazy << Step::Remove << true << false << 0;
        QTest::newRow("permanent, route released") << Mode::Permanent << Step::ReleaseRoute << false << true << 1;
        QTest::newRow("permanent, removed") << Mode::Permanent << Step::Remove << false << true << 1;
        QTest::newRow("permanent, forced") << Mode::Permanent << Step::ForcedRemove << true << false << 0;
        // The registration outlives its instance here: probe 1 is closed, and the next find runs
        // the factory again and returns probe 2. A forced removal takes the factory away too, so
        // find then throws.
        QTest::newRow("recreatable, route released") << Mode::Recreatable << Step::ReleaseRoute << true << true << 2;
        QTest::newRow("recreatable, removed") << Mode::Recreatable << Step::Remove << true << true << 2;
        QTest::newRow("recreatable, forced") << Mode::Recreatable << Step::ForcedRemove << true << false << 0;
        QTest::newRow("tagged, route released") << Mode::Tagged << Step::ReleaseRoute << true << false << 0;
        QTest::newRow("tagged, removed") << Mode::Tagged << Step::Remove << true << false << 0;
        QTest::newRow("no route current, route released") << Mode::Unlinked << Step::ReleaseRoute << false << true << 1;
    }

    // Registers a probe, looks it up, applies the step and checks the outcome at once and again
    // after the event loop has turned. For the lazy modes the first find is also what creates the
    // instance.
    void modes()
    {
        QFETCH(Mode, mode);
        QFETCH(Step, step);
        QFETCH(bool, closed);
        QFETCH(bool, registered);
        QFETCH(int, nextSerial);
        const QString tag = mode == Mode::Tagged ? QStringLiteral("side") : QString();

        ControllerRegistry registry;
        registerIn(registry, mode);
        QVERIFY(registry.isRegistered<Probe>(tag));
        if (mode == Mode::Tagged)
            QVERIFY(!registry.isRegistered<Probe>()); // the untagged key is another registration
        // A QPointer, so that the deletion of the instance can be observed further down without
        // touching freed memory.
        QPointer<Probe> first = registry.find<Probe>(tag);
        QCOMPARE(first->serial, 1);
        // By now each mode has started exactly one probe, through put or through the find above.
        // Its ready hook is still to come, as the event loop has not turned.
        QCOMPARE(g_events, QStringList{"init 1"});

        switch (step) {
        case Step::ReleaseRoute:
            registry.releaseRoute(route);
            break;
        case Step::Remove:
            registry.remove<Probe>(tag);
            break;
        case Step::ForcedRemove:
            registry.remove<Probe>(tag, Removal::Forced);
            break;
        }
        // Closing happens within the step itself, so it is checked before settle; the deletion of
        // the instance is checked after it.
        QCOMPARE(g_events.contains("close 1"), closed);
        QCOMPARE(registry.isRegistered<Probe>(tag), registered);
        widget_helpers::settle();
        QCOMPARE(first.isNull(), closed); // a closed instance is deleted on the next turn

        if (nextSerial == 0) {
            QVERIFY_THROWS_EXCEPTION(ControllerNotFound, registry.find<Probe>(tag));
        } else {
            // Serial 1 means that the same instance survived, as for a permanent one, and 2 that a
            // recreatable factory made a new one.
            QCOMPARE(registry.find<Probe>(tag)->serial, nextSerial);
        }
    }

    void lifecycleHooksRunInOrder()
    {
        ControllerRegistry registry;
        registry.lazyPut<Probe>();
        QVERIFY(!registry.isCreated<Probe>());
        QVERIFY(g_events.isEmpty()); // the factory waits for the first lookup
        Probe *probe = registry.find<Probe>();
        QCOMPARE(g_events, QStringList{"init 1"}); // started before find returns
        QCOMPARE(registry.find<Probe>(), probe);   // created once
        widget_helpers::settle();
        QCOMPARE(g_events, (QStringList{"init 1", "ready 1"}));
        registry.remove<Probe>();
        QCOMPARE(g_events, (QStringList{"init 1", "ready 1", "close 1"}));
    }

    // Removal comes before the event loop turns, while the ready hook is still due. The hook has
    // to be cancelled, or it would run on a controller that is already closed.
    void closedBeforeReadyNeverGetsReady()
    {
        ControllerRegistry registry;
        registry.put(std::make_unique<Probe>());
        registry.remove<Probe>();
        widget_helpers::settle();
        QCOMPARE(g_events, (QStringList{"init 1", "close 1"}));
    }

    // The first registration of a type wins, whether the second attempt brings an instance or a
    // factory. Callers must use the pointer that put returns, since the object they passed in may
    // have been discarded.
    void secondRegistrationKeepsTheFirst()
    {
        ControllerRegistry registry;
        Probe *first = registry.put(std::make_unique<Probe>());
        QCOMPARE(registry.put(std::make_unique<Probe>()), first); // the new one is dropped unstarted
        registry.lazyPut<Probe>([] { return std::make_unique<Probe>(); });
        QCOMPARE(registry.find<Probe>(), first);
        QCOMPARE(g_events, QStringList{"init 1"});

        registry.lazyPut<OtherProbe>();
        OtherProbe *lazy = registry.put(std::make_unique<OtherProbe>()); // the lazy registration serves
        QCOMPARE(registry.find<OtherProbe>(), lazy);
        // One init for each type: of the two OtherProbe candidates, the one passed to put and the
        // one from the lazy factory, only one was started.
        QCOMPARE(g_events.count(), 2);
    }

    // The exception has to name the type with its namespaces and quote the tag, so that a failed
    // lookup can be traced from the message alone. The failed find must not leave a registration
    // behind.
    void missingTypeFailsWithItsName()
    {
        ControllerRegistry registry;
        try {
            registry.find<OtherProbe>(QStringLiteral("fill"));
            // QFAIL returns from the test function, so the check after the try block is reached
            // only through the handler.
            QFAIL("find of an unregistered type returned");
        } catch (const ControllerNotFound &error) {
            QCOMPARE(error.typeName, QStringLiteral("registry_test::(anonymous namespace)::OtherProbe"));
            QVERIFY(QString::fromUtf8(error.what()).contains("OtherProbe"));
            QVERIFY(QString::fromUtf8(error.what()).contains("\"fill\""));
        }
        QVERIFY(!registry.isRegistered<OtherProbe>());
    }

    // The probe is registered under route 1 but first looked up under route 2, and it belongs to
    // route 2. Releasing route 1 therefore leaves it alone, and releasing route 2 removes it.
    void lazyInstanceLinksToTheRouteCurrentAtCreation()
    {
        ControllerRegistry registry;
        registry.setCurrentRoute(1);
        registry.lazyPut<Probe>();
        registry.setCurrentRoute(2);
        registry.find<Probe>();
        registry.releaseRoute(1);
        QVERIFY(registry.isCreated<Probe>());
        registry.releaseRoute(2);
        QVERIFY(!registry.isRegistered<Probe>()); // the registration goes with its instance
    }

    // A factory that was never used has no instance to tie it to a route, so it goes with the
    // route on which it was registered. The empty event list shows that the release did not create
    // a probe just to close it.
    void unusedLazyRegistrationGoesWithItsRoute()
    {
        ControllerRegistry registry;
        registry.setCurrentRoute(3);
        registry.lazyPut<Probe>();
        registry.lazyPut<OtherProbe>({.recreatable = true});
        registry.releaseRoute(3);
        QVERIFY(!registry.isRegistered<Probe>());
        QVERIFY(registry.isRegistered<OtherProbe>()); // a recreatable factory stays
        QVERIFY(g_events.isEmpty());
    }

    // The two ways of registering differ after a failure. With put the instance was all there was,
    // so nothing remains; with lazyPut the factory stays while the failed instance is dropped.
    void failedStartLeavesNothingRegistered()
    {
        ControllerRegistry registry;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, registry.put(std::make_unique<FailingStart>()));
        QVERIFY(!registry.isRegistered<FailingStart>());
        registry.lazyPut<FailingStart>();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, registry.find<FailingStart>());
        QVERIFY(registry.isRegistered<FailingStart>()); // a later lookup may try again
        QVERIFY(!registry.isCreated<FailingStart>());
    }

    // Destroying the registry closes what it holds in reverse order of creation, so a controller
    // can still rely on those made before it. Permanent ones are closed as well, and before the
    // destructor returns, as nothing here turns the event loop.
    void clearClosesNewestFirst()
    {
        {
            ControllerRegistry registry;
            registry.put(std::make_unique<Probe>());
            registry.put(std::make_unique<OtherProbe>(), {.permanent = true});
        }
        QCOMPARE(g_events, (QStringList{"init 1", "init 2", "close 2", "close 1"}));
    }
};

ZELVANE_TEST_MAIN(RegistryTest)

} // namespace registry_test

#include "registry_test.moc"
