/*
 * Builds the JSON bodies of registry requests from plain structs. Values are written as they
 * stand, with no check or clamping, so callers must prepare them first. Keys that several bodies
 * use are shared constants, which keeps their spelling the same across requests.
 */
#include "common/models/registry/registry_request_bodies.h"

#include "common/models/json_read.h"

namespace {

const QString bodyGrowingAreaIdKey = QStringLiteral("growing_area_id");
const QString bodySectorTypeKey = QStringLiteral("sector_type");
const QString registryColumnsKey = QStringLiteral("registry_columns");
const QString userColumnsKey = QStringLiteral("user_columns");

} // namespace

QJsonObject CreateRegistryModel::toJson() const
{
    return {{bodyGrowingAreaIdKey, growingAreaId},
            {bodySectorTypeKey, sectorType},
            {QStringLiteral("sector_count"), sectorCount},
            {registryColumnsKey, jsonTextArray(registryColumns)},
            {userColumnsKey, jsonTextArray(userColumns)}};
}

QJsonObject AddRowsModel::toJson() const
{
    // Zero or a negative count is written too.
    return {{QStringLiteral("count"), count}};
}

QJsonObject DeleteRowsModel::toJson() const
{
    return {{QStringLiteral("indices"), jsonArrayOf(indices, [](int index) { return index; })}};
}

QJsonObject UpdateSectorTypeModel::toJson() const
{
    return {{bodySectorTypeKey, sectorType}};
}

QJsonObject UpdateColumnsModel::toJson() const
{
    // Both lists go out together, so a caller that changes one must also fill in the other.
    return {{registryColumnsKey, jsonTextArray(registryColumns)},
            {userColumnsKey, jsonTextArray(userColumns)}};
}

QJsonObject UpdateRegistryRowModel::toJson() const
{
    return {{QStringLiteral("row"), row}};
}
