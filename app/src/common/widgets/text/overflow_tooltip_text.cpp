/*
 * Adds a tooltip with the whole text to the clamped text. Hover and press both go through
 * showTooltip(), which asks hasTooltip() afresh each time, so a resize between two hovers is taken
 * into account. Leaving the widget hides the bubble.
 */
#include "common/widgets/text/overflow_tooltip_text.h"

#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/tooltip/registry_styled_tooltip.h"

#include <QMouseEvent>

namespace {

TextStyle lightBlack(double size, std::optional<double> lineHeight)
{
    return KitText::style(KitColors::black, size, 300, lineHeight);
}

} // namespace

OverflowTooltipText::OverflowTooltipText(const QString &text, const TextStyle &style, int maxLines, QWidget *parent)
    : ClampedText(text, style, maxLines, Qt::AlignLeft, parent)
    , _style(style)
    , _maxLines(maxLines)
{
}

QString OverflowTooltipText::_formatTooltipMessage(const QString &text)
{
    return RegistryStyledTooltip::breakEvery(text, 6);
}

bool OverflowTooltipText::hasTooltip() const
{
    if (!CustomSizeSelection::isMoreThen550(this) || width() <= 0)
        return false;
    // The text is laid out again because the memoized lines do not record whether anything was
    // cut.
    return ClampedText::layout(text(), _style, width(), _maxLines).exceeded;
}

void OverflowTooltipText::showTooltip()
{
    if (!hasTooltip())
        return;
    _shown.showBeside(_formatTooltipMessage(text()), lightBlack(12, 1.2), *this);
}

void OverflowTooltipText::enterEvent(QEnterEvent *event)
{
    ClampedText::enterEvent(event);
    showTooltip();
}

void OverflowTooltipText::leaveEvent(QEvent *event)
{
    ClampedText::leaveEvent(event);
    _shown.hide();
}

void OverflowTooltipText::mousePressEvent(QMouseEvent *event)
{
    // The base leaves the press unaccepted, so the parent widget still gets it.
    ClampedText::mousePressEvent(event);
    showTooltip();
}

// A limit of 1000 lines means practically no cut.
SubTitleText::SubTitleText(const QString &text, QWidget *parent)
    : ClampedText(text, lightBlack(14, std::nullopt), 1000, Qt::AlignLeft, parent)
{
}
