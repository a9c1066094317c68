#pragma once

// A test run at a chosen instant (tools/calendar_check.sh; by hand:
// `ZELVANE_TEST_NOW=2027-01-10T12:00:00+01:00 make test`): ZELVANE_TEST_NOW names the instant,
// ISO 8601 with its offset. It becomes the clock shift the application and the demo backend
// read (ZELVANE_CLOCK_SHIFT_SECONDS), worked out once and put into this process's environment,
// so the processes a test starts inherit the same one, and applied to this process's own time.
// A test that installs a clock of its own (ManualClock) or fixes the current moment keeps it.
// Unset, nothing changes.
namespace zelvane_tests {

inline constexpr const char *chosenInstantVariable = "ZELVANE_TEST_NOW";

void useChosenInstant();

} // namespace zelvane_tests
