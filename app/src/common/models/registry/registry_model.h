#pragma once

#include "common/models/registry/registry_table_model.h"

#include <QString>

// The household registry of one growing area, as every registry call returns it.
struct RegistryModel {
    QString id;
    QString growingAreaId;
    QString sectorType; // the grower's word for what the rows stand for
    RegistryTableModel table;

    // Throws JsonReadError unless "id", "growing_area_id" and "sector_type" are texts, or
    // when the table is malformed; a missing or null "table" reads as an empty one.
    static RegistryModel fromJson(const QJsonObject &json);
    // Writes "id", "growing_area_id" and "table"; "sector_type" is read but never written back.
    QJsonObject toJson() const;

    bool operator==(const RegistryModel &) const = default;
};
