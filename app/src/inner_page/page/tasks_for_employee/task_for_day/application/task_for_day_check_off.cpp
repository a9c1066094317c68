// The day list's ticks, which go by the task's save lane (day_task_ticks.h), and the tasks the
// other task pages hand over.

#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_rules.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <algorithm>

void TaskForDayPageController::broadcastTaskUpdate(const Task &task)
{
    if (JournalPageController *source = journal())
        source->updateTask(task);
}

QCoro::Task<> TaskForDayPageController::onCheckboxChanged(bool value, DayTask row)
{
    // Only the task is copied: a copy of the list held here would be copied whole when the
    // task is written into it.
    const qsizetype index = DayTaskRules::indexOfTask(tasks.value(), row.task().id);
    if (index < 0)
        co_return;
    const Task before = tasks.value().at(index);
    const qsizetype position = DayTaskRules::findRowDeadline(before, row.deadline(), row.assigneeId());
    if (position < 0)
        co_return;
    const TaskDeadline oldDeadline = before.schedule.at(position);
    const std::optional<DateTime> closedAt = value ? std::optional(GrowingAreaTimeConverter::now()) : std::nullopt;
    const DayTaskTick tick{before.schedule.at(position), closedAt};
    const Task optimistic = DayTaskTicks::withTicks(before, {tick});
    row.closedAt() = closedAt;
    replaceTask(optimistic);
    broadcastTaskUpdate(optimistic);

    std::shared_ptr<DayTaskTickLane> lane = tickLane(before.id);
    std::optional<DayTaskTickEdit> edit = DayTaskTicks::editFor(*lane, before, tick);
    if (!edit) {
        // Taken back to what the request on its way sends: nothing more goes.
        lane->discard();
        co_return;
    }
    // A tick while the task's request runs goes after it; the tick that started the run waits
    // for its reply.
    if (lane->isBusy()) {
        lane->editNow(std::move(*edit));
        co_return;
    }
    auto sending = lane->sendNow(std::move(*edit));
    (void)co_await std::move(sending);
}

std::shared_ptr<DayTaskTickLane> TaskForDayPageController::tickLane(const QString &taskId)
{
    // The journal this list mirrors keeps the lanes: a day list made again joins them.
    JournalPageController *owner = journal();
    SaveLanes &lanes = owner ? owner->taskSaveLanes() : _ownTickLanes;
    const RetryOptions retryOptions = _retryOptions.value_or(RetryOptions{});
    std::shared_ptr<DayTaskTickLane> lane = lanes.lane<DayTaskTickLane>(
        DayTaskTicks::laneKey(taskId), [&] { return DayTaskTicks::makeLane(taskId, retryOptions); });
    _tickLanes.insert(taskId, lane);
    lane->watch(this, {.answered = [](const DayTaskTickEdit &, const DayTaskTickReply &reply, bool) {
                           // The tick the user saw did not reach the backend: say so rather
                           // than flip back silently.
                           if (DayTaskTicks::isRefusal(reply))
                               (void)showAnimatedContainer(false);
                       }});
    return lane;
}

int TaskForDayPageController::runningToggles() const
{
    return int(std::count_if(_tickLanes.cbegin(), _tickLanes.cend(), [](const std::weak_ptr<DayTaskTickLane> &joined) {
        const std::shared_ptr<DayTaskTickLane> lane = joined.lock();
        return lane && lane->isBusy();
    }));
}

void TaskForDayPageController::takeTickedTask(const Task &task)
{
    replaceTask(task);
    broadcastTaskUpdate(task);
}

void TaskForDayPageController::addTask(const Task &task)
{
    QList<Task> list = tasks.value();
    const Task version = DayTaskRules::dedupeTaskSchedule(task);
    if (const qsizetype index = DayTaskRules::indexOfTask(list, task.id); index < 0)
        list.append(version);
    else
        list[index] = version;
    setTasks(DayTaskRules::sortTasksByPriority(DayTaskRules::dedupeTasksById(list)));
}

void TaskForDayPageController::updateTask(const Task &task)
{
    if (DayTaskRules::indexOfTask(tasks.value(), task.id) >= 0)
        addTask(task);
}

void TaskForDayPageController::removeTask(const QString &taskId)
{
    QList<Task> list = tasks.value();
    if (list.removeIf([&](const Task &t) { return t.id == taskId; }) > 0)
        setTasks(list);
}
