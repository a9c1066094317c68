/*
 * Checks how the application judges and follows its connection: the probe, the notifier that
 * reloads pages on changes, the online flag, and the Wi-Fi and location checks. A scripted monitor
 * supplies the answers and a manual clock supplies the time, so a test decides both what a check
 * says and when it says it. Tests fill the script before they start a probe or report a change,
 * because each check takes the next entry as it begins. The flag, the reload targets and the
 * services are set through static functions, so a test sets those it depends on itself.
 */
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
        // An empty script means reachable, so tests that don't care about the answer leave it
        // empty. Each check uses up one entry, so entries must stand in the order in which the
        // checks start.
        const Answer answer = script.isEmpty() ? Answer::reachable : script.takeFirst();
        switch (answer) {
        case Answer::reachable:
            co_return true;
        case Answer::unreachable:
            co_return false;
        case Answer::fails:
            // Thrown inside a coroutine, so the error is kept in the task and comes up where the
            // task is awaited, not at the call.
            throw std::runtime_error("reachability check failed");
        case Answer::held:
            break;
        }
        // Suspends until released is emitted and takes the signal's value as the answer. One
        // emission answers every check waiting at that moment; a signal sent while none waits is
        // lost.
        co_return co_await qCoro(this, &ScriptedMonitor::released);
    }

    // A change of the connection, answered by the next scripted check.
    void change(Answer answer)
    {
        // The answer has to be in the script before the signal goes out, since a directly
        // connected receiver runs inside the emit and may start its check there.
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

// Installs reload targets that only count. The lambdas keep the bare pointer, so counts must
// outlive the reloads; the tests declare it before the notifier, which is therefore destroyed
// first.
void countReloads(ReloadCounts *counts, bool registrationFinished)
{
    NetworkStatusNotifier::setReloadTargets({
        [registrationFinished] { return registrationFinished; },
        [counts] { ++counts->innerPage; },
        [counts]() -> QCoro::Task<> {
            // A QCoro task starts running when it is called, so the count rises at once, without a
            // turn of the event loop.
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
    // Runs before each test function and, for the data-driven ones, before each row, so a changed
    // connection kind or a leftover script entry never reaches the next row.
    void init()
    {
        _monitor.kinds = {ConnectionKind::wifi};
        _monitor.script.clear();
        ConnectivityMonitor::setShared(&_monitor);
        NetworkStatusGetter::setOnlineStatus(true);
        // A new clock each time, so neither the time moved on nor the timers of an earlier test
        // carry over.
        _clock = std::make_unique<ManualClock>();
        Clock::setInstance(_clock.get());
    }
    void cleanup()
    {
        ConnectivityMonitor::setShared(nullptr);
        _clock.reset();
    }

    // No connection answers false at once; a connected machine counts as online whatever the
    // check says, and by the timeout at the latest.
    void probe_data()
    {
        QTest::addColumn<QList<ConnectionKind>>("kinds");
        QTest::addColumn<Answer>("check");
        QTest::addColumn<bool>("expected");
        // This row and the next script a reachable answer on purpose: the expected false can then
        // only come from the connection kinds.
        QTest::newRow("no connection at all") << QList<ConnectionKind>{} << Answer::reachable << false;
        QTest::newRow("only the none kind") << QList<ConnectionKind>{ConnectionKind::none} << Answer::reachable
                                            << false;
        QTest::newRow("reachable") << QList<ConnectionKind>{ConnectionKind::wifi} << Answer::reachable << true;
        QTest::newRow("connected, internet unreachable")
            << QList<ConnectionKind>{ConnectionKind::ethernet} << Answer::unreachable << true;
        QTest::newRow("check fails") << QList<ConnectionKind>{ConnectionKind::wifi} << Answer::fails << true;
        QTest::newRow("check not answered by the timeout")
            << QList<ConnectionKind>{ConnectionKind::vpn} << Answer::held << true;
    }

    void probe()
    {
        QFETCH(QList<ConnectionKind>, kinds);
        QFETCH(Answer, check);
        QFETCH(bool, expected);
        _monitor.kinds = kinds;
        _monitor.script = {check};

        auto probe = NetworkStatusProbe::hasUsableInternet(5s);
        // Only the held check on a connected machine has to wait. In the other rows the result
        // must be there straight after the call, before the event loop has run.
        if (!expected || check != Answer::held) {
            QVERIFY(probe.isReady()); // no waiting for an answer that has come
        } else {
            // One millisecond short of the 5 s passed in; the further 1 ms below reaches it
            // exactly. Together they pin the timeout to 5000 ms instead of roughly that.
            _clock->advance(4999ms);
            QVERIFY(!probe.isReady());
            _clock->advance(1ms);
            QVERIFY(probe.isReady());
        }
        QCOMPARE(runTask(std::move(probe)), expected);
        if (check == Answer::held)
            release(false); // a late answer changes nothing
        // Whichever way the probe ended, it must leave no timeout timer behind on the clock.
        QCOMPARE(_clock->pendingTimerCount(), 0);
    }

    void probeEndsWithALateAnswerBeforeTheTimeout()
    {
        _monitor.script = {Answer::held};
        auto probe = NetworkStatusProbe::hasUsableInternet();
        _clock->advance(3s);
        QVERIFY(!probe.isReady());
        // The answer is false and the probe still gives true, because a connected machine counts
        // as online. What the late answer decides is when the probe ends, not its result.
        release(false);
        QCOMPARE(runTask(std::move(probe)), true);
        QCOMPARE(_clock->pendingTimerCount(), 0);
    }

    void setOnlineStatusKeepsTheModeOnline()
    {
        // Mode and message get values that the call has to overwrite; otherwise the comparisons
        // below could pass on what was there before.
        NetworkStatusGetter::connectionMode() = AppConnectionMode::offline;
        NetworkStatusGetter::syncMessage() = "syncing";
        NetworkStatusGetter::setOnlineStatus(false);
        // Only this flag follows the argument. The mode becomes online even though false was
        // passed, the sync state goes to idle and the message is emptied.
        QCOMPARE(NetworkStatusGetter::isOnline().value(), false);
        QCOMPARE(toText(NetworkStatusGetter::connectionMode()), QString("AppConnectionMode.online"));
        QCOMPARE(toText(NetworkStatusGetter::syncState()), QString("SyncState.idle"));
        QCOMPARE(NetworkStatusGetter::syncMessage().value(), QString());
    }

    // The start and every change reload once each, whatever the probe answers; the flag turns
    // online once and is never turned offline by the watcher.
    void transitions_data()
    {
        QTest::addColumn<QList<Answer>>("answers"); // the first is the start-up check
        QTest::addColumn<QList<ConnectionKind>>("kinds");
        QTest::addColumn<bool>("registrationFinished");
        QTest::addColumn<int>("reloads");

        const Answer up = Answer::reachable;
        const Answer down = Answer::unreachable;
        const QList<ConnectionKind> wifi{ConnectionKind::wifi};
        // The reload number equals the length of answers: one for the start and one for each
        // change, so {up, down, up} gives 3. The final loss of connection is added by the test
        // itself.
        QTest::newRow("online at start") << QList<Answer>{up} << wifi << true << 1;
        QTest::newRow("check says unreachable at start") << QList<Answer>{down} << wifi << true << 1;
        QTest::newRow("no connection at start") << QList<Answer>{up} << QList<ConnectionKind>{} << true << 1;
        QTest::newRow("changes while online") << QList<Answer>{up, up, up} << wifi << true << 3;
        QTest::newRow("lost and back") << QList<Answer>{up, down, up} << wifi << true << 3;
        // The same answers as the row above, but the registration condition returns false, so none
        // of the three may reload anything.
        QTest::newRow("before registration is finished") << QList<Answer>{up, down, up} << wifi << false << 0;
    }

    void transitions()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(QList<ConnectionKind>, kinds);
        QFETCH(bool, registrationFinished);
        QFETCH(int, reloads);
        ReloadCounts counts;
        countReloads(&counts, registrationFinished);
        _monitor.kinds = kinds;
        // Takes the start-up answer out of the list, so the loop below replays only the changes.
        // For {up, down, up} the script starts with up, and the loop sends down and then up.
        _monitor.script = {answers.takeFirst()};
        // init has set the flag to online; it is lowered here so that finding it true later shows
        // that the notifier raised it.
        NetworkStatusGetter::setOnlineStatus(false);

        // Creating the notifier starts the first check, so the reload targets, kinds and script
        // must be in place by now.
        NetworkStatusNotifier notifier;
        QSignalSpy stream(&notifier, &NetworkStatusNotifier::statusChanged);
        QCoreApplication::processEvents();
        QVERIFY(notifier.isOnline());
        QVERIFY(NetworkStatusGetter::isOnline().value());
        for (Answer answer : answers) {
            _monitor.change(answer);
            QVERIFY(NetworkStatusGetter::isOnline().value());
        }
        // The last change is to no connection at all: still online, still a reload.
        _monitor.kinds = {};
        // With no kinds the probe answers false by itself, whatever is scripted, which makes this
        // the strongest case for the flag staying online.
        _monitor.change(Answer::unreachable);

        QVERIFY(NetworkStatusGetter::isOnline().value());
        QVERIFY(notifier.isOnline());
        // One more than the row says, for the change to no connection: 3 becomes 4. With
        // registration unfinished the total stays 0.
        const int expected = registrationFinished ? reloads + 1 : 0;
        QCOMPARE(counts.mainMenu, expected);
        QCOMPARE(counts.innerPage, expected);
        QCOMPARE(stream.count(), 0); // it turned online at its first report, before the spy
    }

    // The stream carries true once, at the first report.
    void theStreamTurnsOnlineOnce()
    {
        ReloadCounts counts;
        countReloads(&counts, true);
        // Holding the start-up check delays the first report, which leaves time to attach the spy
        // before the signal is sent.
        _monitor.script = {Answer::held};
        NetworkStatusNotifier notifier;
        QSignalSpy stream(&notifier, &NetworkStatusNotifier::statusChanged);
        QVERIFY(!notifier.isOnline());
        QCOMPARE(counts.mainMenu, 0);
        _clock->advance(4s); // the check never answers: the probe's timeout ends it
        QCoreApplication::processEvents();
        _monitor.change(Answer::unreachable);

        // Two reports have come by now, the timed-out start and the change. Both reload, but the
        // second finds the notifier online already and sends no further signal.
        QCOMPARE(stream.count(), 1);
        QCOMPARE(stream.first().first().toBool(), true);
        QCOMPARE(counts.mainMenu, 2);
        // The start-up check is still suspended on the monitor. Answering it here lets it end
        // while the notifier and counts exist.
        release(false);
    }

    // A change while an earlier probe still waits is followed too; each runs its own probe.
    void aChangeDuringAProbeIsFollowed()
    {
        ReloadCounts counts;
        countReloads(&counts, true);
        NetworkStatusNotifier notifier;
        QCoreApplication::processEvents();
        QCOMPARE(counts.mainMenu, 1);

        _monitor.change(Answer::held); // still checking ...
        _monitor.change(Answer::unreachable); // ... when the next change ends its own check
        // One reload from the start and one from the second change; the held check has not
        // reloaded anything yet.
        QCOMPARE(counts.mainMenu, 2);
        release(true); // the first check answers late
        // The overtaken probe still reloads when it ends, giving 1 + 1 + 1 = 3. It is not dropped
        // as outdated, though a later change finished first.
        QCOMPARE(counts.mainMenu, 3);
        QVERIFY(NetworkStatusGetter::isOnline().value());
    }

    void disposedWatcherIgnoresChanges()
    {
        ReloadCounts counts;
        countReloads(&counts, true);
        NetworkStatusNotifier notifier;
        QCoreApplication::processEvents();
        notifier.dispose();
        // Read after dispose, so the comparison below covers only what the change adds.
        const int atStart = counts.mainMenu;

        _monitor.change(Answer::reachable);

        QCOMPARE(counts.mainMenu, atStart);
    }

    void wifiCheck_data()
    {
        QTest::addColumn<QList<ConnectionKind>>("kinds");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Wi-Fi") << QList<ConnectionKind>{ConnectionKind::wifi} << true;
        // Wi-Fi in the list is not enough: with mobile beside it the check must fail.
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
        // The first service is the dialog for missing Wi-Fi. The two location services stay empty,
        // as this check has no use for them.
        MyConnectivity::setServices({[&dialogs] { ++dialogs; }, {}, {}});
        _monitor.kinds = kinds;

        QCOMPARE(runTask(MyConnectivity::checkIsWifiConnected()), expected);
        // A failed check must show its dialog exactly once, and a passed one must show none.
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
        // The second service is the dialog for switched-off location and the third reports its
        // state; the Wi-Fi dialog is left empty.
        MyConnectivity::setServices({{}, [&dialogs] { ++dialogs; }, [serviceOn] { return serviceOn; }});

        QCOMPARE(runTask(MyConnectivity::isLocationEnabled()), serviceOn);
        QCOMPARE(dialogs, serviceOn ? 0 : 1);
    }
};

ZELVANE_TEST_MAIN(NetworkStatusTest)

} // namespace network_status_test

#include "network_status_test.moc"
