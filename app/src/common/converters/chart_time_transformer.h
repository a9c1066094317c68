#pragma once

#include "common/converters/date_time.h"

#include <QString>

// Chart times in the open growing area's wall clock, and the short axis labels.
class ChartTimeTransformer {
public:
    ChartTimeTransformer() = delete;

    // A UTC value becomes area wall clock; a value without the UTC flag is returned as it is.
    static DateTime toCurrentTimeZone(const DateTime &value);
    // "dd.MM", "dd" and "HH:mm" of the converted value.
    static QString formatDayMonth(const DateTime &value);
    static QString formatDay(const DateTime &value);
    static QString formatHourMinute(const DateTime &value);
};
