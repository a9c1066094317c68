/*
 * Keeps the selected tab number and the guide hint flag of the inner page, and reports tab visits
 * to analytics. Choosing a tab ends in a write to tabIndex, and onInit() gives it its first value
 * from the employee check. A tab click and leaving the page both close the chart overlay first,
 * through the growing-area controller; leaving also drops task requests and cached user data
 * through the installed hooks.
 */
#include "inner_page/inner_page_controller.h"

#include "analytics/analytics_events.h"
#include "common/session/preferences.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

namespace {

// Looks the controller up only when it is registered, so without one the callers simply carry on.
void closeInnerChartOverlay()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isRegistered<InnerGrowingAreaPageController>())
        registry.find<InnerGrowingAreaPageController>()->navigation().closeChartOverlayIfOpen();
}

} // namespace

void InnerPageController::onInit()
{
    setDefaultObjectPage();
    // With no stored value the fallback is false, so the hint shows until the key holds true.
    isTechmapGuideHintVisible = !Preferences::getBool(techmapGuideHintHiddenKey).value_or(false);
}

int InnerPageController::defaultObjectPageIndex() const
{
    const auto &isEmployee = InnerPageHooks::installed().isEmployee;
    // The hook is tested first because calling an empty std::function throws.
    return isEmployee && isEmployee() ? 1 : 0;
}

void InnerPageController::setDefaultObjectPage()
{
    const int index = defaultObjectPageIndex();
    tabIndex = index;
    if (index == 1)
        AnalyticsJournalRepository::send(AnalyticsJournalRepository::agrarianJournalTasksPageEvent);
}

void InnerPageController::setThirdPage()
{
    tabIndex = 2;
    AnalyticsJournalRepository::send(AnalyticsJournalRepository::agrarianJournalTasksPageEvent);
}

void InnerPageController::onTabClick(int index)
{
    closeInnerChartOverlay();
    if (index == journal)
        AnalyticsJournalRepository::send(AnalyticsJournalRepository::agrarianJournalTasksPageEvent);
    if (index == control)
        AnalyticsAutomatizationRepository::send(AnalyticsAutomatizationRepository::automatizationMainPageEvent);
    // The analytics, climate and monitoring tabs load for themselves when their index is
    // shown; asking them here as well would send each of their requests twice.
    tabIndex = index;
}

void InnerPageController::clearTaskRelatedCaches()
{
    // Running requests are cancelled before the cached user data is cleared.
    const InnerPageHooks &hooks = InnerPageHooks::installed();
    if (hooks.cancelJournalTaskRequests)
        hooks.cancelJournalTaskRequests(clearCachesReason);
    if (hooks.cancelDayTaskRequests)
        hooks.cancelDayTaskRequests(clearCachesReason);
    if (hooks.clearUserDataCache)
        hooks.clearUserDataCache();
}

void InnerPageController::back()
{
    closeInnerChartOverlay();
    clearTaskRelatedCaches();
    // Without a navigator the overlay and caches are still dealt with.
    if (Navigator *navigator = Navigator::instance())
        navigator->back();
}
