#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <exception>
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
T runTask(QCoro::Task<T> task, int timeoutMs = 10000)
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

inline void runTask(QCoro::Task<> task, int timeoutMs = 10000)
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
