#pragma once

#include <QJsonObject>

#include <memory>

// One data row of a registry: column name to JSON value. Besides the system and user
// columns a row carries the reserved keys "index" (the row's number), "sector_id",
// "sector_name", "section_ids", "staff", "sensor" and "tasks".
using RegistryRow = QJsonObject;

// Rows are shared, not copied: the registry screens write edited and recalculated cells
// into the one map, and every holder of the pointer (the model, each row adapter) sees them.
using SharedRegistryRow = std::shared_ptr<RegistryRow>;
