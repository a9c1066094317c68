#pragma once

#include "analytics_chart/application/use_cases/analytics_chart_series.h"
#include "charts/data/range_model.h"
#include "common/models/section_model.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

struct AxisBounds {
    double min = 0;
    double max = 0;

    friend bool operator==(const AxisBounds &, const AxisBounds &) = default;
};

// A stage that began inside the plotted window, for its marker.
struct AnalyticsStageTransition {
    QString stageId;
    QString label;
    DateTime time; // area wall clock

    friend bool operator==(const AnalyticsStageTransition &, const AnalyticsStageTransition &) = default;
};

// The value axis of the analytics plot: the drawn values and the drawn indicator's target
// band, padded, on round steps. Without values 0 to 110.
class CalculatePlotAxisUseCase {
public:
    using LimitsLookup = std::function<QList<MeasurementIndicatorLimit>(const QString &indicator)>;

    AxisBounds call(const QList<MeasurementIndicatorLimit> &limits, const std::optional<QString> &focusedSeriesKey,
                    const LimitsLookup &limitsLookup, const QList<AnalyticsChartSeries> &series) const;

    // The padded range of the values and limits (a small negative minimum gets a pad of its
    // own, so that values near zero do not sit on the frame).
    static AxisBounds boundsWithPadding(const QList<double> &values, const QList<MeasurementIndicatorLimit> &limits);
    static AxisBounds niceAxis(double min, double max);
    // -10, -20 or -50: the lower bound for a small negative minimum of magnitude a.
    static double compactNegativeLowerBound(double magnitude);
};

// The window of a range key (or of the custom dates) and the step of one pan.
class ResolvePlotRangeUseCase {
public:
    PlotRange call(const std::optional<DateTime> &customEnd, const std::optional<DateTime> &customStart,
                   const std::optional<DateTime> &anchor, const QString &rangeKey) const;
    std::chrono::microseconds panShiftDuration(const std::optional<DateTime> &windowEnd,
                                               const std::optional<DateTime> &windowStart,
                                               const QString &rangeKey) const;
};

// The stages of a section that began inside the window (both ends included), once per
// stage at its earliest start, sorted by start.
class ResolveStageTransitionsForPlotUseCase {
public:
    QList<AnalyticsStageTransition> call(const DateTime &windowEnd, const SectionModel &section,
                                         const DateTime &windowStart) const;
};
