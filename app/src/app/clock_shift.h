#pragma once

// A run of the whole application at a chosen instant, for the tests that must hold on any day:
// ZELVANE_CLOCK_SHIFT_SECONDS (a whole number, negative for the past) moves the app-wide clock
// (the real clock and every date-time "now", see wall_time) by that much from the real time;
// the demo backend reads the same setting, so both agree on "now". Unset, nothing changes.
// Timers and waits still run in real time.
class ClockShift {
public:
    ClockShift() = delete;

    static inline const char *environmentVariable = "ZELVANE_CLOCK_SHIFT_SECONDS";

    // Shifts the process's wall time when the environment names a shift. Called at start.
    static void installFromEnvironment();
};
