/*
 * Answers questions about a role from its normalised type. A type outside the known roles is
 * neither manager, owner nor limited, and its title is empty.
 */
#include "main_menu/models/role_type.h"

#include "common/models/company_user_model.h"
#include "platform/translations/translations.h"

bool RoleType::canManage(const QString &type)
{
    const QString role = normalized(type);
    return role == RolesConst::owner || role == RolesConst::admin;
}

bool RoleType::isOwner(const QString &type)
{
    return normalized(type) == RolesConst::owner;
}

bool RoleType::isLimited(const QString &type)
{
    const QString role = normalized(type);
    return role == RolesConst::employee || role == RolesConst::expert;
}

QString RoleType::title(const QString &type)
{
    const QString role = normalized(type);
    // Testing first keeps arbitrary text out of the translation key, which is built from the
    // normalised form.
    if (role == RolesConst::owner || role == RolesConst::admin || role == RolesConst::expert || role == RolesConst::employee)
        return translate(QStringLiteral("role_") + role);
    return QString();
}
