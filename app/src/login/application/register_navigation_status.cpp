/*
 * Stores whether the onboarding slides were seen and chooses the next page from it. Preference
 * errors do not leave these methods: they are logged, and an unreadable record counts as not seen.
 * Neither coroutine awaits anything, so each does its work without suspending.
 */
#include "login/application/register_navigation_status.h"

#include "common/session/preferences.h"
#include "common/utils/routes/route_names.h"
#include "login/application/auth_log.h"
#include "platform/navigation/navigator.h"

bool RegisterNavigationStatus::isOnboardingFinished()
{
    try {
        // A record that was never written also counts as not finished.
        return Preferences::getBool(onboardingFinishedKey).value_or(false);
    } catch (const PreferenceError &error) {
        qCWarning(lcSignIn) << "isOnboardingFinished unreadable:" << error.what();
        return false;
    }
}

QCoro::Task<> RegisterNavigationStatus::checkOnboarding()
{
    const bool finished = isOnboardingFinished();
    Navigator *navigator = Navigator::instance();
    // Without a navigator nothing opens and the call ends quietly.
    if (!navigator)
        co_return;
    if (finished)
        navigator->toNamed(RouteName::registrationPage);
    else
        navigator->offNamed(RouteName::onboardingPage);
}

QCoro::Task<> RegisterNavigationStatus::setOnboardingFinished()
{
    try {
        Preferences::setBool(onboardingFinishedKey, true);
    } catch (const PreferenceError &error) {
        // A lost write only shows the slides once more.
        qCWarning(lcSignIn) << "isOnboardingFinished not stored:" << error.what();
    }
    co_return;
}
