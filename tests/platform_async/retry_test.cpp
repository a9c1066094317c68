/*
 * Checks how retry() repeats a failing coroutine step: how long it waits, how often it tries, and
 * which failures it gives up on at once. A scripted step fails a set number of times and records
 * when each attempt began, while a manual clock lets waits of many seconds pass instantly.
 * outcomeOf() moves that clock and turns the finished task into text, so a value and a failure are
 * compared the same way. The random source is fixed wherever exact times are expected. The clock
 * and the lists are reached by pointer or reference and must outlive the task.
 */
#include "async_test.h"
#include "test_main.h"

#include "platform/async/manual_clock.h"
#include "platform/async/retry.h"

#include <QApplication>

#include <stdexcept>

namespace retry_test {

using namespace std::chrono_literals;

namespace {

// Of the three, only Runtime is expected to be retried. A std::logic_error counts as a programming
// failure, and a thrown int does not derive from std::exception at all.
enum class FailureKind { Runtime, Logic, NotAnException };

// A step that fails a given number of times (with the attempt's number in the message)
// before it completes with "done"; it notes the clock time of every attempt.
struct ScriptedStep {
    // Not owned, like `attemptTimes`; both must stay alive until the task has ended.
    ManualClock *clock;
    int failures;
    FailureKind kind;
    // How long an attempt runs before it succeeds or fails, separate from the wait between
    // attempts.
    std::chrono::milliseconds duration;
    QList<qint64> *attemptTimes;

    QCoro::Task<QString> operator()() const
    {
        // The attempt number comes from the shared list, not from a counter in the step, so it
        // stays right if the step is copied. The list has to be empty at the start.
        const int attempt = int(attemptTimes->size()) + 1;
        // Measured from midnight on 1 January 2024, UTC. The tests expect 0 for the first attempt,
        // so a ManualClock made without a start time has to begin there.
        attemptTimes->append(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(clock->now()));
        co_await clock->sleep(duration);
        // With `failures` = 2, attempts 1 and 2 throw and attempt 3 returns "done"; with 9 and
        // three attempts allowed, the step never succeeds.
        if (attempt > failures)
            co_return QStringLiteral("done");
        const auto message = QStringLiteral("failure %1").arg(attempt).toStdString();
        switch (kind) {
        case FailureKind::Runtime:
            throw std::runtime_error(message);
        case FailureKind::Logic:
            throw std::logic_error(message);
        case FailureKind::NotAnException:
            throw attempt;
        }
        co_return QString();
    }
};

// Runs the task to its end on the manual clock and gives its value, or the failure's text.
QString outcomeOf(QCoro::Task<QString> task, ManualClock &clock)
{
    // Ten minutes is far more than any schedule here needs; the longest starts its last attempt at
    // 60 s. A task that is still not ready is reported as text, because awaiting it would leave
    // `outcome` empty.
    clock.advance(10min);
    if (!task.isReady())
        return QStringLiteral("still running");
    QString outcome;
    // The task has already ended, so this coroutine runs through without suspending and `outcome`
    // is set by the time collect() returns. That also keeps its references to local variables
    // valid.
    auto collect = [&]() -> QCoro::Task<> {
        try {
            outcome = co_await std::move(task);
        } catch (const std::exception &error) {
            outcome = QString::fromStdString(error.what());
        } catch (int attempt) {
            outcome = QStringLiteral("raised %1").arg(attempt);
        }
    };
    auto collecting = collect();
    return outcome;
}

} // namespace

class RetryTest : public QObject {
    Q_OBJECT
private slots:
    void delayAfter_data()
    {
        // The rows follow delay factor × 2^failed attempts × (1 + randomization × (2u − 1)),
        // capped at 30 s. With 4 s, one failure and 0.25, u = 0 gives 8000 × 0.75 = 6000 and u =
        // 0.5 gives 8000.
        QTest::addColumn<qint64>("delayFactorMs");
        QTest::addColumn<double>("randomization");
        QTest::addColumn<int>("failedAttempts");
        QTest::addColumn<double>("u");
        QTest::addColumn<qint64>("expectedMs");
        QTest::newRow("defaults, first wait: 4 s × 2") << qint64(-1) << -1.0 << 1 << 0.5 << qint64(8000);
        QTest::newRow("defaults, second wait: 4 s × 4") << qint64(-1) << -1.0 << 2 << 0.5 << qint64(16000);
        QTest::newRow("lowest random factor 0.75") << qint64(-1) << -1.0 << 1 << 0.0 << qint64(6000);
        // 16000 × 1.249995 is 19999.92, so the expected 20000 also requires rounding to the
        // nearest millisecond.
        QTest::newRow("random factor just below 1.25") << qint64(-1) << -1.0 << 2 << 0.99999 << qint64(20000);
        QTest::newRow("capped at 30 s") << qint64(-1) << -1.0 << 3 << 0.5 << qint64(30000);
        // 28000 × 1.245 = 34860, cut to 30000. If the cap came before the random factor, the next
        // row would still give 21000, but this one would exceed 30 s.
        QTest::newRow("capped after the random factor") << qint64(14000) << 0.25 << 1 << 0.99 << qint64(30000);
        QTest::newRow("below the cap the random factor holds") << qint64(14000) << 0.25 << 1 << 0.0 << qint64(21000);
        // 2^5000 is beyond the range of a double, so the power must not overflow into a negative
        // or zero wait.
        QTest::newRow("huge attempt numbers stay capped") << qint64(-1) << -1.0 << 5000 << 0.5 << qint64(30000);
        QTest::newRow("delay factor 2 s") << qint64(2000) << 0.25 << 1 << 0.5 << qint64(4000);
        QTest::newRow("delay factor 3 s") << qint64(3000) << 0.25 << 2 << 0.5 << qint64(12000);
        QTest::newRow("no randomisation") << qint64(4000) << 0.0 << 1 << 0.0 << qint64(8000);
    }

