#include "inner_page/page/tasks_for_employee/task_detail/task_state_badges.h"

#include "common/styles/argb_color.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/translations/translations.h"

namespace {

QWidget *taskStateBadge(const char *objectName, const char *textKey, const QColor &colour, const QColor &ground)
{
    auto *label = new StyledLabel(translate(QString::fromLatin1(textKey)), KitText::style(colour, 13, 500));
    label->setObjectName(QString::fromLatin1(objectName));
    label->setContentsMargins(10, 4, 10, 4);
    label->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(ground.name()));
    return label;
}

} // namespace

namespace TaskStateBadges {

QWidget *doneContainer()
{
    return taskStateBadge("DoneContainer", "completed", argbColor(0xFF6865FF), argbColor(0xFFF4F4FD));
}

QWidget *overdueContainer()
{
    return taskStateBadge("OverdueContainer", "overdue", argbColor(0xFFFF5A5A), argbColor(0xFFFAE9E9));
}

} // namespace TaskStateBadges
