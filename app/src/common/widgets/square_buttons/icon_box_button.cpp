/*
 * Builds square buttons around a single centred icon, with the subclasses differing mainly in the
 * size, colours, spacing and action they hand to the base. The base keeps these measures in _box,
 * and setBox derives the fixed size, the corner radius and the pointer behaviour from it. Whether
 * a box reacts to the pointer is decided inside setBox from hasAction(), so a subclass that
 * changes its action must call setBox afterwards.
 */
#include "common/widgets/square_buttons/icon_box_button.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/kit_colors.h"

#include <QPainter>

IconBoxButton::IconBoxButton(std::function<void()> onPressed, KitIcon icon, Box box, QWidget *parent)
    : KitButton({.onPressed = std::move(onPressed)}, parent)
    , _icon(std::move(icon))
{
    setBox(box);
    refresh();
}

void IconBoxButton::setBox(Box box)
{
    _box = box;
    setCornerRadius(box.radius);
    setNominalHeight(0);
    setFixedSize(sizeHint());
    // A box without an action lets mouse events through to the widget beneath, so a caller's tap
    // area around it still gets the click.
    const bool inert = !hasAction();
    setAttribute(Qt::WA_TransparentForMouseEvents, inert);
    if (inert)
        unsetCursor();
    refresh();
}

void IconBoxButton::setIcon(KitIcon icon)
{
    _icon = std::move(icon);
    update();
}

QSize IconBoxButton::sizeHint() const
{
    const int side = qRound(_box.size);
    return {side, side};
}

QRectF IconBoxButton::iconRect() const
{
    // With size 34 and inner space 8 the icon is 34 - 16 = 18 wide and is centred at (17, 17); a
    // given iconSize overrides this.
    const qreal side = _box.iconSize.value_or(_box.size - 2 * _box.innerSpace);
    const QPointF centre = QRectF(rect()).center();
    return {centre - QPointF(side / 2, side / 2), QSizeF(side, side)};
}

KitButton::Look IconBoxButton::look() const
{
    return {_box.fill, _box.border, {}, KitColors::white};
}

void IconBoxButton::paintContent(QPainter &painter, const QRectF &)
{
    _icon.paint(painter, iconRect());
}

// A given colour wins over both defaults, the done purple and the black, and doneIconPath counts
// only when isDone is true.
ForwardBlackButtonMobile::ForwardBlackButtonMobile(std::function<void()> onPressed, bool isLoading, bool isDone,
                                                   std::optional<QColor> color, QString doneIconPath, QWidget *parent)
    : IconBoxButton(std::move(onPressed),
                    {isDone ? std::move(doneIconPath) : KitIcons::arrowRight, KitColors::white},
                    {.size = 34,
                     .fill = color.value_or(isDone ? KitColors::purple : KitColors::black),
                     .innerSpace = 8},
                    parent)
{
    setLoading(isLoading);
}

// An explicit size of 30 leaves an icon of 20, while a default body of 34 leaves 18.
AppBackButton::AppBackButton(std::function<void()> onPressed, std::optional<qreal> size, QWidget *parent)
    : IconBoxButton(std::move(onPressed), {KitIcons::arrowLeft, KitColors::black},
                    {.size = size.value_or(AppBarSizes::getAppBarBodySize()),
                     .border = KitColors::border,
                     .innerSpace = size ? 5.0 : 8.0},
                    parent)
{
}

AppBackButtonWithBackground::AppBackButtonWithBackground(std::function<void()> onPressed, QWidget *parent)
    : IconBoxButton(std::move(onPressed), {KitIcons::arrowLeft, KitColors::black},
                    {.size = 34, .fill = KitColors::page, .innerSpace = 6}, parent)
{
}

// The base is built without an action and so starts inert; the action is set before setBox, which
// then lets the box take the pointer.
RedCircleButton::RedCircleButton(std::function<void()> onPressed, QString iconPath, QWidget *parent)
    : IconBoxButton({}, {std::move(iconPath), KitColors::destructiveRed}, {}, parent)
{
    // It looks and reacts as enabled without an action; a tap then does nothing.
    setOnPressed(onPressed ? std::move(onPressed) : [] {});
    // For a body of 34 the radius is 17, which makes a circle, and the icon is at most 28, the
    // body less 3 on each side.
    const qreal body = AppBarSizes::getAppBarBodySize();
    setBox({.size = body,
            .border = KitColors::destructiveRed,
            .radius = body / 2,
            .innerSpace = 3,
            .iconSize = std::min(AppBarSizes::getAppBarIconSize(), body - 6)});
}

SquareIconButton::SquareIconButton(KitIcon icon, QColor color, qreal size, QWidget *parent)
    : IconBoxButton({}, std::move(icon), {.size = size, .fill = std::move(color), .innerSpace = size / 4}, parent)
{
}

BorderedSquareIconButton::BorderedSquareIconButton(KitIcon icon, std::function<void()> onTap, QWidget *parent)
    : IconBoxButton(std::move(onTap), std::move(icon), {.size = 38, .border = KitColors::border, .innerSpace = 10},
                    parent)
{
    if (hasAction())
        setCursor(Qt::PointingHandCursor);
}

// The fill's alpha of 0x19, 25 out of 255, lets most of the background show through.
AlertContainerButton::AlertContainerButton(KitIcon icon, qreal size, QWidget *parent)
    : IconBoxButton({}, std::move(icon), {.size = size, .fill = QColor::fromRgba(0x19DD3434u), .innerSpace = size / 5}, parent)
{
}

BackgroundContainerButton::BackgroundContainerButton(qreal size, KitIcon icon, std::function<void()> onTap,
                                                     std::optional<QColor> hoverColor, QWidget *parent)
    : IconBoxButton(std::move(onTap), std::move(icon),
                    {.size = size, .fill = KitColors::page, .border = KitColors::border, .innerSpace = size / 4}, parent)
    , _hoverColor(std::move(hoverColor))
{
    if (hasAction())
        setCursor(Qt::PointingHandCursor);
}
