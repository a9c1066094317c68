/*
 * Folds the deadlines into a map with one entry per calendar day, built at init from the list held
 * then.
 */
#include "inner_page/page/tasks_for_employee/application/journal_page_calendar_controller.h"

QMap<QDate, TaskDeadline> JournalPageCalendarController::taskMapByDateOf(const QList<TaskDeadline> &deadlines)
{
    QMap<QDate, TaskDeadline> byDate;
    for (const TaskDeadline &deadline : deadlines) {
        if (!deadline.deadline)
            continue;
        const QDate day = deadline.deadline->date();
        const auto held = byDate.constFind(day);
        // Input order matters: an open deadline gives way to the next one of its day, but once a
        // closed one is held the rest of that day are passed over.
        if (held != byDate.constEnd() && held->closedAt)
            continue;
        byDate.insert(day, deadline);
    }
    return byDate;
}

void JournalPageCalendarController::onInit()
{
    _updateTaskMapByDate();
}

void JournalPageCalendarController::_updateTaskMapByDate()
{
    taskMapByDate = taskMapByDateOf(deadlines.value());
}
