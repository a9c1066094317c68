#pragma once

#include <Qt>

// The application's lifecycle as its screens see it: running in front (resumed), shown
// without input (inactive), not shown (hidden), in the background (paused), ended (detached).
enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

// What a state the window system reports means for the lifecycle. The desktop has no
// separate background state: an application whose windows lose the input focus to another
// program (X11 reports nothing else), or are hidden or suspended, has gone to the
// background; it comes back when one of its windows is active again.
AppLifecycleState appLifecycleStateFor(Qt::ApplicationState state);
