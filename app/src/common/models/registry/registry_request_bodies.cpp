#include "common/models/registry/registry_request_bodies.h"

#include <QJsonArray>

namespace {

const QString growingAreaIdKey = QStringLiteral("growing_area_id");
const QString sectorTypeKey = QStringLiteral("sector_type");
const QString registryColumnsKey = QStringLiteral("registry_columns");
const QString userColumnsKey = QStringLiteral("user_columns");

} // namespace

QJsonObject CreateRegistryModel::toJson() const
{
    return {{growingAreaIdKey, growingAreaId},
            {sectorTypeKey, sectorType},
            {QStringLiteral("sector_count"), sectorCount},
            {registryColumnsKey, QJsonArray::fromStringList(registryColumns)},
            {userColumnsKey, QJsonArray::fromStringList(userColumns)}};
}

QJsonObject AddRowsModel::toJson() const
{
    return {{QStringLiteral("count"), count}};
}

QJsonObject DeleteRowsModel::toJson() const
{
    QJsonArray indicesJson;
    for (int index : indices)
        indicesJson.append(index);
    return {{QStringLiteral("indices"), indicesJson}};
}

QJsonObject UpdateSectorTypeModel::toJson() const
{
    return {{sectorTypeKey, sectorType}};
}

QJsonObject UpdateColumnsModel::toJson() const
{
    return {{registryColumnsKey, QJsonArray::fromStringList(registryColumns)},
            {userColumnsKey, QJsonArray::fromStringList(userColumns)}};
}

QJsonObject UpdateRegistryRowModel::toJson() const
{
    return {{QStringLiteral("row"), row}};
}
