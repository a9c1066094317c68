/*
 * Maps a registry between JSON and its record, leaving the nested table to its own model. The
 * three texts are read first, so a missing one throws before any row is parsed.
 */
#include "common/models/registry/registry_model.h"

#include "common/models/json_read.h"

namespace {

const QString idKey = QStringLiteral("id");
const QString growingAreaIdKey = QStringLiteral("growing_area_id");
const QString sectorTypeKey = QStringLiteral("sector_type");
const QString tableKey = QStringLiteral("table");

} // namespace

RegistryModel RegistryModel::fromJson(const QJsonObject &json)
{
    RegistryModel registry;
    registry.id = JsonRead::requiredString(json, idKey);
    registry.growingAreaId = JsonRead::requiredString(json, growingAreaIdKey);
    registry.sectorType = JsonRead::requiredString(json, sectorTypeKey);
    registry.table = RegistryTableModel::fromJson(JsonRead::optionalObject(json, tableKey).value_or(QJsonObject()));
    return registry;
}

QJsonObject RegistryModel::toJson() const
{
    // This output cannot be read back by fromJson(), which requires the sector type that is left
    // out here.
    return {{idKey, id}, {growingAreaIdKey, growingAreaId}, {tableKey, table.toJson()}};
}
