#pragma once

#include "common/converters/date_time.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// One week of the monitoring table: a Monday to the following Sunday, numbered from 1 in
// its year (week 1 holds 1 January; this is not the ISO week number). Dates compare by
// their calendar fields only.
struct MonitoringWeek
{
    int number = 0;
    QDate start;
    QDate end;

    // Monday weeks from the Monday on or before 1 January until one starts in the next
    // year: 53 or 54 of them.
    static QList<MonitoringWeek> buildYear(int year);
    // With keep, the week of the same dates as current; else the week holding the date,
    // else the first week. None for an empty list.
    static std::optional<MonitoringWeek> resolveSelection(bool keep, const QDate &date,
                                                          const std::optional<MonitoringWeek> &current,
                                                          const QList<MonitoringWeek> &weeks);
    static std::optional<MonitoringWeek> findMatchingRange(const QList<MonitoringWeek> &weeks,
                                                           const std::optional<MonitoringWeek> &week);
    static std::optional<MonitoringWeek> findForDate(const QList<MonitoringWeek> &weeks, const QDate &date,
                                                     bool fallbackToFirst);

    // "№10 (03.03–09.03)"
    QString label() const;
    bool containsDate(const QDate &date) const;
    bool matchesRange(const QDate &rangeStart, const QDate &rangeEnd) const;

    static int dateKey(const QDate &date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

    friend bool operator==(const MonitoringWeek &, const MonitoringWeek &) = default;
};

// "Now" in the open growing area's wall clock: the current UTC time moved by the area's
// offset ("+0300"; a blank or malformed offset counts as "+0000").
class MonitoringTime {
public:
    MonitoringTime() = delete;

    static DateTime nowForOffset(const std::optional<QString> &offset);
    static QDate todayForOffset(const std::optional<QString> &offset) { return nowForOffset(offset).date(); }
};
