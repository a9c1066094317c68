#include "specific_mark_chart_of_sensors/application/specific_mark_chart_hooks.h"

// Returns one shared, mutable instance whose hooks all start empty.
SpecificMarkChartHooks &SpecificMarkChartHooks::installed()
{
    static SpecificMarkChartHooks hooks;
    return hooks;
}
