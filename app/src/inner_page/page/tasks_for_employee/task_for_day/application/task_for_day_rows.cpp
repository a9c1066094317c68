// The day list's tasks and the rows of its days: the lists filtered by the day view's filters,
// the rows of a day kept by identity, and a task changed where it stands when it does not move.

#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"

#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_rules.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <algorithm>
#include <vector>

namespace {

// The change leaves the task where it stands in every list and day: the same priority, target,
// deadlines and assignees, so the same filters keep it and the same rows stand for it; only
// what the rows show (closing times, texts) differs.
bool keepsPlace(const Task &before, const Task &after)
{
    if (before.id != after.id || before.priority != after.priority || before.target != after.target
        || before.schedule.size() != after.schedule.size())
        return false;
    for (qsizetype i = 0; i < before.schedule.size(); ++i) {
        const TaskDeadline &was = before.schedule.at(i);
        const TaskDeadline &is = after.schedule.at(i);
        if (was.deadline != is.deadline || was.assigneeId != is.assigneeId)
            return false;
    }
    return true;
}

// Writes one task of a list property where it stands: the property lets go of its list first,
// so that writing the task does not copy every other one, and then takes it back and tells.
void replaceInList(QProperty<QList<Task>> &property, qsizetype index, const Task &task)
{
    QList<Task> list = property.value();
    property.setValueBypassingBindings(QList<Task>());
    list[index] = task;
    property = std::move(list);
}

// The row of one dated deadline of a task.
DayTask dayRowOf(const Task &task, const TaskDeadline &deadline)
{
    return DayTask(task.id, task.description, deadline.assigneeId, *deadline.deadline, deadline.closedAt, task);
}

} // namespace

void TaskForDayPageController::setTasks(const QList<Task> &list)
{
    tasks = list;
    updateFilteredTasks();
}

// The journal hands its whole list back after every change, most often the tick this list
// already holds: the tasks that changed without moving are written where they stand, and only
// another change (a task added, gone or moved) makes the days again.
void TaskForDayPageController::applyTasks(const QList<Task> &list)
{
    const QList<Task> &current = tasks.value();
    std::vector<qsizetype> changed;
    bool inPlace = list.size() == current.size();
    for (qsizetype i = 0; inPlace && i < list.size(); ++i) {
        if (list.at(i) == current.at(i))
            continue;
        inPlace = keepsPlace(current.at(i), list.at(i));
        changed.push_back(i);
    }
    for (size_t i = 0; inPlace && i < changed.size(); ++i)
        inPlace = replaceTaskInPlace(changed[i], list.at(changed[i]));
    if (!inPlace)
        setTasks(list);
}

// --- rows ---

void TaskForDayPageController::updateFilteredTasks()
{
    const QString userId = JournalHooks::currentUserId();
    const bool employee = JournalHooks::currentIsEmployee();
    const QList<SectionModel> all = sections();
    const QList<Me> &executors = taskFilter.selectedExecutors();
    QList<Task> kept;
    for (const Task &task : tasks.value()) {
        if (!taskFilter.selectedVarieties().isEmpty()) {
            const SectionTarget *target = task.target.section();
            if (!target)
                continue;
            const auto section = std::find_if(all.cbegin(), all.cend(), [&](const SectionModel &s) { return s.id == target->sectionId; });
            if (section == all.cend() || !taskFilter.isVarietySelected(*section))
                continue;
        }
        const auto assignedTo = [&task](const auto &matches) {
            return std::any_of(task.schedule.cbegin(), task.schedule.cend(),
                               [&](const TaskDeadline &d) { return d.assigneeId && matches(*d.assigneeId); });
        };
        if (!executors.isEmpty() && !assignedTo([&](const QString &id) {
                return std::any_of(executors.cbegin(), executors.cend(), [&](const Me &me) { return me.id == id; });
            }))
            continue;
        if (employee && !assignedTo([&](const QString &id) { return id == userId; }))
            continue;
        kept.append(task);
    }
    // Forgotten before the new list is set, so nothing woken by it reads the old days.
    _dayRowsCache.clear();
    _deadlinesOfDays.reset();
    filteredTasks = DayTaskRules::sortTasksByPriority(kept);
    filterVersion = filterVersion.value() + 1;
}

QList<DayTask> TaskForDayPageController::getFilteredTasksForDate(const QDate &day) const
{
    return dayRows(day).rows;
}

bool TaskForDayPageController::RowFilter::keeps(const TaskDeadline &deadline) const
{
    if (!executors.isEmpty()
        && (!deadline.assigneeId
            || std::none_of(executors.cbegin(), executors.cend(), [&](const Me &me) { return me.id == *deadline.assigneeId; })))
        return false;
    return !employee || deadline.assigneeId == userId;
}

TaskForDayPageController::RowFilter TaskForDayPageController::rowFilter() const
{
    return RowFilter{.userId = JournalHooks::currentUserId(), .employee = JournalHooks::currentIsEmployee(),
                     .executors = taskFilter.selectedExecutors()};
}

