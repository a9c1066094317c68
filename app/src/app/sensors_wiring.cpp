/*
 * Connects the inner page to the sensor and add-device pages by filling their installed hooks with
 * functions. They look controllers up in the registry at each call, so they follow whichever pages
 * are registered then. The registry is held by reference and must outlive the hooks.
 */
#include "app/sensors_wiring.h"

#include "add_control_device/add_device/add_device_pages.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/connection_with_data_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_page_controller.h"
#include "inner_page/page/sensors_in_warmhouse/sensor_settings_page_controller.h"
#include "platform/controllers/controller_registry.h"

void installSensorsHooks(ControllerRegistry &registry)
{
    InnerPageHooks::installed().updateSensorsByHousekind = [&registry](const QList<Sensors> &sensors) {
        // The settings page shares the sensors page's list, so one replacement reaches both;
        // a settings page opened on its own list gets its own.
        SensorsListModel *updated = nullptr;
        if (registry.isRegistered<SensorPageController>()) {
            updated = registry.find<SensorPageController>()->sensors.get();
            updated->replace(sensors);
        }
        if (registry.isRegistered<SensorSettingsPageController>()) {
            SensorsListModel *own = registry.find<SensorSettingsPageController>()->sensors.get();
            // Compares the lists by address, so a shared list is replaced once, not twice. If the
            // sensors page is not registered, updated stays null and the settings page's list is
            // replaced.
            if (own != updated)
                own->replace(sensors);
        }
    };

    AddDeviceHooks &devices = AddDeviceHooks::installed();
    // Returns null while no growing area page is registered, so each caller checks first. The
    // hooks below copy this function, as the local one ends with installSensorsHooks.
    const auto openArea = [&registry]() -> InnerGrowingAreaPageController * {
        return registry.isRegistered<InnerGrowingAreaPageController>() ? registry.find<InnerGrowingAreaPageController>()
                                                                        : nullptr;
    };
    devices.hasControlUnit = [openArea] {
        const InnerGrowingAreaPageController *inner = openArea();
        // False both without a growing area page and when its page has no connected control unit.
        return inner && inner->controlUnits().connectedControlUnit.value().has_value();
    };
    devices.growingAreaName = [openArea] {
        const InnerGrowingAreaPageController *inner = openArea();
        return inner ? inner->currentGrowingAreaNameOrEmpty() : QString();
    };
    // The naming page's area wheel is the one of the sensor data check page.
    devices.growingAreaNames = &ConnectionWithDataPageController::growingAreaNames;
    devices.openGrowingAreaRow = &ConnectionWithDataPageController::openGrowingAreaRow;
}
