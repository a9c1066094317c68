#pragma once

#include "common/models/company_user_model.h"

#include <QString>

#include <functional>

// What the staff pages need of other parts of the application; the application installs
// them at start. One that is not installed answers as nobody signed in / does nothing.
struct StaffPageHooks {
    // The signed-in user's id ("" while nobody is signed in).
    std::function<QString()> currentUserId;
    // The main menu's leave-company confirmation for the viewer's role entry.
    std::function<void(const MeRoleEntry &entry)> leaveCompany;
    // The video guide dialog of an application asset.
    std::function<void(const QString &asset)> showVideoGuide;

    static StaffPageHooks &installed();
};
