#pragma once

class ControllerRegistry;

// The analytics tab's part of the composition root: the inner page's tab index and
// selected section for the analytics controller (AnalyticsChartHooks), and the inner page's
// tab-7 refresh (InnerPageHooks::refreshAnalytics). installAppServices calls it; tests call
// it too.
void installAnalyticsChartHooks(ControllerRegistry &registry);
