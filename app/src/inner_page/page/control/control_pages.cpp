/*
 * Connects the control tab's controllers and pages to the types that implement them. Each
 * registration passes its mode on unchanged and differs only in the controller type. The two page
 * specs pair a widget with the controller its constructor takes, so that pair must match when
 * either one changes.
 */
#include "inner_page/page/control/control_pages.h"

#include "inner_page/page/control/control_page_controller.h"
#include "inner_page/page/control/control_views.h"
#include "inner_page/page/control/device_by_type_controllers.h"

ControllerRegistration controlPageController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::of<ControlPageController>(mode);
}

ControllerRegistration innerDeviceByTypePageController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::of<InnerDeviceByTypePageController>(mode);
}

ControllerRegistration settingsPageForDeviceByTypePageController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::of<SettingsPageForDeviceByTypePageController>(mode);
}

PageSpec innerDeviceByTypePageSpec()
{
    return pageOn<InnerDeviceByTypePage, InnerDeviceByTypePageController>("InnerDeviceByTypePage");
}

PageSpec settingsPageForDeviceByTypePageSpec()
{
    return pageOn<SettingsPageForDeviceByTypePage, SettingsPageForDeviceByTypePageController>("SettingsPageForDeviceByTypePage");
}
