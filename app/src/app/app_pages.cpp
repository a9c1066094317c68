#include "app/app_pages.h"

#include "language_and_region/first_time_language/application/first_time_language_page_controller.h"
#include "language_and_region/first_time_language/presentation/first_time_language_page.h"
#include "login/application/login_page_controller.h"
#include "login/presentation/login_page.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/presentation/pages/main_menu_page.h"
#include "platform/controllers/controller_registry.h"
#include "user_profile/user_form/application/user_data_controller.h"
#include "user_profile/user_form/presentation/user_data_page.h"

PageSpec loginPage()
{
    return {QStringLiteral("LoginPage"), [](ControllerRegistry &registry) -> QWidget * {
                return new LoginPage(*registry.find<LoginPageController>());
            }};
}

PageSpec mainMenuPage()
{
    return {QStringLiteral("MainMenuPage"),
            [](ControllerRegistry &registry) { return new MainMenuPage(*registry.find<MainMenuController>()); },
            {mainMenuController(ControllerRegistration::Mode::Lazy)}};
}

PageSpec firstTimeLanguagePage()
{
    return {QStringLiteral("FirstTimeLanguagePage"), [](ControllerRegistry &registry) -> QWidget * {
                return new FirstTimeLanguagePage(*registry.find<FirstTimeLanguagePageController>());
            }};
}

PageSpec userDataPage()
{
    return {QStringLiteral("UserDataPage"),
            [](ControllerRegistry &registry) { return new UserDataPage(*registry.find<UserDataController>()); }};
}

ControllerRegistration loginPageController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::of<LoginPageController>(mode);
}

ControllerRegistration mainMenuController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::of<MainMenuController>(mode);
}

ControllerRegistration firstTimeLanguagePageController(ControllerRegistration::Mode mode)
{
    return ControllerRegistration::of<FirstTimeLanguagePageController>(mode);
}
