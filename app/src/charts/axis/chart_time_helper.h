#pragma once

#include "common/converters/date_time.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The time axis of the small charts: where it starts and ends for a range key, where the
// line begins, and where the ticks fall. Times are area wall clock; "now" is the area's
// current time unless the caller gives one.
class ChartTimeHelper {
public:
    ChartTimeHelper() = delete;

    // From the range's start to one whole axis step past the slot that holds its end.
    static std::pair<DateTime, DateTime> calculateRange(const QString &rangeKey,
                                                        std::optional<DateTime> now = std::nullopt);
    // The first data time when it lies within two axis steps after `start`, so the line
    // starts at the left edge; `start` otherwise, and always with `keepStart`.
    static DateTime alignStartToFirstData(const QString &rangeKey, const DateTime &start,
                                          const QList<DateTime> &times, bool keepStart);
    // Ticks strictly after `start` up to `end`, and `end` itself last.
    static QList<DateTime> axisTicks(const QString &rangeKey, const DateTime &start, const DateTime &end);

    // t's whole hour minus (hour mod n) hours.
    static DateTime hourSlot(const DateTime &t, int hours);
    // t's Monday midnight.
    static DateTime weekSlot(const DateTime &t);
};
