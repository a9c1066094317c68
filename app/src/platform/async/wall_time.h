#pragma once

#include <chrono>

// The computer's time as the whole process reads it: the real clock (RealClock) and the
// current moment of date-time values both come from here. A shift moves it by a fixed amount
// for a run at a chosen instant (the tests that must hold on any day); waits and timers are
// not shifted. Unshifted by default.
namespace wall_time {

std::chrono::system_clock::time_point now();

void setShift(std::chrono::seconds shift);
std::chrono::seconds shift();

} // namespace wall_time
