#pragma once

#include "common/models/registry/registry_field_model.h"

#include <QJsonArray>
#include <QList>

// The columns of a registry table and its key fields.
struct RegistryTableSchemaModel {
    QList<RegistryFieldModel> fields; // in the backend's order
    // The names of the key fields as the backend sent them ("primaryKey", the registry's one
    // camel-case key). Its elements are meant to be texts but are kept as they came: nothing
    // here reads them, and one odd element must not cost the grower the whole registry. Code
    // that reads an element tests its type there.
    QJsonArray primaryKey;

    // Throws JsonReadError for a "fields" element that is not an object and for a
    // "primaryKey" that is neither absent, null nor a list.
    static RegistryTableSchemaModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const RegistryTableSchemaModel &) const = default;
};
