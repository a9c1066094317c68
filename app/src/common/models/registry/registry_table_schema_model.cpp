/*
 * Converts a table's columns and key fields between JSON and the schema record. Columns go through
 * their own model one by one, while the key list passes through as it is.
 */
#include "common/models/registry/registry_table_schema_model.h"

#include "common/models/json_read.h"

namespace {

const QString fieldsKey = QStringLiteral("fields");
const QString primaryKeyKey = QStringLiteral("primaryKey");

} // namespace

RegistryTableSchemaModel RegistryTableSchemaModel::fromJson(const QJsonObject &json)
{
    RegistryTableSchemaModel schema;
    // Anything but a list reads as no fields.
    const QJsonValue fields = json.value(fieldsKey);
    // An empty object is accepted and gives a field with two empty texts.
    for (const QJsonValue &field : fields.isArray() ? fields.toArray() : QJsonArray())
        schema.fields.append(RegistryFieldModel::fromJson(JsonRead::objectElement(field, fieldsKey)));
    // Stricter than the fields: a text here throws, while a text under "fields" gives no columns.
    schema.primaryKey = JsonRead::arrayOrEmpty(json, primaryKeyKey);
    return schema;
}

QJsonObject RegistryTableSchemaModel::toJson() const
{
    return {{fieldsKey, jsonArrayOf(fields, [](const RegistryFieldModel &field) { return field.toJson(); })},
            {primaryKeyKey, primaryKey}};
}
