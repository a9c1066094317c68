#pragma once

#include "common/converters/date_time.h"
#include "common/models/wire_enum.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class JsonTapeObject;

// Where a value comes from; the wire text is the name.
enum class SourceType { manual, sensor, calculated, meteo };

template<>
struct WireEnum<SourceType>
{
    static constexpr const char *typeName = "SourceType";
    static constexpr std::array entries = {
        EnumEntry<SourceType>{SourceType::manual, "manual", "manual"},
        EnumEntry<SourceType>{SourceType::sensor, "sensor", "sensor"},
        EnumEntry<SourceType>{SourceType::calculated, "calculated", "calculated"},
        EnumEntry<SourceType>{SourceType::meteo, "meteo", "meteo"},
    };
};

struct SourceTypeX
{
    // Trimmed, then an exact (case-sensitive) name; absent for blank or unknown texts.
    static std::optional<SourceType> tryParse(const std::optional<QString> &text);

    bool operator==(const SourceTypeX &) const = default;
};

// The latest value of one sensor of an indicator. Odd numbers and times read as absent.
struct MeasurementLastSensorValue
{
    QString sensorId;
    std::optional<QString> sensorStatus;
    std::optional<double> value;
    std::optional<DateTime> measuredAt; // area wall clock
    std::optional<QString> status;

    static MeasurementLastSensorValue fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const MeasurementLastSensorValue &) const = default;
};

// The latest value of one indicator of a section, with its per-sensor values.
struct MeasurementLastItem
{
    QString indicator;
    std::optional<QString> sourceType; // the raw wire text
    std::optional<double> value;
    std::optional<DateTime> measuredAt; // area wall clock
    std::optional<QString> status;
    QList<MeasurementLastSensorValue> sensors;

    // Fails only on a "sensors" value that is no list or holds a non-object. Both forms of
    // an object read to the same record.
    static MeasurementLastItem fromJson(const QJsonObject &json);
    static MeasurementLastItem fromJson(const JsonTapeObject &json);
    QJsonObject toJson() const;

    bool operator==(const MeasurementLastItem &) const = default;
};

// The query of a plotted time series.
struct MeasurementsPlotRequest
{
    QString sectionId;
    QList<QString> indicators;
    DateTime start; // a UTC value, or an area wall-clock value
    DateTime end;
    int step = 1;
    std::optional<QList<SourceType>> sourceTypes;
    std::optional<QList<QString>> sensorIds;

    // In order, lists as one parameter per element; times in UTC. "source_types" and
    // "sensor_ids" only when given and not empty.
    QList<std::pair<QString, QString>> toQueryParameters() const;
    QString debugText() const;

    bool operator==(const MeasurementsPlotRequest &) const = default;
};

// The target band of an indicator over a period.
struct MeasurementIndicatorLimit
{
    DateTime start; // area wall clock
    DateTime end;
    double min = 0;
    double max = 0;

    static MeasurementIndicatorLimit fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const MeasurementIndicatorLimit &) const = default;
};

// One value of a series; strict: the value must be a number and the time must parse.
struct MeasurementPlotPoint
{
    std::optional<SourceType> sourceType;
    std::optional<QString> sensorId;
    std::optional<QString> sensorName;
    double value = 0;
    DateTime measuredAt; // area wall clock
    std::optional<QString> status;

    static MeasurementPlotPoint fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const MeasurementPlotPoint &) const = default;
};

// The series of one indicator.
struct MeasurementPlotItem
{
    QString indicator;
    QList<MeasurementIndicatorLimit> indicatorLimits;
    QList<MeasurementPlotPoint> measurements;

    // Both forms of an object read to the same record, or fail alike.
    static MeasurementPlotItem fromJson(const QJsonObject &json);
    static MeasurementPlotItem fromJson(const JsonTapeObject &json);
    QJsonObject toJson() const;

    bool operator==(const MeasurementPlotItem &) const = default;
};

// The body of a value entered by hand for a section.
struct IndicatorInputModel
{
    QString sectionId;
    QString indicator;
    double value = 0;

    QJsonObject toJson() const;

    bool operator==(const IndicatorInputModel &) const = default;
};
