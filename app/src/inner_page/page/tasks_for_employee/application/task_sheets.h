#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/section_model.h"
#include "common/models/task_model.h"

#include <optional>

class JournalPageController;

// The wide journal's side sheets over the inner page's content area: the task editor and the
// task detail from the right, the schedule date picker from the left.
namespace TaskSheets {

inline const QString addTaskId = QStringLiteral("addTask");
inline const QString detailTaskId = QStringLiteral("detailTask");
inline const QString calendarId = QStringLiteral("calendar");
inline const QString detailDayTaskId = QStringLiteral("detailDayTask");

// A new task of the area, the journal taking it into its list.
void showAddTask(JournalPageController *journal, const std::optional<GrowingAreaModel> &area,
                 const QList<SectionModel> &sections);
void showTaskDetail(JournalPageController *journal, const Task &task);
// The editor and the detail ask the date picker to fill what their own sheet leaves free.
void showCalendar(const TaskCreate &task, bool fillAvailableSpace = false);
// From the tasks of one day: the editor with the day's prepared task (saved into the day list
// and the journal), and one row's detail.
void showAddDayTask(const std::optional<GrowingAreaModel> &area, const QList<SectionModel> &sections,
                    const TaskCreate &task);
void showDayTaskDetail(const DayTask &row);

} // namespace TaskSheets
