/*
 * Packs the role into a map with one entry and reads it back. Both directions share the key and
 * the type MeRoleEntry, so a change to either must be made in both.
 */
#include "common/utils/routes/company_page_arguments.h"

#include "platform/navigation/route_arguments.h"

namespace {
const QString meRoleEntryKey = QStringLiteral("meRoleEntry");
}

QVariantMap CompanyPageArguments::toMap() const
{
    return {{meRoleEntryKey, QVariant::fromValue(meRoleEntry)}};
}

std::optional<CompanyPageArguments> CompanyPageArguments::read(const QVariantMap &arguments)
{
    const RouteArgumentReader reader("CompanyPageArguments", arguments);
    const std::optional<MeRoleEntry> entry = reader.get<MeRoleEntry>(meRoleEntryKey);
    if (!entry)
        return std::nullopt;
    return CompanyPageArguments{.meRoleEntry = *entry};
}
