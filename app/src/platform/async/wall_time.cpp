/*
 * Adds one process-wide offset to the system clock at each reading, so a new shift shows
 * immediately.
 */
#include "platform/async/wall_time.h"

namespace wall_time {

namespace {

std::chrono::seconds g_shift{0};

} // namespace

std::chrono::system_clock::time_point now()
{
    return std::chrono::system_clock::now() + g_shift;
}

void setShift(std::chrono::seconds shift)
{
    g_shift = shift;
}

std::chrono::seconds shift()
{
    return g_shift;
}

} // namespace wall_time
