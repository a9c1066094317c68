#pragma once

#include "common/domain/control_unit_local/control_unit_local_provider.h"

class ControllerRegistry;

// Where the control unit is and which root its certificate chains to: the build's settings,
// unless ZELVANE_CONTROL_UNIT_ADDRESS ("host:port") or ZELVANE_CONTROL_UNIT_CA (a PEM file)
// name others at run time, as `make run` does for the demo unit. Certificate checks stay on.
ControlUnitLocalSettings controlUnitSettingsFromEnvironment();

// The connection pages' view of the inner page, the unit's client made fresh for each use,
// and the backend's registration road.
void installAddBoxHooks(ControllerRegistry &registry);
