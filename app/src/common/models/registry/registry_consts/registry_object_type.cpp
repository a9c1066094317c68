/*
 * Maps each object type to its column-name prefixes and back, all from one constant table. Going
 * from type to text indexes the table directly, while going from text to type scans it from the
 * top and builds each row's prefix through the same public functions, so both directions agree.
 */
#include "common/models/registry/registry_consts/registry_object_type.h"

#include "common/models/registry/registry_consts/registry_enum_text.h"
#include "common/models/registry/registry_consts/registry_table_order.h"

namespace {

using T = RegistryObjectType;

constexpr RegistryObjectTypeRow kObjectTypeRows[] = {
    {T::mushrooms, "mushrooms", "mushroom_"},
    {T::berries, "berries", "berry_"},
    {T::flowers, "flowers", "flower_"},
    {T::vegetables, "vegetables", "vegetable_"},
    {T::seedlingsNurseries, "seedlingsNurseries", "seedling_"},
    {T::verticalFarms, "verticalFarms", "vertical_farm_"},
    {T::orchardsVineyards, "orchardsVineyards", "orchard_"},
    {T::containerNurseries, "containerNurseries", "container_nursery_"},
};

// objectTypeRowOf uses the enumerator's value as the row index, so a misplaced row would give one
// type another's prefix.
static_assert(rowsFollowDeclarationOrder(kObjectTypeRows, &RegistryObjectTypeRow::type, T::containerNurseries));

const RegistryObjectTypeRow &objectTypeRowOf(RegistryObjectType type)
{
    return kObjectTypeRows[static_cast<int>(type)];
}

template <typename Prefix>
std::optional<RegistryObjectType> firstTypeWithPrefix(const QString &columnName, Prefix prefixOf)
{
    const QString trimmed = columnName.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const RegistryObjectTypeRow &row : kObjectTypeRows) {
        // The closing underscore is part of the match: "berry_area" has the backend prefix of
        // berries, while "berries_area" matches only the legacy one.
        if (trimmed.startsWith(prefixOf(row.type)))
            return row.type;
    }
    return std::nullopt;
}

} // namespace

std::span<const RegistryObjectTypeRow> RegistryObjectTypeBackendX::table()
{
    return kObjectTypeRows;
}

QString RegistryObjectTypeBackendX::backendPrefix(RegistryObjectType type)
{
    return QLatin1StringView(objectTypeRowOf(type).backendPrefix);
}

QString RegistryObjectTypeBackendX::legacyPrefix(RegistryObjectType type)
{
    // Built from the value name, which textForm also prints, so renaming it in the table changes
    // which older column names are recognised.
    return QLatin1StringView(objectTypeRowOf(type).name) + u'_';
}

QString textForm(RegistryObjectType type)
{
    return registryEnumText("RegistryObjectType", objectTypeRowOf(type).name);
}

std::optional<RegistryObjectType> registryTypeFromBackendPrefix(const QString &columnName)
{
    return firstTypeWithPrefix(columnName, &RegistryObjectTypeBackendX::backendPrefix);
}

std::optional<RegistryObjectType> registryTypeFromLegacyPrefix(const QString &columnName)
{
    return firstTypeWithPrefix(columnName, &RegistryObjectTypeBackendX::legacyPrefix);
}
