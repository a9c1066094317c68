/*
 * Keeps the picked schedule of one task in the task property, changes it a day at a time, and on
 * leaving either hands it back or sends it to the backend. onInit takes the task from the
 * constructor or the route, keeps its schedule as the baseline for hasScheduleChanges, and starts
 * finding the executor for new days. toggleDate then edits the schedule through the pure rules in
 * CalendarPickerRules. Both confirmations begin in startConfirming, whose _isConfirming flag lets
 * one run at a time. The coroutines take an alive guard before waiting, because the controller may
 * be gone when they resume.
 */
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page_controller.h"

#include "common/data/api_client.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/last_selected_executor_cache_repository.h"
#include "inner_page/page/tasks_for_employee/application/selected_company_staff.h"
#include "inner_page/page/tasks_for_employee/application/sync_updated_task_use_case.h"
#include "inner_page/page/tasks_for_employee/application/task_form_rules.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/calendar_date_picker/calendar_date_picker_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDatePicker, "zelvane.datepicker")

namespace CalendarPickerRules {

// Works on a copy, so the caller's schedule is untouched until it assigns the result.
QList<TaskDeadline> toggle(const QList<TaskDeadline> &schedule, const QDate &day, const QString &assigneeId,
                           const DateTime &now)
{
    QList<TaskDeadline> result = schedule;
    // Compares the calendar date alone, so a deadline at 12:00 on the tapped day matches too. With
    // two deadlines on one day a tap erases the earlier one in the list, and the next tap the
    // other.
    const auto onDay = std::find_if(result.begin(), result.end(),
                                    [&](const TaskDeadline &entry) { return entry.deadline && entry.deadline->date() == day; });
    if (onDay != result.end()) {
        result.erase(onDay);
    } else {
        // Tapped on 10 March at 14:00, that same day is due at its end, later than now, and stays
        // open. Tapping 9 March gives a due time before now, so the new entry is closed at once
        // with closedAt equal to its deadline.
        const DateTime due = GrowingAreaTimeConverter::endOfDay(DateTime::fromDate(day));
        TaskDeadline added;
        added.deadline = due;
        if (!assigneeId.isEmpty())
            added.assigneeId = assigneeId;
        if (due < now)
            added.closedAt = due;
        result.append(added);
    }
    // The order carries meaning: hasChanges compares entry by entry, and primaryAssigneeId takes
    // the first match.
    TaskFormRules::sortByDeadline(result);
    return result;
}

// A day removed and added again counts as a change if the new entry differs: one due at 12:00
// comes back due at the day's end.
bool hasChanges(const QList<TaskDeadline> &schedule, const QList<TaskDeadline> &initial)
{
    if (schedule.size() != initial.size())
        return true;
    for (qsizetype i = 0; i < schedule.size(); ++i) {
        const TaskDeadline &now = schedule.at(i);
        const TaskDeadline &before = initial.at(i);
        if (now.deadline != before.deadline || now.assigneeId != before.assigneeId || now.closedAt != before.closedAt)
            return true;
    }
    return false;
}

// An assignee stored as an empty string counts as none and is passed over.
std::optional<QString> primaryAssigneeId(const QList<TaskDeadline> &schedule)
{
    for (const TaskDeadline &entry : schedule) {
        if (entry.assigneeId && !entry.assigneeId->isEmpty())
            return entry.assigneeId;
    }
    return std::nullopt;
}

// A remembered executor wins over the task's own assignee, who is looked up just when nothing is
// remembered. The staff entry is preferred to the remembered copy, while a remembered person
// missing from the staff is still offered.
Me resolveExecutor(const std::optional<CompanyBase> &company, const std::optional<Me> &remembered,
                   const std::optional<QString> &primaryAssignee, const Me &currentUser)
{
    if (remembered) {
        if (const std::optional<Me> member = SelectedCompanyStaff::member(company, remembered->id))
            return *member;
        return *remembered;
    }
    if (const std::optional<Me> member = SelectedCompanyStaff::member(company, primaryAssignee))
        return *member;
    return currentUser;
}

} // namespace CalendarPickerRules

namespace {

ControllerRegistry &pickerRegistry()
{
    return ControllerRegistry::instance();
}

// Asks isRegistered before find, so that callers can test the pointer for a page or sheet that is
// not open.
template<typename T>
T *registeredOrNull()
{
    return pickerRegistry().isRegistered<T>() ? pickerRegistry().find<T>() : nullptr;
}

// The picked days saved on the task, under the loading box.
QCoro::Task<Result<TaskUpdateResult, TaskFailure>> sendPickedDates(TasksRepository tasks, TaskCreate picked)
{
    showLoadingContainer();
    // The id is copied out first because picked is moved into the same call. The caller must have
    // checked that the id is set, as it is dereferenced here unchecked. Both parameters are held
    // by value in the coroutine, so the request does not lean on the controller that started it.
    const QString id = *picked.id;
    auto pending = tasks.updateTask(id, std::move(picked));
    auto saved = co_await std::move(pending);
    hideLoadingDialog();
    co_return saved;
}

} // namespace

