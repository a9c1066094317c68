/*
 * Shows one deadline of a task and carries changes to it: closing or reopening, postponing,
 * reassigning and deleting the date. beginDeadlineChange starts each change by raising
 * buttonLoader as a lock and taking a snapshot of the shown state. All but the reassignment show
 * their outcome before the reply and return to the snapshot through restoreAfterFailure when it
 * was not stored. Closing, reopening and postponing travel by the tick lane shared with the day
 * list, the other two by the repository. The controller may be gone after an await, so aliveGuard
 * is asked before members are touched again.
 */
#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_page_controller.h"

#include "common/data/api_client.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/selected_company_staff.h"
#include "inner_page/page/tasks_for_employee/application/sync_updated_task_use_case.h"
#include "inner_page/page/tasks_for_employee/application/task_page_arguments.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_rules.h"
#include "inner_page/page/tasks_for_employee/day_task_detail/presentation/day_task_detail_dialogs.h"
#include "inner_page/page/tasks_for_employee/task_detail/photo_viewer_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_rules.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/presentation/contact_employee_dialog.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QLoggingCategory>

#include <stdexcept>

Q_DECLARE_LOGGING_CATEGORY(lcDayTaskDetail)

using namespace std::chrono_literals;

namespace {

ControllerRegistry &registry()
{
    return ControllerRegistry::instance();
}

bool isCancelled(const TaskFailure &failure)
{
    return failure.kind() == TaskFailureKind::requestCancelled;
}

// The failure overlay one event-loop turn later, so that a dialog closing now goes first.
void showFailureLater()
{
    // The lambda captures nothing, so the coroutine does not depend on the closure object, which
    // is already destroyed when the sleep ends.
    launch(
        []() -> QCoro::Task<> {
            co_await Clock::instance().sleep(0ms);
            (void)showAnimatedContainer(false);
        }(),
        QStringLiteral("day task failure overlay"));
}

} // namespace

DayTaskDetailPageController::DayTaskDetailPageController(std::optional<DayTask> taskArg, bool sideSheet,
                                                         std::optional<RetryOptions> retryOptions)
    : _taskArg(std::move(taskArg))
    , _sideSheet(sideSheet)
    , _retryOptions(std::move(retryOptions))
{
}

void DayTaskDetailPageController::onInit()
{
    std::optional<DayTask> given = _taskArg;
    // A task given to the constructor wins; the navigator's argument is read only without one.
    if (!given && Navigator::instance()) {
        // constData() is an untyped pointer, so the metatype must be compared before the cast; a
        // value of another type counts as no task.
        const QVariant argument = Navigator::instance()->arguments().value(QStringLiteral("task"));
        // A day task has no empty state, so it is read in place rather than converted.
        if (argument.metaType() == QMetaType::fromType<DayTask>())
            given = *static_cast<const DayTask *>(argument.constData());
    }
    // Opened without a task there is nothing to show: the page leaves again.
    if (!given) {
        qCWarning(lcDayTaskDetail).noquote() << "[DayTaskDetailPageController] Не передан task!";
        return;
    }
    _task = *given;
    photos = _task->task().photos;
}

void DayTaskDetailPageController::onClose()
{
    // A change already sent is not called off: its reply still reaches the lists.
    if (dialogOpen())
        _dialog->close();
}

