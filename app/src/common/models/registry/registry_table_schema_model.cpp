#include "common/models/registry/registry_table_schema_model.h"

#include "common/models/registry/registry_json.h"

#include <QJsonArray>

namespace {

const QString fieldsKey = QStringLiteral("fields");
const QString primaryKeyKey = QStringLiteral("primaryKey");

} // namespace

RegistryTableSchemaModel RegistryTableSchemaModel::fromJson(const QJsonObject &json)
{
    RegistryTableSchemaModel schema;
    for (const QJsonObject &field : RegistryJson::objectsOrNone(json, fieldsKey))
        schema.fields.append(RegistryFieldModel::fromJson(field));
    schema.primaryKey = RegistryJson::textsOrNone(json, primaryKeyKey);
    return schema;
}

QJsonObject RegistryTableSchemaModel::toJson() const
{
    QJsonArray fieldsJson;
    for (const RegistryFieldModel &field : fields)
        fieldsJson.append(field.toJson());
    return {{fieldsKey, fieldsJson}, {primaryKeyKey, QJsonArray::fromStringList(primaryKey)}};
}
