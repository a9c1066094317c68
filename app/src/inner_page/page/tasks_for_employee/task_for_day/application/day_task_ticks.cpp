/*
 * Carries the ticks and postponements of a task's deadlines to the backend and brings the answers
 * back to the open lists. editFor merges a new tick with those already waiting, the lane sends the
 * edit one request after another, and the reply is turned into the task to show and handed to the
 * lists. The edits of one run share a line object holding the last confirmed task, which is what a
 * refused tick falls back to. withTicks applies ticks to a task both for the immediate display and
 * after a reply.
 */
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_ticks.h"

#include "common/data/api_client.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_rules.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/controllers/controller_registry.h"

#include <algorithm>

namespace {

// A list that exists when a reply comes: a reply never makes one that was only registered.
template<typename List>
List *tickedList()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isCreated<List>() ? registry.find<List>() : nullptr;
}

// The task as the lists hold it now (an editor may have changed its texts meanwhile).
std::optional<Task> tickedTaskListed(const QString &taskId)
{
    const auto *day = tickedList<TaskForDayPageController>();
    const auto *journal = tickedList<JournalPageController>();
    // The journal is asked only when there is no day list; a day list without the task gives none.
    const QList<Task> listed = day ? day->tasks.value() : journal ? journal->tasks.value() : QList<Task>();
    const auto found = std::find_if(listed.cbegin(), listed.cend(), [&](const Task &task) { return task.id == taskId; });
    return found == listed.cend() ? std::nullopt : std::optional(*found);
}

// The lists of now take the task, the day list and the journal that are open when the reply
// comes, not those of the tick.
void spreadTickedTask(const Task &task)
{
    // Only one list is told directly, since takeTickedTask passes the task on to the day list's
    // journal itself.
    if (auto *day = tickedList<TaskForDayPageController>())
        day->takeTickedTask(task);
    else if (auto *journal = tickedList<JournalPageController>())
        journal->updateTask(task);
}

// Two ticks of one deadline; a postponement is never folded into another change.
bool sameTickDeadline(const DayTaskTick &a, const DayTaskTick &b)
{
    // The closing times are left out of the comparison, so opening a deadline again replaces a
    // waiting tick that closes it.
    return !a.moveTo && !b.moveTo && DayTaskRules::deadlineIdentity(a.deadline) == DayTaskRules::deadlineIdentity(b.deadline);
}

// The arguments are taken by value because the coroutine still needs them after each suspension.
QCoro::Task<DayTaskTickReply> sendDayTaskTicks(QString taskId, RetryOptions retryOptions, DayTaskTickEdit edit)
{
    const TasksRepository repository(TasksProvider(ApiClient::instance().httpClient(), retryOptions));
    DayTaskTickReply reply;
    for (const DayTaskTick &tick : edit.ticks) {
        const QString segment = DayTaskRules::serializeExistingDeadline(tick.deadline);
        // A postponement is decided first, whatever closedAt holds; otherwise a closing time means
        // close and none means open.
        auto pending = tick.moveTo    ? repository.rescheduleTaskDeadline(*tick.moveTo, segment, taskId)
                       : tick.closedAt ? repository.closeTask(taskId, segment)
                                       : repository.openTask(taskId, segment);
        const Result<Task, TaskFailure> result = co_await std::move(pending);
        if (result.isFailure()) {
            reply.failure = result.failure();
            // The reply can hold both a stored task and a failure, when earlier ticks went through
            // before this one.
            co_return reply;
        }
        reply.stored = result.value();
        // Updated after each stored tick, not at the end, so a failure further on falls back to a
        // state that includes the ticks already taken.
        edit.line->confirmed = result.value();
    }
    co_return reply;
}

// What the lists show after a reply: the stored task, or after a refusal the listed task with
// the sent deadlines as the backend holds them; the ticks still waiting stay as made.
Task shownAfterTicks(const DayTaskTickEdit &sent, const DayTaskTickReply &reply, const std::optional<DayTaskTickEdit> &waiting)
{
    const Task &confirmed = sent.line->confirmed;
    Task shown = reply.stored.value_or(confirmed);
    if (reply.failure) {
        // Built on the listed task rather than the confirmed one, so that texts edited meanwhile
        // survive the refusal.
        shown = tickedTaskListed(confirmed.id).value_or(confirmed);
        QList<DayTaskTick> back;
        // Every sent tick is reset to its confirmed closing time, not only the refused one: if A
        // was stored and B refused, A stays closed and B opens again. Postponements were not shown
        // ahead of the reply, so they have nothing to take back.
        for (const DayTaskTick &tick : sent.ticks) {
            if (tick.moveTo)
                continue;
            const qsizetype at = tick.deadline.deadline
                ? DayTaskRules::findRowDeadline(confirmed, *tick.deadline.deadline, tick.deadline.assigneeId)
                : -1;
            if (at >= 0)
                back.append(DayTaskTick{tick.deadline, confirmed.schedule.at(at).closedAt});
        }
        shown = DayTaskTicks::withTicks(std::move(shown), back);
    }
    // Waiting ticks are laid on last, or the reply would briefly undo what the user has just
    // ticked.
    return waiting ? DayTaskTicks::withTicks(std::move(shown), waiting->ticks) : shown;
}

} // namespace

QString DayTaskTicks::laneKey(const QString &taskId)
{
    // The day list and sharedLane use the same key, which leads both to the same lane in the
    // journal's store.
    return QStringLiteral("dayTaskTicks:") + taskId;
}

