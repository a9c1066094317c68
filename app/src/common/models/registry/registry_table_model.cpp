#include "common/models/registry/registry_table_model.h"

#include "common/models/registry/registry_json.h"

#include <QJsonArray>

namespace {

const QString schemaKey = QStringLiteral("schema");
const QString dataKey = QStringLiteral("data");

} // namespace

RegistryTableModel RegistryTableModel::fromJson(const QJsonObject &json)
{
    RegistryTableModel table;
    table.schema = RegistryTableSchemaModel::fromJson(RegistryJson::objectOrEmpty(json, schemaKey));
    const QList<QJsonObject> rows = RegistryJson::objectsOrNone(json, dataKey);
    table.data.reserve(rows.size());
    for (const QJsonObject &row : rows)
        table.data.append(std::make_shared<RegistryRow>(row));
    return table;
}

QJsonObject RegistryTableModel::toJson() const
{
    QJsonArray rows;
    for (const SharedRegistryRow &row : data)
        rows.append(*row);
    return {{schemaKey, schema.toJson()}, {dataKey, rows}};
}
