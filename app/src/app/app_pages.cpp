#include "app/app_pages.h"

#include "main_menu/application/main_menu_controller.h"

PageSpec loginPage()
{
    return {QStringLiteral("LoginPage")};
}

PageSpec mainMenuPage()
{
    return {QStringLiteral("MainMenuPage")};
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
