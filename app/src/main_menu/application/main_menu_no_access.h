#pragma once

class ControllerRegistry;

// The no-access pop-up's view of the main menu: the role type of the company role that the
// main menu of the registry has selected, and the dialog that tells the user this role has
// no access. Without a main menu (none created yet, or closed) there is no role and the
// pop-up shows nothing.
class MainMenuNoAccess {
public:
    MainMenuNoAccess() = delete;

    // Points PopupManager at the main menu of `registry`, which must outlive the process's
    // last pop-up.
    static void install(ControllerRegistry &registry);
};
