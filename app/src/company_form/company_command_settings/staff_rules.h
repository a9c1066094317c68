#pragma once

#include "common/models/company_user_model.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The decisions of the staff page that need no widget and no request: who is shown for a
// search, what the viewer may do with a row, and how a member's contact texts become links.
// Role types are the backend's wire texts and are compared exactly.
namespace StaffRules {

// The member's user id; "" without a user.
QString userIdOf(const RoleCompanyEntry &entry);
// The name, else the e-mail, else "" (the avatar's and the dialogs' display name).
QString displayNameOf(const RoleCompanyEntry &entry);

// Members whose name or e-mail contains the trimmed query in any case, in their order; a
// blank query keeps everybody.
QList<RoleCompanyEntry> filterMembers(const QList<RoleCompanyEntry> &members, const QString &query);

// What the viewer of the page may do: owners and administrators manage the staff, employees
// and experts only read the list.
bool managesStaff(const QString &viewerRole);

// The viewer's own row: the member's user id is the signed-in user's (never for a member
// without a user, nor while nobody is signed in).
bool isCurrentUserRow(const RoleCompanyEntry &entry, const QString &currentUserId);
// Never an owner's role, never one's own; only for a viewer who manages the staff.
bool canEditMemberRole(const QString &viewerRole, const RoleCompanyEntry &entry, const QString &currentUserId);
// Never an owner; one's own row only for an administrator (who then leaves the company);
// only for a viewer who manages the staff.
bool canDeleteMember(const QString &viewerRole, const RoleCompanyEntry &entry, const QString &currentUserId);

// A "tel:" link of the typed phone: a text that already starts with "tel:" as it stands,
// otherwise the text without blanks, hyphens and parentheses; nothing when nothing is left.
std::optional<QUrl> phoneLinkOf(const QString &phone);
// The trimmed messenger text with "https://" in front unless it starts with "http://" or
// "https://"; nothing for a blank text.
std::optional<QString> messengerLinkOf(const QString &link);
// The rule of the messenger field: blank is valid (no link); otherwise it must start with
// "https://" or "http://" and name a host.
bool isMessengerLinkValid(const QString &link);

} // namespace StaffRules
