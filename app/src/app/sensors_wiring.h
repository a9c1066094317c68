#pragma once

class ControllerRegistry;

// What the inner page tells the sensor pages (its sensor list on every section change) and
// the add-device pages (whether the open growing area has a control unit, its name).
void installSensorsHooks(ControllerRegistry &registry);
