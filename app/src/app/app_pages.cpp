#include "app/app_pages.h"

#include "login/application/login_page_controller.h"
#include "login/presentation/login_page.h"
#include "platform/controllers/controller_registry.h"

PageSpec loginPage()
{
    return {QStringLiteral("LoginPage"),
            [] { return new LoginPage(*ControllerRegistry::instance().find<LoginPageController>()); }};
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
    return ControllerRegistration::of<LoginPageController>(mode);
}

ControllerRegistration mainMenuController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::standIn(QStringLiteral("MainMenuController"), mode);
}

ControllerRegistration firstTimeLanguagePageController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::standIn(QStringLiteral("FirstTimeLanguagePageController"), mode);
}
