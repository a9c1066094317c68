/*
 * Answers the staff page's questions as plain functions without state: the name to show, the rows
 * that match a search, the actions a viewer has, and the links made from contact texts. The
 * permission checks build on each other: managesStaff comes first, then the owner check, then
 * isCurrentUserRow, which compares ids from userIdOf.
 */
#include "company_form/company_command_settings/staff_rules.h"

namespace StaffRules {

QString userIdOf(const RoleCompanyEntry &entry)
{
    return entry.user ? entry.user->id : QString();
}

QString displayNameOf(const RoleCompanyEntry &entry)
{
    if (!entry.user)
        return {};
    // A name of blanks only counts as missing and gives way to the e-mail; any other name is
    // returned untrimmed.
    if (entry.user->name && !entry.user->name->trimmed().isEmpty())
        return *entry.user->name;
    return entry.user->email;
}

QList<RoleCompanyEntry> filterMembers(const QList<RoleCompanyEntry> &members, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return members;
    QList<RoleCompanyEntry> kept;
    for (const RoleCompanyEntry &entry : members) {
        // An entry without a user is searched as two empty texts, so it drops out as soon as the
        // query is not blank.
        const QString name = entry.user ? entry.user->name.value_or(QString()).toLower() : QString();
        const QString email = entry.user ? entry.user->email.toLower() : QString();
        if (name.contains(needle) || email.contains(needle))
            kept.append(entry);
    }
    return kept;
}

bool managesStaff(const QString &viewerRole)
{
    return viewerRole == RolesConst::owner || viewerRole == RolesConst::admin;
}

bool isCurrentUserRow(const RoleCompanyEntry &entry, const QString &currentUserId)
{
    const QString id = userIdOf(entry);
    // Without the empty check, a member without a user would match a viewer who is not signed in,
    // as both ids are "".
    return !id.isEmpty() && id == currentUserId;
}

bool canEditMemberRole(const QString &viewerRole, const RoleCompanyEntry &entry, const QString &currentUserId)
{
    if (!managesStaff(viewerRole) || entry.type == RolesConst::owner)
        return false;
    return !isCurrentUserRow(entry, currentUserId);
}

bool canDeleteMember(const QString &viewerRole, const RoleCompanyEntry &entry, const QString &currentUserId)
{
    if (!managesStaff(viewerRole) || entry.type == RolesConst::owner)
        return false;
    // Owner rows have already been refused above, so this decides only for the viewer's own row of
    // another type: an admin may remove it, an owner may not.
    if (isCurrentUserRow(entry, currentUserId))
        return viewerRole == RolesConst::admin;
    return true;
}

std::optional<QUrl> phoneLinkOf(const QString &phone)
{
    // The field holds what a member typed, a "tel:" link with parameters included. Only a
    // leading "+" and the digits are handed to the desktop; parameters after ";" and every
    // other character stay in the field's text.
    QStringView number = QStringView(phone).trimmed();
    // For example, "TEL:+1 (555) 010-20;ext=5" loses its prefix here and its parameters next, and
    // the loop turns the rest into "+155501020".
    if (number.startsWith(u"tel:", Qt::CaseInsensitive))
        number = number.mid(4);
    if (const qsizetype parameters = number.indexOf(u';'); parameters >= 0)
        number = number.first(parameters);
    QString dialled;
    for (const QChar c : number) {
        if (c >= u'0' && c <= u'9')
            dialled += c;
        else if (c == u'+' && dialled.isEmpty())
            dialled = QStringLiteral("+");
    }
    // A lone plus holds no number to dial, so it gives no link, like a text without digits.
    if (dialled.isEmpty() || dialled == u"+")
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(dialled);
    return url;
}

std::optional<QString> messengerLinkOf(const QString &link)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.startsWith(QStringLiteral("http://")) || trimmed.startsWith(QStringLiteral("https://")))
        return trimmed;
    return QStringLiteral("https://") + trimmed;
}

bool isMessengerLinkValid(const QString &link)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return true;
    if (!trimmed.startsWith(QStringLiteral("https://")) && !trimmed.startsWith(QStringLiteral("http://")))
        return false;
    const QUrl url(trimmed, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

} // namespace StaffRules