TasksRepository DayTaskDetailPageController::repository() const
{
    return TasksRepository(TasksProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
}

// revision goes up with each replacement, so a watcher sees a change even when the new task equals
// the old one. Go through here rather than assigning _task.
void DayTaskDetailPageController::setTask(const DayTask &task)
{
    _task = task;
    revision = revision.value() + 1;
}

void DayTaskDetailPageController::setButtonLoader(bool value)
{
    qCDebug(lcDayTaskDetail) << "setButtonLoader" << value;
    buttonLoader = value;
}

// Asked before opening the executor picker, contacting the executor and deleting a date. Closing,
// reopening and postponing do not ask it, so an employee can do those.
bool DayTaskDetailPageController::mayManage()
{
    return !JournalHooks::currentIsEmployee();
}

// Admits one change at a time. An empty result means another change is running, whose flag is left
// alone, or the task has no entry on the shown day, and then the flag is lowered here. With a
// result the caller owns the raised flag and must lower it on each path that leaves the detail
// usable.
std::optional<DayTaskDetailPageController::DeadlineChange> DayTaskDetailPageController::beginDeadlineChange()
{
    if (buttonLoader.value())
        return std::nullopt;
    setButtonLoader(true);
    // Copies, not references: setTask replaces _task while the request runs, and a failed change
    // needs the values from before it.
    const DayTask shown = *_task;
    const Task before = shown.task();
    const qsizetype index = DayTaskDetailRules::entryOnDay(before.schedule, shown.deadline());
    if (index < 0) {
        setButtonLoader(false);
        return std::nullopt;
    }
    return DeadlineChange{shown, before, index, before.schedule.at(index)};
}

// The leading :: selects the free function; the bare name would find this one-argument method
// first and not compile.
void DayTaskDetailPageController::openPhotoViewer(int index) const
{
    ::openPhotoViewer(photos.value(), index);
}

bool DayTaskDetailPageController::showSecondPartOfDetails() const
{
    const Task &task = _task->task();
    return !task.instruction.value_or(QString()).isEmpty() || !task.photos.isEmpty();
}

// The detail can be open without a day list, so the result must be tested for null at each use.
TaskForDayPageController *DayTaskDetailPageController::dayList()
{
    return registry().isRegistered<TaskForDayPageController>() ? registry().find<TaskForDayPageController>() : nullptr;
}

// Sends no request. toggleDone uses it to show the expected state in the lists ahead of the reply.
void DayTaskDetailPageController::broadcastTaskUpdate(const Task &task)
{
    if (JournalPageController *journal = JournalPageController::registeredOrNull())
        journal->updateTask(task);
    if (TaskForDayPageController *day = dayList())
        day->updateTask(task);
}

// A lane reply carries a single task, so it is handed over as a result without a copy.
void DayTaskDetailPageController::followInTaskDetail(const Task &stored)
{
    if (registry().isRegistered<TaskDetailPageController>())
        registry().find<TaskDetailPageController>()->applyUpdateResult({.task = stored, .copiedTask = std::nullopt});
}

void DayTaskDetailPageController::closeView()
{
    if (_sideSheet) {
        // Closing the sheet is a coroutine and is only launched here, so it may still be running
        // when closeView returns.
        launch(closeSideSheet(TaskSheets::detailDayTaskId), QStringLiteral("close day task sheet"));
        return;
    }
    // Also after a save, with a notice of an earlier try over the page by then.
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::dayTaskDetail);
}

void DayTaskDetailPageController::back()
{
    closeView();
}

// --- done and undo ---

QCoro::Task<std::optional<DayTaskTickReply>> DayTaskDetailPageController::sendByTickLane(Task before, DayTaskTick tick,
                                                                                      RetryOptions retryOptions)
{
    // The day list's ticks of the task go by the same lane: one request at a time, so a tick
    // made there and one of the detail never race and the older one never lands last. The
    // lane brings every reply to the lists, also after the detail closed, and tells a refusal.
    const std::shared_ptr<DayTaskTickLane> lane = DayTaskTicks::sharedLane(before.id, retryOptions);
    // No edit means there is nothing new to send. Both branches end in one optional reply, and the
    // callers treat an empty one like a refusal.
    std::optional<DayTaskTickEdit> edit = DayTaskTicks::editFor(*lane, before, tick);
    if (edit) {
        auto sending = lane->sendNow(std::move(*edit));
        co_return co_await std::move(sending);
    }
    // The request on its way already makes what the detail asks: its reply is this one's.
    lane->discard();
    auto flying = lane->sendingReply();
    co_return co_await std::move(flying);
}

void DayTaskDetailPageController::done()
{
    launch(toggleDone(), QStringLiteral("day task toggleDone"));
}

