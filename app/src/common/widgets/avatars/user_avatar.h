#pragma once

#include "common/widgets/avatars/avatar_image.h"

#include <QWidget>

// An avatar followed by an empty gap, as wide as both.
class UserAvatar : public QWidget {
    Q_OBJECT
public:
    UserAvatar(AvatarImage::Options avatar, qreal trailingGap, QWidget *parent = nullptr);

    AvatarImage *avatar() const { return _avatar; }

private:
    AvatarImage *_avatar;
};
