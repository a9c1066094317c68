#pragma once

#include "common/widgets/avatars/avatar_image.h"

// A member's picture in the staff rows: 28 × 28 with corners of 6, the initial on the
// member's gradient when there is no picture.
class MemberAvatar : public AvatarImage {
    Q_OBJECT
public:
    MemberAvatar(const std::optional<QString> &avatarUrl, const QString &displayName, const QString &userId,
                 QWidget *parent = nullptr);
};
