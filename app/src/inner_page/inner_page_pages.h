#pragma once

#include "platform/navigation/page_on.h"

// The page of "/innerPage" and the controller its binding registers.
PageSpec innerPageSpec();
ControllerRegistration innerGrowingAreaPageController(ControllerRegistration::Mode mode);
// The pages that show the open growing area's controller: the narrow indicators tab as a
// page, the control-unit settings and the section sensors' settings. Their routes bring no
// binding: they open over the inner page and use the controller its route registered.
PageSpec warmhousePageSpec();
PageSpec controlUnitSettingsPageSpec();
PageSpec sectionSensorsSettingsPageSpec();
