#pragma once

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

// A task started now and left to run; done() tells when it has finished.
template<typename T>
class Started {
public:
    explicit Started(QCoro::Task<T> task)
        : _state(std::make_shared<State>())
    {
        drive(_state, std::move(task));
    }

    bool done() const { return _state->done; }
    T take() const
    {
        if (_state->error)
            std::rethrow_exception(_state->error);
        return std::move(*_state->value);
    }

private:
    struct State {
        bool done = false;
        std::optional<T> value{};
        std::exception_ptr error{};
    };

    static QCoro::Task<> drive(std::shared_ptr<State> state, QCoro::Task<T> task)
    {
        try {
            state->value.emplace(co_await std::move(task));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }

    std::shared_ptr<State> _state;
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
    return started.take();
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

// One row of an operation's status table: the route answers as scripted, the operation
// runs to its end (through retry waits), and its outcome and the number of requests it
// sent are compared.
template<typename Run>
void checkStatusRow(FarmFixture &farm, const Route &route, int status, const QByteArray &body, Run run,
                    const QString &expected, int requests)
{
    farm.backend.on(route.method, route.path, scripted(status, body));

    const QString answer = runAdvancing(run(), farm.clock);

    QVERIFY2(matchesOutcome(answer, expected), qPrintable(answer));
    if (requests != anyCount)
        QCOMPARE(farm.backend.requestsTo(route.method, route.path).size(), requests);
}
