#include "async_test.h"
#include "test_main.h"

#include "common/connectivity/connectivity_monitor.h"
#include "common/connectivity/my_connectivity.h"
#include "common/connectivity/network_status_getter.h"
#include "common/connectivity/network_status_notifier.h"
#include "common/connectivity/network_status_probe.h"
#include "platform/async/manual_clock.h"

#include <QApplication>
#include <QCoroSignal>
#include <QSignalSpy>

#include <stdexcept>

namespace network_status_test {

using namespace std::chrono_literals;

namespace {

// Answers each reachability check from a script: at once, with an error, or (held) only
// when the test releases it.
class ScriptedMonitor final : public ConnectivityMonitor {
    Q_OBJECT

public:
    enum class Answer { reachable, unreachable, fails, held };

    QList<ConnectionKind> kinds{ConnectionKind::wifi};
    QList<Answer> script;

    QList<ConnectionKind> connectionKinds() const override { return kinds; }

    QCoro::Task<bool> isInternetReachable() override
    {
        const Answer answer = script.isEmpty() ? Answer::reachable : script.takeFirst();
        switch (answer) {
        case Answer::reachable:
            co_return true;
        case Answer::unreachable:
            co_return false;
        case Answer::fails:
            throw std::runtime_error("reachability check failed");
        case Answer::held:
            break;
        }
        co_return co_await qCoro(this, &ScriptedMonitor::released);
    }

    // A change of the connection, answered by the next scripted check.
    void change(Answer answer)
    {
        script.append(answer);
        emit statusChanged();
    }

signals:
    void released(bool reachable);
};

using Answer = ScriptedMonitor::Answer;

struct ReloadCounts {
    int innerPage = 0;
    int mainMenu = 0;
};

void countReloads(ReloadCounts *counts, bool registrationFinished)
{
    NetworkStatusNotifier::setReloadTargets({
        [registrationFinished] { return registrationFinished; },
        [counts] { ++counts->innerPage; },
        [counts]() -> QCoro::Task<> {
            ++counts->mainMenu;
            co_return;
        },
    });
}

} // namespace

class NetworkStatusTest : public QObject {
    Q_OBJECT

    ScriptedMonitor _monitor;
    std::unique_ptr<ManualClock> _clock;

    // Lets a held check finish (its answer arrives through a queued signal).
    void release(bool reachable)
    {
        emit _monitor.released(reachable);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        _monitor.kinds = {ConnectionKind::wifi};
        _monitor.script.clear();
        ConnectivityMonitor::setShared(&_monitor);
        NetworkStatusGetter::setOnlineStatus(true);
        _clock = std::make_unique<ManualClock>();
        Clock::setInstance(_clock.get());
    }
    void cleanup()
    {
        ConnectivityMonitor::setShared(nullptr);
        _clock.reset();
    }

    void probe_data()
    {
        QTest::addColumn<QList<ConnectionKind>>("kinds");
        QTest::addColumn<Answer>("check");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no connection at all") << QList<ConnectionKind>{} << Answer::reachable << false;
        QTest::newRow("only the none kind") << QList<ConnectionKind>{ConnectionKind::none} << Answer::reachable
                                            << false;
        QTest::newRow("reachable") << QList<ConnectionKind>{ConnectionKind::wifi} << Answer::reachable << true;
        QTest::newRow("connected, internet unreachable")
            << QList<ConnectionKind>{ConnectionKind::ethernet} << Answer::unreachable << false;
        QTest::newRow("check fails") << QList<ConnectionKind>{ConnectionKind::wifi} << Answer::fails << false;
    }

    void probe()
    {
        QFETCH(QList<ConnectionKind>, kinds);
        QFETCH(Answer, check);
        QFETCH(bool, expected);
        _monitor.kinds = kinds;
        _monitor.script = {check};

        QCOMPARE(runTask(NetworkStatusProbe::hasUsableInternet()), expected);
    }

    void probeGivesUpAtTheTimeout()
    {
        _monitor.script = {Answer::held};
        auto probe = NetworkStatusProbe::hasUsableInternet(5s);
        _clock->advance(4999ms);
        QVERIFY(!probe.isReady());
        _clock->advance(1ms);
        QVERIFY(probe.isReady());
        QCOMPARE(runTask(std::move(probe)), false);
        release(true); // a late answer changes nothing
    }

    void probeTakesAnAnswerBeforeTheTimeout()
    {
        _monitor.script = {Answer::held};
        auto probe = NetworkStatusProbe::hasUsableInternet();
        _clock->advance(3s);
        release(true);
        QCOMPARE(runTask(std::move(probe)), true);
        QCOMPARE(_clock->pendingTimerCount(), 0);
    }

    void setOnlineStatusKeepsTheModeOnline()
    {
        NetworkStatusGetter::connectionMode() = AppConnectionMode::offline;
        NetworkStatusGetter::syncMessage() = "syncing";
        NetworkStatusGetter::setOnlineStatus(false);
        QCOMPARE(NetworkStatusGetter::isOnline().value(), false);
        QCOMPARE(toText(NetworkStatusGetter::connectionMode()), QString("AppConnectionMode.online"));
        QCOMPARE(toText(NetworkStatusGetter::syncState()), QString("SyncState.idle"));
        QCOMPARE(NetworkStatusGetter::syncMessage().value(), QString());
    }

