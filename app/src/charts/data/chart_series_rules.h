#pragma once

#include "common/converters/date_time.h"
#include "common/models/measurement_model.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>

// Rules every sensor chart applies to the measurements of a plot reply.
namespace ChartSeriesRules {

// Not empty and, lower-cased, neither "normal" nor "ok".
inline bool isErrorStatus(const std::optional<QString> &status)
{
    if (!status || status->isEmpty())
        return false;
    const QString lower = status->toLower();
    return lower != QLatin1String("normal") && lower != QLatin1String("ok");
}

// Each formula value repeated on the step grid up to the next value of its group (or `end`,
// where the last one is repeated once more when a whole step fits); points of other sources
// pass unchanged. Result sorted by time.
inline QList<MeasurementPlotPoint> expandCalculatedMeasurements(const QList<MeasurementPlotPoint> &sortedPoints,
                                                                const DateTime &end, int stepMinutes)
{
    const auto earlier = [](const MeasurementPlotPoint &a, const MeasurementPlotPoint &b) {
        return a.measuredAt < b.measuredAt;
    };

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

} // namespace ChartSeriesRules
