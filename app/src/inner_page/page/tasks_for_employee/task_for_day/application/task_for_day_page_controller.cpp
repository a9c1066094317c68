/*
 * Keeps the day list in step with the route's arguments, the growing area's sections and the
 * journal. A task list comes from the journal or from generateListOfTasks, is sorted by priority
 * and then filtered, and views follow the resulting properties. The loading flag is worked out
 * from the running loads, the journal's flag and a forced state, so refreshLoadingFlag or
 * setIsTasksLoading should change it, not a direct write. onInit must run before the rest: it
 * reads quickMainMenuOpen, which later decides what onClose releases and where closeTaskForDayPage
 * leads.
 */
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/custom_vibrate.h"
#include "common/utils/routes/route_names.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_log.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/task_page_arguments.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_dialogs.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/day_task_rules.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_hooks.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include <QDateTime>

namespace {

ControllerRegistry &dayRegistry()
{
    return ControllerRegistry::instance();
}

bool isCancelledTaskFailure(const TaskFailure &failure)
{
    return failure.kind() == TaskFailureKind::requestCancelled;
}

// A day from a route argument: a date, a date-time (either kind) or a text holding one.
std::optional<QDate> dayOf(const QVariant &value)
{
    // Types are compared exactly, not by what QVariant could convert, so a number or a map gives
    // no day and the caller chooses the fallback.
    if (value.metaType() == QMetaType::fromType<DateTime>())
        return value.value<DateTime>().date();
    if (value.metaType() == QMetaType::fromType<QDate>())
        return value.toDate();
    if (value.metaType() == QMetaType::fromType<QDateTime>()) {
        // An invalid date-time counts as no day, which readArguments turns into today.
        const QDateTime time = value.toDateTime();
        return time.isValid() ? std::optional(time.date()) : std::nullopt;
    }
    if (value.metaType() == QMetaType::fromType<QString>()) {
        if (const std::optional<DateTime> parsed = DateTime::tryParseIso(value.toString()))
            return parsed->date();
    }
    return std::nullopt;
}

} // namespace

TaskForDayPageController::TaskForDayPageController(std::optional<RetryOptions> retryOptions)
    : _retryOptions(std::move(retryOptions))
{
    // Today is taken from the growing area's clock, which may be on another date than the device.
    const QDate today = GrowingAreaTimeConverter::now().date();
    selectedDate = today;
    weekStart = DayTaskRules::mondayOf(today);
    // These connections are what refilters the tasks after a selection changes. Code that blocks
    // the filter's signals has to call updateFilteredTasks itself, as chooseExecutor does.
    connect(&taskFilter, &TaskFilter::selectedVarietiesChanged, this, [this] { updateFilteredTasks(); });
    connect(&taskFilter, &TaskFilter::selectedExecutorsChanged, this, [this] { updateFilteredTasks(); });
}

TaskForDayPageController::~TaskForDayPageController() = default;

// Looked up afresh on each call, so a page registered or released later is noticed. Callers must
// handle null; sections() then gives an empty list.
InnerGrowingAreaPageController *TaskForDayPageController::inner() const
{
    return dayRegistry().isRegistered<InnerGrowingAreaPageController>() ? dayRegistry().find<InnerGrowingAreaPageController>()
                                                                       : nullptr;
}

JournalPageController *TaskForDayPageController::journal() const
{
    return _journal.data();
}

QList<SectionModel> TaskForDayPageController::sections() const
{
    const InnerGrowingAreaPageController *page = inner();
    return page ? page->sections.value() : QList<SectionModel>();
}

void TaskForDayPageController::onInit()
{
    // Read first, because the skeleton check at the end of this method depends on
    // quickMainMenuOpen.
    if (Navigator *navigator = Navigator::instance())
        readArguments(navigator->arguments());
    AnalyticsJournalRepository::send(AnalyticsJournalRepository::dayTasksPageEvent);
    if (InnerGrowingAreaPageController *page = inner())
        _sectionsNotifier = page->sections.addNotifier([this] { syncFiltersAfterSectionsChanged(); });
    updateFilteredTasks();
    watchJournal();
    // Opened before the first list arrived: the skeleton shows until the journal's next load
    // ends, and not at all when the journal has already finished one.
    if ((quickMainMenuOpen || JournalHooks::currentIsEmployee()) && tasks.value().isEmpty() && _journal
        && !_journal->hasFinishedTaskLoad()) {
        _forcedLoading = true;
        refreshLoadingFlag();
    }
}

