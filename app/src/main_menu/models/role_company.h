#pragma once

#include "common/models/company_user_model.h"

#include <QString>

// The name of the role's company; "" when the role names none.
inline QString roleCompanyName(const MeRoleEntry &entry)
{
    return entry.companyBase ? entry.companyBase->name : QString();
}
