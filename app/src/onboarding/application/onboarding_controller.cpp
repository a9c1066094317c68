/*
 * Ends the onboarding in one coroutine: it asks for the notification permission, then for the
 * location, reports each answer and goes on to registration whatever the answers were. Each wait
 * can outlast the controller, so the coroutine checks its guard before it touches a member again.
 */
#include "onboarding/application/onboarding_controller.h"

#include "analytics/analytics_events.h"
#include "common/application/fb_controller.h"
#include "common/session/sign_in_flow_values.h"
#include "common/models/device_kinds.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "login/application/register_navigation_status.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"

#include <QPointer>

namespace {

// Every status other than granted is reported as denied.
QString permissionName(PermissionStatus status)
{
    return status == PermissionStatus::granted ? QStringLiteral("granted") : QStringLiteral("denied");
}

} // namespace

void OnboardingController::onInit()
{
    onboardingPageNumber = 1;
}

QCoro::Task<> OnboardingController::checkPermissionsAndMoveNext()
{
    // A second call while the requests are open ends here. The flag is set before the first
    // co_await, so no other call can slip in between.
    if (isLoading.value())
        co_return;
    const auto alive = aliveGuard();
    isLoading = true;
    ++onboardingPageNumber;
    const PermissionStatus notifications = co_await DevicePermissionController::notificationPermission();
    if (!alive())
        co_return;
    AnalyticsOnBoardingRepository::sendPermissionStatus(QStringLiteral("Действие: Разрешение на отправку уведомлений"),
                                                        permissionName(notifications));
    ++onboardingPageNumber;
    const PermissionStatus location = co_await DevicePermissionController::locationPermission();
    if (!alive())
        co_return;
    AnalyticsOnBoardingRepository::sendPermissionStatus(QStringLiteral("Действие: Разрешение на геопозицию"),
                                                        permissionName(location));
    ++onboardingPageNumber;
    isLoading = false;
    moveToNextPage();
    // Started after the move to the next page and not awaited, so the push service cannot hold up
    // the navigation.
    launch(FbController::initFB(), QStringLiteral("start the push service"));
}

void OnboardingController::moveToNextPage()
{
    launch(RegisterNavigationStatus::setOnboardingFinished(), QStringLiteral("mark the onboarding finished"));
    if (Navigator *navigator = Navigator::instance())
        navigator->offNamed(RouteName::registrationPage);
}

double OnboardingImageSizeSelection::getImageSize()
{
    // The second test is reached only when the first holds: neither gives 470, the first alone
    // 380, both 260.
    if (!CustomSizeSelection::isHeightLessThen700())
        return 470;
    if (CustomSizeSelection::isHeightLessThen600())
        return 260;
    return 380;
}
