#include "household_registry/household_registry_table/registry_table_hooks.h"

RegistryTableHooks &RegistryTableHooks::installed()
{
    static RegistryTableHooks hooks;
    return hooks;
}

QString RegistryTableHooks::growingAreaId()
{
    const RegistryTableHooks &hooks = installed();
    return hooks.currentGrowingAreaId ? hooks.currentGrowingAreaId() : QString();
}

QList<RegistryTableHooks::Section> RegistryTableHooks::areaSections()
{
    const RegistryTableHooks &hooks = installed();
    return hooks.sections ? hooks.sections() : QList<Section>();
}
