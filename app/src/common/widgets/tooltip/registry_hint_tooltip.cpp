/*
 * Gives widgets and painted views one hint look through the shared textStyle(). PaintedHint
 * remembers the last message and box, in the view's coordinates, and maps them to the window only
 * when it places the bubble.
 */
#include "common/widgets/tooltip/registry_hint_tooltip.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"

RegistryHintTooltip::RegistryHintTooltip(QWidget *child, const QString &message, QWidget *parent)
    : RegistryStyledTooltip(child, RegistryTooltipOptions{.message = message, .wordsPerLine = 0, .textStyle = textStyle()}, parent)
{
}

QWidget *RegistryHintTooltip::wrap(QWidget *child, const QString &message)
{
    if (message.trimmed().isEmpty())
        return child;
    // The wrapper has no parent yet; the caller places it in its own layout or parent.
    return new RegistryHintTooltip(child, message);
}

TextStyle RegistryHintTooltip::textStyle()
{
    return KitText::style(KitColors::black, 10, 300);
}

void PaintedHint::show(const QWidget &view, const QRect &anchor, const QString &message)
{
    const QString trimmed = message.trimmed();
    if (trimmed.isEmpty()) {
        hide();
        return;
    }
    // Repeated calls for the same part stop here. isShown() is asked too, so a bubble that is gone
    // comes back.
    if (_shown.isShown() && trimmed == _message && anchor == _anchor)
        return;
    _message = trimmed;
    _anchor = anchor;
    const QWidget *area = view.window();
    _shown.showBeside(trimmed, RegistryHintTooltip::textStyle(), QRect(view.mapTo(area, anchor.topLeft()), anchor.size()));
}

void PaintedHint::showAtPointer(const QWidget &view, QPoint pointer, const QString &message)
{
    const QString trimmed = message.trimmed();
    if (trimmed.isEmpty()) {
        hide();
        return;
    }
    const QWidget *area = view.window();
    const TextStyle style = RegistryHintTooltip::textStyle();
    // The offset 0 selects the default distance of 18 below the pointer.
    const QRect place = RegistryStyledTooltip::cursorTooltipRect(view.mapTo(area, pointer), area->size(),
                                                                 TooltipBubble::measure(trimmed, style), 0);
    _message = trimmed;
    // A one-pixel box stands for the pointer, so a later show() with a larger box is placed anew.
    _anchor = QRect(pointer, QSize(1, 1));
    _shown.show(trimmed, style, place.topLeft());
}

void PaintedHint::hide()
{
    _shown.hide();
    _message.clear();
    _anchor = {};
}
