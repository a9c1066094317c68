/*
 * Loads the journal's tasks, keeps the filtered lists in step with the filters and searches, and
 * passes results and the loading state to the day page when its controller is registered. A new
 * load cancels the one before through a token, and a run number tells a finishing load whether the
 * stored token is still its own. Notifiers set up in onInit refresh the lists when a search text,
 * the notes or the sections change, and onClose drops them.
 */
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/custom_vibrate.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_log.h"
#include "inner_page/page/tasks_for_employee/application/last_selected_executor_cache_repository.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"

namespace {

ControllerRegistry &journalRegistry()
{
    return ControllerRegistry::instance();
}

TaskForDayPageController *registeredDayTasks()
{
    return journalRegistry().isRegistered<TaskForDayPageController>() ? journalRegistry().find<TaskForDayPageController>() : nullptr;
}

AdditionalUserDataCacheController *registeredUserCache()
{
    return journalRegistry().isRegistered<AdditionalUserDataCacheController>() ? journalRegistry().find<AdditionalUserDataCacheController>()
                                                                         : nullptr;
}

bool isCancelledJournalLoad(const TaskFailure &failure)
{
    // Cancellation is the ordinary end of a load replaced by a newer one, so loadTasks uses this
    // to keep the failure overlay from showing for it.
    return failure.kind() == TaskFailureKind::requestCancelled;
}

} // namespace

JournalPageController::JournalPageController(std::optional<RetryOptions> retryOptions)
    : _retryOptions(std::move(retryOptions))
{
    connect(&taskFilter, &TaskFilter::selectedVarietiesChanged, this, [this] {
        filterRevision = filterRevision.value() + 1;
        updateFilteredTasks();
        // Notes follow the varieties as the task list does.
        applyNotesFilter();
    });
    // A change of executors only raises the revision; unlike the varieties above, it recomputes
    // neither the tasks nor the notes here.
    connect(&taskFilter, &TaskFilter::selectedExecutorsChanged, this,
            [this] { filterRevision = filterRevision.value() + 1; });
    connect(&notesSearchController, &TextEditingController::textChanged, this,
            [this](const QString &text) { notesSearchText = text; });
}

JournalPageController::~JournalPageController() = default;

InnerGrowingAreaPageController *JournalPageController::inner() const
{
    return _inner.data();
}

QList<SectionModel> JournalPageController::sections() const
{
    return _inner ? _inner->sections.value() : QList<SectionModel>();
}

bool JournalPageController::isWide() const
{
    return CustomSizeSelection::isMoreThen550();
}

bool JournalPageController::mayChangeTasks()
{
    return !JournalHooks::currentIsEmployee();
}

JournalPageController *JournalPageController::registeredOrNull()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isRegistered<JournalPageController>() ? registry.find<JournalPageController>() : nullptr;
}

void JournalPageController::onInit()
{
    if (journalRegistry().isRegistered<InnerGrowingAreaPageController>())
        _inner = journalRegistry().find<InnerGrowingAreaPageController>();
    // Only an employee on a wide window starts on the day's tasks; an owner, or anyone on a narrow
    // window, starts on the task list.
    currentPage = isWide() && JournalHooks::currentIsEmployee() ? int(dayTasksPage) : int(taskListPage);
    // The notifiers live in members because a QPropertyNotifier stops calling back once it is
    // destroyed; a local one would end with this method.
    if (_inner)
        _sectionsNotifier = _inner->sections.addNotifier([this] { syncFiltersAfterSectionsChanged(false); });
    _taskSearchNotifier = taskSearchText.addNotifier([this] { updateFilteredTasks(); });
    _notesNotifier = notes.addNotifier([this] { applyNotesFilter(); });
    _notesSearchNotifier = notesSearchText.addNotifier([this] { applyNotesFilter(); });
    ensureCurrentStagesSelection();
    updateFilteredTasks();
    launch(LastSelectedExecutorCacheRepository::instance().preloadForCurrentCompany(),
           QStringLiteral("preloadForCurrentCompany"));
}

