#pragma once

#include "common/models/registry/registry_row.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The bodies sent to create a registry and to change its rows, columns and sector type.
// Each writes exactly its own keys, absent or empty values included. The registry screens
// decide what goes into them (which names are system columns, clamped counts).

// Creates the registry of a growing area.
struct CreateRegistryModel {
    QString growingAreaId;
    QString sectorType;
    int sectorCount = 0;
    QStringList registryColumns; // API names of system columns
    QStringList userColumns;     // names of the grower's own columns

    QJsonObject toJson() const;
};

// Appends that many rows.
struct AddRowsModel {
    int count = 0;

    QJsonObject toJson() const;
};

// Deletes the rows with these "index" values.
struct DeleteRowsModel {
    QList<int> indices;

    QJsonObject toJson() const;
};

struct UpdateSectorTypeModel {
    QString sectorType;

    QJsonObject toJson() const;
};

// Replaces the chosen columns.
struct UpdateColumnsModel {
    QStringList registryColumns;
    QStringList userColumns;

    QJsonObject toJson() const;
};

// The values of one row; the row's number travels in the address.
struct UpdateRegistryRowModel {
    RegistryRow row;

    QJsonObject toJson() const;
};
