#pragma once

// The instant a test run happens at, so that nothing a test reckons from "today" (nor its
// pictures) changes with the day it runs on. ZELVANE_TEST_NOW names it, ISO 8601 with its
// offset (tools/calendar_check.sh; by hand: `ZELVANE_TEST_NOW=2027-01-10T12:00:00+01:00 make
// test`); unset, the run happens at `defaultInstant`; "now" leaves the real time. The instant
// becomes the clock shift the application and the demo backend read
// (ZELVANE_CLOCK_SHIFT_SECONDS), worked out once and put into this process's environment, so
// the processes a test starts inherit the same one, and applied to this process's own time.
// A test that installs a clock of its own (ManualClock) or fixes the current moment keeps it.
namespace zelvane_tests {

inline constexpr const char *chosenInstantVariable = "ZELVANE_TEST_NOW";
// A Wednesday at noon in the seeded areas' offset: mid-week and mid-day, so a plain run meets
// none of the edges tools/calendar_check.sh runs at on purpose.
inline constexpr const char *defaultInstant = "2027-01-06T12:00:00+01:00";

void useChosenInstant();

} // namespace zelvane_tests
