#pragma once

#include "common/models/company_user_model.h"

#include <functional>
#include <optional>

// What the journal asks of the main menu's session: the signed-in user, the role and the
// selected company. The composition root installs them; without them the user is nobody, an
// owner, and no company is selected.
struct JournalHooks {
    std::function<QString()> userId;
    // The signed-in user with e-mail, name and picture; without it a user of the id alone.
    std::function<Me()> user;
    std::function<bool()> isEmployee;
    // The selected company of the user's selected role, when its company is known.
    std::function<std::optional<CompanyShortBase>()> selectedCompany;

    static JournalHooks &installed();

    // The installed answers, with the defaults above.
    static QString currentUserId();
    static Me currentUser();
    static bool currentIsEmployee();
    static std::optional<CompanyShortBase> currentCompany();
};
