#pragma once

#include "common/models/task_model.h"

#include <QList>
#include <QString>

#include <optional>

// The pure rules of one day's deadline of a task: which schedule entry a day task stands
// for, how a postponed deadline moves locally and what the backend is sent for it.
namespace DayTaskDetailRules {

// The first entry of the schedule due on the same wall-clock day as `day`; -1 for none.
qsizetype entryOnDay(const QList<TaskDeadline> &schedule, const DateTime &day);

// The schedule once the entry due on the day of `from` is due at `newDeadline`. Of several
// entries on that day the last one moves and the others go. An entry already on the target
// day stays as it is (taking the moved entry's closing time when it has none of its own).
// The result is sorted by deadline.
QList<TaskDeadline> moveDeadlineInSchedule(const QList<TaskDeadline> &schedule, const DateTime &from,
                                           const DateTime &newDeadline);

// The deadline text a postponed entry is sent with: the backend's own instant exactly one day
// later (so its time of day stays), or the end of `newDate` in backend UTC when the entry's
// text is not a date-time.
QString buildRescheduledBackendDeadline(const TaskDeadline &entry, const DateTime &newDate);

// The day task rebuilt from a newer version of its task: the entry on the same day, else the
// first one; the day task's own deadline and assignee stay when the entry has none.
DayTask syncedDayTask(const DayTask &shown, const Task &task);

} // namespace DayTaskDetailRules