    void delayAfter()
    {
        QFETCH(qint64, delayFactorMs);
        QFETCH(double, randomization);
        QFETCH(int, failedAttempts);
        QFETCH(double, u);
        QFETCH(qint64, expectedMs);
        RetryOptions options; // a negative column value keeps the default
        if (delayFactorMs >= 0)
            options.delayFactor = std::chrono::milliseconds(delayFactorMs);
        if (randomization >= 0)
            options.randomizationFactor = randomization;
        QCOMPARE(options.delayAfter(failedAttempts, u).count(), expectedMs);
    }

    void retriesUnderTheManualClock_data()
    {
        // `attemptTimes` holds the clock time at which each attempt starts, and `toldHook` the
        // failures passed to the hook. The hook hears a failure only when another attempt follows,
        // so the last one is missing from its list and shows up in `outcome` instead.
        QTest::addColumn<qint64>("delayFactorMs");
        QTest::addColumn<int>("maxAttempts");
        QTest::addColumn<double>("u");
        QTest::addColumn<int>("failures");
        QTest::addColumn<FailureKind>("kind");
        QTest::addColumn<qint64>("stepMs");
        QTest::addColumn<bool>("conditionAccepts");
        QTest::addColumn<QList<qint64>>("attemptTimes");
        QTest::addColumn<QStringList>("toldHook");
        QTest::addColumn<QString>("outcome");

        const auto rt = FailureKind::Runtime;
        QTest::newRow("success at once: no wait")
            << qint64(4000) << 3 << 0.5 << 0 << rt << qint64(0) << true << QList<qint64>{0} << QStringList{}
            << "done";
        QTest::newRow("two failures, then success after 8 s and 16 s")
            << qint64(4000) << 3 << 0.5 << 2 << rt << qint64(0) << true << QList<qint64>{0, 8000, 24000}
            << QStringList{"failure 1", "failure 2"} << "done";
        QTest::newRow("every attempt fails: the last failure propagates")
            << qint64(4000) << 3 << 0.5 << 9 << rt << qint64(0) << true << QList<qint64>{0, 8000, 24000}
            << QStringList{"failure 1", "failure 2"} << "failure 3";
        // Each attempt takes 1 s: the first fails at 1000 and waits 8000, so the second starts at
        // 9000. That one fails at 10000 and waits 16000, which gives 26000.
        QTest::newRow("the wait starts when the attempt fails")
            << qint64(4000) << 3 << 0.5 << 9 << rt << qint64(1000) << true << QList<qint64>{0, 9000, 26000}
            << QStringList{"failure 1", "failure 2"} << "failure 3";
        QTest::newRow("random factor 0.75: 6 s and 12 s")
            << qint64(4000) << 3 << 0.0 << 9 << rt << qint64(0) << true << QList<qint64>{0, 6000, 18000}
            << QStringList{"failure 1", "failure 2"} << "failure 3";
        QTest::newRow("waits capped at 30 s")
            << qint64(20000) << 3 << 0.5 << 9 << rt << qint64(0) << true << QList<qint64>{0, 30000, 60000}
            << QStringList{"failure 1", "failure 2"} << "failure 3";
        // The waits double from 2 s: 2 + 4 + 8 + 16 = 30 s, so the fifth attempt starts at 30000.
        QTest::newRow("more attempts allowed")
            << qint64(1000) << 5 << 0.5 << 4 << rt << qint64(0) << true
            << QList<qint64>{0, 2000, 6000, 14000, 30000}
            << QStringList{"failure 1", "failure 2", "failure 3", "failure 4"} << "done";
        QTest::newRow("one attempt only") << qint64(4000) << 1 << 0.5 << 9 << rt << qint64(0) << true
                                          << QList<qint64>{0} << QStringList{} << "failure 1";
        QTest::newRow("retry condition refuses: no second attempt")
            << qint64(4000) << 3 << 0.5 << 9 << rt << qint64(0) << false << QList<qint64>{0} << QStringList{}
            << "failure 1";
        QTest::newRow("programming failure: not retried")
            << qint64(4000) << 3 << 0.5 << 9 << FailureKind::Logic << qint64(0) << true << QList<qint64>{0}
            << QStringList{} << "failure 1";
        QTest::newRow("a thrown non-exception: not retried")
            << qint64(4000) << 3 << 0.5 << 9 << FailureKind::NotAnException << qint64(0) << true
            << QList<qint64>{0} << QStringList{} << "raised 1";
    }

