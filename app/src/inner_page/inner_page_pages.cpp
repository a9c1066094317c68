#include "inner_page/inner_page_pages.h"

#include "inner_page/inner_page_controller.h"
#include "inner_page/page/inner_page.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"

PageSpec innerPageSpec()
{
    return {QStringLiteral("InnerPage"), [](ControllerRegistry &registry) -> QWidget * {
                return new InnerPage(*registry.find<InnerPageController>(), *registry.find<InnerGrowingAreaPageController>());
            }};
}

ControllerRegistration innerGrowingAreaPageController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::of<InnerGrowingAreaPageController>(mode);
}
