#include "test_main.h"

#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"

#include <QApplication>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QPointer>

#include <stdexcept>

namespace {

// Stands for a controller waiting on a request: closing it cancels the request, and the
// cancellation resumes the waiting coroutine at once, inside onClose.
class Waiting : public Controller {
    Q_OBJECT
public:
    QString written;
    bool objectStillExistedOnResume = false;

    QCoro::Task<> awaitReply()
    {
        const auto alive = aliveGuard();
        const QPointer<Waiting> self(this);
        const QString reply = co_await qCoro(this, &Waiting::replied);
        objectStillExistedOnResume = self;
        if (!alive())
            co_return;
        written = reply;
    }

signals:
    void replied(QString reply);

protected:
    void onClose() override { emit replied(QStringLiteral("cancelled")); }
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
        emit controller->replied(QStringLiteral("ok"));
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
#include "lifetime_test.moc"