CalendarDatePickerPageController::CalendarDatePickerPageController(std::optional<TaskCreate> taskCreateArg, bool sideSheet,
                                                                   std::optional<RetryOptions> retryOptions)
    : _taskCreateArg(std::move(taskCreateArg))
    , _sideSheet(sideSheet)
    , _retryOptions(std::move(retryOptions))
{
}

void CalendarDatePickerPageController::onInit()
{
    std::optional<TaskCreate> given = _taskCreateArg;
    // Route arguments belong to the page form of the picker. In the side sheet they would be those
    // of whatever page lies beneath, so an empty map stands in, as it does when there is no
    // navigator.
    const QVariantMap route = (_sideSheet || !Navigator::instance()) ? QVariantMap() : Navigator::instance()->arguments();
    if (!given) {
        const QVariant argument = route.value(QStringLiteral("taskCreate"));
        // Requires exactly a TaskCreate; an argument of another type is treated as no task rather
        // than turned into a default one.
        if (argument.metaType() == QMetaType::fromType<TaskCreate>())
            given = argument.value<TaskCreate>();
    }
    // Opened without a task there is nothing to pick for: the page leaves again.
    if (!given) {
        qCWarning(lcDatePicker).noquote() << "[CalendarDatePickerPageController] taskCreate is required";
        return;
    }
    // Set just when a task was given; toggleDate and startConfirming do nothing without it.
    _hasTask = true;
    if (!_sideSheet)
        _saveOnConfirmForMobile = route.value(QStringLiteral("saveOnConfirmForMobile")).toBool();
    task = *given;
    // The baseline for hasScheduleChanges. It must be taken before the first toggle and is not
    // moved afterwards.
    _initialSchedule = given->schedule;
    // Comes after the task is set, since the coroutine reads the schedule to find the primary
    // assignee.
    launch(initializeSelectedExecutor(), QStringLiteral("date picker executor"));
}

// The executor dialog works on this controller, so it is closed along with it. The QPointer reads
// as null if the entry has been deleted already.
void CalendarDatePickerPageController::onClose()
{
    if (_dialog && !_dialog->isClosed())
        _dialog->close();
}

