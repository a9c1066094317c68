#pragma once

#include "common/converters/date_time.h"

#include <QList>
#include <QMap>
#include <QString>

#include <algorithm>
#include <optional>

// Which chart point carries the name of a stage transition: the point nearest to the
// transition's start, at most 12 hours away, among transitions that start within the span
// of the points.
class ChartStageTransitionMapper {
public:
    ChartStageTransitionMapper() = delete;

    static constexpr qint64 maxDistanceMicros = 12 * DateTime::microsecondsPerHour;

    // Transition: any type with `name` (QString) and `start` (DateTime). timeOf(point) gives
    // a point's DateTime, keyOf(point) its key. A later transition on the same point
    // replaces the earlier name.
    template<typename Transition, typename Point, typename TimeOf, typename KeyOf>
    static auto buildTransitionNameMap(const QList<Transition> &transitions, const QList<Point> &points,
                                       TimeOf timeOf, KeyOf keyOf)
    {
        using Key = std::decay_t<decltype(keyOf(points.front()))>;
        QMap<Key, QString> names;
        if (points.isEmpty() || transitions.isEmpty())
            return names;
        QList<Point> sorted = points;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const Point &a, const Point &b) { return timeOf(a).microsecondsSince(timeOf(b)) < 0; });
        const DateTime first = timeOf(sorted.front());
        const DateTime last = timeOf(sorted.back());
        for (const Transition &transition : transitions) {
            if (transition.start.microsecondsSince(first) < 0 || last.microsecondsSince(transition.start) < 0)
                continue;
            if (const auto nearest = _findNearestPoint(sorted, transition.start, timeOf))
                names.insert(keyOf(*nearest), transition.name);
        }
        return names;
    }

    // Of points sorted by time, the nearest to `moment` within 12 hours; the earlier of two
    // at the same distance.
    template<typename Point, typename TimeOf>
    static std::optional<Point> _findNearestPoint(const QList<Point> &sortedPoints, const DateTime &moment,
                                                  TimeOf timeOf)
    {
        std::optional<Point> best;
        qint64 bestDistance = 0;
        for (const Point &point : sortedPoints) {
            const qint64 distance = qAbs(timeOf(point).microsecondsSince(moment));
            if (distance > maxDistanceMicros)
                continue;
            if (!best || distance < bestDistance) {
                best = point;
                bestDistance = distance;
            }
        }
        return best;
    }
};
