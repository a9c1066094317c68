/*
 * Turns plotted values into what a small chart draws: the ends of its value axis, the split by
 * series, the limit band points and the card order. The functions keep no state and work on their
 * arguments alone. Error status and formula expansion are passed on to ChartSeriesRules, and
 * dominantSeries relies on the order that groupBySeries gives.
 */
#include "charts_for_all_sensors/application/all_sensors_chart_values.h"

#include "charts/data/chart_series_rules.h"
#include "charts/data/nice_step.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool AllSensorsChartValues::isErrorStatus(const std::optional<QString> &status)
{
    return ChartSeriesRules::isErrorStatus(status);
}

QList<MeasurementPlotPoint> AllSensorsChartValues::expandCalculatedMeasurements(
    const QList<MeasurementPlotPoint> &sortedPoints, const DateTime &end, int stepMinutes)
{
    return ChartSeriesRules::expandCalculatedMeasurements(sortedPoints, end, stepMinutes);
}

MinMaxRange AllSensorsChartValues::verticalBounds(const QList<ChartValue> &values,
                                                  const QList<GreenZonePointValue> &zones)
{
    // Start values that real data replaces; if one is still there after both loops, the axis falls
    // back to 0 to 100.
    double lo = std::numeric_limits<double>::max();
    double hi = -std::numeric_limits<double>::infinity();
    for (const ChartValue &value : values) {
        lo = std::min(lo, std::min(value.limitMin.value_or(value.value), value.value));
        hi = std::max(hi, std::max(value.limitMax.value_or(value.value), value.value));
    }
    for (const GreenZonePointValue &zone : zones) {
        lo = std::min(lo, zone.minValue);
        hi = std::max(hi, zone.maxValue);
    }
    if (lo == std::numeric_limits<double>::max() || hi == -std::numeric_limits<double>::infinity())
        return {0, 100};
    // Data wholly below zero still gets an axis that reaches zero.
    hi = std::max(hi, 0.0);
    if (lo >= 0) {
        if (hi > lo) {
            // Data from 20 to 30 gets a pad of max(0.2 * 10, 1) = 2, so the axis runs from 18 to
            // 32.
            const double pad = std::max(0.2 * (hi - lo), 1.0);
            return {std::max(lo - pad, 0.0), hi + pad};
        }
        return {0, std::max(hi + 1, 1.0)};
    }
    const double span = hi - lo;
    // For -7 to 12 the span is 19, and 19 / 5 = 3.8 gives a step of 5. The lower end is
    // floor(-1.4) * 5 = -10, the upper 12 + max(3.8, 2.5) = 15.8.
    const double step = niceStep(std::max(span, std::abs(lo)) / 5);
    const double lower = std::floor(lo / step) * step;
    return {lower, std::max(hi + std::max(0.2 * span, 0.5 * step), lower + step)};
}

SeriesGroups AllSensorsChartValues::groupBySeries(const QList<ChartValue> &values)
{
    SeriesGroups groups;
    for (const ChartValue &value : values) {
        // A linear search over a list keeps first-seen order, which a map sorted by id would lose.
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&value](const auto &group) { return group.first == value.seriesId; });
        if (found == groups.end())
            groups.append({value.seriesId, {value}});
        else
            found->second.append(value);
    }
    return groups;
}

QList<ChartValue> AllSensorsChartValues::dominantSeries(const SeriesGroups &groups)
{
    const std::pair<int, QList<ChartValue>> *best = nullptr;
    for (const auto &group : groups) {
        if (!best || group.second.size() > best->second.size())
            best = &group;
    }
    return best ? best->second : QList<ChartValue>();
}

QList<GreenZonePointValue> AllSensorsChartValues::greenZones(const QList<MeasurementIndicatorLimit> &limits)
{
    QList<GreenZonePointValue> zones;
    for (const MeasurementIndicatorLimit &limit : limits) {
        zones.append({limit.start, limit.min, limit.max});
        zones.append({limit.end, limit.min, limit.max});
    }
    return zones;
}

QList<SensorChart> AllSensorsChartValues::errorsFirst(const QList<SensorChart> &cards)
{
    QList<SensorChart> sorted;
    std::copy_if(cards.cbegin(), cards.cend(), std::back_inserter(sorted), [](const SensorChart &c) { return c.isError; });
    std::copy_if(cards.cbegin(), cards.cend(), std::back_inserter(sorted), [](const SensorChart &c) { return !c.isError; });
    return sorted;
}
