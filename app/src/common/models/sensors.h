#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

struct BackendSensor;

// A sensor as the chart pages show it: the inner page makes one from each backend sensor
// it hands to a chart, and the chart's series and value cards are keyed by `id`.
struct Sensors
{
    int id = 0;                  // a stable hash of `sensorId` for a backend sensor
    std::optional<double> value; // its last value
    QString title;
    QString indicatorCode;
    QString sensorId;            // the backend's id text; empty for a sensor without one
    std::optional<QString> status;
    std::optional<QString> measurementStatus;
    bool isError = false;

    // The chart record of a backend sensor; it is in error unless its status, trimmed and
    // lower-cased, is empty, "ok" or "normal".
    static Sensors fromBackendSensor(const BackendSensor &sensor);
    static bool isErrorStatus(const QString &status);
    // The same number for the same text within one run.
    static int idOf(const QString &sensorId);

    friend bool operator==(const Sensors &, const Sensors &) = default;
};

Q_DECLARE_METATYPE(Sensors)
