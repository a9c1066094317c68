#pragma once

#include <QString>

#include <optional>
#include <span>

// The kinds of production a household registry can describe. Each offers its own system
// columns, all named with the type's backend prefix.
enum class RegistryObjectType {
    mushrooms,
    berries,
    flowers,
    vegetables,
    seedlingsNurseries,
    verticalFarms,
    orchardsVineyards,
    containerNurseries,
};

// One row of the object-type table.
struct RegistryObjectTypeRow {
    RegistryObjectType type;
    const char *name;          // the value name
    const char *backendPrefix; // begins every column name of the type
};

class RegistryObjectTypeBackendX {
public:
    // Every type in declaration order; the prefix lookups test them in this order.
    static std::span<const RegistryObjectTypeRow> table();

    static QString backendPrefix(RegistryObjectType type);
    // The older prefix of the grower's own column names: the value name followed by "_".
    // Recognised and stripped, never produced.
    static QString legacyPrefix(RegistryObjectType type);
};

// "RegistryObjectType.<value>".
QString textForm(RegistryObjectType type);

// The type whose backend prefix begins the trimmed text (case-sensitive), or absent.
std::optional<RegistryObjectType> registryTypeFromBackendPrefix(const QString &columnName);
// The type whose legacy prefix begins the trimmed text (case-sensitive), or absent.
std::optional<RegistryObjectType> registryTypeFromLegacyPrefix(const QString &columnName);
