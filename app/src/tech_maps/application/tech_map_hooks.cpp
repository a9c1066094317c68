/*
 * Holds the application's single set of hooks, created on first use.
 */
#include "tech_maps/application/tech_map_hooks.h"

TechMapHooks &TechMapHooks::installed()
{
    static TechMapHooks hooks;
    return hooks;
}
