/*
 * Builds the Monday-to-Sunday weeks that cover a year, picks the selected one and supplies the
 * current time for an offset. Lookups compare days through dateKey and take the first match in
 * list order.
 */
#include "inner_page/monitoring_table/models/monitoring_week.h"

#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

// Starts at the Monday on or before 1 January and stops once a week would start in the next year.
// For 2025 that gives 53 weeks, from 30.12.2024 to 04.01.2026, so border weeks appear in both
// years' lists. The limit of 60 only bounds the loop.
QList<MonitoringWeek> MonitoringWeek::buildYear(int year)
{
    const QDate first(year, 1, 1);
    QDate start = first.addDays(-(first.dayOfWeek() - 1));
    QList<MonitoringWeek> weeks;
    for (int number = 1; number <= 60 && start.year() <= year; ++number) {
        weeks.append({number, start, start.addDays(6)});
        start = start.addDays(7);
    }
    return weeks;
}

// A kept selection must still exist in the new list; otherwise the date decides, then the first
// week.
std::optional<MonitoringWeek> MonitoringWeek::resolveSelection(bool keep, const QDate &date,
                                                               const std::optional<MonitoringWeek> &current,
                                                               const QList<MonitoringWeek> &weeks)
{
    if (weeks.isEmpty())
        return std::nullopt;
    if (keep) {
        if (auto same = findMatchingRange(weeks, current))
            return same;
    }
    return findForDate(weeks, date, true);
}

// Matches by range, ignoring the number, which can differ between years for the same days.
std::optional<MonitoringWeek> MonitoringWeek::findMatchingRange(const QList<MonitoringWeek> &weeks,
                                                                const std::optional<MonitoringWeek> &week)
{
    if (!week)
        return std::nullopt;
    for (const MonitoringWeek &candidate : weeks) {
        if (candidate.matchesRange(week->start, week->end))
            return candidate;
    }
    return std::nullopt;
}

std::optional<MonitoringWeek> MonitoringWeek::findForDate(const QList<MonitoringWeek> &weeks, const QDate &date,
                                                          bool fallbackToFirst)
{
    for (const MonitoringWeek &week : weeks) {
        if (week.containsDate(date))
            return week;
    }
    if (fallbackToFirst && !weeks.isEmpty())
        return weeks.first();
    return std::nullopt;
}

QString MonitoringWeek::label() const
{
    return QStringLiteral("№%1 (%2–%3)").arg(number).arg(start.toString(u"dd.MM"), end.toString(u"dd.MM"));
}

bool MonitoringWeek::containsDate(const QDate &date) const
{
    const int key = dateKey(date);
    return dateKey(start) <= key && key <= dateKey(end);
}

bool MonitoringWeek::matchesRange(const QDate &rangeStart, const QDate &rangeEnd) const
{
    return dateKey(start) == dateKey(rangeStart) && dateKey(end) == dateKey(rangeEnd);
}

// With a three-hour offset, 21:30 UTC becomes 00:30 the next day; clearing the flag stops the
// shifted time from being labelled UTC.
DateTime MonitoringTime::nowForOffset(const std::optional<QString> &offset)
{
    const DateTime utc = DateTime::currentUtc();
    return utc.addMicroseconds(GrowingAreaTimeConverter::offsetMicroseconds(offset)).withUtcFlag(false);
}
