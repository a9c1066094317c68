#include "language_and_region/first_time_language/application/first_time_language_page_controller.h"

#include "app/app_pages.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "language_and_region/language/application/language_choice.h"
#include "language_and_region/language/data/languages.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "routes.h"

FirstTimeLanguagePageController::FirstTimeLanguagePageController()
    : languageOptions(languages())
{
}

QCoro::Task<> FirstTimeLanguagePageController::selectLanguage(AppLanguage language)
{
    selectedLanguage = language;
    // Not awaited: the login page shows before the choice is stored.
    launch(sendLanguage(), QStringLiteral("open the login page"));
    // The login page is open by now, so a failure here is only logged.
    try {
        LanguageChoice::save(language);
        LanguageChoice::apply(language);
    } catch (const std::exception &error) {
        qCWarning(lcLanguageChoice) << "The first language could not be stored:" << error.what();
    }
    co_return;
}

QCoro::Task<> FirstTimeLanguagePageController::sendLanguage()
{
    try {
        Navigator *navigator = Navigator::instance();
        if (!navigator)
            throw std::logic_error("no navigator");
        // Opened as a page of its own, not by the route table: the login page's controller
        // exists since the start, and nothing leads back to this page.
        const AppRoute login{RouteName::loginPageByClass, loginPage()};
        navigator->offPage(login.definition(ControllerRegistry::instance()));
        // The overlay opens over the login page, so replacing the page cannot take it away.
        showAnimatedContainer(true);
    } catch (const std::exception &error) {
        qCWarning(lcLanguageChoice) << "The login page could not be opened:" << error.what();
        showAnimatedContainer(false);
    }
    co_return;
}
