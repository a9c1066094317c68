/*
 * Checks the timers and sleeps of ManualClock, whose time the tests move with advance(), and of
 * RealClock, which runs on the system time plus the shift kept in wall_time. The manual tests
 * start at one fixed instant and log milliseconds since then, so the expected order and times are
 * exact. A timer lives as long as its handle: dropping or stopping the handle cancels it, even
 * from inside a callback. The installed clock and the wall time shift are shared by the whole
 * process, so the tests that change them also put them back.
 */
#include "async_test.h"
#include "test_main.h"

#include "common/converters/date_time.h"
#include "platform/async/manual_clock.h"
#include "platform/async/real_clock.h"
#include "platform/async/wall_time.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>

namespace clock_test {

using namespace std::chrono_literals;

namespace {

const QDateTime start(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);

// Gives a meaningful offset only for clocks constructed with `start`.
qint64 msSinceStart(const Clock &clock)
{
    return start.msecsTo(clock.now());
}

// Sleeps on the clock, then notes the label and the time it woke at.
QCoro::Task<> sleepThenNote(Clock &clock, std::chrono::milliseconds duration, QString label, QStringList *log)
{
    co_await clock.sleep(duration);
    log->append(QStringLiteral("%1@%2").arg(label).arg(msSinceStart(clock)));
}

} // namespace

class ClockTest : public QObject {
    Q_OBJECT
private slots:
    void advanceFiresDueTimersInTimeOrder()
    {
        ManualClock clock(start);
        QStringList log;
        auto note = [&](const QString &label) { return [&, label] { log.append(QStringLiteral("%1@%2").arg(label).arg(msSinceStart(clock))); }; };
        auto late = clock.startSingleShot(30ms, note("late"));
        auto firstAt10 = clock.startSingleShot(10ms, note("a"));
        auto middle = clock.startSingleShot(20ms, note("middle"));
        // Shares its due time with "a" but was started after it, and the log below expects ties to
        // fire in the order they were started.
        auto secondAt10 = clock.startSingleShot(10ms, note("b"));

        // Time stops at each due timer on the way: the callbacks read 10, 10 and 20, and the clock
        // stands at 25 only once advance() is done.
        clock.advance(25ms);
        QCOMPARE(log, QStringList({"a@10", "b@10", "middle@20"}));
        QCOMPARE(msSinceStart(clock), 25);
        QVERIFY(late->isActive());
        QVERIFY(!firstAt10->isActive());

        // 25 + 5 reaches exactly 30, so a timer due at the very end of an advance fires too.
        clock.advance(5ms);
        QCOMPARE(log.last(), QStringLiteral("late@30"));
        QCOMPARE(clock.pendingTimerCount(), 0);
    }

    void repeatingTimerTicksUntilStoppedFromItsCallback()
    {
        ManualClock clock(start);
        QList<qint64> ticks;
        // Declared ahead of the assignment because the callback reaches the handle by reference to
        // stop it. The 100 ms advance has room for ten ticks, but only three may be logged.
        std::unique_ptr<ClockTimer> timer;
        timer = clock.startRepeating(10ms, [&] {
            ticks.append(msSinceStart(clock));
            if (ticks.size() == 3)
                timer->stop();
        });
        clock.advance(100ms);
        QCOMPARE(ticks, QList<qint64>({10, 20, 30}));
        QVERIFY(!timer->isActive());
        QCOMPARE(clock.pendingTimerCount(), 0);
    }

    void timerStartedByACallbackFiresInTheSameAdvanceWhenDue()
    {
        ManualClock clock(start);
        QStringList log;
        std::unique_ptr<ClockTimer> followUp;
        std::unique_ptr<ClockTimer> tooLate;
        auto first = clock.startSingleShot(10ms, [&] {
            // Started while the clock reads 10, so it is due at 10 + 5 = 15, inside the running
            // advance to 20. The next one is due at 10 + 50 = 60 and stays pending. Both handles
            // live outside the callback, since a local one would cancel its timer on return.
            followUp = clock.startSingleShot(5ms, [&] { log.append(QString::number(msSinceStart(clock))); });
            tooLate = clock.startSingleShot(50ms, [&] { log.append(QStringLiteral("too late")); });
        });
        clock.advance(20ms);
        QCOMPARE(log, QStringList({"15"}));
        QVERIFY(tooLate->isActive());
    }

    void stoppedOrDestroyedTimersNeverFire()
    {
        ManualClock clock(start);
        bool fired = false;
        auto stopped = clock.startSingleShot(10ms, [&] { fired = true; });
        stopped->stop();
        clock.startSingleShot(10ms, [&] { fired = true; }); // handle dropped at once
        // A timer may be destroyed by its own callback, and by another one due at once.
        std::unique_ptr<ClockTimer> selfDestroying;
        selfDestroying = clock.startSingleShot(10ms, [&] { selfDestroying.reset(); });
        std::unique_ptr<ClockTimer> victim = clock.startSingleShot(10ms, [&] { fired = true; });
        // Fires at 5, before the victim's due time of 10, so the destroyed timer must already be
        // out of the queue when the same advance gets there.
        auto killer = clock.startSingleShot(5ms, [&] { victim.reset(); });
        clock.advance(20ms);
        QVERIFY(!fired);
        QCOMPARE(clock.pendingTimerCount(), 0);
    }

