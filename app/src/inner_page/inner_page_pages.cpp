/*
 * Describes how the inner page and the pages opened over it are built. Each spec pairs a page name
 * with a function that makes the widget on demand, taking its controllers from the registry it is
 * given. Creating a spec therefore touches no controller, while building a page needs them
 * registered. The pages share the growing-area controller.
 */
#include "inner_page/inner_page_pages.h"

#include "inner_page/inner_page_controller.h"
#include "inner_page/page/inner_page.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/control_units/control_unit_views.h"
#include "inner_page/page/warmhouse/indicators/warmhouse_layout.h"
#include "inner_page/page/warmhouse/section_sensors/section_sensors_pages.h"

PageSpec innerPageSpec()
{
    return {QStringLiteral("InnerPage"), [](ControllerRegistry &registry) -> QWidget * {
                // Both controllers go in by reference, so they must be registered before this runs
                // and stay alive while the page uses them.
                return new InnerPage(*registry.find<InnerPageController>(), *registry.find<InnerGrowingAreaPageController>());
            }};
}

ControllerRegistration innerGrowingAreaPageController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::of<InnerGrowingAreaPageController>(mode);
}

PageSpec warmhousePageSpec()
{
    return {QStringLiteral("WarmhouseLayout"), [](ControllerRegistry &registry) -> QWidget * {
                return new WarmhouseLayout(*registry.find<InnerGrowingAreaPageController>());
            }};
}

PageSpec controlUnitSettingsPageSpec()
{
    return {QStringLiteral("ControlUnitSettingsPage"), [](ControllerRegistry &registry) -> QWidget * {
                return new ControlUnitSettingsPage(*registry.find<InnerGrowingAreaPageController>());
            }};
}

PageSpec sectionSensorsSettingsPageSpec()
{
    return {QStringLiteral("SectionSensorsSettingsPage"), [](ControllerRegistry &registry) -> QWidget * {
                return new SectionSensorsSettingsPage(*registry.find<InnerGrowingAreaPageController>());
            }};
}
