/*
 * Answers the registry table's questions from one process-wide set of callbacks, giving an empty
 * value, or false for the tab, where a callback is not set, so callers need no check of their own.
 */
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

std::optional<CompanyShortBase> RegistryTableHooks::company()
{
    const RegistryTableHooks &hooks = installed();
    return hooks.selectedCompany ? hooks.selectedCompany() : std::nullopt;
}

QCoro::Task<std::optional<AdditionalUserDataShort>> RegistryTableHooks::user(QString id)
{
    // A copy, not a reference: the coroutine may be suspended in the look-up while the installed
    // callback is replaced.
    const auto fetch = installed().fetchUser;
    if (!fetch)
        co_return std::nullopt;
    auto pending = fetch(std::move(id));
    co_return co_await std::move(pending);
}

bool RegistryTableHooks::registryTabShown()
{
    const RegistryTableHooks &hooks = installed();
    return hooks.isRegistryTabShown && hooks.isRegistryTabShown();
}
