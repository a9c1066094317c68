#pragma once

#include "common/models/company_user_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

// What the creation of a further company needs of the main menu; the application installs
// them at start. One that is not installed answers as nobody signed in and does nothing.
struct AddCompanyHooks {
    // The signed-in user's e-mail ("" while nobody is signed in).
    std::function<QString()> userEmail;
    // Reads the user and the user's roles again; completes with the roles the main menu
    // holds afterwards.
    std::function<QCoro::Task<QList<MeRoleEntry>>()> reloadRoles;
    // Appends the entry unless the main menu holds one of its company already.
    std::function<void(const MeRoleEntry &entry)> addRole;
    // Makes the entry's company the selected one and loads its data.
    std::function<QCoro::Task<>(MeRoleEntry entry)> selectCompany;

    static AddCompanyHooks &installed();
};
