/*
 * Gives TintedContainer five fixed looks: each constructor picks a fill or a border colour and
 * passes the child, padding and action through. Layout, painting and taps stay with the base
 * class.
 */
#include "common/widgets/containers/base_containers.h"

#include "common/widgets/kit_colors.h"

BaseGrayContainer::BaseGrayContainer(QWidget *child, std::function<void()> onTap, QMargins padding, QWidget *parent)
    : TintedContainer(child, {.fill = KitColors::inactive, .padding = padding}, std::move(onTap), parent)
{
}

BaseGrayBorderedContainer::BaseGrayBorderedContainer(QWidget *child, std::function<void()> onTap, QMargins padding,
                                                     QWidget *parent)
    : TintedContainer(child, {.border = KitColors::border, .padding = padding}, std::move(onTap), parent)
{
}

// The colour is 0xAARRGGBB: alpha 0xE5 is 229 of 255, about 90% opaque, so a little of the page
// shows through.
BaseDoneContainer::BaseDoneContainer(QWidget *child, std::function<void()> onTap, QMargins padding, QWidget *parent)
    : TintedContainer(child, {.fill = QColor::fromRgba(0xE5F4F4FDu), .padding = padding}, std::move(onTap), parent)
{
}

BaseDoneContainerDark::BaseDoneContainerDark(QWidget *child, std::function<void()> onTap, QMargins padding,
                                             QWidget *parent)
    : TintedContainer(child, {.fill = KitColors::purple, .padding = padding}, std::move(onTap), parent)
{
}

// Alpha 0x19 is 25 of 255, about 10%, which makes the strong red a pale tint.
BaseAlertContainer::BaseAlertContainer(QWidget *child, std::function<void()> onTap, QMargins padding, QWidget *parent)
    : TintedContainer(child, {.fill = QColor::fromRgba(0x19DD3434u), .padding = padding}, std::move(onTap), parent)
{
}
