/*
 * Creates a company and then makes the running session use it: renew the tokens, reload the roles,
 * select the company, close the page. submitCompanyCreation stores the created company and hands a
 * copy to _handleSuccess, so when the token renewal fails, a new press starts again from there. A
 * failed creation or renewal sets isLoading back, and the steps that concern the main menu go
 * through hooks that may be empty.
 */
#include "registration/add_company/add_company_page_controller.h"

#include "common/data/api_client.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "login/application/auth_log.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "registration/add_company/add_company_hooks.h"

AddCompanyPageController::AddCompanyPageController(RetryOptions retryOptions)
    : companiesRepository(CompaniesProvider(ApiClient::instance().httpClient(), std::move(retryOptions)))
{
}

QCoro::Task<> AddCompanyPageController::submitCompanyCreation()
{
    const auto alive = aliveGuard();
    if (!createdCompany) {
        const auto &email = AddCompanyHooks::installed().userEmail;
        // An uninstalled hook gives an empty e-mail; calling an empty std::function would throw.
        RegistrationCompany body{.name = organisationName, .email = email ? email() : QString()};
        const auto created = co_await companiesRepository.createCompany(std::move(body));
        if (!alive())
            co_return;
        if (created.isFailure()) {
            qCWarning(lcSignIn) << "createCompany failed:" << created.failure().kindName();
            showAnimatedContainer(false);
            isLoading = false;
            co_return;
        }
        createdCompany = created.value();
    }
    CompanyBase company = *createdCompany;
    co_await _handleSuccess(std::move(company));
}

QCoro::Task<> AddCompanyPageController::_handleSuccess(CompanyBase company)
{
    const auto alive = aliveGuard();
    const bool refreshed = co_await ApiClient::instance().refreshNow();
    if (!alive())
        co_return;
    if (!refreshed) {
        showAnimatedContainer(false);
        isLoading = false;
        co_return;
    }
    const AddCompanyHooks &hooks = AddCompanyHooks::installed();
    QList<MeRoleEntry> roles;
    if (hooks.reloadRoles) {
        roles = co_await hooks.reloadRoles();
        if (!alive())
            co_return;
    }
    std::optional<MeRoleEntry> entry;
    // There is no break, so of several matching entries the last one counts.
    for (const MeRoleEntry &role : roles) {
        if (role.companyBase && role.companyBase->id == company.id)
            entry = role;
    }
    if (!entry) {
        // The reloaded roles may lag behind the creation: the creator owns the company.
        entry = MeRoleEntry{.type = RolesConst::owner, .companyBase = company.toCompanyShort()};
        if (hooks.addRole)
            hooks.addRole(*entry);
    }
    if (hooks.selectCompany) {
        MeRoleEntry selected = *entry;
        co_await hooks.selectCompany(std::move(selected));
        if (!alive())
            co_return;
    }
    if (Navigator *navigator = Navigator::instance()) {
        // The page closes, and with it a dialog it was opened from or that stands over it,
        // so the success shows over the page the user came from.
        for (int step = 0; step < 4 && navigator->canPop(); ++step) {
            const QStringList stack = navigator->stack();
            // From a stack of the menu and this page, the first step goes back and the second
            // finds neither dialog nor page and stops. The bound of four ends the loop even if a
            // route does not close.
            const bool dialogOnTop = stack.last() != navigator->currentRoute();
            if (!dialogOnTop && !stack.contains(RouteName::addCompanyPage))
                break;
            navigator->back();
        }
    }
    showAnimatedContainerWithText(translate(QStringLiteral("company_created")));
    // Going back may have destroyed this controller, so the guard is asked before the member is
    // written.
    if (alive())
        isLoading = false;
}
