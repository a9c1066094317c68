/*
 * Maps stage segments onto day columns and turns the columns into rectangles for painting and hit
 * testing. Columns come from the distance in days to the first entry of the list, not from a
 * search, so the days must be consecutive and ascending. The layout trims shared days first, then
 * works out the overdue run, the bar, its elapsed and today parts, and the label highlight. The
 * results are plain values, and barAt reads them back to find what a point hits.
 */
#include "inner_page/monitoring_table/all_stages_table/presentation/stage_bar_geometry.h"

#include <algorithm>

namespace {

// The column of a day among consecutive days, clamped into [first, last] of the range;
// none when the range and the days do not meet.
std::optional<std::pair<int, int>> columnsOf(const QList<QDate> &days, const QDate &from, const QDate &to)
{
    if (days.isEmpty() || !from.isValid() || !to.isValid() || from > to)
        return std::nullopt;
    // With days 1 to 7 May, a range of 29 April to 3 May gives max(0, -2) = 0 and min(6, 2) = 2.
    const qint64 first = std::max<qint64>(0, days.first().daysTo(from));
    const qint64 last = std::min<qint64>(days.size() - 1, days.first().daysTo(to));
    // A range wholly beside the days crosses over here: 10 to 12 May over 1 to 7 May gives first 9
    // and last 6.
    if (first > last)
        return std::nullopt;
    return std::pair{int(first), int(last)};
}

int columnOf(const QList<QDate> &days, const QDate &day)
{
    if (days.isEmpty())
        return -1;
    const qint64 at = days.first().daysTo(day);
    return at >= 0 && at < days.size() ? int(at) : -1;
}

} // namespace

QList<StageBarGeometry> StageBarGeometry::layout(const QList<StageBarSegment> &segments, const QList<QDate> &days,
                                                 const QDate &today, double dayWidth)
{
    QList<StageBarGeometry> bars;
    const int todayColumn = columnOf(days, today);
    for (qsizetype i = 0; i < segments.size(); ++i) {
        StageBarGeometry geometry;
        geometry.segment = segments[i];
        const QDate from = segments[i].fromDate;
        QDate to = segments[i].toDate;
        // Taken before the shared day is trimmed, so the overdue run starts after the segment's
        // own end.
        const QDate dayAfterEnd = to.addDays(1);
        // A one-day segment that shares its only day ends before it starts, and columnsOf then
        // gives it no bar.
        if (i + 1 < segments.size() && segments[i + 1].fromDate == to)
            to = to.addDays(-1);
        geometry.isPast = to < today;
        geometry.isFuture = today < from;

        // Worked out before the bar's columns, because a stage that ended before the first shown
        // day still needs its overdue run.
        if (segments[i].isOverdue) {
            if (const auto overdue = columnsOf(days, dayAfterEnd, today)) {
                geometry.overdueFirstColumn = overdue->first;
                geometry.overdueLastColumn = overdue->second;
                const double runWidth = (overdue->second - overdue->first + 1) * dayWidth;
                // At 80 per day, one day leaves 68 and gets no button, two days give 148, and
                // three give 228, cut to 170.
                const double width = std::clamp(runWidth - 12, 0.0, overdueButtonMaxWidth);
                if (width >= overdueButtonMinWidth)
                    geometry.overdueButton =
                        QRectF((overdue->second + 1) * dayWidth - 6 - width, 4, width, 32);
            }
        }

        const auto columns = columnsOf(days, from, to);
        if (!columns) {
            bars.append(geometry);
            continue;
        }
        const auto [s, r] = *columns;
        geometry.firstColumn = s;
        geometry.lastColumn = r;
        const double left = s * dayWidth;
        const double fullWidth = (r - s + 1) * dayWidth;
        geometry.hitArea = QRectF(left, 0, fullWidth, rowHeight);
        geometry.bar = QRectF(left + inset, barTop, std::max(fullWidth - 2 * inset, 0.0), barHeight);

        std::optional<std::pair<double, double>> span;
        if (!geometry.isFuture) {
            // Days before today: the bar's columns up to yesterday.
            int u = -1;
            for (int c = s; c <= r; ++c) {
                if (days[c] < today)
                    u = c;
            }
            if (u >= s) {
                // True only when the column after the last elapsed one is today's and still
                // belongs to this bar.
                geometry.elapsedJoinsToday = r >= u + 1 && u + 1 == todayColumn;
                const double elapsedLeft = left + inset;
                const double elapsedRight =
                    (u + 1) * dayWidth - (u == r && !geometry.elapsedJoinsToday ? inset : 0);
                geometry.elapsed = QRectF(elapsedLeft, barTop, elapsedRight - elapsedLeft, barHeight);
                span = std::pair{elapsedLeft, elapsedRight};
            }
            if (!geometry.isPast && todayColumn >= s && todayColumn <= r) {
                const int t = todayColumn;
                geometry.todayRoundsLeft = t == s;
                geometry.todayRoundsRight = t == r;
                const double todayLeft = t * dayWidth + (t == s ? inset : 0);
                const double todayRight = (t + 1) * dayWidth - (t == r ? inset : 0);
                geometry.today = QRectF(todayLeft, barTop, todayRight - todayLeft, barHeight);
                span = span ? std::pair{std::min(span->first, todayLeft), std::max(span->second, todayRight)}
                            : std::pair{todayLeft, todayRight};
            }
        }
        // A past bar is highlighted over its whole drawn width.
        if (geometry.isPast)
            span = std::pair{geometry.bar.left(), geometry.bar.right()};
        if (span) {
            // For columns 1 to 3 at 80 per day with today in column 2, the bar starts at 84 and
            // the span is 84 to 240, so the start is 0 and the width 156.
            geometry.highlightStart = span->first - geometry.bar.left();
            geometry.highlightWidth = span->second - span->first;
        }
        bars.append(geometry);
    }
    return bars;
}

