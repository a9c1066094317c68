/*
 * Wraps a child in a marker widget that descendants find by walking up their parents. The two
 * colour functions make that walk on each call and swap the caller's colour for a fixed grey when
 * the scope found is enabled.
 */
#include "common/widgets/side_sheets/side_sheet_style_scope.h"

#include "common/widgets/kit_colors.h"

#include <QVBoxLayout>

SideSheetStyleScope::SideSheetStyleScope(QWidget *child, bool enabled, QWidget *parent)
    : QWidget(parent)
    , _enabled(enabled)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

bool SideSheetStyleScope::isEnabled(const QWidget *context)
{
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        // The nearest scope decides, starting with the widget itself, so a disabled scope inside
        // an enabled one switches the greys off for its contents.
        if (const auto *scope = qobject_cast<const SideSheetStyleScope *>(widget))
            return scope->enabled();
    }
    return false;
}

QColor sideSheetActiveBorderColor(const QWidget *context, const QColor &color)
{
    return SideSheetStyleScope::isEnabled(context) ? KitColors::secondaryText : color;
}

QColor sideSheetInactiveBorderColor(const QWidget *context, const QColor &color)
{
    return SideSheetStyleScope::isEnabled(context) ? KitColors::border : color;
}
