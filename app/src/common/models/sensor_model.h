#pragma once

#include "common/models/indicator.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The last measurement of a sensor.
struct BackendSensorMeasurement
{
    std::optional<double> value;
    QString status;

    // "value" must be a number or null/missing.
    static BackendSensorMeasurement fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const BackendSensorMeasurement &) const = default;
};

// A sensor attached to a device element of a control unit and to sections. Texts read
// by their text form (numbers included), an empty text for missing or null.
struct BackendSensor
{
    QString id;
    QString name;
    QString indicator;
    QString deviceId;
    QString deviceElementId;
    QList<QString> sectionIds;
    std::optional<BackendSensorMeasurement> measurement;
    QString status;

    static BackendSensor fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // Absent for a code the indicator table does not list.
    std::optional<Indicator> indicatorModel() const;

    bool operator==(const BackendSensor &) const = default;
};

struct BackendSensorSummary
{
    QString id;
    QString name;
    QString indicator;

    static BackendSensorSummary fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const BackendSensorSummary &) const = default;
};

struct CreateSensorBatchItem
{
    QString name;
    QString indicator;
    QString deviceId;
    QString deviceElementId;

    QJsonObject toJson() const;

    bool operator==(const CreateSensorBatchItem &) const = default;
};
