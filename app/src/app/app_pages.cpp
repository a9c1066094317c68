/*
 * Pairs each page widget with its controller type under a page name, and makes the matching
 * controller registrations. The page functions return a new spec at each call, and the
 * registration functions pass the caller's mode on unchanged, so the choice of mode stays with the
 * caller.
 */
#include "app/app_pages.h"

#include "platform/navigation/page_on.h"
#include "language_and_region/first_time_language/application/first_time_language_page_controller.h"
#include "language_and_region/first_time_language/presentation/first_time_language_page.h"
#include "login/application/login_page_controller.h"
#include "login/presentation/login_page.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/presentation/pages/main_menu_page.h"
#include "user_profile/user_form/application/user_data_controller.h"
#include "user_profile/user_form/presentation/user_data_page.h"

PageSpec loginPage()
{
    return pageOn<LoginPage, LoginPageController>("LoginPage");
}

PageSpec mainMenuPage()
{
    PageSpec spec = pageOn<MainMenuPage, MainMenuController>("MainMenuPage");
    // Unlike the other specs here, this one also lists a registration of its own controller to
    // look up first, with the mode fixed to Lazy.
    spec.lookUpFirst = {mainMenuController(ControllerRegistration::Mode::Lazy)};
    return spec;
}

PageSpec firstTimeLanguagePage()
{
    return pageOn<FirstTimeLanguagePage, FirstTimeLanguagePageController>("FirstTimeLanguagePage");
}

PageSpec userDataPage()
{
    return pageOn<UserDataPage, UserDataController>("UserDataPage");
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
