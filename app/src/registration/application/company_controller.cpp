/*
 * Runs the form's submission as one chain: submitCompanyCreation sends the typed name with the
 * e-mail taken from the route, renews the tokens, and enters successLogin only when the creation
 * succeeded. successLogin then fetches the user and replaces the whole page stack with the main
 * menu. Both coroutines take an alive guard before their first await and ask it after each one,
 * because the controller may be gone by then.
 */
#include "registration/application/company_controller.h"

#include "common/data/api_client.h"
#include "common/domain/me/me_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "login/application/auth_log.h"
#include "platform/navigation/navigator.h"
#include "registration/application/main_menu_user_handover.h"
#include "registration/data/code_page_arguments.h"

#include <QPointer>

CompanyController::CompanyController()
    : companiesRepository(CompaniesProvider(ApiClient::instance().httpClient())) // 4 s, 0.25, 30 s, 3 attempts
{
}

void CompanyController::onInit()
{
    BaseCompanyCreationController::onInit();
    const Navigator *navigator = Navigator::instance();
    email = navigator ? RouteEmail::from(navigator->arguments()) : QString();
}

QCoro::Task<> CompanyController::submitCompanyCreation()
{
    const auto alive = aliveGuard();
    RegistrationCompany company{.name = organisationName, .email = email};
    const auto created = co_await companiesRepository.createCompany(std::move(company));
    if (!alive())
        co_return;
    // The refresh runs even after a refused creation, but its result counts only after a
    // successful one: a failed refresh then shows the failure overlay and the sign-in still goes
    // on.
    const bool refreshed = co_await ApiClient::instance().refreshNow();
    if (!alive())
        co_return;
    if (created.isSuccess()) {
        if (!refreshed)
            showAnimatedContainer(false);
        co_await successLogin();
    } else {
        // One overlay for a refused creation, whatever the refresh answered.
        qCWarning(lcSignIn) << "createCompany failed:" << created.failure().kindName();
        showAnimatedContainer(false);
    }
    if (alive())
        isLoading = false;
}

QCoro::Task<> CompanyController::successLogin()
{
    const auto alive = aliveGuard();
    try {
        const MeRepository repository{MeProvider(ApiClient::instance().httpClient())};
        const auto answer = co_await repository.getMe();
        if (!alive())
            co_return;
        if (answer.isSuccess()) {
            // The role and the refresh mark come after the awaited setUserData, so they act on the
            // new user. A failed load skips this block, yet the main menu still opens.
            if (MainMenuUserSink *mainMenu = MainMenuUserHandover::registered()) {
                Me user = answer.value();
                co_await mainMenu->setUserData(std::move(user));
                if (!alive())
                    co_return;
                mainMenu->ensureSelectedCompanyRole();
                mainMenu->markNeedsRefreshOnNextPageOpen();
            }
        }
        if (Navigator *navigator = Navigator::instance())
            navigator->offAllNamed(RouteName::mainMenuPage);
        isLoading = false;
    } catch (const std::exception &error) {
        qCWarning(lcSignIn) << "company completion failed:" << error.what();
        if (alive())
            isLoading = false;
    }
}
