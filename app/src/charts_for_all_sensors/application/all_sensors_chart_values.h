#pragma once

#include "common/converters/date_time.h"
#include "common/models/measurement_model.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

// Series ids of the small charts; any other id is one sensor.
namespace ChartSeriesId {
constexpr int manual = 0;
constexpr int weather = -1;
constexpr int formula = -2;
constexpr int unknown = -3;
constexpr int firstSynthetic = 1000000;
} // namespace ChartSeriesId

// One plotted value of a small chart.
struct ChartValue {
    int seriesId = 0;
    // Position of the value's time among the indicator's distinct times (to the
    // millisecond); values of several series at one millisecond share a slot.
    int slotIndex = 0;
    std::optional<double> limitMin;
    std::optional<double> limitMax;
    double value = 0;
    DateTime measuredAt; // area wall clock
    bool isError = false;
    std::optional<QString> status;
    bool isManual = false;
    std::optional<SourceType> sourceType;

    friend bool operator==(const ChartValue &, const ChartValue &) = default;
};

// One value card under a chart.
struct SensorChart {
    int seriesId = 0;
    std::optional<double> value;
    QString title;
    bool isError = false;

    friend bool operator==(const SensorChart &, const SensorChart &) = default;
};

// One end of a target-limit band.
struct GreenZonePointValue {
    DateTime time;
    double minValue = 0;
    double maxValue = 0;

    friend bool operator==(const GreenZonePointValue &, const GreenZonePointValue &) = default;
};

struct MinMaxRange {
    double minValue = 0;
    double maxValue = 100;

    friend bool operator==(const MinMaxRange &, const MinMaxRange &) = default;
};

// Values grouped by series: series in the order of their first value.
using SeriesGroups = QList<std::pair<int, QList<ChartValue>>>;

// The pure rules of the small charts' values.
class AllSensorsChartValues {
public:
    AllSensorsChartValues() = delete;

    // Not empty and, lower-cased, neither "normal" nor "ok".
    static bool isErrorStatus(const std::optional<QString> &status);
    // Each formula value repeated on the step grid up to the next value of its group (or
    // `end`); points of other sources pass unchanged. Result sorted by time.
    static QList<MeasurementPlotPoint> expandCalculatedMeasurements(const QList<MeasurementPlotPoint> &sortedPoints,
                                                                    const DateTime &end, int stepMinutes);
    // Lower and upper end of a small chart's value axis.
    static MinMaxRange verticalBounds(const QList<ChartValue> &values, const QList<GreenZonePointValue> &zones);
    static SeriesGroups groupBySeries(const QList<ChartValue> &values);
    // The series with the most values (the first to appear on a tie).
    static QList<ChartValue> dominantSeries(const SeriesGroups &groups);
    // Two zone points per limit: its start and its end.
    static QList<GreenZonePointValue> greenZones(const QList<MeasurementIndicatorLimit> &limits);
    // Error cards first, each part in its order.
    static QList<SensorChart> errorsFirst(const QList<SensorChart> &cards);
};
