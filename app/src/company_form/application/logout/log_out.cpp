/*
 * Ends the session by running the steps of `LogOutSteps` one after another. `logout()` goes to the
 * shared instance's `signOut()`, which returns at once or hands `_run()` to `_running`. `_run()`
 * first reads what later steps erase (whether someone is signed in, the push topic), then clears
 * data and flags, then the tokens, and last decides whether to show the login page. `attempt` and
 * `attemptNow` wrap the clearing steps, so one that throws does not hold up the rest.
 */
#include "company_form/application/logout/log_out.h"

#include "common/database/data_repository.h"
#include "common/utils/routes/route_names.h"
#include "platform/navigation/navigator.h"
#include "platform/async/retry.h"
#include "platform/services/app_wide_service_impl.h"

#include <QLoggingCategory>
#include <QStringList>

#include <memory>

template class AppWideService<LogOut, LogOut>;

Q_LOGGING_CATEGORY(lcLogOut, "zelvane.session")

using namespace std::chrono_literals;

namespace {

// When one of these routes is already showing, `_run()` leaves the navigation stack as it is.
const QStringList kLoginRoutes = {RouteName::loginPage, RouteName::emailInputLoginPage, RouteName::loginPageByClass};

// Runs one step; a failure is logged and reported as false.
QCoro::Task<bool> attempt(const char *step, std::function<QCoro::Task<>()> action)
{
    // An empty step counts as done, so without `resetFinishedRegistration` the company flag is
    // still reset.
    if (!action)
        co_return true;
    try {
        // `action` is taken by value and so lives in this coroutine's frame, with its captures,
        // until the awaited task ends.
        co_await action();
        co_return true;
    } catch (const std::exception &error) {
        qCWarning(lcLogOut).nospace() << "[LogOut] " << step << " failed: " << error.what();
    } catch (...) {
        qCWarning(lcLogOut).nospace() << "[LogOut] " << step << " failed";
    }
    co_return false;
}

// The form of `attempt` for steps that are not awaited; it reports no result, as no later step
// depends on one.
void attemptNow(const char *step, const std::function<void()> &action)
{
    if (!action)
        return;
    try {
        action();
    } catch (const std::exception &error) {
        qCWarning(lcLogOut).nospace() << "[LogOut] " << step << " failed: " << error.what();
    } catch (...) {
        qCWarning(lcLogOut).nospace() << "[LogOut] " << step << " failed";
    }
}

} // namespace

LogOut::LogOut()
    : LogOut(LogOutSteps{})
{
}

LogOut::LogOut(LogOutSteps steps)
    : _steps(std::move(steps))
{
    if (!_steps.clearLocalTables)
        _steps.clearLocalTables = [] { return DataRepository::clearAllTables(); };
    if (!_steps.currentRouteName) {
        _steps.currentRouteName = [] {
            const Navigator *navigator = Navigator::instance();
            return navigator ? navigator->currentRoute() : QString();
        };
    }
    if (!_steps.replaceStackWith) {
        _steps.replaceStackWith = [](QString route) {
            if (Navigator *navigator = Navigator::instance())
                navigator->offAllNamed(route);
        };
    }
}

QCoro::Task<> LogOut::logout()
{
    co_await instance().signOut();
}

QCoro::Task<> LogOut::signOut()
{
    // `_hasLoggedOut` stays true after the first run, so `isSignedIn` is what lets a later call
    // run again. During a run this check is passed over and the caller joins that run.
    if (!_running.isRunning() && _hasLoggedOut && !(_steps.isSignedIn && _steps.isSignedIn()))
        co_return;
    auto run = [this] { return _run(); };
    co_await _running.run(std::move(run));
}

QCoro::Task<> LogOut::_run()
{
    _hasLoggedOut = true;
    // Asked before the tokens are cleared, as the answer would be lost afterwards; without the
    // step a session is assumed.
    const bool endsASession = !_steps.isSignedIn || _steps.isSignedIn();

    // Read now because `_clearTokens()` empties the session's copy at the end of the run.
    const QString topic = _steps.sessionAuthToken ? _steps.sessionAuthToken() : QString();
    if (!topic.isEmpty() && _steps.unsubscribePushTopic) {
        auto unsubscribe = [this, topic] { return _steps.unsubscribePushTopic(topic); };
        co_await attempt("push topic", std::move(unsubscribe));
    }

    co_await attempt("local tables", _steps.clearLocalTables);

    if (_steps.removePreference) {
        auto remove = [this] { return _steps.removePreference(QStringLiteral("selectedGradientIndex")); };
        co_await attempt("gradient preference", std::move(remove));
    }

    // The company flag is reset only once the finished-registration flag was.
    if (const bool reset = co_await attempt("finished registration", _steps.resetFinishedRegistration); reset)
        co_await attempt("company flag", _steps.resetCompanySet);

    attemptNow("marketing socket", _steps.closeMarketingSocket);
    co_await attempt("main menu", _steps.releaseMainMenuController);
    if (const bool signedInMeanwhile = co_await _clearTokens(); signedInMeanwhile || !endsASession)
        co_return;

    const QString route = _steps.currentRouteName ? _steps.currentRouteName() : QString();
    if (!kLoginRoutes.contains(route) && _steps.replaceStackWith)
        _steps.replaceStackWith(RouteName::loginPage);
}

QCoro::Task<bool> LogOut::_clearTokens()
{
    if (_steps.clearStoredTokens) {
        // A failed removal is tried again at once (briefly spaced), so the next start of
        // the application does not find the old session.
        RetryOptions options;
        options.delayFactor = 100ms;
        options.maxDelay = 1s;
        auto attempts = std::make_shared<int>(0);
        // The counter is shared so that copies of the lambda go on counting together: the first
        // call compares 0 == 0 and passes true, the second 1 == 0 and passes false.
        auto step = [this, attempts] { return _removeStoredTokens((*attempts)++ == 0); };
        auto removal = [step, options] { return retry(step, options); };
        co_await attempt("stored tokens", std::move(removal));
        // Returning here keeps the new sign-in's tokens in memory, and the true result makes
        // `_run()` leave its page alone.
        if (_holdsNewSession())
            co_return true;
    }
    // Whatever the store answered, this run holds no session any more.
    attemptNow("tokens in memory", _steps.forgetTokensInMemory);
    attemptNow("session token", _steps.clearSessionAuthToken);
    co_return false;
}

QCoro::Task<> LogOut::_removeStoredTokens(bool firstAttempt)
{
    // A later attempt would remove the tokens of a sign-in made while this one waited.
    if (!firstAttempt && _holdsNewSession())
        co_return;
    co_await _steps.clearStoredTokens();
}

bool LogOut::_holdsNewSession() const
{
    // Without an `accessToken` step no new session is recognised, and the removal goes ahead on
    // each attempt.
    return _steps.accessToken && !_steps.accessToken().isEmpty();
}
