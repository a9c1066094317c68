/*
 * Decides whether a failed attempt is repeated and how long to wait first. The retry template
 * calls shouldRetry after each failure, which counts it, and then waitBeforeNextAttempt, which
 * turns that count into a delay.
 */
#include "platform/async/retry.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <typeinfo>
#include <variant>

namespace {

// Failures of the program itself, which another attempt cannot mend.
bool isProgrammingFailure(const std::exception &failure)
{
    // The optional, variant and function exceptions do not derive from logic_error, so they are
    // named one by one.
    return dynamic_cast<const std::logic_error *>(&failure) || dynamic_cast<const std::bad_cast *>(&failure)
        || dynamic_cast<const std::bad_typeid *>(&failure)
        || dynamic_cast<const std::bad_optional_access *>(&failure)
        || dynamic_cast<const std::bad_variant_access *>(&failure)
        || dynamic_cast<const std::bad_function_call *>(&failure);
}

} // namespace

std::chrono::milliseconds RetryOptions::delayAfter(int failedAttempts, double u) const
{
    // Maps u from [0, 1) to a factor around 1: with 0.25, u = 0 gives 0.75 and u = 0.5 gives 1.
    // After one failure the default 4000 ms thus becomes 6000 or 8000 ms.
    const double randomFactor = 1.0 + randomizationFactor * (2.0 * u - 1.0);
    const double exponent = std::min(std::max(failedAttempts, 0), 62);
    const double delayMs = double(delayFactor.count()) * std::exp2(exponent) * randomFactor;
    // Capped while still a double, so a huge power of two never reaches the integer conversion.
    const double cappedMs = std::clamp(delayMs, 0.0, double(maxDelay.count()));
    return std::chrono::milliseconds(std::llround(cappedMs));
}

RetryRun::RetryRun(RetryOptions options, RetryCondition retryIf, RetryHook onRetry)
    : _options(std::move(options))
    , _retryIf(std::move(retryIf))
    , _onRetry(std::move(onRetry))
{
}

bool RetryRun::shouldRetry(const std::exception_ptr &failure)
{
    ++_failedAttempts;
    // The first attempt counts too: a maximum of 3 allows two retries.
    if (_failedAttempts >= _options.maxAttempts)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        if (isProgrammingFailure(error) || (_retryIf && !_retryIf(error)))
            return false;
        if (_onRetry)
            _onRetry(error);
        return true;
    } catch (...) {
        return false;
    }
}

QCoro::Task<> RetryRun::waitBeforeNextAttempt()
{
    const double u = _options.random ? _options.random() : QRandomGenerator::global()->generateDouble();
    const auto delay = _options.delayAfter(_failedAttempts, u);
    Clock &clock = _options.clock ? *_options.clock : Clock::instance();
    co_await clock.sleep(delay);
}
