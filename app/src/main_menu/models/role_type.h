#pragma once

#include <QString>

// Role types come from the backend and from invitation links in whatever case and spacing
// they were written; every comparison goes through one normalised form, while the raw
// text is kept for display.
class RoleType {
public:
    RoleType() = delete;

    static QString normalized(const QString &type) { return type.trimmed().toLower(); }
    static bool is(const QString &type, const QString &normalizedRole) { return normalized(type) == normalizedRole; }

    // Owners and admins manage a company; experts and employees only work in it.
    static bool canManage(const QString &type);
    static bool isOwner(const QString &type);
    static bool isLimited(const QString &type);
    // The translated title of the role ("" for a type outside the four known roles).
    static QString title(const QString &type);
};
