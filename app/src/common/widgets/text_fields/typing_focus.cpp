/*
 * Answers focus questions from the window's remembered focus widget.
 */
#include "common/widgets/text_fields/typing_focus.h"

#include <QWidget>

namespace {

QWidget *windowFocus(const QWidget *widget)
{
    return widget ? widget->window()->focusWidget() : nullptr;
}

} // namespace

bool isBeingTypedIn(const QWidget *field)
{
    if (!field)
        return false;
    // A widget with a focus proxy passes the focus on, so the end of the chain is compared.
    const QWidget *target = field;
    while (target->focusProxy())
        target = target->focusProxy();
    return target->isVisible() && windowFocus(target) == target;
}

QWidget *fieldBeingTypedIn(const QWidget *scope)
{
    QWidget *focused = windowFocus(scope);
    // A null scope stops at `focused`.
    return focused && focused->isVisible() && scope->isAncestorOf(focused) ? focused : nullptr;
}
