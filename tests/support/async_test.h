#pragma once

#include "test_main.h"

#include "platform/async/manual_clock.h"

#include <QCoroTask>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <numeric>
#include <optional>

namespace async_test_detail {

// Spins the event loop until the started wrapper reports that it finished.
inline void waitFor(const bool &finished, QEventLoop &loop, int timeoutMs)
{
    if (!finished) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A task still running would resume later into a finished test.
    if (!finished)
        qFatal("runTask: the task did not finish within %d ms", timeoutMs);
}

} // namespace async_test_detail

// Runs a coroutine task to completion from a plain test function, spinning the event
// loop. An exception the task raises is rethrown here.
template<typename T>
T runTask(QCoro::Task<T> task, int timeoutMs = zelvane_tests::patientWaitMs)
{
    std::optional<T> result;
    std::exception_ptr error;
    QEventLoop loop;
    bool finished = false;
    auto wrapper = [&]() -> QCoro::Task<> {
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
        loop.quit();
    };
    auto running = wrapper();
    async_test_detail::waitFor(finished, loop, timeoutMs);
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void runTask(QCoro::Task<> task, int timeoutMs = zelvane_tests::patientWaitMs)
{
    std::exception_ptr error;
    QEventLoop loop;
    bool finished = false;
    auto wrapper = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
        loop.quit();
    };
    auto running = wrapper();
    async_test_detail::waitFor(finished, loop, timeoutMs);
    if (error)
        std::rethrow_exception(error);
}

// A task started now and left running; the test spins the event loop until it is done.
template<typename T>
class Started {
public:
    explicit Started(QCoro::Task<T> task)
        : _state(std::make_shared<State>())
    {
        drive(_state, std::move(task));
    }

    bool done() const { return _state->done; }
    // Spins the event loop until the task is done (fails the test after the timeout).
    bool wait(int timeoutMs = zelvane_tests::patientWaitMs) const
    {
        return QTest::qWaitFor([this] { return done(); }, timeoutMs);
    }
    T &value() const
    {
        if (_state->error)
            std::rethrow_exception(_state->error);
        return *_state->value;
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

// What runOnClock ran: the task's value and the waits on the fake clock it went through.
template<typename T>
struct ClockRun {
    T value;
    // Each stretch of time the clock was moved on while the task waited on it.
    QList<std::chrono::milliseconds> waits;

    std::chrono::milliseconds waited() const
    {
        return std::accumulate(waits.cbegin(), waits.cend(), std::chrono::milliseconds(0));
    }
};

// Runs a coroutine task to completion on the fake clock: the event loop runs for the network,
// and whenever a timer is pending on the clock and the task is not done, the clock moves on
// by step. An exception the task raises is rethrown here.
template<typename T>
ClockRun<T> runOnClock(QCoro::Task<T> task, ManualClock &clock,
                       std::chrono::milliseconds step = std::chrono::milliseconds(100), int timeoutMs = zelvane_tests::patientWaitMs)
{
    const Started<T> running(std::move(task));
    const auto finished = [&running] { return running.done(); };
    QList<std::chrono::milliseconds> waits;
    std::chrono::milliseconds stretch{0};
    QDeadlineTimer deadline(timeoutMs);
    while (!finished() && !deadline.hasExpired()) {
        if (clock.pendingTimerCount() > 0) {
            clock.advance(step);
            stretch += step;
            QCoreApplication::processEvents();
            continue;
        }
        if (stretch > std::chrono::milliseconds(0)) {
            waits.append(stretch);
            stretch = std::chrono::milliseconds(0);
        }
        // The network, or work queued on the event loop, until the task ends or waits again.
        (void)QTest::qWaitFor([&] { return finished() || clock.pendingTimerCount() > 0; },
                              int(deadline.remainingTime()));
    }
    // A task still running would resume later into a finished test.
    if (!finished())
        qFatal("runOnClock: the task did not finish within %d ms", timeoutMs);
    if (stretch > std::chrono::milliseconds(0))
        waits.append(stretch);
    return ClockRun<T>{std::move(running.value()), std::move(waits)};
}
