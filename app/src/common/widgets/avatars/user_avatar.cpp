/*
 * Places an avatar and an empty space in a row without margins; the fixed size policy keeps a
 * surrounding layout from stretching it.
 */
#include "common/widgets/avatars/user_avatar.h"

#include <QHBoxLayout>

UserAvatar::UserAvatar(AvatarImage::Options avatar, qreal trailingGap, QWidget *parent)
    : QWidget(parent)
    , _avatar(new AvatarImage(std::move(avatar)))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Adding it to the layout also makes this widget the avatar's parent and owner.
    row->addWidget(_avatar, 0, Qt::AlignVCenter);
    row->addSpacing(qRound(trailingGap));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
