/*
 * Builds the widgets that show one journal task, as a stacked element in the narrow list or as a
 * row of columns in the table, together with the table's header and the contents of an empty list.
 * A row is made once with its layout and then fed through setTask, which gathers what is shown
 * into a Look and refills the layout only when that differs from the Look last built. Both fill
 * methods get their dates from dueDates. The callbacks reach the controller through a QPointer, so
 * a tap after it is gone does nothing.
 */
#include "inner_page/page/tasks_for_employee/presentation/journal_task_rows.h"

#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_rules.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_controls.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace JournalTaskRows {

// The task is copied into the callback, so the area goes on opening the dates of the task it was
// built with; a changed task needs a new area. It is returned without a parent, and the caller
// takes it over by adding it to a layout.
QWidget *dueDates(JournalPageController &journal, const Task &task, bool table)
{
    QPointer<JournalPageController> owner(&journal);
    auto *area = new TapArea([owner, task] {
        if (owner)
            launch(owner->toCalendarDatePickerPage(task), QStringLiteral("toCalendarDatePickerPage"));
    });
    area->setObjectName(QStringLiteral("journalDueDates"));
    auto *layout = new QHBoxLayout(area);
    layout->setContentsMargins(table ? 10 : 0, 0, 10, 0);
    const bool closed = JournalRules::isTaskClosed(task);
    if (!table) {
        // The narrow line starts with the grey calendar.
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("journalDatesIcon"));
        icon->setPixmap(KitIcon{QStringLiteral(":/assets/images/inner_task_page/calendar_v2.svg"), KitColors::secondaryText}.pixmap(
            QSize(20, 20), icon->devicePixelRatioF()));
        layout->addWidget(icon);
        layout->setSpacing(6);
    }
    if (task.schedule.isEmpty()) {
        auto *label = new StyledLabel(translate(QStringLiteral("specify_dates")),
                                      KitText::style(table ? KitColors::black : KitColors::secondaryText, 14, 300));
        if (table) {
            label->setStyleSheet(QStringLiteral("border: 1px solid #DCDCDC; border-radius: 8px; padding: 4px 10px;"));
            label->setFixedHeight(30);
        }
        layout->addWidget(label);
    } else {
        layout->addWidget(journalText(JournalRules::formattedScheduledDates(task.schedule, journalToday()), 14, closed, 1,
                                      !table));
    }
    layout->addStretch(1);
    return area;
}

QWidget *emptyTasks(JournalPageController &journal, double height)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("journalEmptyTasks"));
    box->setMinimumHeight(int(height));
    auto *layout = new QVBoxLayout(box);
    // This stretch and the equal one at the end keep the text and the button in the middle of the
    // height.
    layout->addStretch(1);
    if (journal.hasAdditionalTaskFilters()) {
        auto *text = new StyledLabel(translate(QStringLiteral("no_task_for_this_filters")),
                                     KitText::style(KitColors::secondaryText, 14, 300));
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
    }
    if (JournalPageController::mayChangeTasks()) {
        QPointer<JournalPageController> owner(&journal);
        auto *add = new JournalButton(JournalButton::Kind::lightGray, JournalButton::Icon::plus, translate(QStringLiteral("add_task")),
                                      [owner] {
                                          if (owner)
                                              launch(owner->toAddTaskPage(), QStringLiteral("toAddTaskPage"));
                                      });
        add->setObjectName(QStringLiteral("AddTaskWidget"));
        layout->addWidget(add, 0, Qt::AlignCenter);
    }
    layout->addStretch(1);
    return box;
}

QWidget *tableHeader()
{
    // Titles and widths pair by position, the first title being blank above the priority badge. A
    // column added or moved has to change here, in columnWidths and in fillTableRow together.
    return buildJournalTableHeader(QStringLiteral("TasksTableHeader"), {"", "culture", "stage", "task", "dates"}, columnWidths);
}

} // namespace JournalTaskRows

