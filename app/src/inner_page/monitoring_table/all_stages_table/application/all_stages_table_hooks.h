#pragma once

#include <functional>

// What a stage change of the all-stages table reaches of other features; app/ installs it at
// start.
struct AllStagesTableHooks {
    // The journal's and the day list's filters follow a changed section. With the flag (a
    // move to another stage) the journal's stage filter becomes the sections' current
    // stages; without it (a new duration) the user's choice stays.
    std::function<void(bool resetStageSelection)> syncTaskFiltersAfterSectionsChanged;

    static AllStagesTableHooks &installed();
};
