/*
 * Connects the company settings and the add-company page to the main menu controller by filling
 * two sets of hooks. Apart from the one for the delete dialog, the hooks look the menu up at the
 * moment they are called, so they follow it as it opens and closes; with no open menu they do
 * nothing or give an empty answer. Changes that take time run as coroutines, which keep the
 * registry pointer and their own copy of the role entry.
 */
#include "app/company_wiring.h"

#include "app/open_main_menu.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "company_form/company_hooks.h"
#include "main_menu/presentation/role/pop_up/role_dialogs.h"
#include "registration/add_company/add_company_hooks.h"

#include <QPointer>

namespace {

// The registry travels into each frame by value, so nothing of the caller must outlive it.
QCoro::Task<> removeCompany(ControllerRegistry *registry, MeRoleEntry entry)
{
    if (MainMenuController *menu = openMainMenu(*registry))
        co_await menu->deleteCompanyFromList(std::move(entry));
}

// Fetches the user's data again and gives the roles the menu then holds; an empty list can mean no
// menu as well as no roles.
QCoro::Task<QList<MeRoleEntry>> reloadRoles(ControllerRegistry *registry)
{
    // The menu can go away during the fetch; the guarded pointer then turns null, and the last
    // line answers with an empty list instead of reading a destroyed controller.
    QPointer<MainMenuController> menu = openMainMenu(*registry);
    if (!menu)
        co_return QList<MeRoleEntry>{};
    co_await menu->fetchUserData();
    co_return menu ? menu->companyRoles.value() : QList<MeRoleEntry>{};
}

QCoro::Task<> selectCompany(ControllerRegistry *registry, MeRoleEntry entry)
{
    if (MainMenuController *menu = openMainMenu(*registry))
        co_await menu->saveSelectedCompany(std::move(entry));
}

QString userEmail(ControllerRegistry &registry)
{
    const MainMenuController *menu = openMainMenu(registry);
    return menu ? menu->userEmail.value() : QString();
}

} // namespace

void installCompanyHooks(ControllerRegistry &registry)
{
    CompanyHooks &company = CompanyHooks::installed();
    company.userEmail = [controllers = &registry] { return userEmail(*controllers); };
    company.isOwner = [controllers = &registry](const MeRoleEntry &entry) {
        const MainMenuController *menu = openMainMenu(*controllers);
        // No open menu counts as not being the owner.
        return menu && menu->hasAccessToThisFunctionalityOnlyOwner(entry);
    };
    company.showOwnerOnlyPopUp = [controllers = &registry](const MeRoleEntry &entry) {
        if (MainMenuController *menu = openMainMenu(*controllers))
            menu->hasAccessToThisFunctionalityOnlyOwnerWithPopUp(entry);
    };
    company.companySaved = [controllers = &registry](const CompanyBase &saved, const MeRoleEntry &entry) {
        if (MainMenuController *menu = openMainMenu(*controllers))
            menu->updateCompany(saved, entry);
    };
    company.companyDeleted = [controllers = &registry](MeRoleEntry entry) {
        return removeCompany(controllers, std::move(entry));
    };
    company.showDeleteCompanyDialog = [](const MeRoleEntry &entry, CompanyHooks::DeleteDialog actions) {
        // The builder copies the entry and the actions, so it does not depend on the hook's
        // arguments still existing when the dialog is built.
        return showKitDialog([entry, actions]() -> DialogFrame * {
            return new DeleteCompanyDialog(
                entry, {.cancel = actions.cancel, .deleteCompany = actions.confirm, .busy = actions.busy});
        });
    };

    AddCompanyHooks &adding = AddCompanyHooks::installed();
    adding.userEmail = [controllers = &registry] { return userEmail(*controllers); };
    adding.reloadRoles = [controllers = &registry] { return reloadRoles(controllers); };
    adding.addRole = [controllers = &registry](const MeRoleEntry &entry) {
        if (MainMenuController *menu = openMainMenu(*controllers))
            menu->addNewCompanyRole(entry);
    };
    adding.selectCompany = [controllers = &registry](MeRoleEntry entry) {
        return selectCompany(controllers, std::move(entry));
    };
}
