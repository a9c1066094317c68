#pragma once

#include "platform/navigation/page_on.h"

// The page of "/innerPage" and the controller its binding registers.
PageSpec innerPageSpec();
ControllerRegistration innerGrowingAreaPageController(ControllerRegistration::Mode mode);