TasksRepository CalendarDatePickerPageController::repository() const
{
    return TasksRepository(TasksProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
}

// Settles the executor in two stages: a provisional one from storage or the current user, then the
// final one once the staff has been fetched. Each wait is followed by an alive check before a
// member is touched.
QCoro::Task<> CalendarDatePickerPageController::initializeSelectedExecutor()
{
    const auto alive = aliveGuard();
    auto reading = LastSelectedExecutorCacheRepository::instance().readForCurrentCompany();
    rememberedExecutor = co_await std::move(reading);
    if (!alive())
        co_return;
    const std::optional<QString> primary = CalendarPickerRules::primaryAssigneeId(task.value().schedule);
    // Gives new days an executor while the staff is still loading.
    selectedExecutor = rememberedExecutor ? *rememberedExecutor : JournalHooks::currentUser();
    co_await fetchCompany();
    if (!alive())
        co_return;
    selectedExecutor = CalendarPickerRules::resolveExecutor(executorPicker.company.value(), rememberedExecutor, primary, JournalHooks::currentUser());
    // Set last, so it means the final executor is in place; it is also reached when there is no
    // company and therefore no staff.
    isInitialized = true;
}

QCoro::Task<> CalendarDatePickerPageController::fetchCompany()
{
    // Without a selected company there is no staff to load, and the loader is not shown.
    if (!JournalHooks::currentCompany())
        co_return;
    auto loading = executorPicker.fetchCompany(_retryOptions.value_or(RetryOptions{}), aliveGuard());
    co_await std::move(loading);
}

// Gives a usable executor at any moment: a tap before the stored executor has been read falls
// through to the current user.
Me CalendarDatePickerPageController::preferredExecutor() const
{
    if (selectedExecutor.value())
        return *selectedExecutor.value();
    if (rememberedExecutor)
        return *rememberedExecutor;
    return JournalHooks::currentUser();
}

void CalendarDatePickerPageController::toggleDate(const QDate &day)
{
    if (!_hasTask)
        return;
    // The task is copied, changed and assigned whole, so whatever observes the property sees one
    // change with the schedule already sorted.
    TaskCreate changed = task.value();
    changed.schedule = CalendarPickerRules::toggle(changed.schedule, day, preferredExecutor().id, GrowingAreaTimeConverter::now());
    task = changed;
}

bool CalendarDatePickerPageController::hasScheduleChanges() const
{
    return CalendarPickerRules::hasChanges(task.value().schedule, _initialSchedule);
}

// Returns each deadline of the day, whereas a tap in toggle removes one at a time.
QList<TaskDeadline> CalendarDatePickerPageController::scheduleOn(const QDate &day) const
{
    QList<TaskDeadline> due;
    for (const TaskDeadline &entry : task.value().schedule) {
        if (entry.deadline && entry.deadline->date() == day)
            due.append(entry);
    }
    return due;
}

// Looks in the staff first, then falls back to the people the controller already knows. That still
// resolves an assignee before the staff has loaded, or one who is not in it. An unknown id gives
// nothing.
std::optional<Me> CalendarDatePickerPageController::userById(const std::optional<QString> &id) const
{
    if (!id || id->isEmpty())
        return std::nullopt;
    if (const std::optional<Me> member = SelectedCompanyStaff::member(executorPicker.company.value(), id))
        return member;
    if (selectedExecutor.value() && selectedExecutor.value()->id == *id)
        return selectedExecutor.value();
    if (rememberedExecutor && rememberedExecutor->id == *id)
        return rememberedExecutor;
    const Me user = JournalHooks::currentUser();
    if (user.id == *id)
        return user;
    return std::nullopt;
}

void CalendarDatePickerPageController::showMembersDialog()
{
    if (_dialog && !_dialog->isClosed())
        return;
    // The dialog opens before the staff is fetched, and the fetch is repeated at each opening.
    _dialog = CalendarDatePickerViews::showSelectExecutorDialog(*this);
    launch(fetchCompany(), QStringLiteral("date picker staff"));
}

void CalendarDatePickerPageController::selectExecutor(const Me &user)
{
    selectedExecutor = user;
}

// The write is launched rather than awaited, so the dialog closes at once.
void CalendarDatePickerPageController::chooseExecutor()
{
    if (selectedExecutor.value())
        launch(persistSelectedExecutor(), QStringLiteral("date picker remember executor"));
    if (_dialog && !_dialog->isClosed())
        _dialog->close();
}

QCoro::Task<> CalendarDatePickerPageController::persistSelectedExecutor()
{
    if (!selectedExecutor.value())
        co_return;
    // A copy goes into the write, so the selection can change while storage is busy.
    Me user = *selectedExecutor.value();
    auto saving = LastSelectedExecutorCacheRepository::instance().saveForCurrentCompany(std::move(user));
    // Remembering the executor is a convenience: a storage that refuses the write must not
    // leave the picker confirming forever, with its days neither saved nor handed back.
    try {
        co_await std::move(saving);
    } catch (const std::exception &error) {
        qCWarning(lcDatePicker) << "remembering the executor failed:" << error.what();
    }
}

// Static, because it also runs after the picker has closed. If the shared use case throws, the
// open detail, journal and day controllers are updated one by one, and a copied task is added to
// the lists as a new entry.
void CalendarDatePickerPageController::safeSyncUpdatedTask(const TaskUpdateResult &result)
{
    try {
        SyncUpdatedTaskUseCase().call(result);
    } catch (const std::exception &error) {
        qCWarning(lcDatePicker) << "spreading the saved dates failed:" << error.what();
        if (auto *detail = registeredOrNull<TaskDetailPageController>())
            detail->applyUpdateResult(result);
        if (auto *journal = registeredOrNull<JournalPageController>()) {
            journal->updateTask(result.task);
            if (result.copiedTask)
                journal->addTask(*result.copiedTask);
        }
        if (auto *day = registeredOrNull<TaskForDayPageController>()) {
            day->updateTask(result.task);
            if (result.copiedTask)
                day->addTask(*result.copiedTask);
        }
    }
}

// The side sheet drops the result: confirmDatesWeb passes the days on through the registered
// editor and detail controllers instead.
void CalendarDatePickerPageController::back(const QVariant &result)
{
    if (_sideSheet) {
        launch(closeSideSheet(TaskSheets::calendarId), QStringLiteral("close date picker sheet"));
        return;
    }
    // The picker's own page, also under the failure box of an earlier try still showing.
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::calendarDatePickerPage, result);
}

