#include "app/app_pages.h"

#include "platform/controllers/controller_registry.h"
#include "user_profile/user_form/application/user_data_controller.h"
#include "user_profile/user_form/presentation/user_data_page.h"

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
    return {QStringLiteral("UserDataPage"),
            [](ControllerRegistry &registry) { return new UserDataPage(*registry.find<UserDataController>()); }};
}

ControllerRegistration loginPageController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::standIn(QStringLiteral("LoginPageController"), mode);
}

ControllerRegistration mainMenuController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::standIn(QStringLiteral("MainMenuController"), mode);
}

ControllerRegistration firstTimeLanguagePageController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::standIn(QStringLiteral("FirstTimeLanguagePageController"), mode);
}