QCoro::Task<> DayTaskDetailPageController::toggleDone()
{
    // Taken before the first await, while the controller certainly exists; asked afterwards, it
    // tells whether the members may still be used.
    const auto alive = aliveGuard();
    const std::optional<DeadlineChange> change = beginDeadlineChange();
    if (!change)
        co_return;
    // The four names refer into `change`, which lives in the coroutine's frame, so they stay valid
    // across the await. They bind by position and must keep the order of DeadlineChange's fields.
    const auto &[shown, before, index, entry] = *change;
    // The new state is the opposite of the stored one: an entry closed at 09:00 gets an empty time
    // and is open again, an open entry gets the current time and is closed.
    const std::optional<DateTime> closedAt = entry.closedAt ? std::nullopt : std::optional(GrowingAreaTimeConverter::now());
    const DayTaskTick tick{entry, closedAt};
    const Task optimistic = DayTaskTicks::withTicks(before, {tick});

    DayTask::Changes shownChanges;
    shownChanges.task = optimistic;
    shownChanges.closedAt = closedAt;
    setTask(shown.copyWith(shownChanges));
    broadcastTaskUpdate(optimistic);

    auto sending = sendByTickLane(before, tick, _retryOptions.value_or(RetryOptions{}));
    const std::optional<DayTaskTickReply> reply = co_await std::move(sending);
    // A reply without a failure is enough here. It may lack the stored task, and then the
    // optimistic one stands in for it below.
    const bool stored = reply && !reply->failure;
    // With the detail gone only the task detail page still needs telling, since the lane itself
    // updates the lists.
    if (!alive()) {
        if (stored)
            followInTaskDetail(reply->stored.value_or(optimistic));
        co_return;
    }
    if (stored) {
        DayTask::Changes confirmed;
        confirmed.task = reply->stored.value_or(optimistic);
        confirmed.closedAt = closedAt;
        // Built on _task and not on `shown`, because the detail may have taken in another update
        // during the await.
        setTask(_task->copyWith(confirmed));
        followInTaskDetail(confirmed.task.value());
        setButtonLoader(false);
        closeView();
        co_return;
    }
    // Refused, called off, or taken back in the day list before it went: the deadline as it was.
    restoreAfterFailure(before, shown.deadline(), entry.closedAt);
    setButtonLoader(false);
}

// --- postpone ---

QCoro::Task<> DayTaskDetailPageController::moveToNextDay()
{
    const auto alive = aliveGuard();
    const std::optional<DeadlineChange> change = beginDeadlineChange();
    if (!change)
        co_return;
    const auto &[shown, before, index, entry] = *change;
    const DateTime oldDeadline = shown.deadline();
    // The shown deadline moves by exactly 86,400 seconds and is not rounded, while the schedule
    // entry below is set to the end of that new day.
    const DateTime newDate = oldDeadline.addSeconds(24 * 60 * 60);
    Task::Changes moved;
    moved.schedule = DayTaskDetailRules::moveDeadlineInSchedule(before.schedule, *entry.deadline,
                                                                GrowingAreaTimeConverter::endOfDay(newDate));
    DayTask::Changes local;
    local.task = before.copyWith(moved);
    local.deadline = newDate;
    setTask(shown.copyWith(local));

    // It moves the schedule entry the ticks close and open: it goes by their lane, after a
    // tick on its way, and the lane brings the reply to the lists and tells a refusal.
    const DayTaskTick move{entry, entry.closedAt, TaskRescheduleBody{DayTaskDetailRules::buildRescheduledBackendDeadline(entry, newDate)}};
    // The move carries the entry's own closedAt, so postponing leaves a closed entry closed and an
    // open one open.
    auto sending = sendByTickLane(before, move, _retryOptions.value_or(RetryOptions{}));
    const std::optional<DayTaskTickReply> reply = co_await std::move(sending);
    // Stricter than toggleDone: the detail is rebuilt from the stored task below, so a reply
    // without one counts as not stored.
    const bool stored = reply && !reply->failure && reply->stored;
    if (!alive()) {
        if (stored)
            followInTaskDetail(*reply->stored);
        co_return;
    }
    qCDebug(lcDayTaskDetail).noquote() << "moveToNextDay result"
                                       << (stored ? QStringLiteral("success") : QStringLiteral("not stored"));
    if (!stored) {
        restoreAfterFailure(before, oldDeadline, entry.closedAt);
        setButtonLoader(false);
        co_return;
    }
    const Task saved = *reply->stored;
    // The entry is looked up again by its new day, as its place in the stored schedule may differ.
    // If none is found, the detail shows newDate as an open deadline without an executor.
    const qsizetype savedIndex = DayTaskDetailRules::entryOnDay(saved.schedule, newDate);
    const std::optional<TaskDeadline> savedEntry = savedIndex >= 0 ? std::optional(saved.schedule.at(savedIndex)) : std::nullopt;
    setTask(DayTask(saved.id, saved.description, savedEntry ? savedEntry->assigneeId : std::nullopt,
                    savedEntry && savedEntry->deadline ? *savedEntry->deadline : newDate,
                    savedEntry ? savedEntry->closedAt : std::nullopt, saved));
    followInTaskDetail(saved);
    // The dialog closes first and gets 50 ms before the view under it follows. If the controller
    // closes during that pause, closeView and the notice are skipped.
    if (dialogOpen()) {
        _dialog->close();
        if (const bool slept = co_await sleepWhileOpen(50ms); !slept || !alive())
            co_return;
    }
    // The busy flag stays: the view is closing.
    closeView();
    (void)showAnimatedContainerWithText(translate(QStringLiteral("task_rescheduled")));
}