void JournalPageController::onClose()
{
    cancelActiveTaskRequests(closeReason);
    // What a closed detail sheet left waiting goes now; each save still lands in the lists.
    _taskSaveLanes.flushAll();
    // Assigning an empty notifier unregisters the callback, so a property that changes during
    // teardown no longer runs the filters.
    _sectionsNotifier = {};
    _taskSearchNotifier = {};
    _notesNotifier = {};
    _notesSearchNotifier = {};
    movePager = {};
}

// --- loading ---

CancelToken JournalPageController::restartTasksRequest(const QString &reason)
{
    if (_tasksRequestToken) {
        const QString text = restartReasonPrefix + reason;
        qCInfo(lcJournal).noquote() << "cancel:" << text;
        _tasksRequestToken->cancel(text);
    }
    CancelToken token;
    _tasksRequestToken = token;
    ++_tasksRequestNumber;
    return token;
}

void JournalPageController::endRun(quint64 requestNumber)
{
    // If load 1 is replaced by load 2, the number is already 2 when load 1 ends, so the token of
    // load 2 stays in place and can still be cancelled.
    if (_tasksRequestNumber == requestNumber)
        _tasksRequestToken.reset();
}

void JournalPageController::cancelActiveTaskRequests(const QString &reason)
{
    if (!_tasksRequestToken)
        return;
    // Copied out and reset before the cancel, so whatever the cancel sets off finds no active
    // request.
    CancelToken token = *_tasksRequestToken;
    _tasksRequestToken.reset();
    qCInfo(lcJournal).noquote() << "cancel:" << reason;
    token.cancel(reason);
}

void JournalPageController::setIsTasksLoading(bool value)
{
    isTasksLoading = value;
    // Both screens show the same state.
    if (TaskForDayPageController *day = registeredDayTasks(); day && day->isTasksLoading.value() != value)
        day->setIsTasksLoading(value);
}

QCoro::Task<> JournalPageController::preloadUsers(QList<Task> list)
{
    // Without a registered cache this finishes at once and the tasks simply go without preloaded
    // users.
    if (AdditionalUserDataCacheController *cache = registeredUserCache()) {
        auto preloading = cache->preloadUsersFromTasks(std::move(list));
        co_await std::move(preloading);
    }
}

