#pragma once

#include "common/converters/date_time.h"

#include <QString>

// The long text of a chart point's time, in the area's wall clock and the current
// language: "5 Mar. 2024 at 07:04" (May without the point).
class DateTimeToStringConverter {
public:
    DateTimeToStringConverter() = delete;

    static QString formatDateTime(const DateTime &value);
};
