/*
 * Answers questions about a range key from one table, so the span, axis step, label pattern and
 * titles of a key sit together in one row. Titles are translated on each call. A window is counted
 * back from the given or current time, and its length then picks the request step, so the step
 * follows the real span and not the key.
 */
#include "charts/data/range_model.h"

#include "common/utils/translation_lookup.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <array>

namespace {

using std::chrono::hours;
using std::chrono::microseconds;

struct RangeRow {
    // Refers to the string in RangeKeys without copying it, so that string must outlive the table.
    const QString &key;
    hours span; // back from now; unused for the custom range, which starts at a midnight
    hours axisStep;
    const char *labelPattern;
    const char *title;
    const char *fullTitle;
};

const std::array<RangeRow, 6> &rangeRows()
{
    static const std::array<RangeRow, 6> rows{{
        {RangeKeys::hours12, hours(12), hours(1), "HH", "half_of_a_day", "half_of_a_day_full"},
        {RangeKeys::hours24, hours(24), hours(2), "HH", "one_day", "one_day_full"},
        {RangeKeys::hours72, hours(72), hours(6), "HH", "three_days", "three_days_full"},
        {RangeKeys::days7, hours(7 * 24), hours(24), "dd", "seven_days", "seven_days_full"},
        {RangeKeys::days30, hours(30 * 24), hours(7 * 24), "dd.MM", "thirty_days", "thirty_days_full"},
        {RangeKeys::customRange, hours(7 * 24), hours(24), "dd.MM", "custom_range", "custom_range_full"},
    }};
    return rows;
}

// An unknown key takes the first row ("12Ч").
const RangeRow &rowOf(const QString &key)
{
    for (const RangeRow &row : rangeRows()) {
        if (row.key == key)
            return row;
    }
    return rangeRows().front();
}

} // namespace

QString RangeModel::getTitle(const QString &key)
{
    return TranslationLookup::text(QString::fromLatin1(rowOf(key).title));
}

QString RangeModel::getFullTitle(const QString &key)
{
    return TranslationLookup::text(QString::fromLatin1(rowOf(key).fullTitle));
}

PlotRange RangeModelHelper::buildPlotRange(const QString &key, std::optional<DateTime> now)
{
    const DateTime end = now ? *now : GrowingAreaTimeConverter::now();
    const RangeRow &row = rowOf(key);
    // The custom window goes back seven days and then on to that day's midnight. At 15:00 it
    // therefore spans 7 days and 15 hours, which is past the seven-day bound, and stepForSpan
    // gives 30 minutes; exactly at midnight it would give 15.
    const DateTime start = key == RangeKeys::customRange
        ? end.addMicroseconds(-microseconds(row.span).count()).startOfDay()
        : end.addMicroseconds(-microseconds(row.span).count());
    return {start, end, stepForSpan(microseconds(end.microsecondsSince(start)))};
}

int RangeModelHelper::stepForSpan(std::chrono::microseconds span)
{
    if (span <= hours(24))
        return 1;
    if (span <= hours(7 * 24))
        return 15;
    if (span <= hours(183 * 24))
        return 30;
    return 60;
}

std::chrono::microseconds RangeModelHelper::axisStep(const QString &key)
{
    return rowOf(key).axisStep;
}

QString RangeModelHelper::labelPattern(const QString &key)
{
    return QString::fromLatin1(rowOf(key).labelPattern);
}
