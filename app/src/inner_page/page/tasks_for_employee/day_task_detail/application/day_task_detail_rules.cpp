/*
 * Works out where one day's deadline sits in a task's schedule, how it moves and how a shown day
 * task takes over a newer schedule, from its arguments plus the growing area's time settings.
 * entryOnDay is the lookup syncedDayTask builds on. A postponement has two sides that are computed
 * apart: moveDeadlineInSchedule gives the local schedule, buildRescheduledBackendDeadline the text
 * for the backend. Days are matched through GrowingAreaTimeConverter::isSameDay, so an entry
 * without a deadline matches no day.
 */
#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_rules.h"

#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_rules.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDayTaskDetail, "zelvane.daytaskdetail")

namespace DayTaskDetailRules {

qsizetype entryOnDay(const QList<TaskDeadline> &schedule, const DateTime &day)
{
    for (qsizetype i = 0; i < schedule.size(); ++i) {
        const TaskDeadline &entry = schedule.at(i);
        if (entry.deadline && GrowingAreaTimeConverter::isSameDay(*entry.deadline, day))
            return i;
    }
    return -1;
}

QList<TaskDeadline> moveDeadlineInSchedule(const QList<TaskDeadline> &schedule, const DateTime &from,
                                           const DateTime &newDeadline)
{
    // Entries of other days, and those without a deadline, keep their order here; the entry for
    // the target day is added after the loop and sorted into place. With 3, 4 and 7 May and a move
    // from the 3rd to the 4th, `result` holds the 7th, `moved` the 3rd and `existing` the 4th; the
    // outcome is 4 and 7 May.
    QList<TaskDeadline> result;
    std::optional<TaskDeadline> moved;
    std::optional<TaskDeadline> existing;
    for (const TaskDeadline &entry : schedule) {
        if (entry.deadline && GrowingAreaTimeConverter::isSameDay(*entry.deadline, from)) {
            TaskDeadline::Changes changes;
            changes.deadline = newDeadline;
            moved = entry.copyWith(changes);
        } else if (entry.deadline && GrowingAreaTimeConverter::isSameDay(*entry.deadline, newDeadline)) {
            existing = entry;
        } else {
            result.append(entry);
        }
    }
    if (moved) {
        if (existing) {
            if (!existing->closedAt && moved->closedAt) {
                // The kept closing text belongs to the moved entry's time, not to this one.
                existing->closedAt = moved->closedAt;
                existing->backendClosedAtUtc = moved->backendClosedAtUtc;
            }
            result.append(*existing);
        } else {
            result.append(*moved);
        }
    } else if (existing) {
        // Nothing was due on the day of `from`, so the target day's entry goes back in; the loop
        // took it out and it would be lost otherwise.
        result.append(*existing);
    }
    // An empty optional compares less than a set one, so entries without a deadline come first,
    // and the stable sort keeps them in their former order.
    std::stable_sort(result.begin(), result.end(),
                     [](const TaskDeadline &a, const TaskDeadline &b) { return a.deadline < b.deadline; });
    return result;
}

QString buildRescheduledBackendDeadline(const TaskDeadline &entry, const DateTime &newDate)
{
    const QString existing = DayTaskRules::serializeExistingDeadline(entry);
    if (const std::optional<DateTime> parsed = DateTime::tryParseIso(existing)) {
        // The day is added to the parsed time flagged as UTC, where 24 hours is one calendar day:
        // 20:59:59 on the 3rd becomes 20:59:59 on the 4th. `newDate` plays no part on this path.
        const QString shifted = parsed->withUtcFlag(true).addSeconds(24 * 60 * 60).toIsoString();
        qCDebug(lcDayTaskDetail).noquote() << "rescheduleTask buildNewDeadline existing=" + existing
                                                  + " shifted=" + shifted
                                                  + " tzOffset=" + GrowingAreaTimeConverter::offset();
        return shifted;
    }
    const QString fallback = GrowingAreaTimeConverter::toBackendUtcIsoString(GrowingAreaTimeConverter::endOfDay(newDate));
    qCDebug(lcDayTaskDetail).noquote() << "rescheduleTask buildNewDeadline fallback=" + fallback
                                              + " localDate=" + newDate.toIsoString()
                                              + " tzOffset=" + GrowingAreaTimeConverter::offset();
    return fallback;
}

DayTask syncedDayTask(const DayTask &shown, const Task &task)
{
    // The fallback takes the first entry in list order, not the nearest: a detail shown for 5 May
    // whose task now has only 8 and 12 May goes on to show 8 May.
    qsizetype index = entryOnDay(task.schedule, shown.deadline());
    if (index < 0 && !task.schedule.isEmpty())
        index = 0;
    DayTask::Changes changes;
    changes.task = task;
    if (index < 0) {
        // An empty schedule has no entry to read a closing time from, so the day task counts as
        // open; its deadline and assignee are left out of the changes.
        changes.closedAt = std::optional<DateTime>();
    } else {
        const TaskDeadline &entry = task.schedule.at(index);
        if (entry.deadline)
            changes.deadline = entry.deadline;
        changes.closedAt = entry.closedAt;
        if (entry.assigneeId)
            changes.assigneeId = entry.assigneeId;
    }
    return shown.copyWith(changes);
}

} // namespace DayTaskDetailRules