QList<StageBarSegment> StageBarGeometry::visibleSegments(const QList<StageBarSegment> &segments,
                                                         const QList<QDate> &days)
{
    QList<StageBarSegment> visible;
    QList<qsizetype> seen;
    for (const QDate &day : days) {
        for (qsizetype i = 0; i < segments.size(); ++i) {
            if (segments[i].fromDate <= day && day <= segments[i].toDate) {
                if (!seen.contains(i)) {
                    seen.append(i);
                    visible.append(segments[i]);
                }
                // Stops at the first segment covering the day, so one hidden entirely behind
                // earlier segments is not listed.
                break;
            }
        }
    }
    return visible;
}

std::optional<QRectF> StageBarGeometry::initialStagePrompt(const QList<QDate> &days, const QDate &today,
                                                           double dayWidth)
{
    if (days.isEmpty())
        return std::nullopt;
    const int count = int(days.size());
    const int span = std::min(count, 4);
    const int todayColumn = columnOf(days, today);
    const int anchor = todayColumn >= 0 ? todayColumn : std::min(2, count - 1);
    // Keeps the prompt inside the row: of 7 days with today in column 6, 6 - 2 = 4 is cut to 3, so
    // it covers columns 3 to 6. With today hidden the anchor is at most 2 and the start is 0.
    const int start = std::clamp(anchor - 2, 0, std::max(count - span, 0));
    return QRectF(start * dayWidth + 4, 4, std::max(span * dayWidth - 8, 0.0), 32);
}

std::optional<int> StageBarGeometry::barAt(const QList<StageBarGeometry> &bars, QPointF inRow)
{
    // The index matches the layout's order, and a point on the edge between two bars goes to the
    // earlier one.
    for (int i = 0; i < bars.size(); ++i) {
        if (bars[i].hasBar() && bars[i].hitArea.contains(inRow))
            return i;
    }
    return std::nullopt;
}