    void handleMayOutliveItsClock()
    {
        // Lives outside the inner scope, so the clock is destroyed first. The handle must then
        // report itself inactive and still accept stop().
        std::unique_ptr<ClockTimer> timer;
        {
            ManualClock clock(start);
            timer = clock.startSingleShot(10ms, [] { QFAIL("must not fire"); });
        }
        QVERIFY(!timer->isActive());
        timer->stop();
    }

    void sleepsResumeInTimeOrderAtTheirDueTime()
    {
        ManualClock clock(start);
        QStringList log;
        auto slow = sleepThenNote(clock, 100ms, "slow", &log);
        auto fast = sleepThenNote(clock, 40ms, "fast", &log);
        auto immediate = sleepThenNote(clock, 0ms, "now", &log);
        // A sleep of zero finishes without any advance, while the two longer ones are suspended.
        QCOMPARE(log, QStringList({"now@0"}));
        // One millisecond short of the 40 ms sleep, to show that nothing wakes early. The next
        // advance ends at 139 and passes both due times.
        clock.advance(39ms);
        QCOMPARE(log, QStringList({"now@0"}));
        clock.advance(100ms);
        QCOMPARE(log, QStringList({"now@0", "fast@40", "slow@100"}));
        QVERIFY(slow.isReady() && fast.isReady() && immediate.isReady());
    }

    void installedClockIsAppWideUntilDestroyed()
    {
        // The address is kept to prove later that the very same real clock comes back.
        Clock *real = &Clock::instance();
        QVERIFY(dynamic_cast<RealClock *>(real));
        {
            ManualClock clock(start);
            Clock::setInstance(&clock);
            QCOMPARE(&Clock::instance(), &clock);
            QCOMPARE(Clock::instance().now(), start);
        }
        // Destroying the installed clock is enough to bring the real one back; below,
        // setInstance(nullptr) does the same while the manual clock is still alive.
        QCOMPARE(&Clock::instance(), real);
        ManualClock other(start);
        Clock::setInstance(&other);
        Clock::setInstance(nullptr);
        QCOMPARE(&Clock::instance(), real);
    }

    void realClockTimersAndSleep()
    {
        // The test sets its own instant: a run at a chosen one (ZELVANE_TEST_NOW) gets it back after.
        const auto runShift = wall_time::shift();
        // A scope guard, because a failing QVERIFY returns from the function early and the shift
        // would otherwise leak into later tests.
        const auto restore = qScopeGuard([runShift] { wall_time::setShift(runShift); });
        wall_time::setShift(std::chrono::seconds::zero());
        RealClock clock;
        QVERIFY(qAbs(clock.now().msecsTo(QDateTime::currentDateTimeUtc())) < 1000);
        QCOMPARE(clock.now().timeSpec(), Qt::UTC);

        // A callback that destroys its own timer, and a repeating timer stopped after three ticks.
        int singleShots = 0;
        std::unique_ptr<ClockTimer> once;
        once = clock.startSingleShot(1ms, [&] {
            ++singleShots;
            once.reset();
        });
        int ticks = 0;
        std::unique_ptr<ClockTimer> repeating;
        repeating = clock.startRepeating(1ms, [&] {
            if (++ticks == 3)
                repeating.reset();
        });
        // Real timers need a running event loop, which this macro spins until both callbacks have
        // reset their handles or the patience runs out.
        QTRY_VERIFY_WITH_TIMEOUT(!once && !repeating, zelvane_tests::patientWaitMs);
        QCOMPARE(singleShots, 1);
        QCOMPARE(ticks, 3);

        const auto before = QDateTime::currentDateTimeUtc();
        runTask(clock.sleep(20ms));
        QVERIFY(before.msecsTo(QDateTime::currentDateTimeUtc()) >= 19);

        // A run at a chosen instant: the wall time is moved by the shift (here into a leap day
        // of the past) for the real clock and for date-time values alike, the waits are not.
        const QDateTime chosen(QDate(2024, 2, 29), QTime(23, 30), Qt::UTC);
        // The shift is in whole seconds, so the comparison below allows one second of difference.
        // At 23:30 that small error can't push the date past 29 February.
        wall_time::setShift(std::chrono::seconds(QDateTime::currentDateTimeUtc().secsTo(chosen)));
        QVERIFY(qAbs(clock.now().secsTo(chosen)) <= 1);
        QCOMPARE(clock.now().timeSpec(), Qt::UTC);
        QCOMPARE(DateTime::currentUtc().date(), chosen.date());
        // A wait of the shifted clock lasts as long as it says, on the monotonic timer.
        QElapsedTimer shiftedSleep;
        shiftedSleep.start();
        runTask(clock.sleep(20ms));
        QVERIFY(shiftedSleep.elapsed() >= 19 && shiftedSleep.elapsed() < 10000);
    }
};

ZELVANE_TEST_MAIN(ClockTest)

} // namespace clock_test

#include "clock_test.moc"
