#pragma once

#include "common/models/registry/registry_consts/registry_column.h"
#include "common/models/registry/registry_consts/registry_value_kind.h"

#include <QString>

#include <optional>
#include <span>

// Fixed metadata of one system column.
struct RegistryFieldMeta {
    RegistryValueKind kind;
    bool editable;                 // false: computed from the formula, the cell is read-only
    std::optional<QString> formula; // present exactly for computed columns
    QString hintKey;               // translation key of the column's hint
};

// One row of the metadata table. Formulas are expressions over the API names of columns of
// the same object type, "current_year", "today" and "<date column>_year", with + - * /,
// parentheses, the constants 100 and 1000, and "||" between alternatives (the first that
// yields a value wins).
struct RegistryFieldMetaRow {
    RegistryColumn column;
    RegistryValueKind kind;
    const char *formula; // null for a column the grower enters
    const char *hintKey;
};

// The metadata table, row i for the column with index i.
std::span<const RegistryFieldMetaRow> registryFieldMetaTable();

// The metadata of a column; every column has one.
const RegistryFieldMeta &registryFieldMeta(RegistryColumn column);