    void transitions_data()
    {
        QTest::addColumn<QList<Answer>>("answers"); // the first is the start-up check
        QTest::addColumn<bool>("registrationFinished");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QList<bool>>("emitted");
        QTest::addColumn<int>("reloads");

        const Answer up = Answer::reachable;
        const Answer down = Answer::unreachable;
        QTest::newRow("online at start") << QList<Answer>{up} << true << true << QList<bool>{true} << 0;
        QTest::newRow("offline at start") << QList<Answer>{down} << true << false << QList<bool>{} << 0;
        QTest::newRow("offline at start, then online") << QList<Answer>{down, up} << true << true << QList<bool>{true}
                                                       << 1;
        QTest::newRow("change to disconnected is offline")
            << QList<Answer>{up, down} << true << false << QList<bool>{true, false} << 0;
        QTest::newRow("lost and back") << QList<Answer>{up, down, up} << true << true
                                       << QList<bool>{true, false, true} << 1;
        QTest::newRow("changes while online") << QList<Answer>{up, up, up} << true << true << QList<bool>{true} << 0;
        QTest::newRow("lost twice, back twice") << QList<Answer>{up, down, down, up, down, up} << true << true
                                                << QList<bool>{true, false, true, false, true} << 2;
        QTest::newRow("back before registration is finished")
            << QList<Answer>{down, up} << false << true << QList<bool>{true} << 0;
    }

    void transitions()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, registrationFinished);
        QFETCH(bool, online);
        QFETCH(QList<bool>, emitted);
        QFETCH(int, reloads);
        ReloadCounts counts;
        countReloads(&counts, registrationFinished);
        _monitor.script = {answers.takeFirst()};

        NetworkStatusNotifier notifier;
        QList<bool> seen = {notifier.isOnline().value()};
        if (!seen.first())
            seen.clear();
        connect(&notifier, &NetworkStatusNotifier::statusChanged, this, [&seen](bool value) { seen.append(value); });
        for (Answer answer : answers)
            _monitor.change(answer);

        QCOMPARE(NetworkStatusGetter::isOnline().value(), online);
        QCOMPARE(notifier.isOnline().value(), online);
        QCOMPARE(seen, emitted);
        QCOMPARE(counts.mainMenu, reloads);
        QCOMPARE(counts.innerPage, reloads);
    }

    void overtakenProbeIsDropped()
    {
        ReloadCounts counts;
        countReloads(&counts, true);
        NetworkStatusNotifier notifier;
        QVERIFY(notifier.isOnline());

        _monitor.change(Answer::held); // still checking ...
        _monitor.change(Answer::unreachable); // ... when the next change answers offline
        QCOMPARE(NetworkStatusGetter::isOnline().value(), false);
        release(true); // the first check answers late

        QCOMPARE(NetworkStatusGetter::isOnline().value(), false);
        QCOMPARE(counts.mainMenu, 0);
    }

    void disposedWatcherIgnoresChanges()
    {
        ReloadCounts counts;
        countReloads(&counts, true);
        _monitor.script = {Answer::unreachable};
        NetworkStatusNotifier notifier;
        notifier.dispose();

        _monitor.change(Answer::reachable);

        QCOMPARE(NetworkStatusGetter::isOnline().value(), false);
        QCOMPARE(counts.mainMenu, 0);
    }

    void wifiCheck_data()
    {
        QTest::addColumn<QList<ConnectionKind>>("kinds");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Wi-Fi") << QList<ConnectionKind>{ConnectionKind::wifi} << true;
        QTest::newRow("Wi-Fi and mobile") << QList<ConnectionKind>{ConnectionKind::wifi, ConnectionKind::mobile}
                                          << false;
        QTest::newRow("Ethernet only") << QList<ConnectionKind>{ConnectionKind::ethernet} << false;
        QTest::newRow("no connection") << QList<ConnectionKind>{ConnectionKind::none} << false;
    }

    void wifiCheck()
    {
        QFETCH(QList<ConnectionKind>, kinds);
        QFETCH(bool, expected);
        int dialogs = 0;
        MyConnectivity::setServices({[&dialogs] { ++dialogs; }, {}, {}});
        _monitor.kinds = kinds;

        QCOMPARE(runTask(MyConnectivity::checkIsWifiConnected()), expected);
        QCOMPARE(dialogs, expected ? 0 : 1);
    }

    void locationCheck_data()
    {
        QTest::addColumn<bool>("serviceOn");
        QTest::newRow("service on") << true;
        QTest::newRow("service off") << false;
    }

    void locationCheck()
    {
        QFETCH(bool, serviceOn);
        int dialogs = 0;
        MyConnectivity::setServices({{}, [&dialogs] { ++dialogs; }, [serviceOn] { return serviceOn; }});

        QCOMPARE(runTask(MyConnectivity::isLocationEnabled()), serviceOn);
        QCOMPARE(dialogs, serviceOn ? 0 : 1);
    }
};

ZELVANE_TEST_MAIN(NetworkStatusTest)

} // namespace network_status_test

#include "network_status_test.moc"