// When it returns a task, _isConfirming is still true, and the calling confirmation has to clear
// it on each path where the controller survives.
QCoro::Task<std::optional<TaskCreate>> CalendarDatePickerPageController::startConfirming()
{
    if (_isConfirming || !_hasTask)
        co_return std::nullopt;
    const auto alive = aliveGuard();
    // Set before the first wait, so a second tap on Done during the write is turned away.
    _isConfirming = true;
    co_await persistSelectedExecutor();
    if (!alive())
        co_return std::nullopt;
    // Read after the wait, so days toggled while the executor was being stored are included.
    co_return task.value();
}

QCoro::Task<> CalendarDatePickerPageController::confirmDates()
{
    const auto alive = aliveGuard();
    auto starting = startConfirming();
    const std::optional<TaskCreate> result = co_await std::move(starting);
    if (!result || !alive())
        co_return;
    // The picker sends the days itself just when asked to, for a task with an id and a changed
    // schedule. A new task without an id, for example, is handed back to the page that opened the
    // picker.
    if (!(_saveOnConfirmForMobile && result->id && !result->id->isEmpty() && hasScheduleChanges())) {
        _isConfirming = false;
        back(QVariant::fromValue(*result));
        co_return;
    }
    auto sending = sendPickedDates(repository(), *result);
    const auto saved = co_await std::move(sending);
    // Comes before the alive check on purpose: the backend has the new dates by now, so the other
    // pages must learn of them even if the picker is gone.
    if (saved.isSuccess())
        safeSyncUpdatedTask(saved.value());
    if (!alive())
        co_return;
    _isConfirming = false;
    if (saved.isSuccess()) {
        // If saving produced a copied task, that one is handed back; otherwise the updated task
        // is.
        back(QVariant::fromValue(saved.value().copiedTask.value_or(saved.value().task)));
        (void)showAnimatedContainerWithText(translate(QStringLiteral("dates_changed")));
        co_return;
    }
    // The picked days stay: the picker remains open to try again or untoggle them.
    (void)showAnimatedContainer(false);
}

QCoro::Task<> CalendarDatePickerPageController::confirmDatesWeb()
{
    const auto alive = aliveGuard();
    auto starting = startConfirming();
    const std::optional<TaskCreate> result = co_await std::move(starting);
    if (!result || !alive())
        co_return;
    // Worked out before back(), while the controller is sure to be there.
    const bool changed = hasScheduleChanges();
    // An open editor follows the picked days whether or not the task exists yet, so that
    // its next save does not send the older schedule.
    if (auto *editor = registeredOrNull<AddTaskPageController>()) {
        // A pick for a task without an id goes to whichever editor is open. With an id, the editor
        // must hold the same one, so an editor on another task keeps its schedule.
        const bool sameTask = !result->id || (editor->taskCreate && editor->taskCreate->id == result->id);
        if (sameTask)
            editor->schedule = result->schedule;
    }
    if (!result->id || result->id->isEmpty() || !changed) {
        _isConfirming = false;
        back();
        co_return;
    }
    // A QPointer, since the detail may be closed while the request runs.
    QPointer<TaskDetailPageController> detail = registeredOrNull<TaskDetailPageController>();
    std::optional<QList<TaskDeadline>> detailBefore;
    if (detail && detail->hasTask() && detail->task.value().id == *result->id) {
        // The old schedule is kept for a failed save, because the detail shows the picked days
        // before the backend has answered.
        detailBefore = detail->task.value().schedule;
        detail->applyPickedSchedule(result->schedule);
    }
    // The sheet starts closing before the request is sent. From here on the code relies on locals
    // and the static sync, and the one write to a member is guarded by alive().
    back();
    auto sending = sendPickedDates(repository(), *result);
    const auto saved = co_await std::move(sending);
    if (saved.isSuccess()) {
        safeSyncUpdatedTask(saved.value());
        (void)showAnimatedContainerWithText(translate(QStringLiteral("dates_changed")));
    } else {
        // The detail shows again what the backend still holds.
        if (detail && detailBefore && detail->task.value().id == *result->id)
            detail->applyPickedSchedule(*detailBefore);
        (void)showAnimatedContainer(false);
    }
    if (alive())
        _isConfirming = false;
}

// Leaving counts as Done when days have changed. Without changes the chosen executor is still
// stored before the picker closes, and a confirmation already running makes the call do nothing.
QCoro::Task<> CalendarDatePickerPageController::closeCalendar()
{
    if (_isConfirming)
        co_return;
    if (!hasScheduleChanges()) {
        const auto alive = aliveGuard();
        co_await persistSelectedExecutor();
        if (alive())
            back();
        co_return;
    }
    if (_sideSheet)
        co_await confirmDatesWeb();
    else
        co_await confirmDates();
}
