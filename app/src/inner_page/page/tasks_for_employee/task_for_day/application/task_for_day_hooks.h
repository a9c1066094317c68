#pragma once

#include <functional>

// What the day list asks of the composition root: the controllers a main-menu opening made
// for it (the growing area's, the techmap tab's and the journal's) go when that opening
// closes. Without the hook nothing is released.
struct TaskForDayHooks {
    std::function<void()> releaseMainMenuOpening;

    static TaskForDayHooks &installed();
};
