#pragma once

#include "common/models/company_user_model.h"

#include <QBindable>
#include <QCoroTask>
#include <QString>

#include <functional>

class OverlayEntry;

// What the company settings and the deletion code page need of the main menu; the
// application installs them at start. One that is not installed answers as nobody signed in
// and does nothing, exactly as when the main menu's controller is not registered.
struct CompanyHooks {
    // The signed-in user's e-mail ("" while nobody is signed in).
    std::function<QString()> userEmail;
    // Whether the entry's role owns the company (no pop-up).
    std::function<bool(const MeRoleEntry &entry)> isOwner;
    // The no-access dialog naming the entry's role.
    std::function<void(const MeRoleEntry &entry)> showOwnerOnlyPopUp;
    // A saved company: the main menu's entries and selection take its new short form.
    std::function<void(const CompanyBase &company, const MeRoleEntry &entry)> companySaved;
    // A deleted company leaves the main menu's list (and its selection).
    std::function<QCoro::Task<>(MeRoleEntry entry)> companyDeleted;

    // The main menu's deletion confirmation for the entry: `confirm` on its red button,
    // `cancel` on its cancel button, busy while `busy` holds. Returns the dialog's layer.
    struct DeleteDialog {
        std::function<void()> confirm;
        std::function<void()> cancel;
        QBindable<bool> busy;
    };
    std::function<OverlayEntry *(const MeRoleEntry &entry, DeleteDialog actions)> showDeleteCompanyDialog;

    static CompanyHooks &installed();
};
