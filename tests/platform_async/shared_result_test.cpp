/*
 * Tests how several coroutines share one running operation: a call to run during a run receives
 * that run's value or exception, and a call after its end starts a new one. Time comes from a
 * ManualClock that the tests advance by hand, so nothing really waits and the order of the log
 * entries is fixed. The operation puts the number of its run into its result, which tells a joined
 * run from a new one.
 */
#include "async_test.h"
#include "test_main.h"

#include "platform/async/manual_clock.h"
#include "platform/async/shared_result.h"

#include <QApplication>

#include <stdexcept>

namespace shared_result_test {

using namespace std::chrono_literals;

namespace {

// An operation that takes a second on the manual clock, counts its runs and then completes
// with a text that names the run, or fails with a message that names it.
struct CountedOperation {
    // Both pointers are borrowed from the test, so copies of the operation count in one place;
    // their targets must outlive each started run.
    ManualClock *clock;
    int *runs;
    bool fail = false;

    QCoro::Task<QString> operator()() const
    {
        // Taken before the sleep, so the count rises as soon as a run starts and the run keeps its
        // own number.
        const int run = ++*runs;
        co_await clock->sleep(1s);
        if (fail)
            throw std::runtime_error("run " + std::to_string(run) + " failed");
        co_return QStringLiteral("run %1").arg(run);
    }
};

// Awaits the shared result and notes what this waiter received.
QCoro::Task<> awaitShared(SharedResult<QString> *shared, CountedOperation operation, QString waiter, QStringList *log)
{
    // A failure becomes a log entry here, so the waiter's own task still ends normally.
    try {
        const QString value = co_await shared->run(operation);
        log->append(QStringLiteral("%1 got %2").arg(waiter).arg(value));
    } catch (const std::exception &error) {
        log->append(QStringLiteral("%1: %2").arg(waiter, QString::fromStdString(error.what())));
    }
}

} // namespace

class SharedResultTest : public QObject {
    Q_OBJECT
private slots:
    void waitersWhileRunningShareOneRunAndLaterCallersStartANewOne()
    {
        ManualClock clock;
        int runs = 0;
        QStringList log;
        SharedResult<QString> shared;
        const CountedOperation operation{&clock, &runs};

        auto first = awaitShared(&shared, operation, "first", &log);
        // The other two join halfway through run 1 and are still served at 1 s, so joining does
        // not restart the sleep.
        clock.advance(500ms);
        auto second = awaitShared(&shared, operation, "second", &log);
        auto third = awaitShared(&shared, operation, "third", &log);
        QVERIFY(shared.isRunning());
        QCOMPARE(runs, 1);

        clock.advance(500ms);
        QCOMPARE(log, QStringList({"first got run 1", "second got run 1", "third got run 1"}));
        QVERIFY(!shared.isRunning());

        // No time has to pass for runs to reach 2: the call starts the new run itself.
        auto later = awaitShared(&shared, operation, "later", &log);
        QCOMPARE(runs, 2);
        clock.advance(1s);
        QCOMPARE(log.last(), QStringLiteral("later got run 2"));
        QVERIFY(first.isReady() && second.isReady() && third.isReady() && later.isReady());
    }

    void everyWaiterReceivesTheFailure()
    {
        ManualClock clock;
        int runs = 0;
        QStringList log;
        SharedResult<QString> shared;
        const CountedOperation failing{&clock, &runs, true};

        auto first = awaitShared(&shared, failing, "first", &log);
        auto second = awaitShared(&shared, failing, "second", &log);
        clock.advance(1s);
        QCOMPARE(log, QStringList({"first: run 1 failed", "second: run 1 failed"}));

        // A failed run is over: the next caller starts afresh.
        auto retrying = awaitShared(&shared, CountedOperation{&clock, &runs}, "retrying", &log);
        clock.advance(1s);
        QCOMPARE(log.last(), QStringLiteral("retrying got run 2"));
    }

    void operationThatCompletesAtOnce()
    {
        SharedResult<QString> shared;
        int runs = 0;
        // The first run is over before the second call is made, so there is nothing to join and
        // the results are 1 and 2.
        auto immediate = [&runs]() -> QCoro::Task<QString> { co_return QString::number(++runs); };
        QCOMPARE(runTask(shared.run(immediate)), QStringLiteral("1"));
        QCOMPARE(runTask(shared.run(immediate)), QStringLiteral("2"));
        QVERIFY(!shared.isRunning());
    }

    void waitersOutliveTheSharedResult()
    {
        ManualClock clock;
        int runs = 0;
        QStringList log;
        auto shared = std::make_unique<SharedResult<QString>>();
        const CountedOperation operation{&clock, &runs};
        auto first = awaitShared(shared.get(), operation, "first", &log);
        auto second = awaitShared(shared.get(), operation, "second", &log);
        // Run 1 is still asleep here, so the waiters have to get their results without the object
        // they called.
        shared.reset();
        clock.advance(1s);
        QCOMPARE(log, QStringList({"first got run 1", "second got run 1"}));
    }

    void operationWithoutValue()
    {
        ManualClock clock;
        SharedResult<void> shared;
        int runs = 0;
        QStringList log;
        auto operation = [&clock, &runs]() -> QCoro::Task<> {
            ++runs;
            co_await clock.sleep(1s);
        };
        auto waiter = [&](QString name) -> QCoro::Task<> {
            co_await shared.run(operation);
            log.append(name);
        };
        // Both call run before time moves, so one sleep serves both: two names in the log, one run
        // counted.
        auto a = waiter("a");
        auto b = waiter("b");
        clock.advance(1s);
        QCOMPARE(log, QStringList({"a", "b"}));
        QCOMPARE(runs, 1);
    }
};

ZELVANE_TEST_MAIN(SharedResultTest)

} // namespace shared_result_test

#include "shared_result_test.moc"
