#pragma once

#include "common/models/registry/registry_consts/registry_column.h"

#include <QString>

#include <optional>
#include <span>

// One row of the system-column table.
struct RegistryColumnRow {
    RegistryColumn column;
    const char *name;    // the value name
    const char *apiName; // the backend's name of the column: schema field, row key, formula operand
    const char *trKey;   // translation key of the title; like columns of different types share one
};

// What the application knows of each system column, read from one constant table.
class RegistryColumnX {
public:
    // Every column in declaration order: row i describes the column with index i.
    static std::span<const RegistryColumnRow> table();

    static QString apiName(RegistryColumn column);
    static QString trKey(RegistryColumn column);
    // The column whose API name equals the trimmed text exactly (case-sensitive), or absent.
    static std::optional<RegistryColumn> tryFromApi(const QString &apiName);
};

// "RegistryColumn.<value>".
QString textForm(RegistryColumn column);
