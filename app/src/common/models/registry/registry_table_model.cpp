/*
 * Converts a registry table between JSON and a schema with separately allocated rows. Both
 * directions leave the schema to its own model.
 */
#include "common/models/registry/registry_table_model.h"

#include "common/models/json_read.h"

namespace {

const QString schemaKey = QStringLiteral("schema");
const QString dataKey = QStringLiteral("data");

} // namespace

RegistryTableModel RegistryTableModel::fromJson(const QJsonObject &json)
{
    RegistryTableModel table;
    table.schema = RegistryTableSchemaModel::fromJson(JsonRead::optionalObject(json, schemaKey).value_or(QJsonObject()));
    // Anything but a list reads as no rows.
    const QJsonValue rows = json.value(dataKey);
    // An element that is not an object throws, and the rows read before it are dropped with the
    // table.
    for (const QJsonValue &row : rows.isArray() ? rows.toArray() : QJsonArray())
        table.data.append(std::make_shared<RegistryRow>(JsonRead::objectElement(row, dataKey)));
    return table;
}

QJsonObject RegistryTableModel::toJson() const
{
    // Each pointer is dereferenced untested, so the list must hold no null row.
    return {{schemaKey, schema.toJson()},
            {dataKey, jsonArrayOf(data, [](const SharedRegistryRow &row) { return *row; })}};
}
