/*
 * Builds the concrete text and component buttons on KitButton: each one supplies a look(), and
 * some also change the size, the content or the margins. The two style base classes hold label
 * styles, which look() reads back on each call, so a style or colour setter only stores its value
 * and calls refresh(). Concrete constructors set up their sizes and child first and finish with
 * refresh(), which by then reaches their own look(); KeyboardButton relies on the call in
 * BlackButton.
 */
#include "common/widgets/buttons/labelled_buttons.h"

#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/button_text_styles.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

#include <QPainter>

namespace Styles = ButtonTextStyles;

// No refresh() here: look() is still pure virtual while this constructor runs, so the subclass has
// to make the call. The same holds for DualStyleButton.
SingleStyleButton::SingleStyleButton(ButtonOptions options, TextStyle style, QWidget *parent)
    : KitButton(std::move(options), parent)
    , _style(std::move(style))
{
}

void SingleStyleButton::setTextStyle(const TextStyle &style)
{
    _style = style;
    refresh();
}

DualStyleButton::DualStyleButton(ButtonOptions options, TextStyle active, TextStyle inactive, QWidget *parent)
    : KitButton(std::move(options), parent)
    , _activeStyle(std::move(active))
    , _inactiveStyle(std::move(inactive))
{
}

void DualStyleButton::setTextStyles(const TextStyle &active, const TextStyle &inactive)
{
    _activeStyle = active;
    _inactiveStyle = inactive;
    refresh();
}

KitButton::Look DualStyleButton::purpleDoneLook() const
{
    if (!isActive())
        return {KitColors::inactive, {}, _inactiveStyle, KitColors::white};
    // isHighlighted() also requires that taps are taken, so an active button that is loading stays
    // plain purple under the pointer.
    return {isHighlighted() ? KitColors::purpleHover : KitColors::purple, {}, _activeStyle, KitColors::white};
}

BlackButton::BlackButton(ButtonOptions options, QWidget *parent)
    : DualStyleButton(std::move(options), Styles::labelOnDark(), Styles::inactiveLabel(), parent)
    , _color(KitColors::black)
{
    refresh();
}

void BlackButton::setColor(const QColor &color)
{
    _color = color;
    refresh();
}

void BlackButton::setHorizontalPadding(qreal padding)
{
    // Replaces the whole padding, so any vertical padding set earlier becomes 0.
    setPadding({padding, 0, padding, 0});
}

KitButton::Look BlackButton::look() const
{
    return {isActive() ? _color : KitColors::inactive, {}, stateStyle(), KitColors::white};
}

WhiteButton::WhiteButton(ButtonOptions options, QWidget *parent)
    : SingleStyleButton(std::move(options), Styles::labelOnLight(), parent)
{
    refresh();
}

KitButton::Look WhiteButton::look() const
{
    // The frame keeps the same grey in both states; when inactive only the fill gets paler, while
    // the label style and the dots stay as they are.
    return {isActive() ? KitColors::inactive : KitColors::whiteInactive, KitColors::inactive, textStyle(), KitColors::black};
}

WhiteButtonConstrainted::WhiteButtonConstrainted(ButtonOptions options, QWidget *parent)
    : KitButton(std::move(options), parent)
{
    refresh();
}

KitButton::Look WhiteButtonConstrainted::look() const
{
    // isActive() is not consulted, in line with takesTaps(): setActive(false) changes neither the
    // colours nor the taps.
    return {KitColors::inactive, {}, Styles::labelOnLight(), KitColors::black};
}

// Recomputes the side margins from the current screen padding on each layout pass. With a side of
// 16, a widget 400 wide holds a button 368 wide. The event may be null, since refresh() calls this
// directly, including from the constructor.
void WhiteButtonConstrainted::resizeEvent(QResizeEvent *event)
{
    const qreal side = ScreenPadding::getScreenPadding(this);
    const QMarginsF outer(side, 12, side, 0);
    // setOuterMargins() calls refresh(), which enters this method again. The comparison ends that
    // recursion: on the second pass the margins already match.
    if (buttonRect() != QRectF(rect()).marginsRemoved(outer))
        setOuterMargins(outer);
    KitButton::resizeEvent(event);
}

WhiteButtonWithChild::WhiteButtonWithChild(ButtonOptions options, QWidget *child, QWidget *parent)
    : KitButton(std::move(options), parent)
{
    // The child becomes this button's own, and because hasDots() is false it stays visible even if
    // the loading flag is set.
    setContent(child);
    refresh();
}

KitButton::Look WhiteButtonWithChild::look() const
{
    return {KitColors::inactive, KitColors::inactive, Styles::labelOnLight(), KitColors::black};
}

WhiteButtonLight::WhiteButtonLight(ButtonOptions options, QWidget *child, QWidget *parent)
    : KitButton(std::move(options), parent)
{
    setNominalHeight(34);
    // The nominal height only lowers the size hint from the default 48; the fixed height holds the
    // button at 34 even when the child asks for more.
    setFixedHeight(34);
    setContent(child);
    refresh();
}

