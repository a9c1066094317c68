#include "test_main.h"

#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"

#include <QApplication>
#include <QCoroTimer>
#include <QPointer>

#include <coroutine>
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
