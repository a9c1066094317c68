/*
 * Builds the plain widgets that frame a task's details: separators, a scrolling container and the
 * row with the delete and copy buttons. Each function returns a new widget without a parent, so
 * the caller has to put it into a layout or give it a parent, or it leaks. Only the button row
 * reaches the controller, and only when a button is tapped.
 */
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_parts.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_state_badges.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace {

const QColor detailBandGrey{0xFFF1F1F1u};

} // namespace

namespace TaskDetailParts {

QWidget *band(const QString &objectName)
{
    auto *line = new QWidget;
    line->setObjectName(objectName);
    line->setFixedHeight(4);
    // name() gives the colour as #rrggbb without alpha, here #f1f1f1, which a style sheet can
    // read.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(detailBandGrey.name()));
    return line;
}

QWidget *divider()
{
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #DCDCDC;"));
    return divider;
}

QWidget *scroll(QWidget *body, const QString &objectName)
{
    auto *area = new QScrollArea;
    area->setObjectName(objectName);
    area->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the viewport; with the horizontal bar off, a body whose
    // minimum width is larger is cut off at the side.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the body and deletes it with itself.
    area->setWidget(body);
    return area;
}

QWidget *actionRow(QPointer<TaskDetailPageController> owner, bool narrow)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("ActionButtonsRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The row may outlive the controller: the guarded pointer is then null and a tap does nothing.
    auto *remove = new DeleteButton(translate(narrow ? QStringLiteral("delete") : QStringLiteral("delete_task")), [owner] {
        if (owner)
            owner->deleteTaskDialog();
    });
    auto *copy = new GreyActionButton(KitIcon{TaskIcons::copy, KitColors::black},
                                      translate(narrow ? QStringLiteral("copy") : QStringLiteral("create_copy")), [owner] {
                                          if (owner)
                                              owner->duplicateTask();
                                      });
    copy->setObjectName(QStringLiteral("CopyTaskButton"));
    // The cast gives both list entries one pointer type, without which the list would not compile.
    for (GreyActionButton *button : {static_cast<GreyActionButton *>(remove), copy}) {
        if (narrow) {
            button->setTextSize(16);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        // Equal stretch factors of 1 split the narrow row between the buttons; 0 leaves them at
        // their own width.
        layout->addWidget(button, narrow ? 1 : 0);
    }
    // The trailing stretch takes the spare width, which keeps the wide row's buttons together at
    // the start.
    if (!narrow)
        layout->addStretch(1);
    return row;
}

} // namespace TaskDetailParts
