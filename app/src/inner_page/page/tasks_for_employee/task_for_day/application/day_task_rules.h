#pragma once

#include "common/models/task_model.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The pure rules of the tasks of one day: identities, de-duplication, the priority order,
// the closing time a task takes from its deadlines, the week that shows a day, and the
// colours of a day cell.
namespace DayTaskRules {

// The deadline as the request paths name it: the backend's own text when the entry keeps
// one, else the deadline in backend UTC.
QString serializeExistingDeadline(const TaskDeadline &deadline);
// The deadline as the backend knows it (its own text when it sent one) and its assignee.
QString deadlineIdentity(const TaskDeadline &deadline);
// The row of one deadline of one task: task id, deadline time, assignee.
QString dayTaskIdentity(const DayTask &row);

// One deadline per identity (the later one's values in the earlier one's place); the same
// task back when nothing repeated, else the schedule sorted by time.
Task dedupeTaskSchedule(const Task &task);
// One task per id, at its first position, with its last version.
QList<Task> dedupeTasksById(const QList<Task> &tasks);
// High, medium, low; equal priorities keep their order.
QList<Task> sortTasksByPriority(const QList<Task> &tasks);

// The task's closing time once its schedule is `schedule` and one deadline closed at
// `closedAt`: none while any deadline is open, else the latest closing time.
std::optional<DateTime> resolveParentClosedAt(const QList<TaskDeadline> &schedule, const std::optional<DateTime> &closedAt,
                                              const DateTime &now);

// The deadline of `task` a row stands for: the one of the same time and assignee, else the
// first of the same day.
qsizetype findRowDeadline(const Task &task, const DateTime &deadline, const std::optional<QString> &assigneeId);
// The position of the task with `id` in `list`, or -1.
qsizetype indexOfTask(const QList<Task> &list, const QString &id);

// The Monday of the week holding `day`.
QDate mondayOf(const QDate &day);
// The first shown day once `day` is selected while `weeks` weeks from `weekStart` are shown:
// unchanged when the day is in view, else moved by whole weeks until it is.
QDate weekStartShowing(const QDate &weekStart, const QDate &day, int weeks);

// Open, and due before the day of `now`.
bool isOverdue(const DayTask &row, const DateTime &now);

struct CellColours {
    QColor number;
    std::optional<QColor> background;
};
CellColours cellColours(bool selected, bool today, bool overdue, bool weekend);

} // namespace DayTaskRules
