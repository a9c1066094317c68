#include "charts_for_all_sensors/application/all_sensors_chart_values.h"

#include "charts/data/nice_step.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool earlier(const MeasurementPlotPoint &a, const MeasurementPlotPoint &b)
{
    return a.measuredAt < b.measuredAt;
}

} // namespace

bool AllSensorsChartValues::isErrorStatus(const std::optional<QString> &status)
{
    if (!status || status->isEmpty())
        return false;
    const QString lower = status->toLower();
    return lower != QLatin1String("normal") && lower != QLatin1String("ok");
}

QList<MeasurementPlotPoint> AllSensorsChartValues::expandCalculatedMeasurements(
    const QList<MeasurementPlotPoint> &sortedPoints, const DateTime &end, int stepMinutes)
{
    if (sortedPoints.isEmpty())
        return sortedPoints;
    const qint64 step = qint64(std::max(stepMinutes, 1)) * DateTime::microsecondsPerMinute;
    using GroupKey = std::pair<int, QString>;
    QList<GroupKey> order;
    QList<QList<MeasurementPlotPoint>> groups;
    for (const MeasurementPlotPoint &point : sortedPoints) {
        const GroupKey key{point.sourceType ? int(*point.sourceType) : -1, point.sensorId.value_or(QString())};
        const qsizetype at = order.indexOf(key);
        if (at < 0) {
            order.append(key);
            groups.append({point});
        } else {
            groups[at].append(point);
        }
    }
    QList<MeasurementPlotPoint> out;
    out.reserve(sortedPoints.size());
    for (QList<MeasurementPlotPoint> &group : groups) {
        std::stable_sort(group.begin(), group.end(), earlier);
        for (qsizetype i = 0; i < group.size(); ++i) {
            const MeasurementPlotPoint &point = group[i];
            out.append(point);
            if (point.sourceType != SourceType::calculated)
                continue;
            const bool last = i + 1 == group.size();
            const DateTime limit = last ? end : group[i + 1].measuredAt;
            DateTime lastEmitted = point.measuredAt;
            for (DateTime t = point.measuredAt.addMicroseconds(step); t < limit; t = t.addMicroseconds(step)) {
                MeasurementPlotPoint copy = point;
                copy.measuredAt = t;
                out.append(copy);
                lastEmitted = t;
            }
            if (last && point.measuredAt < end && lastEmitted < end
                && end.microsecondsSince(lastEmitted) / DateTime::microsecondsPerMinute * DateTime::microsecondsPerMinute
                       >= step) {
                MeasurementPlotPoint copy = point;
                copy.measuredAt = end;
                out.append(copy);
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), earlier);
    return out;
}

MinMaxRange AllSensorsChartValues::verticalBounds(const QList<ChartValue> &values,
                                                  const QList<GreenZonePointValue> &zones)
{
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
    hi = std::max(hi, 0.0);
    if (lo >= 0) {
        if (hi > lo) {
            const double pad = std::max(0.2 * (hi - lo), 1.0);
            return {std::max(lo - pad, 0.0), hi + pad};
        }
        return {0, std::max(hi + 1, 1.0)};
    }
    const double span = hi - lo;
    const double step = niceStep(std::max(span, std::abs(lo)) / 5);
    const double lower = std::floor(lo / step) * step;
    return {lower, std::max(hi + std::max(0.2 * span, 0.5 * step), lower + step)};
}

SeriesGroups AllSensorsChartValues::groupBySeries(const QList<ChartValue> &values)
{
    SeriesGroups groups;
    for (const ChartValue &value : values) {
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