std::shared_ptr<DayTaskTickLane> DayTaskTicks::makeLane(QString taskId, RetryOptions retryOptions)
{
    // The lane itself, for the ticks that wait while a reply is being taken.
    const auto self = std::make_shared<std::weak_ptr<DayTaskTickLane>>();
    DayTaskTickLane::Road road;
    road.send = [taskId, retryOptions](DayTaskTickEdit edit) { return sendDayTaskTicks(taskId, retryOptions, std::move(edit)); };
    road.stored = [](const DayTaskTickReply &reply) { return !reply.failure.has_value(); };
    road.answered = [self](const DayTaskTickEdit &sent, const DayTaskTickReply &reply, bool newerWaiting) {
        // The lane owns this callback, so a strong pointer here would keep the lane alive for
        // good. The pointer is filled in only after create returns, as the callback has to exist
        // before the lane.
        const std::shared_ptr<DayTaskTickLane> lane = self->lock();
        const std::optional<DayTaskTickEdit> waiting = newerWaiting && lane ? lane->waitingEdit() : std::nullopt;
        spreadTickedTask(shownAfterTicks(sent, reply, waiting));
    };
    // No day list says it any more: the overlay does.
    road.unheard = [](const DayTaskTickEdit &, const DayTaskTickReply &reply, bool) {
        if (isRefusal(reply))
            (void)showAnimatedContainer(false);
    };
    std::shared_ptr<DayTaskTickLane> lane =
        DayTaskTickLane::create(std::chrono::milliseconds(0), std::move(road), QStringLiteral("day task tick"));
    *self = lane;
    return lane;
}

std::shared_ptr<DayTaskTickLane> DayTaskTicks::sharedLane(const QString &taskId, RetryOptions retryOptions)
{
    // The day list comes first because its tickLane also watches the lane and reports refusals.
    if (auto *day = tickedList<TaskForDayPageController>())
        return day->tickLane(taskId);
    if (JournalPageController *journal = JournalPageController::registeredOrNull())
        return journal->taskSaveLanes().lane<DayTaskTickLane>(laneKey(taskId), [&] { return makeLane(taskId, retryOptions); });
    return makeLane(taskId, retryOptions);
}

std::optional<DayTaskTickEdit> DayTaskTicks::editFor(const DayTaskTickLane &lane, const Task &before, const DayTaskTick &tick)
{
    const std::optional<DayTaskTickEdit> &flying = lane.sendingEdit();
    // Starts from the waiting edit, so the result carries the older ticks along with the new one.
    DayTaskTickEdit edit = lane.waitingEdit().value_or(DayTaskTickEdit{});
    // Sharing the line of the request in flight lets its confirmations reach the edit that follows
    // it.
    if (!edit.line && flying)
        edit.line = flying->line;
    // With nothing waiting or in flight, the task as listed before the tick serves as the
    // confirmed state.
    if (!edit.line)
        edit.line = std::make_shared<DayTaskTickLine>(DayTaskTickLine{before});
    edit.ticks.removeIf([&](const DayTaskTick &waiting) { return sameTickDeadline(waiting, tick); });
    // Taken back to what the request in flight sends: nothing more to send for it.
    const bool madeByFlight = flying && std::any_of(flying->ticks.cbegin(), flying->ticks.cend(), [&](const DayTaskTick &sent) {
                                  // Only open or closed is compared, not the time, as a repeated
                                  // tick carries a new one. Example: the flight closes A, the user
                                  // opens A and closes it again; the waiting opening is dropped,
                                  // the flight already closes A, and nothing is left to send.
                                  return sameTickDeadline(sent, tick) && sent.closedAt.has_value() == tick.closedAt.has_value();
                              });
    if (!madeByFlight)
        edit.ticks.append(tick);
    if (edit.ticks.isEmpty())
        return std::nullopt;
    return edit;
}

Task DayTaskTicks::withTicks(Task task, const QList<DayTaskTick> &ticks)
{
    if (ticks.isEmpty())
        return task;
    // One reading of the clock serves all the ticks of the call.
    const DateTime now = GrowingAreaTimeConverter::now();
    for (const DayTaskTick &tick : ticks) {
        if (tick.moveTo)
            continue;
        const qsizetype at =
            tick.deadline.deadline ? DayTaskRules::findRowDeadline(task, *tick.deadline.deadline, tick.deadline.assigneeId) : -1;
        // A deadline that has left the schedule, or has no date to be found by, is passed over
        // without stopping the others.
        if (at < 0)
            continue;
        TaskDeadline::Changes deadlineChanges;
        deadlineChanges.closedAt = tick.closedAt;
        QList<TaskDeadline> schedule = task.schedule;
        schedule[at] = schedule.at(at).copyWith(deadlineChanges);
        Task::Changes taskChanges;
        taskChanges.schedule = schedule;
        // Recomputed from the whole schedule: with two open deadlines, closing the first still
        // yields no closing time for the task, and closing the second yields the later of the two.
        taskChanges.closedAt = DayTaskRules::resolveParentClosedAt(schedule, tick.closedAt, now);
        // The next tick works on this result, so several ticks of one task add up.
        task = task.copyWith(taskChanges);
    }
    return task;
}

bool DayTaskTicks::isRefusal(const DayTaskTickReply &reply)
{
    // Both the unheard callback and the day list's watcher ask this, so a cancelled request stays
    // silent either way.
    return reply.failure && reply.failure->kind() != TaskFailureKind::requestCancelled;
}