void TaskForDayPageController::watchJournal()
{
    if (!dayRegistry().isRegistered<JournalPageController>())
        return;
    _journal = dayRegistry().find<JournalPageController>();
    // A notifier tells only of later changes, so what the journal already holds is copied once by
    // hand.
    syncTasksFromJournal(*_journal);
    // The forced state is dropped before the sync, so that the loading flag refreshed at the end
    // of the sync no longer counts it.
    _journalTasksWorker = _journal->tasks.addNotifier([this] {
        _forcedLoading = false;
        if (_journal)
            syncTasksFromJournal(*_journal);
    });
    _journalLoadingWorker = _journal->isTasksLoading.addNotifier([this] {
        if (_journal)
            setIsTasksLoading(_journal->isTasksLoading.value());
    });
}

void TaskForDayPageController::onClose()
{
    cancelActiveTaskRequests(closeReason);
    // The ticks on their way go on without the list: each reply reaches the lists open then,
    // a tick taken back is still sent, and a refusal shows the overlay.
    for (const std::weak_ptr<DayTaskTickLane> &joined : std::as_const(_tickLanes)) {
        // The list holds its lanes weakly; one that has already gone has nothing to hand over.
        if (const std::shared_ptr<DayTaskTickLane> lane = joined.lock())
            lane->handOver();
    }
    _tickLanes.clear();
    _ownTickLanes.flushAll();
    // The notifiers go before the main menu's release below, so controllers changed or removed by
    // it no longer call back into this closing list.
    _journalTasksWorker = {};
    _journalLoadingWorker = {};
    _sectionsNotifier = {};
    // Only what the main menu's opening made for this page goes, never a shared controller.
    if (quickMainMenuOpen && TaskForDayHooks::installed().releaseMainMenuOpening)
        TaskForDayHooks::installed().releaseMainMenuOpening();
}

// --- loading and the journal ---

void TaskForDayPageController::refreshLoadingFlag()
{
    // Any of the three sources keeps the flag up, so a finished load cannot hide the journal's
    // loading, nor the other way round.
    const bool journalLoading = _journal && _journal->isTasksLoading.value();
    const bool loading = _runningLoads > 0 || journalLoading || _forcedLoading;
    if (isTasksLoading.value() != loading)
        isTasksLoading = loading;
}

void TaskForDayPageController::setIsTasksLoading(bool value)
{
    // False also ends the forced skeleton. With a journal this is the argument's only effect:
    // passing true while nothing loads leaves the flag false.
    if (!value)
        _forcedLoading = false;
    if (_journal) {
        refreshLoadingFlag();
        return;
    }
    // Without a journal the flag is this controller's own, held while its loads run.
    const bool loading = value || _runningLoads > 0;
    if (isTasksLoading.value() != loading)
        isTasksLoading = loading;
}

void TaskForDayPageController::syncTasksFromJournal(JournalPageController &source)
{
    // applyTasks compares the old and new lists position by position, so the same dedupe and sort
    // each time is what lets a ticked task be changed in place instead of making all the days
    // again.
    applyTasks(DayTaskRules::sortTasksByPriority(DayTaskRules::dedupeTasksById(source.tasks.value())));
    if (&source == _journal.data())
        refreshLoadingFlag();
    else
        setIsTasksLoading(source.isTasksLoading.value());
}

