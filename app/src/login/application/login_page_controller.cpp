/*
 * Handles the two buttons of the login page. Both handlers follow the same order: refuse a press
 * while their flag is set, set it, wait for the consent step, send the click event, start the
 * navigation and clear the flag. The two flags are independent, so one button's wait does not
 * block the other.
 */
#include "login/application/login_page_controller.h"

#include "analytics/analytics_events.h"
#include "common/application/tracking_consent_service.h"
#include "common/utils/routes/route_names.h"
#include "login/application/register_navigation_status.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"

#include <QPointer>

QCoro::Task<> LoginPageController::loginButtonClick()
{
    if (isLoadingWhite.value())
        co_return;
    // Taken before the wait, while the controller surely exists; afterwards it tells whether
    // members may still be used.
    const auto alive = aliveGuard();
    setIsLoadingWhite(true);
    co_await requestTrackingPermission();
    if (!alive())
        co_return;
    // Sent after the consent step, not at the press, so a page closed during that step sends no
    // event.
    AnalyticsStartPageRepository::send(AnalyticsStartPageRepository::loginClickEvent);
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::emailInputLoginPage);
    setIsLoadingWhite(false);
}

QCoro::Task<> LoginPageController::registerButtonClick()
{
    if (isLoading.value())
        co_return;
    const auto alive = aliveGuard();
    isLoading = true;
    co_await requestTrackingPermission();
    if (!alive())
        co_return;
    AnalyticsStartPageRepository::send(AnalyticsStartPageRepository::registrationClickEvent);
    // Not awaited: the flag clears while it navigates.
    launch(RegisterNavigationStatus::checkOnboarding(), QStringLiteral("open onboarding or registration"));
    isLoading = false;
}

QCoro::Task<> LoginPageController::requestTrackingPermission()
{
    co_await TrackingConsentService::ensureAnalyticsConsent();
}

void LoginPageController::setIsLoadingWhite(bool value)
{
    isLoadingWhite = value;
}
