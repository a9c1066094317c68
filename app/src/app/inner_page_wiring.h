#pragma once

class ControllerRegistry;

// The inner page's part of the composition root: the main menu's session and the wizard's
// stored growing areas for the inner page (InnerPageHooks), the inner page's tab choice and
// readiness for the main menu (MainMenuHooks), and the inner page as a target of the
// network watcher's reload. installAppServices calls it; tests call it too.
void installInnerPageHooks(ControllerRegistry &registry);

// What a screen reader finds in the monitoring tab's painted grids (their rows, cells and
// stage bars). installInnerPageHooks calls it; tests of those grids call it too.
void installMonitoringTableAccessibility();
