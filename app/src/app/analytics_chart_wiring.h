#pragma once

class ControllerRegistry;

// The analytics tab's part of the composition root: the inner page's tab index and
// selected section for the analytics controller (AnalyticsChartHooks), which refreshes by
// itself when tab 7 is shown, and the tab's view. installAppServices calls it; tests call it
// too.
void installAnalyticsChartHooks(ControllerRegistry &registry);
