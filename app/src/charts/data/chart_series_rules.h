#pragma once

#include "common/converters/date_time.h"
#include "common/models/measurement_model.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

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
//
// A series holds thousands of points: the groups and the result are ordered as places and
// times, and each point is copied once, into the result.
inline QList<MeasurementPlotPoint> expandCalculatedMeasurements(const QList<MeasurementPlotPoint> &sortedPoints,
                                                                const DateTime &end, int stepMinutes)
{
    if (sortedPoints.isEmpty())
        return sortedPoints;
    const auto earlier = [&sortedPoints](qsizetype a, qsizetype b) {
        return sortedPoints[a].measuredAt < sortedPoints[b].measuredAt;
    };
    const qint64 step = qint64(std::max(stepMinutes, 1)) * DateTime::microsecondsPerMinute;
    using GroupKey = std::pair<int, QString>;
    QList<GroupKey> order;
    std::vector<std::vector<qsizetype>> groups;
    qsizetype previous = -1; // neighbours mostly share their group
    for (qsizetype i = 0; i < sortedPoints.size(); ++i) {
        const MeasurementPlotPoint &point = sortedPoints[i];
        const GroupKey key{point.sourceType ? int(*point.sourceType) : -1, point.sensorId.value_or(QString())};
        const qsizetype at = previous >= 0 && order[previous] == key ? previous : order.indexOf(key);
        if (at < 0) {
            order.append(key);
            groups.push_back({i});
            previous = qsizetype(groups.size()) - 1;
        } else {
            groups[size_t(at)].push_back(i);
            previous = at;
        }
    }
    // What the result holds, in the order it is made: a point's place and its time.
    struct Emitted
    {
        DateTime at;
        qsizetype source;
    };
    std::vector<Emitted> emitted;
    emitted.reserve(size_t(sortedPoints.size()));
    for (std::vector<qsizetype> &group : groups) {
        if (!std::is_sorted(group.cbegin(), group.cend(), earlier))
            std::stable_sort(group.begin(), group.end(), earlier);
        for (size_t i = 0; i < group.size(); ++i) {
            const MeasurementPlotPoint &point = sortedPoints[group[i]];
            emitted.push_back({point.measuredAt, group[i]});
            if (point.sourceType != SourceType::calculated)
                continue;
            const bool last = i + 1 == group.size();
            const DateTime limit = last ? end : sortedPoints[group[i + 1]].measuredAt;
            DateTime lastEmitted = point.measuredAt;
            for (DateTime t = point.measuredAt.addMicroseconds(step); t < limit; t = t.addMicroseconds(step)) {
                emitted.push_back({t, group[i]});
                lastEmitted = t;
            }
            if (last && point.measuredAt < end && lastEmitted < end
                && end.microsecondsSince(lastEmitted) / DateTime::microsecondsPerMinute * DateTime::microsecondsPerMinute
                       >= step)
                emitted.push_back({end, group[i]});
        }
    }
    const auto emittedEarlier = [](const Emitted &a, const Emitted &b) { return a.at < b.at; };
    if (!std::is_sorted(emitted.cbegin(), emitted.cend(), emittedEarlier))
        std::stable_sort(emitted.begin(), emitted.end(), emittedEarlier);
    QList<MeasurementPlotPoint> out;
    out.reserve(qsizetype(emitted.size()));
    for (const Emitted &entry : emitted) {
        out.append(sortedPoints[entry.source]);
        out.back().measuredAt = entry.at;
    }
    return out;
}

} // namespace ChartSeriesRules
