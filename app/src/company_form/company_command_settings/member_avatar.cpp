/*
 * Sets up the shared avatar as a 28-pixel square for one member, handing on an empty user id as no
 * colour key at all.
 */
#include "company_form/company_command_settings/member_avatar.h"

MemberAvatar::MemberAvatar(const std::optional<QString> &avatarUrl, const QString &displayName, const QString &userId,
                           QWidget *parent)
    : AvatarImage({.imageUrl = avatarUrl,
                   .name = displayName,
                   .size = 28,
                   .colorKey = userId.isEmpty() ? std::nullopt : std::optional<QString>(userId),
                   .isSquare = true,
                   .cornerRadius = 6},
                  parent)
{
    setFixedSize(28, 28);
}
