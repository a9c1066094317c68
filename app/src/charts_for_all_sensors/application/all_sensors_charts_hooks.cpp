/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "charts_for_all_sensors/application/all_sensors_charts_hooks.h"

AllSensorsChartsHooks &AllSensorsChartsHooks::installed()
{
    static AllSensorsChartsHooks hooks;
    return hooks;
}
