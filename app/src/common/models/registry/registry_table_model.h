#pragma once

#include "common/models/registry/registry_row.h"
#include "common/models/registry/registry_table_schema_model.h"

#include <QList>

// A registry's schema and its data rows. Copying the table shares the rows (see
// SharedRegistryRow); each read from JSON makes new rows.
struct RegistryTableModel {
    RegistryTableSchemaModel schema;
    QList<SharedRegistryRow> data; // in the backend's order

    // Throws JsonReadError for a "schema" that is not an object (missing or null reads as
    // an empty schema) and for a "data" element that is not an object; a "data" that is not a
    // list reads as no rows.
    static RegistryTableModel fromJson(const QJsonObject &json);
    // Writes the rows as they are held now, edits included.
    QJsonObject toJson() const;

    bool operator==(const RegistryTableModel &) const = default;
};
