/*
 * Builds the kit's single-text boxes, each a word-wrapped StyledLabel inside a TintedContainer.
 * Most subclasses only fix a colour, radius, padding and alignment and hand them down with the tap
 * action, so painting stays in the base class. GrayContainer adds state: its mouse handlers feed
 * one setter, which picks the fill. OfflineInfoContainer passes its label to TintedContainer
 * directly, as markup joined from two strings.
 */
#include "common/widgets/containers/text_containers.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

#include <QMouseEvent>

namespace {

// Fractions are cut off, not rounded: a horizontal padding of 8.9 gives 8 on the left and right.
QMargins padding(double horizontal, double vertical)
{
    return QMargins(int(horizontal), int(vertical), int(horizontal), int(vertical));
}

const QColor lavender = KitColors::lavender;

TextStyle light14(const QColor &color)
{
    return KitText::style(color, 14, 300);
}

// The label has no parent yet; adding it to the box's layout in TintedContainer gives it one, and
// with it an owner.
StyledLabel *wrappingLabel(const QString &text, const TextStyle &style)
{
    auto *label = new StyledLabel(text, style);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The label goes through the base as a plain QWidget and is fetched back with child(). The base is
// constructed before _label, so child() is already set, and the cast holds because wrappingLabel
// makes a StyledLabel.
TextContainer::TextContainer(const QString &text, const TextStyle &style, Look look, std::function<void()> onTap,
                             Qt::Alignment alignment, QWidget *parent)
    : TintedContainer(wrappingLabel(text, style), look, std::move(onTap), parent)
    , _label(static_cast<StyledLabel *>(child()))
{
    _label->setAlignment(alignment);
}

QString TextContainer::text() const
{
    return _label->text();
}

PurpleContainer::PurpleContainer(const QString &text, std::function<void()> onTap, const TextStyle &textStyle,
                                 QWidget *parent)
    : TextContainer(text, textStyle, {.fill = lavender, .radius = 8, .padding = padding(8, 6)}, std::move(onTap),
                    Qt::AlignLeft | Qt::AlignVCenter, parent)
{
}

PurpleClickableTextContainer::PurpleClickableTextContainer(const QString &text, std::function<void()> onTap,
                                                           QWidget *parent)
    : TextContainer(text, light14(KitColors::purple), {.fill = lavender, .radius = 6, .padding = padding(8, 6)},
                    std::move(onTap), Qt::AlignLeft | Qt::AlignVCenter, parent)
{
}

AlertClickableTextContainer::AlertClickableTextContainer(const QString &text, std::function<void()> onTap,
                                                         QWidget *parent)
    : TextContainer(text, light14(KitColors::errorRed),
                    {.fill = QColor(0xFFFAE9E9u), .radius = 6, .padding = padding(8, 11)}, std::move(onTap),
                    Qt::AlignCenter, parent)
{
}

// No fill is given, so the look's transparent default lets whatever lies behind show inside the
// outline.
GrayBorderedTextContainer::GrayBorderedTextContainer(const QString &text, std::function<void()> onTap,
                                                     double horizontalPadding, double verticalPadding,
                                                     const TextStyle &textStyle, QWidget *parent)
    : TextContainer(text, textStyle,
                    {.border = KitColors::border, .radius = 8, .padding = padding(horizontalPadding, verticalPadding)},
                    std::move(onTap), Qt::AlignLeft | Qt::AlignVCenter, parent)
{
}

TextStyle GrayBorderedTextContainer::lightBlack14()
{
    return light14(KitColors::black);
}

GrayContainer::GrayContainer(const QString &text, std::function<void()> onTap, double horizontalPadding,
                             double verticalPadding, const TextStyle &textStyle, QWidget *parent)
    : TextContainer(text, textStyle,
                    {.fill = KitColors::inactive, .radius = 8, .padding = padding(horizontalPadding, verticalPadding)},
                    std::move(onTap), Qt::AlignLeft | Qt::AlignVCenter, parent)
{
}

// Takes both flags at once, so each handler changes its own and passes the other as it stands. On
// a wide window, leaving while pressed gives hovered false and pressed true, and the box stays
// dark until the release.
void GrayContainer::_setState(bool hovered, bool pressed)
{
    // The state follows the pointer only where the shade is shown: on wide windows.
    if (!CustomSizeSelection::isMoreThen550(this))
        return;
    _isHovered = hovered;
    _isPressed = pressed;
    // setFill ignores an unchanged colour, so a press on a box already hovered causes no repaint.
    setFill(_isHovered || _isPressed ? KitColors::inactiveHover : KitColors::inactive);
}

void GrayContainer::enterEvent(QEnterEvent *event)
{
    TextContainer::enterEvent(event);
    _setState(true, _isPressed);
}

void GrayContainer::leaveEvent(QEvent *event)
{
    TextContainer::leaveEvent(event);
    _setState(false, _isPressed);
}

void GrayContainer::mousePressEvent(QMouseEvent *event)
{
    _setState(_isHovered, true);
    TextContainer::mousePressEvent(event);
}

void GrayContainer::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag changes before the base class sees the release, where the tap action may run, so on
    // a wide window that action finds isPressed() already false.
    _setState(_isHovered, false);
    TextContainer::mouseReleaseEvent(event);
}

PurpleTextContainer::PurpleTextContainer(const QString &text, QWidget *parent)
    : TextContainer(text, GrayBorderedTextContainer::lightBlack14(),
                    {.fill = lavender, .radius = 12, .padding = padding(12, 12)}, {}, Qt::AlignLeft | Qt::AlignVCenter,
                    parent)
{
}

AdditionalInfoTextContainers::AdditionalInfoTextContainers(const QString &text, const TextStyle &textStyle,
                                                           QWidget *parent)
    : TextContainer(text, textStyle, {.fill = lavender, .radius = 8, .padding = padding(12, 12)}, {},
                    Qt::AlignLeft | Qt::AlignVCenter, parent)
{
    // Expanding makes the box take the spare width of its layout, while the height still follows
    // the size hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

OfflineInfoContainer::OfflineInfoContainer(const QString &description, QWidget *parent)
    : TintedContainer(wrappingLabel(paragraph(translate(QStringLiteral("no_internet_header")), description),
                                    GrayBorderedTextContainer::lightBlack14()),
                      {.fill = QColor(0xFFFBF3E7u), .radius = 12, .padding = padding(16, 12)}, {}, parent)
{
    // The text is markup, so the format is stated outright; shown as plain text, the span tags
    // would appear literally.
    static_cast<StyledLabel *>(child())->setTextFormat(Qt::RichText);
}

QString OfflineInfoContainer::paragraph(const QString &header, const QString &description)
{
    // One arg call fills all three places in a single pass, so a "%1" inside the header or
    // description stays as text instead of being replaced.
    return QStringLiteral("<span style=\"color:%1\">%2</span> %3")
        .arg(KitColors::warningOrange.name(), header.toHtmlEscaped(), description.toHtmlEscaped());
}