QCoro::Task<> TaskForDayPageController::generateListOfTasks()
{
    const auto alive = aliveGuard();
    // Counted rather than kept as a bool because loads may overlap: a restart raises the count to
    // 2, the cancelled load's end lowers it to 1 and the flag stays up until the newer one brings
    // it to 0.
    ++_runningLoads;
    refreshLoadingFlag();
    if (_tasksRequestToken) {
        qCInfo(lcJournal).noquote() << "cancel:" << restartReason;
        _tasksRequestToken->cancel(restartReason);
    }
    CancelToken token;
    _tasksRequestToken = token;
    const quint64 requestNumber = ++_tasksRequestNumber;
    const InnerGrowingAreaPageController *page = inner();
    const QString areaId = page ? page->growingAreaId : QString();
    // An employee asks only for tasks assigned to them; anyone else sends no assignee.
    const std::optional<QString> assignee =
        JournalHooks::currentIsEmployee() ? std::optional(JournalHooks::currentUserId()) : std::nullopt;
    const TasksRepository repository(TasksProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
    auto pending = repository.getTasks(areaId, assignee, token);
    const auto result = co_await std::move(pending);
    // The controller may have been destroyed during the wait, so no member may be touched before
    // this check.
    if (!alive())
        co_return;
    // A cancelled request leaves the shown list as it is and shows no overlay, since a restart or
    // closing caused it.
    if (result.isSuccess())
        setTasks(DayTaskRules::sortTasksByPriority(result.value()));
    else if (!isCancelledTaskFailure(result.failure()))
        showAnimatedContainer(false);
    // Only the newest load clears the token. If load 1 ends after load 2 has started, the numbers
    // differ (2 and 1) and load 2 can still be cancelled.
    if (_tasksRequestNumber == requestNumber)
        _tasksRequestToken.reset();
    --_runningLoads;
    refreshLoadingFlag();
}

// Does not refilter by itself: both callers do so next, one through updateFilteredTasks and the
// other through setTasks.
void TaskForDayPageController::clearAllFilters()
{
    taskFilter.clearQuietly();
    executorPicker.cancelExecutorSelection({});
    selectedExecutor = std::nullopt;
}

QCoro::Task<> TaskForDayPageController::restartTaskTracker()
{
    clearAllFilters();
    updateFilteredTasks();
    auto loading = generateListOfTasks();
    co_await std::move(loading);
}

void TaskForDayPageController::applyRefreshedTasksFromServer(const QList<Task> &list)
{
    clearAllFilters();
    setTasks(DayTaskRules::sortTasksByPriority(list));
}

void TaskForDayPageController::cancelActiveTaskRequests(const QString &reason)
{
    if (!_tasksRequestToken)
        return;
    // The member is emptied before the cancel, so whatever the cancel sets off at once finds no
    // active request.
    CancelToken token = *_tasksRequestToken;
    _tasksRequestToken.reset();
    token.cancel(reason);
}

// --- day and week ---

void TaskForDayPageController::readArguments(const QVariant &arguments)
{
    std::optional<QDate> day = dayOf(arguments);
    if (arguments.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap map = arguments.toMap();
        const QVariant quick = map.value(QStringLiteral("quickMainMenuOpen"));
        // Only a real bool counts; a text "true" or a number 1 leaves it false.
        quickMainMenuOpen = quick.metaType() == QMetaType::fromType<bool>() && quick.toBool();
        day = dayOf(map.value(QStringLiteral("selectedDate")));
    }
    syncSelectedDateAndWeek(day.value_or(GrowingAreaTimeConverter::now().date()));
}

void TaskForDayPageController::syncSelectedDateAndWeek(const QDate &day)
{
    selectedDate = day;
    weekStart = DayTaskRules::mondayOf(day);
}

void TaskForDayPageController::updateSelectedDate(const QDate &day, int weeks)
{
    selectedDate = day;
    // Unlike syncSelectedDateAndWeek, this passes on the week already shown and the number of
    // weeks in view, and writes weekStart only when the result differs.
    const QDate start = DayTaskRules::weekStartShowing(weekStart.value(), day, weeks);
    if (start != weekStart.value())
        weekStart = start;
    launch(CustomVibrate::vibrate(), QStringLiteral("vibrate"));
}

void TaskForDayPageController::updateWeek(int weeks)
{
    // Both dates move by whole weeks, so the weekday stays: with weeks = -1, Wednesday the 15th in
    // the week of Monday the 13th becomes Wednesday the 8th and Monday the 6th.
    weekStart = weekStart.value().addDays(7 * weeks);
    selectedDate = selectedDate.value().addDays(7 * weeks);
}

void TaskForDayPageController::applyFiltersFromRegistry(const DateTime &day)
{
    syncSelectedDateAndWeek(day.date());
    taskFilter.clearQuietly();
    updateFilteredTasks();
}

// --- filters ---

void TaskForDayPageController::syncFiltersAfterSectionsChanged()
{
    // Without the growing area's page sections() is empty, so the chosen varieties are left alone
    // rather than matched against nothing.
    if (inner())
        taskFilter.rebindVarietiesQuietly(sections());
    updateFilteredTasks();
}

void TaskForDayPageController::toggleVariety(const SectionModel &section)
{
    taskFilter.toggleVariety(section);
}

bool TaskForDayPageController::hasActiveFilters() const
{
    return !taskFilter.selectedVarieties().isEmpty() || !taskFilter.selectedExecutors().isEmpty()
        || !executorPicker.executorSearchText.value().isEmpty();
}

void TaskForDayPageController::executorPicking()
{
    // The dialog is shown before the staff is requested, so it opens without waiting for the
    // reply.
    if (!executorPicker.open(taskFilter.selectedExecutors()))
        return;
    JournalDialogs::showExecutorDialog(*this);
    launch(fetchCompany(), QStringLiteral("fetchCompany"));
}

void TaskForDayPageController::chooseExecutor()
{
    {
        // Blocked so that setting the executors does not refilter through the constructor's
        // connection; the single refilter comes below, once selectedExecutor is cleared too.
        const QSignalBlocker blocker(&taskFilter);
        taskFilter.setExecutors(executorPicker.takeChoice());
    }
    selectedExecutor = std::nullopt;
    updateFilteredTasks();
    executorPicker.cancelExecutorSelection({});
}

void TaskForDayPageController::cancelExecutorSelection()
{
    // The picker is given the confirmed executors again, and the filter itself is untouched.
    executorPicker.cancelExecutorSelection(taskFilter.selectedExecutors());
}

QCoro::Task<> TaskForDayPageController::fetchCompany()
{
    return executorPicker.fetchCompany(_retryOptions.value_or(RetryOptions{}), aliveGuard());
}

QString TaskForDayPageController::contactCompanyId() const
{
    // The result is empty when no role is selected and no company has been loaded yet.
    if (const std::optional<CompanyShortBase> selected = JournalHooks::currentCompany())
        return selected->id;
    return executorPicker.company.value() ? executorPicker.company.value()->id : QString();
}

// --- navigation ---

TaskCreate TaskForDayPageController::prepareNewTask(const QDate &day) const
{
    const DateTime now = GrowingAreaTimeConverter::now();
    TaskCreate create;
    create.description = QString();
    create.instruction = QString();
    create.priority = TaskPriority::medium;
    const InnerGrowingAreaPageController *page = inner();
    create.target = GrowingAreaTarget{.growingAreaId = page ? page->growingAreaId : QString()};
    create.authorId = JournalHooks::currentUserId();
    // At 14:30 by the area's clock, 52,200,000,000 microseconds have passed since midnight, so a
    // task made for the 20th is due on the 20th at 14:30.
    TaskDeadline deadline;
    // The shown day at the area's time of day.
    deadline.deadline = DateTime::fromDate(day).addMicroseconds(now.microsecondsSince(now.startOfDay()));
    deadline.assigneeId = JournalHooks::currentUserId();
    create.schedule = {deadline};
    return create;
}

QCoro::Task<> TaskForDayPageController::toAddNewTask(QDate day)
{
    // Employees cannot add tasks from here, so the call ends without opening anything.
    if (JournalHooks::currentIsEmployee())
        co_return;
    const TaskCreate create = prepareNewTask(day);
    const InnerGrowingAreaPageController *page = inner();
    // On a wide screen the sheet takes over and nothing is awaited; only the route below returns a
    // saved task for this method to add.
    if (CustomSizeSelection::isMoreThen550()) {
        TaskSheets::showAddDayTask(page ? page->currentGrowingAreaOrNull() : std::nullopt, sections(), create);
        co_return;
    }
    const auto alive = aliveGuard();
    const QVariantMap arguments =
        TaskPageArguments::forNewDayTask(page ? page->currentGrowingAreaOrNull() : std::nullopt, sections(), create);
    auto opening = TaskPageArguments::taskFromRoute(RouteName::addTaskPage, arguments);
    const std::optional<Task> saved = co_await std::move(opening);
    if (!alive())
        co_return;
    // Leaving the page without saving gives no task, and the list stays unchanged.
    if (saved)
        addTask(*saved);
}

void TaskForDayPageController::toDetailsPage(const DayTask &row)
{
    if (CustomSizeSelection::isMoreThen550()) {
        TaskSheets::showDayTaskDetail(row);
        return;
    }
    if (Navigator *navigator = Navigator::instance())
        (void)navigator->toNamed(RouteName::dayTaskDetail, TaskPageArguments::forDayTask(row));
}

void TaskForDayPageController::closeTaskForDayPage()
{
    Navigator *navigator = Navigator::instance();
    // Opened straight from the main menu, the page may have nothing beneath it to go back to, so
    // the whole stack is replaced by the main menu. Without a navigator nothing happens.
    if (quickMainMenuOpen && (!navigator || !navigator->canPop())) {
        if (navigator)
            (void)navigator->offAllNamed(RouteName::mainMenuPage);
        return;
    }
    if (navigator)
        navigator->back();
}
