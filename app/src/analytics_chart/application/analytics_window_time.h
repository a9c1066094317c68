#pragma once

#include "common/converters/date_time.h"

#include <chrono>

// The window arithmetic of the analytics controller: a window's length, and a time moved by
// a length.
namespace AnalyticsWindowTime {

inline std::chrono::microseconds lengthOf(const DateTime &start, const DateTime &end)
{
    return std::chrono::microseconds(end.microsecondsSince(start));
}

inline DateTime plus(const DateTime &time, std::chrono::microseconds by)
{
    return time.addMicroseconds(by.count());
}

} // namespace AnalyticsWindowTime
