/*
 * Measures and paints a bordered button that has two forms, an icon with a one-line label or a
 * bare icon in a square. One predicate picks the form from the options and the window width. The
 * size hints, padding, size policy and painting all ask it, so they have to agree at any width. A
 * window size callback reapplies the form, and the last applied form is remembered so that a
 * resize which changes nothing stops early.
 */
#include "household_registry/presentation/registry_action_button.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/window_size_watcher.h"

#include <QPainter>
#include <QtMath>

namespace {

constexpr qreal iconSide = 16;
constexpr qreal iconGap = 6;
const QMarginsF labelledPadding(16, 8, 16, 8);

TextStyle actionLabelStyle()
{
    return KitText::style(KitColors::black, 14, 300);
}

} // namespace

// The base class copies onTap and label before the options are moved into _options, because bases
// are initialised ahead of members.
RegistryActionButton::RegistryActionButton(RegistryActionButtonOptions options, QWidget *parent)
    : KitButton({.onPressed = options.onTap, .label = options.label}, parent)
    , _options(std::move(options))
{
    setCursor(Qt::PointingHandCursor);
    new WindowSizeWatcher(this, [this] { applyForm(); });
    applyForm();
}

bool RegistryActionButton::showsIconOnly() const
{
    return _options.iconOnly
           || (_options.iconOnlyOnCompactMenu && CustomSizeSelection::getWidth(this) <= compactMenuMaxWidth);
}

void RegistryActionButton::applyForm()
{
    const bool iconOnly = showsIconOnly();
    // The remembered form starts empty, and an empty optional equals neither true nor false, so
    // the call from the constructor gets past this check.
    if (_iconOnlyShown == iconOnly)
        return;
    _iconOnlyShown = iconOnly;
    // The labelled form may give up width down to the label's ellipsis, never more.
    setSizePolicy(iconOnly ? QSizePolicy::Fixed : QSizePolicy::Maximum, QSizePolicy::Fixed);
    setPadding(iconOnly ? QMarginsF() : labelledPadding);
}

QSize RegistryActionButton::sizeHint() const
{
    if (showsIconOnly()) {
        const int side = qCeil(_options.size);
        return {side, side};
    }
    const TextStyle style = actionLabelStyle();
    // A label 60.4 wide gives 16 + 16 + 6 + 60.4 + 16 = 114.4, rounded up to 115, plus one spare
    // pixel against rounding: 116.
    const qreal width = labelledPadding.left() + iconSide + iconGap + KitText::width(style, label())
                        + labelledPadding.right();
    const qreal content = std::max(iconSide, KitText::lineHeight(style));
    const qreal height = std::max(_options.minHeight.value_or(0),
                                  labelledPadding.top() + content + labelledPadding.bottom());
    return QSizeF(qCeil(width) + 1, qCeil(height)).toSize();
}

QSize RegistryActionButton::minimumSizeHint() const
{
    if (showsIconOnly())
        return sizeHint();
    // The label may shrink down to its ellipsis; the icon always shows.
    return {qCeil(labelledPadding.left() + iconSide + labelledPadding.right()), sizeHint().height()};
}

KitButton::Look RegistryActionButton::look() const
{
    return {.background = Qt::transparent, .border = KitColors::border, .text = actionLabelStyle(), .dots = KitColors::black};
}

void RegistryActionButton::paintContent(QPainter &painter, const QRectF &contentRect)
{
    const KitIcon icon{_options.icon, KitColors::black};
    if (showsIconOnly()) {
        const QPointF centre = contentRect.center();
        icon.paint(painter, QRectF(centre.x() - iconSide / 2, centre.y() - iconSide / 2, iconSide, iconSide));
        return;
    }
    const qreal top = contentRect.center().y() - iconSide / 2;
    icon.paint(painter, QRectF(contentRect.left(), top, iconSide, iconSide));
    // The label starts 22 to the right of the icon's left edge, the same icon side and gap that
    // sizeHint counts.
    const QRectF text = contentRect.adjusted(iconSide + iconGap, 0, 0, 0);
    KitText::drawLine(painter, text, look().text, label(), Qt::AlignLeft | Qt::AlignVCenter);
}
