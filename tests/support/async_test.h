#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <optional>

// Runs a coroutine task to completion from a plain test function, spinning the event
// loop. A task that has not finished after timeoutMs ends the test run: it would
// otherwise resume later into a finished test.
template<typename T>
T runTask(QCoro::Task<T> task, int timeoutMs = 10000)
{
    std::optional<T> result;
    QEventLoop loop;
    bool finished = false;
    auto wrapper = [&]() -> QCoro::Task<> {
        result = co_await std::move(task);
        finished = true;
        loop.quit();
    };
    auto running = wrapper();
    if (!finished) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!finished)
        qFatal("runTask: the task did not finish within %d ms", timeoutMs);
    return std::move(*result);
}

inline void runTask(QCoro::Task<> task, int timeoutMs = 10000)
{
    QEventLoop loop;
    bool finished = false;
    auto wrapper = [&]() -> QCoro::Task<> {
        co_await std::move(task);
        finished = true;
        loop.quit();
    };
    auto running = wrapper();
    if (!finished) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!finished)
        qFatal("runTask: the task did not finish within %d ms", timeoutMs);
}
