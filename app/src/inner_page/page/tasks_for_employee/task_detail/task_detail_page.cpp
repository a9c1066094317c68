/*
 * Builds the read view of one task and the page around it. TaskDetailPage makes the app bar and
 * the card and puts a TaskDetailReadContent inside; that part declares in read() which values it
 * depends on and creates its widgets in build(). Both take their data from the
 * TaskDetailPageController, and the buttons lead back to it through guarded pointers. Without a
 * task the page leaves again before any widget is made.
 */
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page.h"

#include "common/utils/routes/leave_unopened.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/app_bars/offline_titles.h"
#include "common/widgets/containers/base_containers.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/page_frames/fill_background.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_parts.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_photo_tile.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_state_badges.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

StyledLabel *detailCaption(const QString &key)
{
    return new StyledLabel(translate(key), KitText::style(KitColors::secondaryText, 13, 400));
}

// The section the task points at, looked up among those of the open area. It is returned by value
// because sections() hands out a temporary list, so a pointer into it would dangle.
std::optional<SectionModel> detailSectionOf(const TaskDetailPageController &controller)
{
    const SectionTarget *target = controller.task.value().target.section();
    if (!target)
        return std::nullopt;
    for (const SectionModel &section : controller.sections()) {
        if (section.id == target->sectionId)
            return section;
    }
    return std::nullopt;
}

// The deadlines as "dd.MM" joined; empty for none.
QString detailDatesText(const QList<TaskDeadline> &schedule)
{
    QStringList days;
    for (const TaskDeadline &entry : schedule) {
        // An entry can lack a deadline. It is skipped, so it leaves no empty place between the
        // commas; the rest keep the order of the schedule, as in "03.05, 10.05".
        if (entry.deadline)
            days.append(entry.deadline->format(QStringLiteral("dd.MM")));
    }
    return days.join(QStringLiteral(", "));
}

} // namespace

// --- the read view ---

TaskDetailReadContent::TaskDetailReadContent(TaskDetailPageController &controller, QWidget *parent)
    : JournalPart(parent)
    , _controller(&controller)
{
    setObjectName(QStringLiteral("TaskDetailReadContent"));
    // Called from this constructor once _controller is set: during the base constructor a virtual
    // call would not reach this class's read() and build().
    start();
}

// The values are thrown away on purpose: reading them is what ties this part to them, so that it
// is rebuilt when the task or its photos change. A further value that build() comes to depend on
// has to be read here too.
void TaskDetailReadContent::read()
{
    if (_controller) {
        (void)_controller->task.value();
        (void)_controller->photos.value();
    }
}

