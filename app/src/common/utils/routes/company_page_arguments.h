#pragma once

#include "common/models/company_user_model.h"

#include <QVariantMap>

#include <optional>

// "/companyFormPage" and "/companyCommandPage", the settings and the staff of a company:
// the user's role in it, as the main menu has it selected.
struct CompanyPageArguments {
    MeRoleEntry meRoleEntry;

    QVariantMap toMap() const;
    // Absent without the role.
    static std::optional<CompanyPageArguments> read(const QVariantMap &arguments);
};
