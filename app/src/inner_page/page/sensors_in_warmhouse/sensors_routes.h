/*
 * Declares the page specs and controller registrations of the sensor pages, so that a route table
 * can be assembled without including the pages' own headers.
 */
#pragma once

#include "platform/navigation/page_on.h"

namespace SensorsRoutes {
PageSpec addSensorPage();
PageSpec connectionPage();
PageSpec sensorsPage();
PageSpec sensorSettingsPage();
PageSpec sensorProblemsGuidePage();
ControllerRegistration addSensorPageController();
ControllerRegistration connectionWithDataPageController();
ControllerRegistration sensorPageController();
ControllerRegistration sensorSettingsPageController();
ControllerRegistration sensorProblemsGuidePageController();
} // namespace SensorsRoutes
