#include "app/analytics_chart_wiring.h"

#include "analytics_chart/application/analytics_chart_hooks.h"
#include "analytics_chart/application/analytics_chart_page_controller.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"

void installAnalyticsChartHooks(ControllerRegistry &registry)
{
    ControllerRegistry *controllers = &registry;
    AnalyticsChartHooks &hooks = AnalyticsChartHooks::installed();
    hooks.innerPageTab = [controllers] {
        if (!controllers->isRegistered<InnerPageController>())
            return QBindable<int>();
        return QBindable<int>(&controllers->find<InnerPageController>()->tabIndex);
    };
    // The page's controller is registered lazily with its route; reading the selection must
    // not create it.
    hooks.selectedSection = [controllers] {
        if (!controllers->isCreated<InnerGrowingAreaPageController>())
            return QBindable<std::optional<SectionModel>>();
        return QBindable<std::optional<SectionModel>>(
            &controllers->find<InnerGrowingAreaPageController>()->selectedSection);
    };

    InnerPageHooks::installed().refreshAnalytics = [controllers] {
        if (controllers->isCreated<AnalyticsChartPageController>())
            launch(controllers->find<AnalyticsChartPageController>()->refreshForActiveContext(),
                   QStringLiteral("analytics refresh on the tab click"));
    };
}
