#pragma once

#include "common/models/task_model.h"

class JournalPageController;
class TaskForDayPageController;

// The wide journal's side sheets over the inner page's content area: the task editor and the
// task detail from the right, the schedule date picker from the left. Each shows the page
// placeholder until the task pages exist; a tap beside the sheet closes it.
namespace TaskSheets {

inline const QString addTaskId = QStringLiteral("addTask");
inline const QString detailTaskId = QStringLiteral("detailTask");
inline const QString calendarId = QStringLiteral("calendar");
inline const QString detailDayTaskId = QStringLiteral("detailDayTask");

void showAddTask(JournalPageController *journal);
void showTaskDetail(JournalPageController *journal, const Task &task);
void showCalendar(JournalPageController *journal, const TaskCreate &task);
// From the tasks of one day: the editor with the day's prepared task, and one row's detail.
void showAddDayTask(TaskForDayPageController *dayTasks, const TaskCreate &task);
void showDayTaskDetail(TaskForDayPageController *dayTasks, const DayTask &row);

} // namespace TaskSheets
