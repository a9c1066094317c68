#pragma once

#include "../backend_road/backend_fixture.h"
#include "fake_backend.h"
#include "farm_replies.h"
#include "temp_app_dir.h"

#include "common/data/result.h"
#include "platform/async/manual_clock.h"
#include "platform/async/retry.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QTest>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

class HttpClient;

// What every farm-resource test stands on: a fake backend that the backend address points
// at, a fresh ApiClient (its shared client carries the requests, as in the application),
// a manual clock for the retry waits and a temporary application directory, where the
// snapshot database lives.
class FarmFixture {
public:
    FarmFixture();
    ~FarmFixture();

    HttpClient &client() const;
    // The default numbers on the manual clock, with the random factor at its middle, so
    // the waits are exactly 8 s and 16 s.
    RetryOptions retryOptions();

    TempAppDir appDir;
    FakeBackend backend;
    ManualClock clock;
};

// Runs the task to its end on the manual clock: every retry wait is advanced through in
// steps of 500 ms, and its length is appended to waits.
template<typename T>
T runAdvancing(QCoro::Task<T> task, ManualClock &clock, QList<std::chrono::milliseconds> *waits = nullptr)
{
    using namespace std::chrono_literals;
    Started<T> started(std::move(task));
    while (!started.done()) {
        if (!QTest::qWaitFor([&] { return started.done() || clock.pendingTimerCount() > 0; }, 10000))
            qFatal("runAdvancing: the task neither ended nor waited");
        std::chrono::milliseconds waited{0};
        while (!started.done() && clock.pendingTimerCount() > 0) {
            clock.advance(500ms);
            waited += 500ms;
        }
        if (waited > 0ms && waits)
            waits->append(waited);
    }
    return std::move(started.value());
}

// "Success", or the failure's kind and message ("TaskNotFound Задача не найдена").
template<typename T, typename F>
QString outcome(const Result<T, F> &result)
{
    if (result.isSuccess())
        return QStringLiteral("Success");
    const QString message = result.failure().message();
    return message.isEmpty() ? result.failure().kindName() : result.failure().kindName() + u' ' + message;
}

// Qt may send a request again on a new connection when the server dropped the first, so
// rows with a dropped connection do not count requests.
constexpr int anyCount = -1;

// The columns of an operation's status table: the operation, the scripted status (0 drops
// the connection) and body, the expected outcome (see matchesOutcome) and the number of
// requests sent.
inline void addStatusColumns()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("requests");
}

// Runs the current row of a status table: the operation's route answers as scripted, the
// operation (run(operation) starts it) runs to its end through any retry waits, and its
// outcome and the requests it sent are compared.
template<typename RouteOf, typename Run>
void checkStatusTableRow(FarmFixture &farm, RouteOf routeOf, Run run)
{
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QFETCH(int, requests);
    const Route route = routeOf(operation);
    farm.backend.on(route.method, route.path, scripted(status, body));

    const QString answer = runAdvancing(run(operation), farm.clock);

    QVERIFY2(matchesOutcome(answer, expected), qPrintable(answer));
    if (requests != anyCount)
        QCOMPARE(farm.backend.requestsTo(route.method, route.path).size(), requests);
}

// The outcome of a repository call once it has ended, with detail(value) after "Success "
// where a detail is given.
template<typename T, typename F>
QCoro::Task<QString> outcomeOf(QCoro::Task<Result<T, F>> pending)
{
    const Result<T, F> result = co_await std::move(pending);
    co_return outcome(result);
}

template<typename T, typename F, typename Detail>
QCoro::Task<QString> outcomeOf(QCoro::Task<Result<T, F>> pending, Detail detail)
{
    const Result<T, F> result = co_await std::move(pending);
    co_return result.isSuccess() ? outcome(result) + u' ' + detail(result.value()) : outcome(result);
}
