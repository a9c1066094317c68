#pragma once

#include "common/models/sensors.h"

class OverlayEntry;
class SensorSettingsPageController;

// The overlays of the sensor settings page.
namespace SensorDialogs {

// The first-visit guide: what reconnecting and deleting a sensor do.
OverlayEntry *showSettingsGuide();
// Asks before the sensor is deleted; the red button deletes, and its dots follow isDeleting.
OverlayEntry *showDeleteDialog(SensorSettingsPageController &controller, const Sensors &sensor);
// Explains the reconnection; closing it in any way lets the controller answer a confirmed one.
OverlayEntry *showReconnectDialog(SensorSettingsPageController &controller, const Sensors &sensor);

} // namespace SensorDialogs
