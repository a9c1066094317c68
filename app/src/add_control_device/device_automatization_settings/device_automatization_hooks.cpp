/*
 * Holds the one shared set of hooks, made on first use.
 */
#include "add_control_device/device_automatization_settings/device_automatization_hooks.h"

DeviceAutomatizationHooks &DeviceAutomatizationHooks::installed()
{
    static DeviceAutomatizationHooks hooks;
    return hooks;
}
