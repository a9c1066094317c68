/*
 * Merges two sets of plot items by indicator code and cuts items down to a time window. The input
 * is prepared by sortedByTime, and both merge and slice count on that order without checking it.
 * For a code held on both sides, merge walks the two point lists together one millisecond at a
 * time and joins the limits separately. The small helpers above them decide what counts as the
 * same point or limit, and on a match the later one takes the place of the kept one. No state is
 * held between calls.
 */
#include "analytics_chart/application/plot_item_cache.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <cmath>

namespace {

qint64 floorMilliseconds(const DateTime &time)
{
    // Division rounds towards zero, so times before the epoch need their own branch to round down:
    // -1 µs gives -1 and -1001 µs gives -2. Otherwise the milliseconds on both sides of the epoch
    // would fall together as 0.
    const qint64 us = time.microsecondsSinceEpoch();
    return us >= 0 ? us / 1000 : -((-us + 999) / 1000);
}

QStringView textOf(const std::optional<QString> &text)
{
    // A view, not a copy, valid only as long as the optional it came from. Absent and empty texts
    // compare equal.
    return text ? QStringView(*text) : QStringView();
}

bool sameValue(double a, double b)
{
    // Zero and minus zero count as different. NaN equals nothing, itself included, so points with
    // such a value are all kept.
    return a == b && std::signbit(a) == std::signbit(b);
}

// The time is compared by the caller (points of one millisecond form one group).
bool samePoint(const MeasurementPlotPoint &a, const MeasurementPlotPoint &b)
{
    return a.sourceType == b.sourceType && textOf(a.sensorId) == textOf(b.sensorId)
        && textOf(a.sensorName) == textOf(b.sensorName) && textOf(a.status) == textOf(b.status)
        && sameValue(a.value, b.value);
}

bool sameLimit(const MeasurementIndicatorLimit &a, const MeasurementIndicatorLimit &b)
{
    return floorMilliseconds(a.start) == floorMilliseconds(b.start) && floorMilliseconds(a.end) == floorMilliseconds(b.end)
        && sameValue(a.min, b.min) && sameValue(a.max, b.max);
}

bool earlier(const MeasurementPlotPoint &a, const MeasurementPlotPoint &b)
{
    // Compares the full time, finer than the millisecond used for grouping.
    return a.measuredAt < b.measuredAt;
}

QList<MeasurementPlotPoint> mergePoints(const QList<MeasurementPlotPoint> &older, const QList<MeasurementPlotPoint> &newer)
{
    QList<MeasurementPlotPoint> merged;
    merged.reserve(older.size() + newer.size());
    qsizetype i = 0;
    qsizetype j = 0;
    // Looks only at the current millisecond's points, from groupStart on. A match is overwritten
    // in place, so repeats within one list collapse too.
    const auto addToGroup = [&merged](qsizetype groupStart, const MeasurementPlotPoint &point) {
        for (qsizetype k = groupStart; k < merged.size(); ++k) {
            if (samePoint(merged.at(k), point)) {
                merged[k] = point;
                return;
            }
        }
        merged.append(point);
    };
    while (i < older.size() || j < newer.size()) {
        // The next millisecond to handle is the smaller of the two heads, or the only head left
        // once one list has run out.
        const qint64 ms = i < older.size() && j < newer.size()
            ? std::min(floorMilliseconds(older.at(i).measuredAt), floorMilliseconds(newer.at(j).measuredAt))
            : floorMilliseconds(i < older.size() ? older.at(i).measuredAt : newer.at(j).measuredAt);
        const qsizetype groupStart = merged.size();
        bool fromOlder = false;
        while (i < older.size() && floorMilliseconds(older.at(i).measuredAt) == ms) {
            addToGroup(groupStart, older.at(i++));
            fromOlder = true;
        }
        bool fromNewer = false;
        while (j < newer.size() && floorMilliseconds(newer.at(j).measuredAt) == ms) {
            addToGroup(groupStart, newer.at(j++));
            fromNewer = true;
        }
        // In a mixed group the older points come first whatever their microseconds. An older point
        // at 700 µs and a newer one at 200 µs of the same millisecond have to change places.
        if (fromOlder && fromNewer)
            std::stable_sort(merged.begin() + groupStart, merged.end(), earlier);
    }
    return merged;
}

QList<MeasurementIndicatorLimit> mergeLimits(const QList<MeasurementIndicatorLimit> &older,
                                             const QList<MeasurementIndicatorLimit> &newer)
{
    QList<MeasurementIndicatorLimit> merged;
    // Older limits go in first, so an equal newer one overwrites them. The search is linear for
    // each limit, so the cost grows with the square of their number.
    for (const QList<MeasurementIndicatorLimit> *list : {&older, &newer}) {
        for (const MeasurementIndicatorLimit &limit : *list) {
            const auto same = std::find_if(merged.begin(), merged.end(),
                                           [&](const MeasurementIndicatorLimit &kept) { return sameLimit(kept, limit); });
            if (same == merged.end())
                merged.append(limit);
            else
                *same = limit;
        }
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const MeasurementIndicatorLimit &a, const MeasurementIndicatorLimit &b) { return a.start < b.start; });
    return merged;
}

} // namespace

