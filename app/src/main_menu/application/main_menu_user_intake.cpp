/*
 * Forwards the handover's calls to a main menu controller held by a QPointer, so a call that comes
 * after the controller's destruction does nothing. The lookup set by install() finds the
 * controller at the time it runs.
 */
#include "main_menu/application/main_menu_user_intake.h"

#include "main_menu/application/main_menu_controller.h"
#include "platform/controllers/controller_registry.h"

MainMenuUserIntake::MainMenuUserIntake(MainMenuController &controller)
    : _controller(&controller)
{
}

QCoro::Task<> MainMenuUserIntake::setUserData(Me user)
{
    if (_controller)
        _controller->setUserData(user);
    co_return;
}

void MainMenuUserIntake::ensureSelectedCompanyRole()
{
    if (_controller)
        _controller->ensureSelectedCompanyRole();
}

void MainMenuUserIntake::markNeedsRefreshOnNextPageOpen()
{
    if (_controller)
        _controller->markNeedsRefreshOnNextPageOpen();
}

void MainMenuUserIntake::install(ControllerRegistry &registry)
{
    MainMenuUserHandover::setLookup([&registry]() -> MainMenuUserSink * {
        if (!registry.isRegistered<MainMenuController>())
            return nullptr;
        // Being registered is enough here, so this find may be what creates the controller.
        return &registry.find<MainMenuController>()->userIntake();
    });
}
