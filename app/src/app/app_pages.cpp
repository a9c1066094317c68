#include "app/app_pages.h"

#include "main_menu/application/main_menu_controller.h"
#include "main_menu/presentation/pages/main_menu_page.h"
#include "platform/controllers/controller_registry.h"

PageSpec loginPage()
{
    return {QStringLiteral("LoginPage")};
}

PageSpec mainMenuPage()
{
    return {QStringLiteral("MainMenuPage"),
            [](ControllerRegistry &registry) { return new MainMenuPage(*registry.find<MainMenuController>()); },
            {mainMenuController(ControllerRegistration::Mode::Lazy)}};
}

PageSpec firstTimeLanguagePage()
{
    return {QStringLiteral("FirstTimeLanguagePage")};
}

PageSpec userDataPage()
{
    return {QStringLiteral("UserDataPage")};
}

ControllerRegistration loginPageController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::standIn(QStringLiteral("LoginPageController"), mode);
}

ControllerRegistration mainMenuController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::of<MainMenuController>(mode);
}

ControllerRegistration firstTimeLanguagePageController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::standIn(QStringLiteral("FirstTimeLanguagePageController"), mode);
}
