#include "common/models/registry/registry_model.h"

#include "common/models/registry/registry_json.h"

namespace {

const QString idKey = QStringLiteral("id");
const QString growingAreaIdKey = QStringLiteral("growing_area_id");
const QString sectorTypeKey = QStringLiteral("sector_type");
const QString tableKey = QStringLiteral("table");

} // namespace

RegistryModel RegistryModel::fromJson(const QJsonObject &json)
{
    RegistryModel registry;
    registry.id = RegistryJson::requireText(json, idKey);
    registry.growingAreaId = RegistryJson::requireText(json, growingAreaIdKey);
    registry.sectorType = RegistryJson::requireText(json, sectorTypeKey);
    registry.table = RegistryTableModel::fromJson(RegistryJson::objectOrEmpty(json, tableKey));
    return registry;
}

QJsonObject RegistryModel::toJson() const
{
    return {{idKey, id}, {growingAreaIdKey, growingAreaId}, {tableKey, table.toJson()}};
}
