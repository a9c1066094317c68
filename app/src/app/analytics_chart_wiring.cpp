/*
 * Links the analytics tab to the inner page through two hooks and a tab factory. The hooks hand
 * out bindables on the inner page controllers' own properties, so readers can follow changes
 * without copies. Everything is looked up when called, so installation may come before those
 * controllers exist; the registry must outlive the installed functions.
 */
#include "app/analytics_chart_wiring.h"

#include "analytics_chart/application/analytics_chart_hooks.h"
#include "analytics_chart/application/analytics_chart_page_controller.h"
#include "analytics_chart/presentation/analytics_chart_page.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/page/inner_page_tabs.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "platform/controllers/controller_registry.h"

void installAnalyticsChartHooks(ControllerRegistry &registry)
{
    ControllerRegistry *controllers = &registry;
    AnalyticsChartHooks &hooks = AnalyticsChartHooks::installed();
    hooks.innerPageTab = [controllers] {
        // A default-made QBindable is invalid, so the reader has to check it before use. It stands
        // for having no inner page at the moment.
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

    // Tab 7 of the owner's wide inner page. The tab finds the one controller or registers
    // it (linked to the inner page's route); the header's pickers are the inner page's.
    InnerPageTabs::install(InnerPageTabs::Layout::wide, false, AnalyticsChartPageController::analyticsTab,
                           [controllers]() -> QWidget * {
                               // The factory returns a widget in either case; without the growing
                               // area controller it is a blank one, since the pickers below need
                               // that controller.
                               if (!controllers->isRegistered<InnerGrowingAreaPageController>())
                                   return new QWidget;
                               AnalyticsChartPageController *analytics =
                                   AnalyticsChartPageController::findOrRegister(*controllers);
                               // The builders below keep this bare pointer, so they may run only
                               // while the controller lives.
                               auto *area = controllers->find<InnerGrowingAreaPageController>();
                               AnalyticsChartPage::Options options{
                                   .buildGrowingAreaPicker =
                                       [area] {
                                           return static_cast<QWidget *>(
                                               new GrowingAreaPicker(*area, 150, 34, QMargins(12, 8, 12, 8)));
                                       },
                                   .buildSectionSelector =
                                       [area] { return static_cast<QWidget *>(new SectionDropdownField(*area, 34)); },
                                   .onGoToIndicators =
                                       [controllers] {
                                           // Checked again at the click, because the inner page's
                                           // controller may have been unregistered since the tab
                                           // was built. Tab 0 is the one opened.
                                           if (controllers->isRegistered<InnerPageController>())
                                               controllers->find<InnerPageController>()->onTabClick(0);
                                       }};
                               return new AnalyticsChartPage(*analytics, std::move(options));
                           });
}