// The base gets its callback before _journal and _task are constructed. This works because the
// lambda holds only this and reads them at the tap, so it opens the task set last.
JournalTaskRow::JournalTaskRow(JournalPageController &journal, bool table, int padding, QWidget *parent)
    : TapArea([this] {
        if (_journal)
            _journal->toDetailsPage(_task);
    }, parent)
    , _journal(&journal)
    , _table(table)
    , _padding(padding)
{
    // The fill methods cast the layout back without a check, so the table has to get a QHBoxLayout
    // here and the list a QVBoxLayout.
    if (table) {
        setMinimumHeight(50);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    } else {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(padding, 10, padding, 0);
        layout->setSpacing(6);
    }
}

void JournalTaskRow::setTask(const Task &task, bool isLast)
{
    // Stored before the early returns, so task() and a tap see the newest task even when nothing
    // is rebuilt.
    _task = task;
    if (!_journal)
        return;
    // The table has no add button at its end, so isLast is dropped there and a row that stops
    // being the last is not rebuilt for it.
    Look look{task, isLast && !_table, QString(), QString()};
    if (_table) {
        look.section = _journal->getSectionTitleByTargetWithNullText(task.target);
        look.stage = _journal->getStageTitleByTarget(task.target);
    } else {
        look.section = _journal->getSectionTitleByTarget(task.target);
    }
    // An empty optional equals no Look, so the first call with a live controller always builds.
    if (look == _look)
        return;
    setObjectName((_table ? QStringLiteral("task-table-") : QStringLiteral("task-list-")) + task.id);
    // The row is only drawn, never tapped: its old parts go at once, so what it holds is what
    // it shows.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // The layout object itself is refilled below. Deleting direct children is enough, because
    // widgets placed through the nested dates layout are parented to the row too, and deeper ones
    // go with their parents.
    KitLayout::clear(layout());
    if (_table)
        fillTableRow(look);
    else
        fillListElement(look);
    // Moved only after the fill, which still reads look by reference.
    _look = std::move(look);
}

void JournalTaskRow::fillListElement(const Look &look)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    const Task &task = look.task;
    const bool closed = JournalRules::isTaskClosed(task);
    if (!look.section.isEmpty())
        layout->addWidget(journalText(look.section, 12, closed));
    layout->addWidget(journalText(task.description, 16, closed, 4));
    auto *dates = new QHBoxLayout;
    dates->addWidget(JournalTaskRows::dueDates(*_journal, task, false), 1);
    dates->addWidget(new PriorityIconBadge(task.priority, closed));
    layout->addLayout(dates);
    // The add button takes the place of the divider. A user who may not change tasks gets the
    // divider under the last element as well.
    if (look.isLast && JournalPageController::mayChangeTasks()) {
        QPointer<JournalPageController> owner = _journal;
        auto *add = new JournalButton(JournalButton::Kind::lightGray, JournalButton::Icon::plus, translate(QStringLiteral("add_task")),
                                      [owner] {
                                          if (owner)
                                              launch(owner->toAddTaskPage(), QStringLiteral("toAddTaskPage"));
                                      });
        add->setObjectName(QStringLiteral("AddTaskWidget"));
        layout->addWidget(add, 0, Qt::AlignLeft);
    } else {
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: #EFEFEF;"));
        layout->addWidget(divider);
    }
}

void JournalTaskRow::fillTableRow(const Look &look)
{
    using JournalTaskRows::columnWidths;
    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    const Task &task = look.task;
    const bool closed = JournalRules::isTaskClosed(task);
    layout->addWidget(buildJournalTableCell(new PriorityIconBadge(task.priority, closed), columnWidths[0]));
    layout->addWidget(buildJournalTableCell(journalText(look.section, 14, closed), columnWidths[1]));
    layout->addWidget(buildJournalTableCell(journalText(look.stage, 14, closed), columnWidths[2]));
    layout->addWidget(buildJournalTableCell(journalText(task.description, 14, closed, 2), columnWidths[3]));
    auto *dates = JournalTaskRows::dueDates(*_journal, task, true);
    dates->setFixedWidth(columnWidths[4]);
    layout->addWidget(dates);
    // The columns add up to 34 + 240 + 300 + 300 + 200 = 1074, so in a row 1200 wide the stretch
    // takes the other 126 and the columns stay under their titles.
    layout->addStretch(1);
}
