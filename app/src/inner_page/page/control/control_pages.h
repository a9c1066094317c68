#pragma once

#include "platform/navigation/page_on.h"

// How the routes of the control tab register their controllers and build their pages.
ControllerRegistration controlPageController(ControllerRegistration::Mode mode);
ControllerRegistration innerDeviceByTypePageController(ControllerRegistration::Mode mode);
ControllerRegistration settingsPageForDeviceByTypePageController(ControllerRegistration::Mode mode);
PageSpec innerDeviceByTypePageSpec();
PageSpec settingsPageForDeviceByTypePageSpec();
