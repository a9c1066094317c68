#pragma once

#include "common/models/registry/registry_field_model.h"

#include <QList>
#include <QStringList>

// The columns of a registry table and its key fields.
struct RegistryTableSchemaModel {
    QList<RegistryFieldModel> fields; // in the backend's order
    QStringList primaryKey;           // sent as "primaryKey", the registry's one camel-case key

    // Throws JsonReadError for a "fields" element that is not an object and for a
    // "primaryKey" that is neither absent, null nor a list of texts.
    static RegistryTableSchemaModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const RegistryTableSchemaModel &) const = default;
};