// --- executor ---

void DayTaskDetailPageController::syncSelectedExecutor(TaskForDayPageController &dayTasks) const
{
    // The member is looked up in the company loaded so far, so the selection can be incomplete
    // until the staff has arrived; openExecutorPicker therefore calls this before and after the
    // fetch.
    dayTasks.selectedExecutor = SelectedCompanyStaff::member(dayTasks.executorPicker.company.value(), _task->assigneeId());
}

QCoro::Task<> DayTaskDetailPageController::openExecutorPicker()
{
    // The picker's state lives in the day list's controller, so without a day list there is no
    // picker to open.
    TaskForDayPageController *day = dayList();
    if (!mayManage() || !day || isExecutorPickerOpening || dialogOpen())
        co_return;
    isExecutorPickerOpening = true;
    day->executorPicker.clearSearch();
    day->executorPicker.isFetchCompanyLoading = true;
    syncSelectedExecutor(*day);
    QPointer<TaskForDayPageController> dayTasks(day);
    QPointer<DayTaskDetailPageController> self(this);
    // The fetch runs beside the dialog, which opens without waiting for it. Both pointers are
    // parameters, not captures: parameters are copied into the coroutine's frame, while captures
    // would die with the temporary lambda. Either controller may be gone after the fetch, hence
    // the test.
    launch(
        [](QPointer<TaskForDayPageController> list, QPointer<DayTaskDetailPageController> detail) -> QCoro::Task<> {
            auto fetching = list->fetchCompany();
            co_await std::move(fetching);
            if (list && detail)
                detail->syncSelectedExecutor(*list);
        }(dayTasks, self),
        QStringLiteral("day task executor staff"));
    _dialog = DayTaskDetailDialogs::showExecutorPicker(*this, *day);
    if (!_dialog) {
        isExecutorPickerOpening = false;
        co_return;
    }
    const auto ended = [self] {
        if (self)
            self->isExecutorPickerOpening = false;
    };
    // Both signals are needed to cover an overlay destroyed without having reported its closing.
    // Running twice does no harm, as the flag is just set to false again.
    connect(_dialog.data(), &OverlayEntry::closed, this, ended);
    connect(_dialog.data(), &QObject::destroyed, this, ended);
}

