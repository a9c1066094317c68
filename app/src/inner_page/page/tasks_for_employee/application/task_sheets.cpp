/*
 * Thin entry points that let callers open the task side sheets without including the sheets' own
 * headers. Each call gathers its arguments, forwards them and returns nothing, so a caller cannot
 * wait here for a sheet to close.
 */
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"

#include "common/widgets/side_sheets/side_sheets.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_sheet.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_large.h"

namespace TaskSheets {

void showAddTask(JournalPageController *journal, const std::optional<GrowingAreaModel> &area,
                 const QList<SectionModel> &sections)
{
    // The source decides how the editor was opened; no prepared task is passed, unlike in
    // showAddDayTask.
    showAddTaskSheet({.source = AddTaskSource::create, .growingArea = area, .sections = sections, .journal = journal});
}

void showTaskDetail(JournalPageController *journal, const Task &task)
{
    (void)showTaskDetailSheet(journal, task);
}

void showCalendar(const TaskCreate &task, bool fillAvailableSpace)
{
    (void)showCalendarSheet(task, fillAvailableSpace);
}

void showAddDayTask(const std::optional<GrowingAreaModel> &area, const QList<SectionModel> &sections,
                    const TaskCreate &task)
{
    // The day list has no journal pointer to give, so the registered one is looked up; it may be
    // null when no journal is open.
    showAddTaskSheet({.source = AddTaskSource::dayTasks, .growingArea = area, .sections = sections, .taskCreate = task,
                      .journal = JournalPageController::registeredOrNull()});
}

void showDayTaskDetail(const DayTask &row)
{
    (void)showDayTaskDetailSheet(row);
}

} // namespace TaskSheets
