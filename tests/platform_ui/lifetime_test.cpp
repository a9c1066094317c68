#include "test_main.h"

#include "platform/async/endable_sleep.h"
#include "platform/async/launch.h"
#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"

#include <QApplication>
#include <QCoroTimer>
#include <QPointer>

#include <coroutine>
#include <optional>
#include <stdexcept>
#include <utility>

namespace lifetime_test {

namespace {

// A reply that resumes its waiter at once, inside the call that answers it, as an aborted
// network request does. (A Qt signal awaited through QCoro resumes on a queued call.)
class Reply {
public:
    // What a coroutine awaits; the awaiter may be copied, the reply stays where it is.
    struct Awaiter {
        Reply *reply;
        bool await_ready() const noexcept { return reply->_answered; }
        void await_suspend(std::coroutine_handle<> waiter) const noexcept { reply->_waiter = waiter; }
        QString await_resume() const { return reply->_value; }
    };
    Awaiter wait() { return Awaiter{this}; }

    void answer(QString value)
    {
        _value = std::move(value);
        _answered = true;
        if (const auto waiter = std::exchange(_waiter, {}))
            waiter.resume();
    }

private:
    std::coroutine_handle<> _waiter;
    QString _value;
    bool _answered = false;
};

// Stands for a controller waiting on a request: closing it cancels the request, and the
// cancellation resumes the waiting coroutine at once, inside onClose.
class Waiting : public Controller {
    Q_OBJECT
public:
    QString written;
    bool objectStillExistedOnResume = false;
    Reply reply;

    QCoro::Task<> awaitReply()
    {
        const auto alive = aliveGuard();
        const QPointer<Waiting> self(this);
        const QString answer = co_await reply.wait();
        objectStillExistedOnResume = self;
        if (!alive())
            co_return;
        written = answer;
    }

protected:
    void onClose() override { reply.answer(QStringLiteral("cancelled")); }
};

// A controller whose detached step waits, as an overlay delay does: what the sleep answered is
// noted when the step goes on.
class Pausing : public Controller {
    Q_OBJECT
public:
    QCoro::Task<> pauseThenNote(std::chrono::milliseconds duration, std::optional<bool> *outcome)
    {
        *outcome = co_await sleepWhileOpen(duration);
    }
};

QCoro::Task<> noteSleepOf(const QObject *owner, std::chrono::milliseconds duration, std::optional<bool> *outcome)
{
    *outcome = co_await sleepWhileAlive(owner, duration);
}

// The same step as the detached steps of the screens write it: the answer taken by an if and
// a step after the wait that must not run when it was cut short.
QCoro::Task<> stepAfterSleepOf(const QObject *owner, std::chrono::milliseconds duration, std::optional<bool> *outcome)
{
    if (const bool slept = co_await sleepWhileAlive(owner, duration); !slept) {
        *outcome = false;
        co_return;
    }
    *outcome = true;
}

QCoro::Task<> failingStep()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    throw std::runtime_error("disk full");
}

} // namespace

class LifetimeTest : public QObject {
    Q_OBJECT

private slots:
    void replyArrivingDuringCloseWritesNothing()
    {
        ControllerRegistry registry;
        auto *controller = registry.put(std::make_unique<Waiting>());
        launch(controller->awaitReply(), QStringLiteral("await reply"));
        QPointer<Waiting> watch(controller);

        QVERIFY(registry.remove<Waiting>());

        // The object was there when the coroutine resumed: a pointer check alone passes.
        QVERIFY(watch);
        QVERIFY(watch->objectStillExistedOnResume);
        QCOMPARE(watch->written, QString());
    }

    void replyWhileOpenIsWritten()
    {
        ControllerRegistry registry;
        auto *controller = registry.put(std::make_unique<Waiting>());
        launch(controller->awaitReply(), QStringLiteral("await reply"));
        controller->reply.answer(QStringLiteral("ok"));
        QCOMPARE(controller->written, QStringLiteral("ok"));
    }

