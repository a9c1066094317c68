#include "common/widgets/buttons/labelled_buttons.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/button_text_styles.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

#include <QPainter>

using namespace KitColors;
namespace Styles = ButtonTextStyles;

BlackButton::BlackButton(ButtonOptions options, QWidget *parent)
    : KitButton(std::move(options), parent)
    , _color(black)
    , _activeStyle(Styles::labelOnDark())
    , _inactiveStyle(Styles::inactiveLabel())
{
    refresh();
}

void BlackButton::setColor(const QColor &color)
{
    _color = color;
    refresh();
}

void BlackButton::setTextStyles(const TextStyle &active, const TextStyle &inactive)
{
    _activeStyle = active;
    _inactiveStyle = inactive;
    refresh();
}

void BlackButton::setHorizontalPadding(qreal padding)
{
    setPadding({padding, 0, padding, 0});
}

KitButton::Look BlackButton::look() const
{
    return {isActive() ? _color : inactive, {}, isActive() ? _activeStyle : _inactiveStyle, white};
}

WhiteButton::WhiteButton(ButtonOptions options, QWidget *parent)
    : KitButton(std::move(options), parent)
    , _style(Styles::labelOnLight())
{
    refresh();
}

void WhiteButton::setTextStyle(const TextStyle &style)
{
    _style = style;
    refresh();
}

KitButton::Look WhiteButton::look() const
{
    return {isActive() ? inactive : whiteInactive, inactive, _style, black};
}

WhiteButtonConstrainted::WhiteButtonConstrainted(ButtonOptions options, QWidget *parent)
    : KitButton(std::move(options), parent)
{
    refresh();
}

KitButton::Look WhiteButtonConstrainted::look() const
{
    return {inactive, {}, Styles::labelOnLight(), black};
}

void WhiteButtonConstrainted::resizeEvent(QResizeEvent *event)
{
    const qreal side = ScreenPadding::getScreenPadding(this);
    const QMarginsF outer(side, 12, side, 0);
    if (buttonRect() != QRectF(rect()).marginsRemoved(outer))
        setOuterMargins(outer);
    KitButton::resizeEvent(event);
}

WhiteButtonWithChild::WhiteButtonWithChild(ButtonOptions options, QWidget *child, QWidget *parent)
    : KitButton(std::move(options), parent)
{
    setContent(child);
    refresh();
}

KitButton::Look WhiteButtonWithChild::look() const
{
    return {inactive, inactive, Styles::labelOnLight(), black};
}

WhiteButtonLight::WhiteButtonLight(ButtonOptions options, QWidget *child, QWidget *parent)
    : KitButton(std::move(options), parent)
{
    setNominalHeight(34);
    setFixedHeight(34);
    setContent(child);
    refresh();
}

KitButton::Look WhiteButtonLight::look() const
{
    return {inactive, inactive, Styles::labelOnLight(), black};
}

PurpleButtonLight::PurpleButtonLight(ButtonOptions options, QWidget *child, QWidget *parent)
    : KitButton(std::move(options), parent)
{
    setNominalHeight(34);
    setFixedHeight(34);
    setContent(child);
    refresh();
}

KitButton::Look PurpleButtonLight::look() const
{
    return {lavender, lavender, Styles::purpleLabel(), purple};
}

PurpleButton::PurpleButton(ButtonOptions options, QWidget *parent)
    : KitButton(std::move(options), parent)
    , _style(Styles::purpleLabel())
{
    refresh();
}

void PurpleButton::setTextStyle(const TextStyle &style)
{
    _style = style;
    refresh();
}

KitButton::Look PurpleButton::look() const
{
    return {lavender, lavender, _style, purple};
}

DonePurpleButton::DonePurpleButton(ButtonOptions options, QWidget *parent)
    : KitButton(std::move(options), parent)
    , _activeStyle(Styles::labelOnDark())
    , _inactiveStyle(Styles::inactiveLabel())
{
    refresh();
}

void DonePurpleButton::setTextStyles(const TextStyle &active, const TextStyle &inactive)
{
    _activeStyle = active;
    _inactiveStyle = inactive;
    refresh();
}

void DonePurpleButton::setContentPadding(qreal horizontal, qreal vertical)
{
    setPadding({horizontal, vertical, horizontal, vertical});
}