QCoro::Task<> JournalPageController::loadTasks(QString reason, bool refresh)
{
    const auto alive = aliveGuard();
    // A count and not a flag, because a cancelled load still runs to its end beside its successor:
    // with two running, the first to end leaves 1 and the loading state stays on.
    ++_runningLoads;
    setIsTasksLoading(true);
    if (refresh)
        isRefreshingTasks = true;
    const CancelToken token = restartTasksRequest(reason);
    // Read before the await, since a later load raises the member while this one is suspended.
    const quint64 requestNumber = _tasksRequestNumber;
    // An employee's request is limited to their own id; an owner's names no assignee.
    const std::optional<QString> assignee =
        JournalHooks::currentIsEmployee() ? std::optional(JournalHooks::currentUserId()) : std::nullopt;
    const QString areaId = _inner ? _inner->growingAreaId : QString();
    const TasksRepository repository(TasksProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
    auto pending = repository.getTasks(areaId, assignee, token);
    const auto result = co_await std::move(pending);
    if (!alive())
        co_return;
    if (result.isSuccess()) {
        // Assigned before the day page syncs, because that sync is handed this controller to read
        // from.
        tasks = result.value();
        updateFilteredTasks();
        if (TaskForDayPageController *day = registeredDayTasks())
            day->syncTasksFromJournal(*this);
        // Awaited before the run is wound up, so the loading state lasts until the users' data has
        // been asked for too; the guard is tested again because the controller may close during
        // this second wait.
        auto preloading = preloadUsers(result.value());
        co_await std::move(preloading);
        if (!alive())
            co_return;
    } else if (!isCancelledJournalLoad(result.failure())) {
        showAnimatedContainer(false);
    }
    endRun(requestNumber);
    --_runningLoads;
    ++_finishedLoads;
    // Each refresh lowers the flag it raised; a plain load that replaced it leaves the flag alone.
    if (refresh)
        isRefreshingTasks = false;
    // The last load to end does not switch the state off while a generation is still marked as
    // running.
    setIsTasksLoading(_runningLoads > 0 || isGeneratingTasks.value());
}

QCoro::Task<> JournalPageController::generateListOfTasks()
{
    auto loading = loadTasks(QStringLiteral("generateListOfTasks"), false);
    co_await std::move(loading);
}

QCoro::Task<> JournalPageController::refreshTasksPreservingFilters()
{
    // A refresh asked for during another refresh or a generation is dropped, not queued. A plain
    // load does not block it: the new request cancels that load.
    if (isRefreshingTasks.value() || isGeneratingTasks.value())
        co_return;
    auto loading = loadTasks(QStringLiteral("refreshTasksPreservingFilters"), true);
    co_await std::move(loading);
}

QCoro::Task<> JournalPageController::restartTaskTracker()
{
    // Reset before the request, so the tasks that arrive are filtered by the defaults.
    resetTaskFiltersToDefault();
    auto loading = generateListOfTasks();
    co_await std::move(loading);
}

QCoro::Task<> JournalPageController::applyRefreshedTasksFromServer(QList<Task> list)
{
    resetTaskFiltersToDefault();
    // The caller already has the server's list, so no request for tasks is sent. The list is
    // copied here and moved into the preload below, so this must come first.
    tasks = list;
    syncFiltersAfterSectionsChanged(true);
    auto preloading = preloadUsers(std::move(list));
    co_await std::move(preloading);
}

// --- sub-pages ---

void JournalPageController::setCurrentPageSafe(int index)
{
    if (currentPage.value() != index)
        currentPage = index;
}

void JournalPageController::jumpToPage(int index)
{
    // A jump asked for during a load is dropped, not remembered.
    if (isTasksLoading.value())
        return;
    // A wide window follows currentPage directly. On a narrow one the pager is moved and
    // currentPage is left to onPageChanged; with no pager set, nothing happens.
    if (isWide()) {
        setCurrentPageSafe(index);
    } else if (movePager) {
        movePager(index);
    }
}

void JournalPageController::onPageChanged(int index)
{
    setCurrentPageSafe(index);
    launch(CustomVibrate::vibrate(), QStringLiteral("vibrate"));
    // An index outside 0 to 2 still becomes the current page but sends no event.
    switch (index) {
    case 0:
        AnalyticsJournalRepository::send(AnalyticsJournalRepository::agrarianJournalTasksPageEvent);
        break;
    case 1:
        AnalyticsJournalRepository::send(AnalyticsJournalRepository::agrarianJournalCalendarPageEvent);
        break;
    case 2:
        AnalyticsJournalRepository::send(AnalyticsJournalRepository::agrarianJournalNotesPageEvent);
        break;
    default:
        break;
    }
}

void JournalPageController::setTaskForDaySelectedDateSafe(const QDate &day)
{
    if (isClosed())
        return;
    TaskForDayPageController *dayTasks = registeredDayTasks();
    if (!dayTasks) {
        // Only the latest date is held: a second call before the day page exists replaces the
        // first, and syncPendingTaskForDayDateIfAny applies what remains.
        _pendingTaskForDayDate = day;
        return;
    }
    if (dayTasks->selectedDate.value() != day)
        dayTasks->syncSelectedDateAndWeek(day);
    // Dropped even when the day page already showed this date, so an older held date cannot
    // replace it later. This stays the last step because the argument may refer to the held value
    // itself.
    _pendingTaskForDayDate.reset();
}

void JournalPageController::syncPendingTaskForDayDateIfAny()
{
    // Passes a reference into the held optional, which the call resets once the day page has taken
    // the date; if that page is still not registered, the date stays held.
    if (_pendingTaskForDayDate)
        setTaskForDaySelectedDateSafe(*_pendingTaskForDayDate);
}
