/*
 * Works out the time range, line start and ticks of a chart from a range key. The key selects a
 * slot of two hours, six hours, a day or a week, and of one hour for any other key. calculateRange
 * and axisTicks each have their own chain of these cases, so a changed slot size has to be changed
 * in both.
 */
#include "charts/axis/chart_time_helper.h"

#include "charts/data/range_model.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <algorithm>

namespace {

constexpr qint64 hourMicros = DateTime::microsecondsPerHour;

bool isWholeHour(const DateTime &t)
{
    return t.minute() == 0 && t.second() == 0 && t.millisecond() == 0 && t.microsecond() == 0;
}

// Gives t itself when it lies on a multiple of n hours, else the next multiple. With n = 6, 13:20
// becomes 13:00 plus 5 hours, 18:00, and 23:10 becomes the next midnight.
DateTime ceilingToHours(const DateTime &t, int n)
{
    if (isWholeHour(t) && t.hour() % n == 0)
        return t;
    const DateTime whole = t.startOfDay().addHours(t.hour());
    return whole.addHours(n - t.hour() % n);
}

bool isMidnight(const DateTime &t)
{
    return t.hour() == 0 && isWholeHour(t);
}

} // namespace

DateTime ChartTimeHelper::hourSlot(const DateTime &t, int hours)
{
    // With hours = 6, 14:45 gives 14 - 2, so 12:00.
    return t.startOfDay().addHours(t.hour() - t.hour() % hours);
}

DateTime ChartTimeHelper::weekSlot(const DateTime &t)
{
    // Weekdays count from 1 for Monday, so a Thursday goes back three days.
    return t.startOfDay().addMicroseconds(-qint64(t.weekday() - 1) * 24 * hourMicros);
}

std::pair<DateTime, DateTime> ChartTimeHelper::calculateRange(const QString &rangeKey, std::optional<DateTime> now)
{
    const PlotRange range = RangeModelHelper::buildPlotRange(rangeKey, now ? now : GrowingAreaTimeConverter::now());
    const DateTime &end = range.end;
    // The end of the slot that holds the range's end. For the 24-hour key an end at 13:20 gives
    // 14:00, and an end at exactly 14:00 moves on to 16:00.
    DateTime slotEnd;
    if (rangeKey == RangeKeys::hours24)
        slotEnd = hourSlot(end, 2).addHours(2);
    else if (rangeKey == RangeKeys::hours72)
        slotEnd = hourSlot(end, 6).addHours(6);
    else if (rangeKey == RangeKeys::days7)
        slotEnd = end.startOfDay().addHours(24);
    else if (rangeKey == RangeKeys::days30)
        slotEnd = weekSlot(end).addHours(7 * 24);
    else
        slotEnd = hourSlot(end, 1).addHours(1);
    return {range.start, slotEnd.addMicroseconds(RangeModelHelper::axisStep(rangeKey).count())};
}

DateTime ChartTimeHelper::alignStartToFirstData(const QString &rangeKey, const DateTime &start,
                                                const QList<DateTime> &times, bool keepStart)
{
    if (keepStart || times.isEmpty())
        return start;
    const DateTime earliest = *std::min_element(times.cbegin(), times.cend());
    // Data from before the start already reaches the left edge, so nothing is moved.
    if (earliest < start)
        return start;
    const qint64 twoSteps = 2 * RangeModelHelper::axisStep(rangeKey).count();
    // Exactly two steps still counts as near: with a two-hour step, data four hours after the
    // start moves it, data a minute later does not.
    return earliest.microsecondsSince(start) > twoSteps ? start : earliest;
}

QList<DateTime> ChartTimeHelper::axisTicks(const QString &rangeKey, const DateTime &start, const DateTime &end)
{
    QList<DateTime> ticks;
    if (end < start)
        return ticks;
    DateTime tick;
    qint64 stepHours = 1;
    if (rangeKey == RangeKeys::hours24) {
        tick = ceilingToHours(start, 2);
        stepHours = 2;
    } else if (rangeKey == RangeKeys::hours72) {
        tick = ceilingToHours(start, 6);
        stepHours = 6;
    } else if (rangeKey == RangeKeys::days7) {
        tick = isMidnight(start) ? start : start.startOfDay().addHours(24);
        stepHours = 24;
    } else if (rangeKey == RangeKeys::days30) {
        tick = isMidnight(start) && start.weekday() == 1 ? start : weekSlot(start).addHours(7 * 24);
        stepHours = 7 * 24;
    } else {
        tick = ceilingToHours(start, 1);
    }
    // The first tick can equal the start when that lies on a slot border; it is then skipped.
    for (; tick <= end; tick = tick.addHours(stepHours)) {
        if (start < tick)
            ticks.append(tick);
    }
    // A range too short for a regular tick still gets one, its end.
    if (ticks.isEmpty() || ticks.constLast() != end)
        ticks.append(end);
    return ticks;
}