const TaskForDayPageController::DayRows &TaskForDayPageController::dayRows(const QDate &day) const
{
    const auto cached = _dayRowsCache.constFind(day);
    if (cached != _dayRowsCache.cend())
        return *cached;
    const RowFilter filter = rowFilter();
    // The week strip asks for every day it shows: the tasks are sorted into their days once
    // per list, not walked again for each day.
    const QList<Task> &tasks = filteredTasks.value();
    if (!_deadlinesOfDays) {
        _deadlinesOfDays.emplace();
        for (qsizetype t = 0; t < tasks.size(); ++t) {
            const QList<TaskDeadline> &schedule = tasks.at(t).schedule;
            for (qsizetype d = 0; d < schedule.size(); ++d)
                if (schedule.at(d).deadline)
                    (*_deadlinesOfDays)[schedule.at(d).deadline->date()].append({t, d});
        }
    }
    // One row per identity, where it first came, holding the last deadline of that identity.
    struct Keyed {
        DayTask row;
        QString identity;
    };
    std::vector<Keyed> keyed;
    QHash<QString, size_t> placeOf;
    for (const auto &[taskIndex, deadlineIndex] : _deadlinesOfDays->value(day)) {
        const Task &task = tasks.at(taskIndex);
        const TaskDeadline &deadline = task.schedule.at(deadlineIndex);
        if (!filter.keeps(deadline))
            continue;
        DayTask row = dayRowOf(task, deadline);
        QString identity = DayTaskRules::dayTaskIdentity(row);
        if (const auto placed = placeOf.constFind(identity); placed != placeOf.cend()) {
            keyed[*placed].row = std::move(row);
            continue;
        }
        placeOf.insert(identity, keyed.size());
        keyed.push_back(Keyed{std::move(row), std::move(identity)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        const int byPriority = Task::compareByPriority(a.row.task(), b.row.task());
        if (byPriority != 0)
            return byPriority < 0;
        return a.row.deadline() < b.row.deadline();
    });
    DayRows rows;
    rows.made = ++_rowsSerial;
    rows.rows.reserve(qsizetype(keyed.size()));
    rows.identities.reserve(qsizetype(keyed.size()));
    for (Keyed &each : keyed) {
        rows.rows.append(std::move(each.row));
        rows.identities.append(std::move(each.identity));
    }
    return *_dayRowsCache.insert(day, std::move(rows));
}

bool TaskForDayPageController::isDayOverdue(const QDate &day) const
{
    const DateTime now = GrowingAreaTimeConverter::now();
    if (day >= now.date())
        return false;
    const QList<DayTask> rows = getFilteredTasksForDate(day);
    return std::any_of(rows.cbegin(), rows.cend(), [&](const DayTask &row) { return DayTaskRules::isOverdue(row, now); });
}

QString TaskForDayPageController::getSectionTitle(const TaskTarget &target) const
{
    const SectionTarget *section = target.section();
    if (!section)
        return {};
    for (const SectionModel &candidate : sections()) {
        if (candidate.id == section->sectionId)
            return candidate.displayName();
    }
    return {};
}

QString TaskForDayPageController::getSectionTitleByTargetWithNullText(const TaskTarget &target) const
{
    const SectionTarget *section = target.section();
    if (!section || !section->stageId)
        return QStringLiteral("-");
    const QString title = getSectionTitle(target);
    return title.isEmpty() ? QStringLiteral("-") : title;
}

void TaskForDayPageController::replaceTask(const Task &task)
{
    const qsizetype index = DayTaskRules::indexOfTask(tasks.value(), task.id);
    if (index < 0 || replaceTaskInPlace(index, task))
        return;
    QList<Task> list = tasks.value();
    list[index] = task;
    setTasks(list);
}

// A tick changes one task and no place: the lists and the days' rows are changed where they
// stand instead of filtered, sorted and made again, and the days' rows record which rows
// changed. False, with nothing changed, when the task moves or its rows do not match.
bool TaskForDayPageController::replaceTaskInPlace(qsizetype index, const Task &task)
{
    if (!keepsPlace(tasks.value().at(index), task))
        return false;
    struct RowChange {
        DayRows *rows;
        qsizetype index;
        DayTask row;
    };
    std::vector<RowChange> changes;
    const RowFilter filter = rowFilter();
    // A task the filters leave out has no rows.
    const qsizetype shown = DayTaskRules::indexOfTask(filteredTasks.value(), task.id);
    for (auto day = _dayRowsCache.begin(); shown >= 0 && day != _dayRowsCache.end(); ++day) {
        // The task's rows of the day by identity, the last deadline of each, as dayRows makes them.
        QHash<QString, DayTask> made;
        for (const TaskDeadline &deadline : task.schedule) {
            if (!deadline.deadline || deadline.deadline->date() != day.key() || !filter.keeps(deadline))
                continue;
            DayTask row = dayRowOf(task, deadline);
            made.insert(DayTaskRules::dayTaskIdentity(row), std::move(row));
        }
        DayRows &rows = day.value();
        for (qsizetype i = 0; i < rows.rows.size() && !made.isEmpty(); ++i) {
            if (rows.rows.at(i).id() != task.id)
                continue;
            const auto found = made.find(rows.identities.at(i));
            if (found == made.end())
                return false;
            changes.push_back(RowChange{&rows, i, std::move(*found)});
            made.erase(found);
        }
        if (!made.isEmpty())
            return false;
    }
    const quint64 serial = ++_rowsSerial;
    for (RowChange &change : changes) {
        change.rows->rows[change.index] = std::move(change.row);
        change.rows->changes.append({serial, change.index});
    }
    replaceInList(tasks, index, task);
    if (shown >= 0)
        replaceInList(filteredTasks, shown, task);
    filterVersion = filterVersion.value() + 1;
    return true;
}
