/*
 * Gives PopupManager two callbacks: one reads the role type from the main menu when asked, the
 * other builds the dialog for a role type. Because the role is read at that moment, a later
 * company switch needs no second install.
 */
#include "main_menu/application/main_menu_no_access.h"

#include "common/pop_ups/popup_manager.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/presentation/role/pop_up/role_dialogs.h"
#include "platform/controllers/controller_registry.h"

void MainMenuNoAccess::install(ControllerRegistry &registry)
{
    PopupManager::setSelectedRoleSource([&registry]() -> std::optional<QString> {
        // Only a main menu that exists: looking one up must not create and start it.
        if (!registry.isCreated<MainMenuController>())
            return std::nullopt;
        const MainMenuController *menu = registry.find<MainMenuController>();
        // Tested before the optional is dereferenced below.
        if (menu->isClosed() || !menu->selectedCompanyRole.value())
            return std::nullopt;
        return menu->selectedCompanyRole.value()->type;
    });
    PopupManager::setNoAccessDialog([](const QString &roleType) -> QWidget * { return new NoAccessForThisRole(roleType); });
}