void TaskDetailReadContent::build(QVBoxLayout *layout)
{
    // The controller is held by a QPointer and may be gone by the time of a rebuild; the part then
    // stays empty.
    if (!_controller || !_controller->hasTask())
        return;
    const Task &task = _controller->task.value();
    const bool closed = task.closedAt.has_value();
    // For the callbacks below, which must check it before use: a click can come after the
    // controller is gone.
    QPointer<TaskDetailPageController> owner(_controller);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    auto *priorityRow = new QHBoxLayout;
    priorityRow->addWidget(new PriorityContainer(task.priority));
    priorityRow->addStretch(1);
    if (closed)
        priorityRow->addWidget(TaskStateBadges::doneContainer());
    column->addLayout(priorityRow);

    auto *description = new StyledLabel(task.description, KitText::style(KitColors::black, 16, 500));
    description->setObjectName(QStringLiteral("TaskDetailDescription"));
    description->setWordWrap(true);
    column->addWidget(description);

    // A task of the whole growing area, or of a section the area no longer has, shows no box.
    if (const std::optional<SectionModel> section = detailSectionOf(*_controller)) {
        auto *sectionBox = new StyledLabel(section->displayName(), KitText::style(KitColors::black, 14, 400));
        sectionBox->setObjectName(QStringLiteral("SectionBox"));
        sectionBox->setContentsMargins(10, 6, 10, 6);
        sectionBox->setStyleSheet(QStringLiteral("border: 1px solid #DCDCDC; border-radius: 8px;"));
        auto *sectionRow = new QHBoxLayout;
        sectionRow->addWidget(sectionBox);
        sectionRow->addStretch(1);
        column->addLayout(sectionRow);
    }

    // No dates row without a schedule; a closed task's dates are grey and struck through.
    const QString days = detailDatesText(task.schedule);
    if (!days.isEmpty()) {
        auto *datesRow = new QHBoxLayout;
        datesRow->setSpacing(8);
        auto *calendar = new QLabel;
        calendar->setObjectName(QStringLiteral("DatesRowIcon"));
        // Rendered at the screen's pixel ratio, so the icon stays sharp on dense displays.
        calendar->setPixmap(KitIcon{QStringLiteral(":/assets/images/inner_task_page/calendar_v2.svg"), KitColors::secondaryText}
                                .pixmap(QSize(20, 20), calendar->devicePixelRatioF()));
        datesRow->addWidget(calendar);
        if (!closed)
            datesRow->addWidget(detailCaption(QStringLiteral("dates")));
        TextStyle datesStyle = KitText::style(closed ? KitColors::secondaryText : KitColors::black, 14, 400);
        auto *dates = new StyledLabel(days, datesStyle);
        dates->setObjectName(QStringLiteral("DatesRow"));
        // The caption is left out for a closed task, and the strike-out is set on the label's own
        // font, starting from the font the style gave it.
        if (closed) {
            QFont font = dates->font();
            font.setStrikeOut(true);
            dates->setFont(font);
        }
        datesRow->addWidget(dates, 1);
        column->addLayout(datesRow);
    }

    // This part opens when the task has an instruction or photos, so each of the two is checked
    // again below. A task with photos alone shows the heading followed directly by the photo row.
    if (_controller->showSecondPartOfDetails()) {
        column->addWidget(TaskDetailParts::band(QStringLiteral("TaskDetailSecondBand")));
        column->addWidget(new StyledLabel(translate(QStringLiteral("instruction")), KitText::style(KitColors::black, 16, 500)));
        if (!task.instruction.value_or(QString()).isEmpty()) {
            auto *instruction = new StyledLabel(*task.instruction, KitText::style(KitColors::black, 14, 400));
            instruction->setObjectName(QStringLiteral("TaskDetailInstruction"));
            instruction->setWordWrap(true);
            column->addWidget(instruction);
        }
        if (!_controller->photos.value().isEmpty())
            column->addWidget(taskPhotoRow(_controller->photos.value(), [owner](int index) {
                if (owner)
                    owner->openPhotoViewer(index);
            }));
    }
    // Takes up the spare height, so a short task keeps its rows at the top.
    column->addStretch(1);
    // Just the body scrolls. The divider and the action row are added to the outer layout without
    // stretch, so they stay at the bottom however long the task is.
    layout->addWidget(TaskDetailParts::scroll(body, QStringLiteral("TaskDetailScroll")), 1);
    layout->addWidget(TaskDetailParts::divider());
    auto *actions = new QWidget;
    auto *actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(16, 12, 16, 16);
    actionsLayout->addWidget(TaskDetailParts::actionRow(owner, true));
    layout->addWidget(actions);
}

// Puts the page together from the inside out: app bar and read view go into a white column, and
// the wrapper makes that column a card.
TaskDetailPage::TaskDetailPage(TaskDetailPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TaskDetailPage"));
    // The controller was opened without a task. The page asks to be left and stops here, so none
    // of the code below runs without one.
    if (!controller.hasTask()) {
        leaveUnopened(this, RouteName::taskDetail);
        return;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPointer<TaskDetailPageController> owner(&controller);
    auto *editIcon = new QLabel;
    editIcon->setPixmap(KitIcon{QStringLiteral(":/assets/images/dialog_icons/change.svg"), KitColors::black}.pixmap(QSize(18, 18), devicePixelRatioF()));
    // Opening the editor is a coroutine that waits for the editor's result, so it is launched and
    // the click returns at once.
    auto *edit = new BaseGrayBorderedContainer(editIcon, [owner] {
        if (owner)
            launch(owner->toEditTaskPage(), QStringLiteral("task detail edit"));
    }, QMargins(8, 8, 8, 8));
    edit->setObjectName(QStringLiteral("EditButton"));
    edit->setToolTip(translate(QStringLiteral("change")));
    edit->setCursor(Qt::PointingHandCursor);
    auto *title = new OfflineAppBarTitle(translate(QStringLiteral("task")), KitText::style(KitColors::black, 16, 400));
    auto *appBar = new CustomAppBarWithTitle(title, true, [owner] {
        if (owner)
            owner->back();
    }, {edit});
    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(appBar);
    // The stretch gives the read view all the height the app bar leaves, which its scroll area
    // needs in order to fill the card.
    columnLayout->addWidget(new TaskDetailReadContent(controller), 1);
    fillBackground(column, KitColors::white);
    layout->addWidget(new PageWrapper(column, {.maxWidth = 550, .height = 640}), 1);
}
