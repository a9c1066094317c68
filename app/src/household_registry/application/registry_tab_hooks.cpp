/*
 * Keeps one hook set for the whole process and turns typed counts into numbers.
 */
#include "household_registry/application/registry_tab_hooks.h"

RegistryTabHooks &RegistryTabHooks::installed()
{
    static RegistryTabHooks hooks;
    return hooks;
}

std::optional<int> RegistryTabSupport::parsedCount(const QString &text)
{
    bool ok = false;
    const int count = text.trimmed().toInt(&ok);
    // Text like "12a" gives nullopt, not 0.
    return ok ? std::optional<int>(count) : std::nullopt;
}
