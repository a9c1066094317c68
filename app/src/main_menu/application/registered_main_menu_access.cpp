/*
 * Lets code outside the main menu read and change its user through the registry. Each method looks
 * the controller up afresh and keeps no pointer, so a menu registered later is picked up. Without
 * one, reads give an empty user and writes are dropped.
 */
#include "main_menu/application/registered_main_menu_access.h"

#include "main_menu/application/main_menu_controller.h"
#include "platform/controllers/controller_registry.h"

RegisteredMainMenuAccess::RegisteredMainMenuAccess(ControllerRegistry &registry)
    : _registry(registry)
{
}

MainMenuController *RegisteredMainMenuAccess::_controller() const
{
    return _registry.isRegistered<MainMenuController>() ? _registry.find<MainMenuController>() : nullptr;
}

bool RegisteredMainMenuAccess::isRegistered() const
{
    return _registry.isRegistered<MainMenuController>();
}

SignedInUser RegisteredMainMenuAccess::user() const
{
    const MainMenuController *menu = _controller();
    if (!menu)
        return {};
    return {.id = menu->userId.value(),
            .name = menu->userName.value(),
            .email = menu->userEmail.value(),
            .phone = menu->userPhone.value(),
            .avatarUrl = menu->userAvatarUrl.value()};
}

void RegisteredMainMenuAccess::setUser(const SignedInUser &user)
{
    MainMenuController *menu = _controller();
    if (!menu)
        return;
    // The id is left alone: user() reports it, but a profile edit passed in here cannot change who
    // is signed in.
    menu->userName = user.name;
    menu->userEmail = user.email;
    menu->userPhone = user.phone;
    menu->userAvatarUrl = user.avatarUrl;
}

void RegisteredMainMenuAccess::setAvatarUrl(const QString &address)
{
    if (MainMenuController *menu = _controller())
        menu->userAvatarUrl = address;
}

QCoro::Task<> RegisteredMainMenuAccess::goToInnerGrowingAreaPage(QString growingAreaId, std::optional<QString> sectionId)
{
    // With no menu the task simply completes, so a caller may await it either way.
    if (MainMenuController *menu = _controller())
        co_await menu->goToInnerGrowingAreaPage(std::move(growingAreaId), std::move(sectionId));
}
