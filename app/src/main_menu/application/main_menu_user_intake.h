#pragma once

#include "registration/application/main_menu_user_handover.h"

#include <QPointer>

class ControllerRegistry;
class MainMenuController;

// The main menu's side of the user handover: a user loaded by the sign-in or the organisation
// creation goes straight into the registered main menu, so its page opens with the user.
class MainMenuUserIntake final : public MainMenuUserSink {
public:
    explicit MainMenuUserIntake(MainMenuController &controller);

    QCoro::Task<> setUserData(Me user) override;
    void ensureSelectedCompanyRole() override;
    void markNeedsRefreshOnNextPageOpen() override;

    // Points the handover at the main menu of the registry while one is registered.
    static void install(ControllerRegistry &registry);

private:
    QPointer<MainMenuController> _controller;
};
