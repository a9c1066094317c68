#include "app/tech_map_wiring.h"

#include "app/open_main_menu.h"
#include "main_menu/application/main_menu_controller.h"
#include "platform/controllers/controller_registry.h"
#include "tech_maps/application/tech_map_hooks.h"

namespace {

QCoro::Task<> requestForNewWarmhouse(ControllerRegistry *registry)
{
    if (MainMenuController *menu = openMainMenu(*registry))
        co_await menu->requestForNewWarmhouse();
}

} // namespace

void installTechMapHooks(ControllerRegistry &registry)
{
    TechMapHooks &hooks = TechMapHooks::installed();
    ControllerRegistry *controllers = &registry;
    hooks.selectedCompanyId = [controllers] {
        const MainMenuController *menu = openMainMenu(*controllers);
        return menu ? menu->selectedCompanyId() : QString();
    };
    hooks.isEmployee = [controllers] {
        const MainMenuController *menu = openMainMenu(*controllers);
        return menu && menu->isEmployee.value();
    };
    hooks.userId = [controllers] {
        const MainMenuController *menu = openMainMenu(*controllers);
        return menu ? menu->userId.value() : QString();
    };
    hooks.requestForNewWarmhouse = [controllers] { return requestForNewWarmhouse(controllers); };
}
