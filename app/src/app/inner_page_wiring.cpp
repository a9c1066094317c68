#include "app/inner_page_wiring.h"

#include "inner_page/inner_page_controller.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/inner_page_tabs.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/indicators/warmhouse_layout.h"
#include "app/open_main_menu.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/application/main_menu_hooks.h"
#include "main_menu/presentation/views/warmhouse_list.h"
#include "platform/controllers/controller_registry.h"
#include "wizard/growing_area_changes.h"

namespace {

InnerPageController *innerPageController(ControllerRegistry &registry)
{
    return registry.isRegistered<InnerPageController>() ? registry.find<InnerPageController>() : nullptr;
}

} // namespace

void installInnerPageHooks(ControllerRegistry &registry)
{
    InnerPageHooks &inner = InnerPageHooks::installed();
    inner.isEmployee = [&registry] {
        const MainMenuController *menu = openMainMenu(registry);
        return menu && menu->isEmployee.value();
    };
    inner.isExpert = [&registry] {
        const MainMenuController *menu = openMainMenu(registry);
        return menu && menu->isExpert.value();
    };
    inner.growingAreas = [&registry] {
        const MainMenuController *menu = openMainMenu(registry);
        return menu ? menu->growingAreas.value() : QList<SimpleGrowingAreaModel>();
    };
    inner.hasAccessWithPopUp = [&registry] {
        MainMenuController *menu = openMainMenu(registry);
        return menu && menu->hasAccessToThisFunctionalityWithPopUp();
    };
    inner.hasAccess = [&registry] {
        const MainMenuController *menu = openMainMenu(registry);
        return menu && menu->hasAccessToThisFunctionality();
    };
    inner.showNoAccessDialog = [&registry] {
        if (MainMenuController *menu = openMainMenu(registry))
            menu->showNoAccessDialog();
    };
    inner.buildGrowingAreaList = [](const QList<SimpleGrowingAreaModel> &areas, std::function<void(const QString &)> onPick) {
        return static_cast<QWidget *>(new WarmhouseList(areas, std::move(onPick)));
    };
    inner.rememberGrowingArea = [](const GrowingAreaModel &model) { GrowingAreaChanges::instance().remember(model); };
    inner.followStoredGrowingAreas = [](QObject *context, std::function<void(const GrowingAreaModel &)> onStored) {
        return QObject::connect(&GrowingAreaChanges::instance(), &GrowingAreaChanges::stored, context, std::move(onStored));
    };

    // Tab 0, the indicators, in both layouts and for both roles.
    for (const bool employee : {false, true}) {
        InnerPageTabs::install(InnerPageTabs::Layout::wide, employee, 0, [&registry] {
            return static_cast<QWidget *>(new WarmhouseLayoutWeb(*registry.find<InnerGrowingAreaPageController>()));
        });
        InnerPageTabs::install(InnerPageTabs::Layout::narrow, employee, 0, [&registry] {
            return static_cast<QWidget *>(new WarmhouseLayout(*registry.find<InnerGrowingAreaPageController>()));
        });
    }

    MainMenuHooks &menu = MainMenuHooks::installed();
    menu.preselectInnerPageTab = [&registry](bool isEmployee) {
        InnerPageController *controller = innerPageController(registry);
        if (!controller)
            return;
        if (isEmployee)
            controller->setSecondPage();
        else
            controller->setDefaultObjectPage();
    };
    menu.isInnerPageReady = [&registry] { return registry.isRegistered<InnerGrowingAreaPageController>(); };
    menu.clearTaskRelatedCaches = [&registry] {
        if (InnerPageController *controller = innerPageController(registry))
            controller->clearTaskRelatedCaches();
    };
    menu.showTasksOfDay = [&registry](const QDateTime &, bool isEmployee) {
        // The journal shows the day once it exists; until then the tab is chosen.
        InnerPageController *controller = innerPageController(registry);
        if (!controller)
            return;
        if (isEmployee)
            controller->onTabClick(1);
        else
            controller->setThirdPage();
    };
}
