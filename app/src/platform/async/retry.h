#pragma once

#include "platform/async/clock.h"

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <type_traits>

// How often and how patiently a failing step is run again. The wait after the n-th failed
// attempt (n counted from 1) is delayFactor × 2^n × a random factor in
// [1 − randomizationFactor, 1 + randomizationFactor), at most maxDelay.
struct RetryOptions {
    std::chrono::milliseconds delayFactor{4000};
    double randomizationFactor = 0.25;
    std::chrono::milliseconds maxDelay{30000};
    int maxAttempts = 3;
    // The clock that waits; nullptr: the app-wide clock at the time of the wait.
    Clock *clock = nullptr;
    // Uniform values in [0, 1); empty: the system's random generator.
    std::function<double()> random;

    // The wait after the given number of failed attempts, for the uniform value u.
    std::chrono::milliseconds delayAfter(int failedAttempts, double u) const;
};

// Decides whether a failure is retried; called only for failures that may be retried at all.
using RetryCondition = std::function<bool(const std::exception &)>;
// Told about each failure that is about to be retried, before the wait.
using RetryHook = std::function<void(const std::exception &)>;

// The bookkeeping of one retried run, kept out of the template below.
class RetryRun {
public:
    RetryRun(RetryOptions options, RetryCondition retryIf, RetryHook onRetry);

    // After a failed attempt: true when another attempt follows (the hook has then been
    // told). Failures that are not std::exception, and programming failures (logic errors,
    // failed casts, empty optionals and variants, empty function calls), are never retried.
    bool shouldRetry(const std::exception_ptr &failure);
    QCoro::Task<> waitBeforeNextAttempt();

private:
    RetryOptions _options;
    RetryCondition _retryIf;
    RetryHook _onRetry;
    int _failedAttempts = 0;
};

// The value type T of a step's QCoro::Task<T>.
template<typename Task>
struct RetryStepValue;
template<typename T>
struct RetryStepValue<QCoro::Task<T>> {
    using type = T;
};

// Runs the asynchronous step (a callable returning QCoro::Task<T>) until it completes,
// repeating it after the failures it raises for as long as the options and the retry
// condition allow; the last failure propagates to the caller. A step that completes with a
// value, whatever the value, is never repeated.
template<typename Step>
std::invoke_result_t<Step &> retry(Step step, RetryOptions options = {}, RetryCondition retryIf = {},
                                   RetryHook onRetry = {})
{
    RetryRun run(std::move(options), std::move(retryIf), std::move(onRetry));
    for (;;) {
        std::exception_ptr failure;
        try {
            if constexpr (std::is_void_v<typename RetryStepValue<std::invoke_result_t<Step &>>::type>) {
                co_await step();
                co_return;
            } else {
                co_return co_await step();
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!run.shouldRetry(failure))
            std::rethrow_exception(failure);
        co_await run.waitBeforeNextAttempt();
    }
}
