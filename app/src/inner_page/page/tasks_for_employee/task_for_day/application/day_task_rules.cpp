/*
 * Holds the day list's decisions as functions that take their input, the current time included, as
 * arguments and keep no state. Identities are text keys; the schedule clean-up uses them to fold
 * repeated deadlines, and the task clean-up runs it on each task before folding repeated ids. The
 * remaining functions find rows, derive closing times and choose the week and colours to show.
 */
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_rules.h"

#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QHash>

#include <algorithm>

namespace DayTaskRules {

QString serializeExistingDeadline(const TaskDeadline &deadline)
{
    // The backend's text goes back unchanged rather than through a conversion; an empty text
    // counts as missing. With neither text nor date the result is an empty string.
    if (deadline.backendDeadlineUtc && !deadline.backendDeadlineUtc->isEmpty())
        return *deadline.backendDeadlineUtc;
    return deadline.deadline ? GrowingAreaTimeConverter::toBackendUtcIsoString(*deadline.deadline) : QString();
}

// An entry with neither text nor date is keyed by its assignee alone, so two such entries of one
// assignee count as the same deadline.
QString deadlineIdentity(const TaskDeadline &deadline)
{
    QString time;
    if (deadline.backendDeadlineUtc && !deadline.backendDeadlineUtc->isEmpty())
        time = *deadline.backendDeadlineUtc;
    else if (deadline.deadline)
        time = deadline.deadline->toIsoString();
    return time + u'|' + deadline.assigneeId.value_or(QString());
}

QString dayTaskIdentity(const DayTask &row)
{
    // Built from the row's own time, not the backend's text, so these keys are not interchangeable
    // with those of deadlineIdentity.
    return row.id() + u'|' + row.deadline().toIsoString() + u'|' + row.assigneeId().value_or(QString());
}

Task dedupeTaskSchedule(const Task &task)
{
    QList<QString> order;
    QHash<QString, TaskDeadline> byIdentity;
    for (const TaskDeadline &deadline : task.schedule) {
        const QString identity = deadlineIdentity(deadline);
        // The check must precede the insert, which overwrites: for A, B, A the order stays A, B
        // while A takes its last values.
        if (!byIdentity.contains(identity))
            order.append(identity);
        byIdentity.insert(identity, deadline);
    }
    // Equal sizes mean nothing was folded, and the schedule keeps its order even if it is not
    // sorted by time.
    if (order.size() == task.schedule.size())
        return task;
    QList<TaskDeadline> schedule;
    for (const QString &identity : order)
        schedule.append(byIdentity.value(identity));
    std::stable_sort(schedule.begin(), schedule.end(), [](const TaskDeadline &a, const TaskDeadline &b) {
        // Deadlines without a date go last.
        if (!a.deadline || !b.deadline)
            return a.deadline.has_value() && !b.deadline.has_value();
        return *a.deadline < *b.deadline;
    });
    Task::Changes changes;
    changes.schedule = schedule;
    return task.copyWith(changes);
}

QList<Task> dedupeTasksById(const QList<Task> &tasks)
{
    QList<Task> result;
    QHash<QString, qsizetype> positions;
    for (const Task &task : tasks) {
        const Task version = dedupeTaskSchedule(task);
        const auto found = positions.constFind(task.id);
        if (found != positions.cend()) {
            // Results are only replaced or appended, so the stored positions stay valid.
            result[*found] = version;
        } else {
            positions.insert(task.id, result.size());
            result.append(version);
        }
    }
    return result;
}

QList<Task> sortTasksByPriority(const QList<Task> &tasks)
{
    QList<Task> sorted = tasks;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Task &a, const Task &b) { return Task::compareByPriority(a, b) < 0; });
    return sorted;
}

std::optional<DateTime> resolveParentClosedAt(const QList<TaskDeadline> &schedule, const std::optional<DateTime> &closedAt,
                                              const DateTime &now)
{
    if (schedule.isEmpty())
        return closedAt;
    // Starting from the given time lets it compete with the schedule: closings at 10:00 and 12:00
    // with a given 11:00 yield 12:00.
    std::optional<DateTime> latest = closedAt;
    for (const TaskDeadline &deadline : schedule) {
        if (!deadline.closedAt)
            return std::nullopt;
        if (!latest || *latest < *deadline.closedAt)
            latest = deadline.closedAt;
    }
    return latest ? latest : std::optional<DateTime>(now);
}

qsizetype indexOfTask(const QList<Task> &list, const QString &id)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const Task &t) { return t.id == id; });
    return found == list.cend() ? -1 : found - list.cbegin();
}

qsizetype findRowDeadline(const Task &task, const DateTime &deadline, const std::optional<QString> &assigneeId)
{
    // The exact match is sought through the whole schedule first, so an earlier entry of the same
    // day cannot win over it. The second pass ignores the assignee.
    for (qsizetype i = 0; i < task.schedule.size(); ++i) {
        const TaskDeadline &candidate = task.schedule.at(i);
        if (candidate.deadline && *candidate.deadline == deadline && candidate.assigneeId == assigneeId)
            return i;
    }
    for (qsizetype i = 0; i < task.schedule.size(); ++i) {
        const TaskDeadline &candidate = task.schedule.at(i);
        if (candidate.deadline && candidate.deadline->date() == deadline.date())
            return i;
    }
    return -1;
}

QDate mondayOf(const QDate &day)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Sunday goes back 6 days and a Monday
    // stays.
    return day.addDays(1 - day.dayOfWeek());
}

QDate weekStartShowing(const QDate &weekStart, const QDate &day, int weeks)
{
    const QDate last = weekStart.addDays(7 * std::max(weeks, 1) - 1);
    if (day >= weekStart && day <= last)
        return weekStart;
    // Whole calendar weeks between the two Mondays: the day always comes into view.
    const qint64 days = weekStart.daysTo(mondayOf(day));
    // Counts on weekStart being a Monday. With two weeks shown from Monday the 1st, the 17th lies
    // past the 14th; its Monday is the 15th, 14 days on, so the view moves 2 weeks. Integer
    // division truncates towards zero, hence the separate form for going back.
    const qint64 shift = days >= 0 ? days / 7 : -((-days + 6) / 7);
    return weekStart.addDays(7 * shift);
}

bool isOverdue(const DayTask &row, const DateTime &now)
{
    // Only dates are compared, so a row due earlier today is not overdue yet.
    return !row.closedAt().value() && row.deadline().date() < now.date();
}

CellColours cellColours(bool selected, bool today, bool overdue, bool weekend)
{
    CellColours colours;
    // Overdue outranks today, and today outranks the weekend grey, which a selected day loses for
    // black. An unselected cell gets no background.
    if (overdue)
        colours.number = QColor(0xFF, 0x5A, 0x5A);
    else if (today)
        colours.number = QColor(0x68, 0x65, 0xFF);
    else if (weekend && !selected)
        colours.number = QColor(0x82, 0x82, 0x82);
    else
        colours.number = Qt::black;
    if (selected) {
        if (overdue)
            colours.background = QColor(0xFA, 0xE9, 0xE9);
        else if (today)
            colours.background = QColor(0xF4, 0xF4, 0xFD);
        else
            colours.background = QColor(0xF1, 0xF1, 0xF1);
    }
    return colours;
}

} // namespace DayTaskRules