// Returns true only when the new executor was stored and the controller still exists. Nothing is
// shown ahead of the reply, so a failure has nothing to restore. `user` is taken by value because
// it is used after the await.
QCoro::Task<bool> DayTaskDetailPageController::changeExecutor(Me user)
{
    const auto alive = aliveGuard();
    const std::optional<DeadlineChange> change = beginDeadlineChange();
    if (!change)
        co_return false;
    const DayTask &shown = change->shown;
    // The whole schedule goes to the backend, so the other entries are copied along and only the
    // one at `index` gets the new executor.
    QList<TaskDeadline> schedule = change->before.schedule;
    TaskDeadline::Changes reassigned;
    reassigned.assigneeId = user.id;
    schedule[change->index] = change->entry.copyWith(reassigned);
    Task::Changes changes;
    changes.schedule = schedule;
    TaskCreate body = shown.task().copyWith(changes).toCreateObject();
    const QString taskId = shown.task().id;
    const TasksRepository tasks = repository();
    auto pending = tasks.updateTask(taskId, std::move(body));
    const auto result = co_await std::move(pending);
    if (!alive()) {
        if (result.isSuccess())
            SyncUpdatedTaskUseCase().call(result.value());
        co_return false;
    }
    if (result.isFailure()) {
        qCWarning(lcDayTaskDetail).noquote() << "Ошибка при смене исполнителя: " + result.failure().message();
        setButtonLoader(false);
        (void)showAnimatedContainer(false);
        co_return false;
    }
    const TaskUpdateResult &saved = result.value();
    const Task &active = saved.copiedTask ? *saved.copiedTask : saved.task;
    // The stored entry decides who the executor is; the chosen user is the fallback when the reply
    // has no entry on that day or the entry names nobody.
    const qsizetype activeIndex = DayTaskDetailRules::entryOnDay(active.schedule, shown.deadline());
    DayTask::Changes taken;
    taken.task = active;
    taken.assigneeId = activeIndex >= 0 && active.schedule.at(activeIndex).assigneeId
                           ? *active.schedule.at(activeIndex).assigneeId
                           : user.id;
    // A copy under another id is not merged here: `taken` sets just the task and executor, whereas
    // followTask rebuilds the whole DayTask for such a copy.
    if (active.id == shown.id())
        setTask(_task->copyWith(taken));
    SyncUpdatedTaskUseCase().call(saved);
    if (!alive())
        co_return false;
    if (TaskForDayPageController *day = dayList())
        day->selectedExecutor = user;
    setButtonLoader(false);
    co_return true;
}

void DayTaskDetailPageController::contactExecutor()
{
    if (!mayManage())
        return;
    const QString userId = _task->assigneeId().value_or(QString());
    if (userId.isEmpty())
        return;
    const QString companyId = JournalHooks::currentCompany() ? JournalHooks::currentCompany()->id : QString();
    (void)showContactEmployeeDialog(companyId, userId, DayTaskDetailDialogs::executorName(*this));
}

// --- delete a date ---

QString DayTaskDetailPageController::varietyName() const
{
    const SectionTarget *target = _task->task().target.section();
    // An empty name covers each miss: a target that is no section, no growing area controller, or
    // a section id not in its list.
    if (!target || !registry().isRegistered<InnerGrowingAreaPageController>())
        return QString();
    for (const SectionModel &section : registry().find<InnerGrowingAreaPageController>()->sections.value()) {
        if (section.id == target->sectionId)
            return section.variety.title;
    }
    return QString();
}

void DayTaskDetailPageController::deleteTaskDialog()
{
    // _dialog tracks a single overlay, so a second one must not open over it, or the first could
    // no longer be closed from here.
    if (!mayManage() || dialogOpen())
        return;
    _dialog = DayTaskDetailDialogs::showDeleteDialog(*this, varietyName());
}

void DayTaskDetailPageController::doneDialog()
{
    if (dialogOpen())
        return;
    _dialog = DayTaskDetailDialogs::showReturnToWorkDialog(*this);
}

void DayTaskDetailPageController::rescheduleTaskDialog()
{
    if (dialogOpen())
        return;
    _dialog = DayTaskDetailDialogs::showRescheduleDialog(*this);
}