    void guardOfADeletedControllerIsFalse()
    {
        auto controller = std::make_unique<Waiting>();
        const auto alive = controller->aliveGuard();
        QVERIFY(alive());
        controller.reset();
        QVERIFY(!alive());
    }

    // A waiting step ends with its owner: it goes on at once, told the wait was cut short,
    // and no timer of it is left (a pending one would keep its frame alive past the process).
    void aSleepEndsWithItsOwner_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("sleptWhole");
        QTest::newRow("the whole duration passes") << "time" << true;
        QTest::newRow("the controller closes") << "close" << false;
        QTest::newRow("the controller is deleted without a close") << "delete" << false;
        QTest::newRow("a plain owner object is destroyed") << "object" << false;
        QTest::newRow("the whole duration passes, taken by an if") << "time, if" << true;
        QTest::newRow("a plain owner is destroyed, taken by an if") << "object, if" << false;
    }

    void aSleepEndsWithItsOwner()
    {
        QFETCH(QString, ending);
        QFETCH(bool, sleptWhole);
        ManualClock clock;
        Clock::setInstance(&clock);
        ControllerRegistry registry;
        auto *registered = registry.put(std::make_unique<Pausing>());
        auto unregistered = std::make_unique<Pausing>();
        auto owner = std::make_unique<QObject>();
        std::optional<bool> outcome;
        if (ending.endsWith(QLatin1String(", if")))
            launch(stepAfterSleepOf(owner.get(), std::chrono::seconds(5), &outcome), QStringLiteral("owned sleep"));
        else if (ending == QLatin1String("object"))
            launch(noteSleepOf(owner.get(), std::chrono::seconds(5), &outcome), QStringLiteral("owned sleep"));
        else if (ending == QLatin1String("delete"))
            launch(unregistered->pauseThenNote(std::chrono::seconds(5), &outcome), QStringLiteral("owned sleep"));
        else
            launch(registered->pauseThenNote(std::chrono::seconds(5), &outcome), QStringLiteral("owned sleep"));
        clock.advance(std::chrono::seconds(1));
        QVERIFY(!outcome);

        if (ending.startsWith(QLatin1String("time")))
            clock.advance(std::chrono::seconds(4));
        else if (ending == QLatin1String("close"))
            registry.remove<Pausing>();
        else if (ending == QLatin1String("delete"))
            unregistered.reset();
        else
            owner.reset();

        QCOMPARE(outcome, std::optional<bool>(sleptWhole));
        QCOMPARE(clock.pendingTimerCount(), 0);
        Clock::setInstance(nullptr);
    }

    void aClosedControllerDoesNotSleep()
    {
        ControllerRegistry registry;
        auto *controller = registry.put(std::make_unique<Pausing>());
        QPointer<Pausing> watch(controller);
        registry.remove<Pausing>();
        QVERIFY(watch); // deleted on the next turn
        std::optional<bool> outcome;
        launch(watch->pauseThenNote(std::chrono::seconds(5), &outcome), QStringLiteral("owned sleep"));
        QCOMPARE(outcome, std::optional<bool>(false));
    }

    void launchLogsAnEscapingException()
    {
        QTest::ignoreMessage(QtCriticalMsg, "A detached step failed: load notifications - disk full");
        launch(failingStep(), QStringLiteral("load notifications"));
        QTest::qWait(20); // the step fails on a zero-length Qt timer
    }

    void launchAcceptsATaskWithAValue()
    {
        bool ran = false;
        auto step = [](bool &flag) -> QCoro::Task<int> {
            flag = true;
            co_return 1;
        };
        launch(step(ran), QStringLiteral("value step"));
        QVERIFY(ran);
    }
};

ZELVANE_TEST_MAIN(LifetimeTest)

} // namespace lifetime_test

#include "lifetime_test.moc"
