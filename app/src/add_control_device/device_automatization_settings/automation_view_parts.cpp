/*
 * Gives a page a nested column for the rows it rebuilds, so they come and go without disturbing
 * the widgets around them.
 */
#include "add_control_device/device_automatization_settings/automation_view_parts.h"

#include <QLayoutItem>
#include <QVBoxLayout>
#include <QWidget>

namespace AutomationViewParts {

QVBoxLayout *addRowList(QVBoxLayout *column, QWidget *content)
{
    auto *holder = new QWidget(content);
    auto *list = new QVBoxLayout(holder);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    column->addWidget(holder);
    return list;
}

} // namespace AutomationViewParts
