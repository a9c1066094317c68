#pragma once

#include "common/models/universal_file.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Request bodies of the monitoring calls. Every range is sent as "from_date" and the
// exclusive "to_date": the calendar day after the last day shown.
struct MonitoringRange
{
    QDate from;
    QDate to; // the last day shown

    QString fromText() const;
    QString exclusiveToText() const;
};

struct UpdateMonitoringTableParameterValueRequest
{
    QString value;
    MonitoringRange range;
    std::optional<QString> sourceType; // "manual" for a value typed over a calculated one

    QJsonObject toJson() const;
};

struct UpdateMonitoringTableKeyDateRequest
{
    QDate value;
    MonitoringRange range;

    QJsonObject toJson() const;
};

struct CreateMonitoringTableRequest
{
    QString sectionId;
    QStringList parameters;
    QStringList keyDates;
    std::optional<QString> sectorId; // sent only when not empty

    QJsonObject toJson() const;
};

struct UpdateMonitoringTableParametersRequest
{
    QStringList parameters;
    QStringList keyDates;
    MonitoringRange range;

    QJsonObject toJson() const;
};

// A cell's comment and pictures: the addresses to keep and the local files to add.
struct UpdateMonitoringTableParameterEntryRequest
{
    QString comment;
    MonitoringRange range;
    QStringList keptImageUrls;
    QList<UniversalFile> newImages;
};
