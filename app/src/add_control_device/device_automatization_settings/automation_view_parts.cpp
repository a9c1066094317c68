#include "add_control_device/device_automatization_settings/automation_view_parts.h"

#include <QLayoutItem>
#include <QVBoxLayout>
#include <QWidget>

namespace AutomationViewParts {

void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        else if (QLayout *inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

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
