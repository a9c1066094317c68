#pragma once

#include <QCoroTask>

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// One running operation whose outcome every caller receives: the first caller starts it,
// callers that come while it runs join it, and each of them gets the value (a copy) or the
// failure it raised. A caller that comes after it completed starts a new run. A task can be
// awaited only once; this is how many awaiters share one.
//
// The operation must not itself await the same SharedResult: it would wait for itself.
// Pass the operation as a named local or a lambda without non-trivial captures (see the
// coroutine notes in docs/decisions.md).
template<typename T>
    requires std::is_void_v<T> || std::copy_constructible<T>
class SharedResult {
public:
    // Joins the running operation, or starts the given one when none runs.
    template<typename Operation>
    QCoro::Task<T> run(Operation operation)
    {
        auto current = _current.lock();
        if (!current || current->finished) {
            current = std::make_shared<Run>();
            _current = current;
            drive(current, std::move(operation)); // not awaited: it runs on by itself
        }
        Wait wait{current.get()};
        co_await wait;
        if (current->failure)
            std::rethrow_exception(current->failure);
        // A copy for each waiter: QCoro moves from a non-const lvalue given to co_return.
        if constexpr (!std::is_void_v<T>)
            co_return T(*current->value);
    }

    bool isRunning() const
    {
        const auto current = _current.lock();
        return current && !current->finished;
    }

private:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct Run {
        bool finished = false;
        std::optional<Value> value;
        std::exception_ptr failure;
        std::vector<std::coroutine_handle<>> waiters;
    };

    struct Wait {
        Run *run;
        bool await_ready() const noexcept { return run->finished; }
        void await_suspend(std::coroutine_handle<> waiter) { run->waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    // Owns the run while the operation goes on, so the SharedResult may go away meanwhile.
    template<typename Operation>
    static QCoro::Task<> drive(std::shared_ptr<Run> run, Operation operation)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await operation();
                run->value.emplace();
            } else {
                run->value.emplace(co_await operation());
            }
        } catch (...) {
            run->failure = std::current_exception();
        }
        run->finished = true;
        const auto waiters = std::exchange(run->waiters, {});
        for (const auto waiter : waiters)
            waiter.resume();
    }

    std::weak_ptr<Run> _current;
};