QCoro::Task<> DayTaskDetailPageController::deleteTask(std::function<void()> closeDialog)
{
    if (!mayManage())
        co_return;
    const auto alive = aliveGuard();
    const std::optional<DeadlineChange> change = beginDeadlineChange();
    if (!change)
        co_return;
    CancelToken token;
    // The request and the member get the same token, which lets cancelDeleteTaskRequest reach the
    // request while this coroutine is suspended.
    _deleteCancelToken = token;
    const DayTask &shown = change->shown;
    const Task &before = change->before;
    // Entries are matched by serialised form, not by index, so duplicates go together: from A, A,
    // B with A shown, only B remains. Deleting the last date leaves an empty list, and the request
    // is still sent.
    const QString identity = DayTaskRules::serializeExistingDeadline(change->entry);
    QList<TaskDeadline> remaining;
    for (const TaskDeadline &entry : before.schedule) {
        if (DayTaskRules::serializeExistingDeadline(entry) != identity)
            remaining.append(entry);
    }
    Task::Changes changes;
    changes.schedule = remaining;
    const Task without = before.copyWith(changes);
    DayTask::Changes removed;
    removed.task = without;
    setTask(shown.copyWith(removed));

    TaskCreate body = without.toCreateObject();
    const TasksRepository tasks = repository();
    auto pending = tasks.updateTask(before.id, std::move(body), token);
    const auto result = co_await std::move(pending);
    if (!alive()) {
        // The date was removed although the detail is gone, so the result must still be spread.
        if (result.isSuccess())
            SyncUpdatedTaskUseCase().call(result.value());
        co_return;
    }
    // From here a late cancel finds no token and does nothing.
    _deleteCancelToken.reset();
    if (result.isSuccess()) {
        const TaskUpdateResult &saved = result.value();
        DayTask::Changes taken;
        taken.task = saved.copiedTask ? *saved.copiedTask : saved.task;
        setTask(_task->copyWith(taken));
        SyncUpdatedTaskUseCase().call(saved);
        setButtonLoader(false);
        if (closeDialog)
            closeDialog();
        closeView();
        (void)showAnimatedContainerWithText(translate(QStringLiteral("task_deleted")));
        co_return;
    }
    // The date is shown again whatever ended the request: a cancelled one did not remove it.
    restoreAfterFailure(before, shown.deadline(), change->entry.closedAt);
    setButtonLoader(false);
    // A cancelled request restores the date without a notice, and leaves the dialog to whoever
    // cancelled.
    if (isCancelled(result.failure()))
        co_return;
    if (dialogOpen())
        _dialog->close();
    showFailureLater();
    qCWarning(lcDayTaskDetail).noquote() << "Ошибка при удалении даты задачи: " + result.failure().message();
}

void DayTaskDetailPageController::cancelDeleteTaskRequest()
{
    if (_deleteCancelToken)
        _deleteCancelToken->cancel(cancelledByUser);
}

// --- tasks saved elsewhere ---

void DayTaskDetailPageController::applyUpdateResult(const TaskUpdateResult &result)
{
    if (!_task)
        return;
    // Suppose task A was answered with copy B. A detail showing A moves over to B here, while one
    // already showing B takes the newer B through the second test below.
    if (isShowingTask(result.task.id)) {
        // The backend may answer with a copy that now stands for this task: follow it.
        followTask(result.copiedTask ? *result.copiedTask : result.task);
        return;
    }
    if (result.copiedTask && isShowingTask(result.copiedTask->id))
        syncTask(*result.copiedTask);
}

void DayTaskDetailPageController::syncTask(const Task &task)
{
    // Another task's update is ignored, so callers may pass on whatever was saved.
    if (_task && task.id == _task->task().id)
        setTask(DayTaskDetailRules::syncedDayTask(*_task, task));
}

void DayTaskDetailPageController::restoreAfterFailure(const Task &before, const DateTime &day,
                                                      const std::optional<DateTime> &closedAt)
{
    DayTask::Changes back;
    back.deadline = day;
    // Still on the same task, the day, the task and the closing time all return to the snapshot.
    // Writing `before` over a copy followed meanwhile would bring back the replaced task.
    if (isShowingTask(before.id)) {
        back.task = before;
        back.closedAt = closedAt;
        setTask(_task->copyWith(back));
        return;
    }
    // Followed meanwhile to a copy the backend made: the copy stays, on the day the change
    // started from, so that the next try works on it.
    setTask(DayTaskDetailRules::syncedDayTask(_task->copyWith(back), _task->task()));
}

void DayTaskDetailPageController::followTask(const Task &task)
{
    if (task.id == _task->task().id) {
        syncTask(task);
        return;
    }
    // The copy's deadline on the same day, else what the detail showed.
    const qsizetype index = DayTaskDetailRules::entryOnDay(task.schedule, _task->deadline());
    // Executor and deadline fall back to what was shown, but the closing time does not: if the
    // copy has no entry on this day, a deadline shown as closed becomes open.
    const std::optional<TaskDeadline> entry = index >= 0 ? std::optional(task.schedule.at(index)) : std::nullopt;
    setTask(DayTask(task.id, task.description, entry && entry->assigneeId ? entry->assigneeId : _task->assigneeId(),
                    entry && entry->deadline ? *entry->deadline : _task->deadline(),
                    entry ? entry->closedAt : std::nullopt, task));
}