KitButton::Look DonePurpleButton::look() const
{
    if (!isActive())
        return {inactive, {}, _inactiveStyle, white};
    return {isHighlighted() ? purpleHover : purple, {}, _activeStyle, white};
}

RedButton::RedButton(ButtonOptions options, QWidget *parent)
    : KitButton(std::move(options), parent)
    , _style(Styles::labelOnDark())
{
    refresh();
}

void RedButton::setTextStyle(const TextStyle &style)
{
    _style = style;
    refresh();
}

KitButton::Look RedButton::look() const
{
    return {isActive() ? destructiveRed : inactive, {}, _style, white};
}

DoneButtonSmall::DoneButtonSmall(ButtonOptions options, QWidget *parent)
    : KitButton(std::move(options), parent)
    , _activeStyle(Styles::smallLabel())
    , _inactiveStyle(Styles::smallInactiveLabel())
{
    setNominalHeight(0);
    setPadding({21, 12, 21, 12});
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void DoneButtonSmall::setTextStyles(const TextStyle &active, const TextStyle &inactive)
{
    _activeStyle = active;
    _inactiveStyle = inactive;
    refresh();
}

KitButton::Look DoneButtonSmall::look() const
{
    if (!isActive())
        return {inactive, {}, _inactiveStyle, white};
    return {isHighlighted() ? purpleHover : purple, {}, _activeStyle, white};
}

ForwardBlackButtonLarge::ForwardBlackButtonLarge(ButtonOptions options, QColor color, QWidget *parent)
    : KitButton(std::move(options), parent)
    , _color(std::move(color))
{
    setNominalHeight(0);
    setPadding({16, 12, 16, 12});
    refresh();
}

KitButton::Look ForwardBlackButtonLarge::look() const
{
    QColor background = _color;
    if (isHighlighted()) {
        if (_color == purple)
            background = purpleHover;
        else if (_color == inactive)
            background = inactiveHover;
    }
    return {background, {}, Styles::labelOnDark(), white};
}

KeyboardButton::KeyboardButton(std::function<void()> onPressed, const QString &label, bool isVisible, int minWidth,
                               QWidget *parent)
    : BlackButton({.onPressed = std::move(onPressed), .label = label}, parent)
{
    setNominalHeight(36);
    setMinimumWidth(minWidth);
    setMaximumHeight(36);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setVisible(isVisible);
}

QRect KeyboardButton::placement(const QRect &page, QSize size)
{
    return {page.right() + 1 - 20 - size.width(), page.bottom() + 1 - 12 - size.height(), size.width(), size.height()};
}

OldPurpleButtonWithAdditionalText::OldPurpleButtonWithAdditionalText(ButtonOptions options, QString additionalText,
                                                                     QWidget *parent)
    : KitButton(std::move(options), parent)
    , _additionalText(std::move(additionalText))
    , _labelStyle(Styles::labelOnDark())
{
    _labelStyle.weight = 400;
    _labelStyle.lineHeight.reset();
    setFixedHeight(48);
    refresh();
}

void OldPurpleButtonWithAdditionalText::setLabelStyle(const TextStyle &style)
{
    _labelStyle = style;
    refresh();
}

void OldPurpleButtonWithAdditionalText::setContentPadding(qreal horizontal, qreal vertical)
{
    setPadding({horizontal, vertical, horizontal, vertical});
}

KitButton::Look OldPurpleButtonWithAdditionalText::look() const
{
    if (!isActive())
        return {inactive, inactive, Styles::inactiveLabel(), white};
    return {isHighlighted() ? purpleHover : purple, purple, _labelStyle, white};
}

void OldPurpleButtonWithAdditionalText::paintContent(QPainter &painter, const QRectF &contentRect)
{
    const TextStyle second = Styles::additionalText();
    const qreal first = KitText::lineHeight(look().text);
    const qreal below = KitText::lineHeight(second);
    const qreal top = contentRect.center().y() - (first + below) / 2;
    KitText::drawLine(painter, QRectF(contentRect.left(), top, contentRect.width(), first), look().text, label());
    KitText::drawLine(painter, QRectF(contentRect.left(), top + first, contentRect.width(), below), second,
                      _additionalText);
}
