#pragma once

#include "platform/controllers/controller_registration.h"

// How "/innerPage" registers the monitoring tab's controller.
ControllerRegistration monitoringTableController(ControllerRegistration::Mode mode);
