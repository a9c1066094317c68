#pragma once

class ControllerRegistry;

// The monitoring stage dialog's way to the registry (from the registry table's controller,
// else the registry tab's). installInnerPageHooks calls it first.
void installRegistryTabAccess(ControllerRegistry &registry);

// The registry's tab 6 on wide windows (owners only) and what its table reads of the open area.
void installRegistryTab(ControllerRegistry &registry);