QList<MeasurementPlotItem> PlotItemCache::sortedByTime(QList<MeasurementPlotItem> items)
{
    for (MeasurementPlotItem &item : items) {
        // Tested through const iterators first, because begin() on a list that shares its data
        // would copy it even when nothing has to move.
        if (!std::is_sorted(item.measurements.cbegin(), item.measurements.cend(), earlier))
            std::stable_sort(item.measurements.begin(), item.measurements.end(), earlier);
    }
    return items;
}

QList<MeasurementPlotItem> PlotItemCache::merge(const QList<MeasurementPlotItem> &older,
                                                const QList<MeasurementPlotItem> &newer)
{
    QList<MeasurementPlotItem> result;
    QHash<QString, qsizetype> indexByCode;
    for (const MeasurementPlotItem &item : older) {
        const auto found = indexByCode.constFind(item.indicator);
        if (found != indexByCode.cend()) {
            // A code repeated within older replaces the earlier item whole but keeps its place. A
            // code repeated within newer is merged instead.
            result[*found] = item;
        } else {
            indexByCode.insert(item.indicator, result.size());
            result.append(item);
        }
    }
    for (const MeasurementPlotItem &item : newer) {
        const auto found = indexByCode.constFind(item.indicator);
        if (found == indexByCode.cend()) {
            indexByCode.insert(item.indicator, result.size());
            result.append(item);
            continue;
        }
        MeasurementPlotItem &kept = result[*found];
        kept.measurements = mergePoints(kept.measurements, item.measurements);
        kept.indicatorLimits = mergeLimits(kept.indicatorLimits, item.indicatorLimits);
    }
    return result;
}

QList<MeasurementPlotItem> PlotItemCache::slice(const QList<MeasurementPlotItem> &items, const DateTime &start,
                                                const DateTime &end)
{
    QList<MeasurementPlotItem> result;
    for (const MeasurementPlotItem &item : items) {
        const auto &points = item.measurements;
        // Finds the first point not before start, then the first one after end. Points at 10:00,
        // 10:05 and 10:10 with a window of 10:05 to 10:10 keep the last two. An end before the
        // start finds nothing.
        const auto from = std::lower_bound(points.cbegin(), points.cend(), start,
                                           [](const MeasurementPlotPoint &p, const DateTime &t) { return p.measuredAt < t; });
        const auto to = std::upper_bound(from, points.cend(), end,
                                         [](const DateTime &t, const MeasurementPlotPoint &p) { return t < p.measuredAt; });
        if (from == to)
            continue;
        MeasurementPlotItem kept;
        kept.indicator = item.indicator;
        kept.measurements = points.mid(from - points.cbegin(), to - from);
        for (const MeasurementIndicatorLimit &limit : item.indicatorLimits) {
            // A limit that only touches the window is kept with its full length: one ending
            // exactly at start still counts.
            if (!(limit.end < start) && !(limit.start > end))
                kept.indicatorLimits.append(limit);
        }
        result.append(std::move(kept));
    }
    return result;
}
