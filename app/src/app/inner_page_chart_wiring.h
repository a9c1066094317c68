#pragma once

class ControllerRegistry;

// The inner page's chart screens: what the charts of all indicators and the chart of one
// indicator read of the inner page, the main menu and the monitoring table, and the inner
// page's ways to open and reload them. installInnerPageHooks calls it.
void installInnerPageCharts(ControllerRegistry &registry);
