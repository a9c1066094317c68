#pragma once

#include "main_menu/application/main_menu_controller.h"
#include "platform/controllers/controller_registry.h"

// The main menu's controller while it exists and is open; looking one up must not create it.
inline MainMenuController *openMainMenu(ControllerRegistry &registry)
{
    if (!registry.isCreated<MainMenuController>())
        return nullptr;
    MainMenuController *menu = registry.find<MainMenuController>();
    return menu->isClosed() ? nullptr : menu;
}