    void retriesUnderTheManualClock()
    {
        QFETCH(qint64, delayFactorMs);
        QFETCH(int, maxAttempts);
        QFETCH(double, u);
        QFETCH(int, failures);
        QFETCH(FailureKind, kind);
        QFETCH(qint64, stepMs);
        QFETCH(bool, conditionAccepts);
        QFETCH(QList<qint64>, attemptTimes);
        QFETCH(QStringList, toldHook);
        QFETCH(QString, outcome);

        ManualClock clock;
        QList<qint64> times;
        QStringList told;
        RetryOptions options;
        options.delayFactor = std::chrono::milliseconds(delayFactorMs);
        options.maxAttempts = maxAttempts;
        options.clock = &clock;
        // Replaces chance with the row's `u`. The randomization factor keeps its default, which
        // turns u = 0 into the factor 0.75.
        options.random = [u] { return u; };
        const ScriptedStep step{&clock, failures, kind, std::chrono::milliseconds(stepMs), &times};
        auto task = retry(
            step, options, [conditionAccepts](const std::exception &) { return conditionAccepts; },
            [&told](const std::exception &error) { told.append(QString::fromStdString(error.what())); });

        // Has to come before the two list checks, since it is this call that moves the clock and
        // lets the later attempts run.
        QCOMPARE(outcomeOf(std::move(task), clock), outcome);
        QCOMPARE(times, attemptTimes);
        QCOMPARE(told, toldHook);
    }

    void waitsOnTheAppWideClockByDefault()
    {
        ManualClock clock;
        Clock::setInstance(&clock);
        QList<qint64> times;
        // `clock` stays unset, so the wait must go to the installed clock. The default first wait
        // is 8000 ms at u = 0.5: nothing may happen at 7999, and the second attempt comes one
        // millisecond later.
        RetryOptions options;
        options.random = [] { return 0.5; };
        auto task = retry(ScriptedStep{&clock, 1, FailureKind::Runtime, 0ms, &times}, options);
        clock.advance(7999ms);
        QCOMPARE(times, QList<qint64>{0});
        clock.advance(1ms);
        QCOMPARE(times, QList<qint64>({0, 8000}));
        QCOMPARE(outcomeOf(std::move(task), clock), QStringLiteral("done"));
        Clock::setInstance(nullptr);
    }

    void stepWithoutValue()
    {
        ManualClock clock;
        int attempts = 0;
        RetryOptions options;
        options.clock = &clock;
        // Fails before it ever suspends, and returns no value, which covers retry() for Task<> as
        // well.
        auto step = [&attempts]() -> QCoro::Task<> {
            if (++attempts < 3)
                throw std::runtime_error("not yet");
            co_return;
        };
        auto task = retry(step, options);
        // The random source is left at its default here. Even the longest waits, 10 s and 20 s,
        // fit into the minute.
        clock.advance(1min);
        QVERIFY(task.isReady());
        runTask(std::move(task));
        QCOMPARE(attempts, 3);
    }
};

ZELVANE_TEST_MAIN(RetryTest)

} // namespace retry_test

#include "retry_test.moc"