KitButton::Look WhiteButtonLight::look() const
{
    return {KitColors::inactive, KitColors::inactive, Styles::labelOnLight(), KitColors::black};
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
    // Fill and frame share one colour, so the frame does not stand out; the same pairing is used
    // in PurpleButton.
    return {KitColors::lavender, KitColors::lavender, Styles::purpleLabel(), KitColors::purple};
}

PurpleButton::PurpleButton(ButtonOptions options, QWidget *parent)
    : SingleStyleButton(std::move(options), Styles::purpleLabel(), parent)
{
    refresh();
}

KitButton::Look PurpleButton::look() const
{
    return {KitColors::lavender, KitColors::lavender, textStyle(), KitColors::purple};
}

DonePurpleButton::DonePurpleButton(ButtonOptions options, QWidget *parent)
    : DualStyleButton(std::move(options), Styles::labelOnDark(), Styles::inactiveLabel(), parent)
{
    refresh();
}

void DonePurpleButton::setContentPadding(qreal horizontal, qreal vertical)
{
    setPadding({horizontal, vertical, horizontal, vertical});
}

RedButton::RedButton(ButtonOptions options, QWidget *parent)
    : SingleStyleButton(std::move(options), Styles::labelOnDark(), parent)
{
    refresh();
}

KitButton::Look RedButton::look() const
{
    return {isActive() ? KitColors::destructiveRed : KitColors::inactive, {}, textStyle(), KitColors::white};
}

DoneButtonSmall::DoneButtonSmall(ButtonOptions options, QWidget *parent)
    : DualStyleButton(std::move(options), Styles::smallLabel(), Styles::smallInactiveLabel(), parent)
{
    // With no nominal height, the hint is the dots' height plus 24 of padding. The width is the
    // label's plus 24 from sizeHint() and 42 of padding, so a label 100 wide gives 166, unless the
    // dots are wider.
    setNominalHeight(0);
    setPadding({21, 12, 21, 12});
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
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
        // The shade is found by comparing with the two known colours; a button of another colour
        // looks the same under the pointer.
        if (_color == KitColors::purple)
            background = KitColors::purpleHover;
        else if (_color == KitColors::inactive)
            background = KitColors::inactiveHover;
    }
    return {background, {}, Styles::labelOnDark(), KitColors::white};
}

KeyboardButton::KeyboardButton(std::function<void()> onPressed, const QString &label, bool isVisible, int minWidth,
                               QWidget *parent)
    : BlackButton({.onPressed = std::move(onPressed), .label = label}, parent)
{
    // The hint and the maximum are both 36, so the inherited default of 48 does not apply and a
    // layout cannot stretch the button higher.
    setNominalHeight(36);
    setMinimumWidth(minWidth);
    setMaximumHeight(36);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setVisible(isVisible);
}

QRect KeyboardButton::placement(const QRect &page, QSize size)
{
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. On a 400 x 800 page
    // at the origin, a button of 88 x 36 lands at x = 400 - 20 - 88 = 292 and y = 800 - 12 - 36 =
    // 752.
    return {page.right() + 1 - 20 - size.width(), page.bottom() + 1 - 12 - size.height(), size.width(), size.height()};
}

OldPurpleButtonWithAdditionalText::OldPurpleButtonWithAdditionalText(ButtonOptions options, QString additionalText,
                                                                     QWidget *parent)
    : KitButton(std::move(options), parent)
    , _additionalText(std::move(additionalText))
    , _labelStyle(Styles::labelOnDark())
{
    // Changes this button's copy of the shared style; it has to come before refresh(), which reads
    // it through look().
    _labelStyle.weight = 400;
    _labelStyle.lineHeight.reset();
    setFixedHeight(48);
    refresh();
}

// Affects the active state only, as look() uses the common inactive style otherwise.
void OldPurpleButtonWithAdditionalText::setLabelStyle(const TextStyle &style)
{
    _labelStyle = style;
    refresh();
}

void OldPurpleButtonWithAdditionalText::setContentPadding(qreal horizontal, qreal vertical)
{
    // The height is fixed at 48 and both ends get the same padding, so the vertical value does not
    // move the two lines.
    setPadding({horizontal, vertical, horizontal, vertical});
}

KitButton::Look OldPurpleButtonWithAdditionalText::look() const
{
    if (!isActive())
        return {KitColors::inactive, KitColors::inactive, Styles::inactiveLabel(), KitColors::white};
    return {isHighlighted() ? KitColors::purpleHover : KitColors::purple, KitColors::purple, _labelStyle, KitColors::white};
}

// Replaces the base painting to stack two lines as one block, centred vertically. In a content
// area 48 high, lines of 20 and 14 start at 24 - 17 = 7 and at 27.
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
