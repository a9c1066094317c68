#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/custom_vibrate.h"
#include "common/utils/routes/route_names.h"
#include "inner_page/page/tasks_for_employee/application/additional_user_data_cache_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/selected_company_staff.h"
#include "inner_page/page/tasks_for_employee/application/journal_log.h"
#include "inner_page/page/tasks_for_employee/application/journal_rules.h"
#include "inner_page/page/tasks_for_employee/application/last_selected_executor_cache_repository.h"
#include "inner_page/page/tasks_for_employee/application/task_page_arguments.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_dialogs.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <algorithm>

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

QDate areaToday()
{
    return GrowingAreaTimeConverter::now().date();
}

bool isCancelledFailure(const TaskFailure &failure)
{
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
    currentPage = isWide() && JournalHooks::currentIsEmployee() ? int(dayTasksPage) : int(taskListPage);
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
    if (_tasksRequestNumber == requestNumber)
        _tasksRequestToken.reset();
}

void JournalPageController::cancelActiveTaskRequests(const QString &reason)
{
    if (!_tasksRequestToken)
        return;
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
    if (AdditionalUserDataCacheController *cache = registeredUserCache()) {
        auto preloading = cache->preloadUsersFromTasks(std::move(list));
        co_await std::move(preloading);
    }
}

QCoro::Task<> JournalPageController::loadTasks(QString reason, bool refresh)
{
    const auto alive = aliveGuard();
    ++_runningLoads;
    setIsTasksLoading(true);
    if (refresh)
        isRefreshingTasks = true;
    const CancelToken token = restartTasksRequest(reason);
    const quint64 requestNumber = _tasksRequestNumber;
    const std::optional<QString> assignee =
        JournalHooks::currentIsEmployee() ? std::optional(JournalHooks::currentUserId()) : std::nullopt;
    const QString areaId = _inner ? _inner->growingAreaId : QString();
    const TasksRepository repository(TasksProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
    auto pending = repository.getTasks(areaId, assignee, token);
    const auto result = co_await std::move(pending);
    if (!alive())
        co_return;
    if (result.isSuccess()) {
        tasks = result.value();
        updateFilteredTasks();
        if (TaskForDayPageController *day = registeredDayTasks())
            day->syncTasksFromJournal(*this);
        auto preloading = preloadUsers(result.value());
        co_await std::move(preloading);
        if (!alive())
            co_return;
    } else if (!isCancelledFailure(result.failure())) {
        showAnimatedContainer(false);
    }
    endRun(requestNumber);
    --_runningLoads;
    ++_finishedLoads;
    if (refresh)
        isRefreshingTasks = false;
    setIsTasksLoading(_runningLoads > 0 || isGeneratingTasks.value());
}

QCoro::Task<> JournalPageController::generateListOfTasks()
{
    auto loading = loadTasks(QStringLiteral("generateListOfTasks"), false);
    co_await std::move(loading);
}

QCoro::Task<> JournalPageController::refreshTasksPreservingFilters()
{
    if (isRefreshingTasks.value() || isGeneratingTasks.value())
        co_return;
    auto loading = loadTasks(QStringLiteral("refreshTasksPreservingFilters"), true);
    co_await std::move(loading);
}

QCoro::Task<> JournalPageController::restartTaskTracker()
{
    resetTaskFiltersToDefault();
    auto loading = generateListOfTasks();
    co_await std::move(loading);
}

QCoro::Task<> JournalPageController::applyRefreshedTasksFromServer(QList<Task> list)
{
    resetTaskFiltersToDefault();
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
    if (isTasksLoading.value())
        return;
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
        _pendingTaskForDayDate = day;
        return;
    }
    if (dayTasks->selectedDate.value() != day)
        dayTasks->syncSelectedDateAndWeek(day);
    _pendingTaskForDayDate.reset();
}

void JournalPageController::syncPendingTaskForDayDateIfAny()
{
    if (_pendingTaskForDayDate)
        setTaskForDaySelectedDateSafe(*_pendingTaskForDayDate);
}

// --- filters ---

std::optional<SectionStageSelection> JournalPageController::buildCurrentStagesSelection(const QList<SectionModel> &over) const
{
    if (over.isEmpty())
        return std::nullopt;
    QList<SectionStageSelection> items;
    for (const SectionModel &section : over) {
        const auto onMap = std::find_if(section.techmap.stages.cbegin(), section.techmap.stages.cend(),
                                        [&](const SimpleStage &stage) { return stage.id == section.stage.id; });
        const SimpleStage &stage = onMap != section.techmap.stages.cend() ? *onMap : section.stage;
        items.append(SectionStageSelection::single(section.id, stage, stage.name));
    }
    const QString title = translate(over.size() == 1 ? QStringLiteral("current_stage") : QStringLiteral("current_stages"));
    return SectionStageSelection::multiple(title, items);
}

void JournalPageController::ensureCurrentStagesSelection()
{
    if (!selectedStage.value())
        selectedStage = buildCurrentStagesSelection(sections());
}

void JournalPageController::refreshCurrentStagesSelectionIfNeeded()
{
    const std::optional<SectionStageSelection> current = selectedStage.value();
    if (!current || current->isCurrent())
        selectedStage = buildCurrentStagesSelection(sections());
}

void JournalPageController::syncSelectedStageWithSections()
{
    const std::optional<SectionStageSelection> current = selectedStage.value();
    if (!current)
        return;
    const QList<SectionModel> all = sections();
    const QList<SectionModel> inView = taskFilter.selectedVarieties().isEmpty() ? all : taskFilter.selectedVarieties();
    if (inView.isEmpty()) {
        selectedStage = std::nullopt;
        return;
    }
    if (current->isCurrent()) {
        selectedStage = buildCurrentStagesSelection(inView);
        return;
    }
    const auto section = std::find_if(all.cbegin(), all.cend(), [&](const SectionModel &s) { return s.id == current->sectionId(); });
    if (section == all.cend()) {
        selectedStage = std::nullopt;
        return;
    }
    const auto onMap = std::find_if(section->techmap.stages.cbegin(), section->techmap.stages.cend(),
                                    [&](const SimpleStage &stage) { return stage.id == current->stage().id; });
    const SimpleStage stage = onMap != section->techmap.stages.cend() ? *onMap : current->stage();
    const QString name = JournalRules::stageName(stage);
    const QString title = inView.size() == 1 ? name : section->displayName() + QStringLiteral(": ") + name;
    selectedStage = SectionStageSelection::single(section->id, stage, title);
}

void JournalPageController::syncFiltersAfterSectionsChanged(bool resetStageSelection)
{
    // The set keeps records by identity: swap the old records for the new ones.
    taskFilter.rebindVarietiesQuietly(sections());
    if (resetStageSelection)
        selectedStage = buildCurrentStagesSelection(sections());
    else
        syncSelectedStageWithSections();
    filterRevision = filterRevision.value() + 1;
    updateFilteredTasks();
    applyNotesFilter();
    emit subPageUpdated();
}

void JournalPageController::resetTaskFiltersToDefault()
{
    taskFilter.clearQuietly();
    executorPicker.cancelExecutorSelection({});
    taskSearchText = QString();
    selectedStage = buildCurrentStagesSelection(sections());
    filterRevision = filterRevision.value() + 1;
    updateFilteredTasks();
    applyNotesFilter();
}

bool JournalPageController::hasAdditionalTaskFilters() const
{
    if (!taskFilter.selectedVarieties().isEmpty() || !taskFilter.selectedExecutors().isEmpty())
        return true;
    if (!taskSearchText.value().trimmed().isEmpty())
        return true;
    const std::optional<SectionStageSelection> current = selectedStage.value();
    if (!current)
        return false;
    const std::optional<SectionStageSelection> fresh = buildCurrentStagesSelection(sections());
    return !fresh || !(*current == *fresh);
}

bool JournalPageController::passes(const Task &task, const QList<SectionModel> &all, const QString &search) const
{
    const QList<Me> &executors = taskFilter.selectedExecutors();
    if (!executors.isEmpty()) {
        bool any = false;
        for (const TaskDeadline &deadline : task.schedule) {
            if (!deadline.assigneeId)
                continue;
            any = any || std::any_of(executors.cbegin(), executors.cend(), [&](const Me &me) { return me.id == *deadline.assigneeId; });
        }
        if (!any)
            return false;
    }
    const SectionTarget *sectionTarget = task.target.section();
    if (const std::optional<SectionStageSelection> stage = selectedStage.value()) {
        if (task.target.growingArea()) {
            if (!stage->isCurrent() || !taskFilter.selectedVarieties().isEmpty())
                return false;
        } else if (!sectionTarget || !sectionTarget->stageId) {
            return false;
        } else if (stage->isMultiple()) {
            const auto &items = stage->items();
            if (!std::any_of(items.cbegin(), items.cend(), [&](const SectionStageSelection &item) {
                    return item.sectionId() == sectionTarget->sectionId && item.stage().id == *sectionTarget->stageId;
                }))
                return false;
        } else if (stage->sectionId() != sectionTarget->sectionId || stage->stage().id != *sectionTarget->stageId) {
            return false;
        }
    }
    if (!taskFilter.selectedVarieties().isEmpty()) {
        if (!sectionTarget)
            return false;
        const auto section = std::find_if(all.cbegin(), all.cend(), [&](const SectionModel &s) { return s.id == sectionTarget->sectionId; });
        if (section == all.cend() || !taskFilter.isVarietySelected(*section))
            return false;
    }
    return search.isEmpty() || task.description.toLower().contains(search);
}

void JournalPageController::updateFilteredTasks()
{
    ensureCurrentStagesSelection();
    const QString search = taskSearchText.value().trimmed().toLower();
    const QList<SectionModel> all = sections();
    QList<Task> kept;
    for (const Task &task : tasks.value()) {
        if (passes(task, all, search))
            kept.append(task);
    }
    filteredTasks = kept;
}

void JournalPageController::toggleVariety(const SectionModel &section)
{
    taskFilter.toggleVariety(section);
}

void JournalPageController::updateSelectedStep(const SectionStageSelection &selection)
{
    selectedStage = selection;
    updateFilteredTasks();
}

QList<SectionStageSelection> JournalPageController::stageChoices() const
{
    const QList<SectionModel> sources = taskFilter.selectedVarieties().isEmpty() ? sections() : taskFilter.selectedVarieties();
    return JournalRules::stageChoices(sources);
}

void JournalPageController::executorPicking()
{
    if (!executorPicker.open(taskFilter.selectedExecutors()))
        return;
    JournalDialogs::showExecutorDialog(*this);
    launch(fetchCompany(), QStringLiteral("fetchCompany"));
}

void JournalPageController::chooseExecutor()
{
    taskFilter.setExecutors(executorPicker.takeChoice());
    updateFilteredTasks();
    executorPicker.cancelExecutorSelection({});
}

void JournalPageController::cancelExecutorSelection()
{
    executorPicker.cancelExecutorSelection(taskFilter.selectedExecutors());
}

QCoro::Task<> JournalPageController::fetchCompany()
{
    return executorPicker.fetchCompany(_retryOptions.value_or(RetryOptions{}), aliveGuard());
}

// --- title look-ups ---

QString JournalPageController::getSectionTitle(const std::optional<QString> &sectionId) const
{
    if (!sectionId)
        return {};
    for (const SectionModel &section : sections()) {
        if (section.id == *sectionId)
            return section.displayName();
    }
    return {};
}

QString JournalPageController::getSectionTitleByTarget(const TaskTarget &target) const
{
    const SectionTarget *section = target.section();
    if (!section || !section->stageId)
        return {};
    return getSectionTitle(section->sectionId);
}

QString JournalPageController::getSectionTitleByTargetWithNullText(const TaskTarget &target) const
{
    const QString title = getSectionTitleByTarget(target);
    return title.isEmpty() ? QStringLiteral("-") : title;
}

QString JournalPageController::getStageTitleByTarget(const TaskTarget &target) const
{
    const SectionTarget *sectionTarget = target.section();
    if (!sectionTarget || !sectionTarget->stageId)
        return QStringLiteral("-");
    const QList<SectionModel> all = sections();
    const auto section = std::find_if(all.cbegin(), all.cend(), [&](const SectionModel &s) { return s.id == sectionTarget->sectionId; });
    if (section == all.cend())
        return QStringLiteral("-");
    if (section->stage.id == *sectionTarget->stageId)
        return JournalRules::stageName(section->stage);
    for (const SimpleStage &stage : section->techmap.stages) {
        if (stage.id == *sectionTarget->stageId)
            return JournalRules::stageName(stage);
    }
    return QStringLiteral("-");
}

QString JournalPageController::getTaskTitle(const std::optional<QString> &taskId) const
{
    if (!taskId)
        return {};
    for (const Task &task : tasks.value()) {
        if (task.id == *taskId)
            return task.description;
    }
    return {};
}

bool JournalPageController::getTaskStatus(const std::optional<QString> &taskId) const
{
    if (!taskId)
        return false;
    const QList<Task> list = tasks.value();
    return std::any_of(list.cbegin(), list.cend(), [&](const Task &task) { return task.id == *taskId && task.closedAt; });
}

// --- task operations ---

void JournalPageController::addTask(const Task &task)
{
    QList<Task> list = tasks.value();
    const auto found = std::find_if(list.begin(), list.end(), [&](const Task &t) { return t.id == task.id; });
    if (found != list.end())
        *found = task;
    else
        list.prepend(task);
    tasks = list;
    refreshCurrentStagesSelectionIfNeeded();
    syncSelectedStageWithSections();
    updateFilteredTasks();
    emit subPageUpdated();
}

void JournalPageController::updateTask(const Task &task)
{
    QList<Task> list = tasks.value();
    const auto found = std::find_if(list.begin(), list.end(), [&](const Task &t) { return t.id == task.id; });
    if (found != list.end()) {
        *found = task;
        tasks = list;
    }
    refreshCurrentStagesSelectionIfNeeded();
    syncSelectedStageWithSections();
    updateFilteredTasks();
}

void JournalPageController::deleteTask(const QString &taskId)
{
    QList<Task> list = tasks.value();
    list.removeIf([&](const Task &task) { return task.id == taskId; });
    tasks = list;
    refreshCurrentStagesSelectionIfNeeded();
    updateFilteredTasks();
}

void JournalPageController::addNote(const NoteModel &note)
{
    QList<NoteModel> list = notes.value();
    list.append(note);
    std::stable_sort(list.begin(), list.end(), [](const NoteModel &a, const NoteModel &b) { return b.updatedAt < a.updatedAt; });
    notes = list;
}

void JournalPageController::applyNotesFilter()
{
    const QList<SectionModel> &varieties = taskFilter.selectedVarieties();
    const QString search = notesSearchText.value().toLower();
    QList<NoteModel> kept;
    for (const NoteModel &note : notes.value()) {
        if (!varieties.isEmpty()
            && (!note.sectionId || std::none_of(varieties.cbegin(), varieties.cend(),
                                                [&](const SectionModel &s) { return s.id == *note.sectionId; })))
            continue;
        if (!search.isEmpty() && !note.description.toLower().contains(search)
            && !getTaskTitle(note.taskId).toLower().contains(search))
            continue;
        kept.append(note);
    }
    filteredNotes = kept;
}

// --- navigation ---

QCoro::Task<> JournalPageController::toNoteInnerPage()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        co_return;
    const TaskPageArguments::LiveSections live{QPointer<QObject>(_inner.data()), _inner ? &_inner->sections : nullptr};
    const QVariantMap arguments = TaskPageArguments::forNewNote(_inner ? _inner->currentGrowingAreaOrNull() : std::nullopt, live);
    auto opening = navigator->toNamed(RouteName::fastNotePage, arguments);
    (void)co_await opening;
}

QCoro::Task<> JournalPageController::toAddTaskPage()
{
    if (!mayChangeTasks())
        co_return;
    if (isWide()) {
        TaskSheets::showAddTask(this, _inner ? _inner->currentGrowingAreaOrNull() : std::nullopt, sections());
        co_return;
    }
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        co_return;
    const auto alive = aliveGuard();
    const QVariantMap arguments = TaskPageArguments::forNewTask(_inner ? _inner->currentGrowingAreaOrNull() : std::nullopt, sections());
    auto opening = navigator->toNamed(RouteName::addTaskPage, arguments);
    const QVariant result = co_await opening;
    if (!alive())
        co_return;
    if (const std::optional<Task> task = TaskPageArguments::taskOf(result))
        addTask(*task);
}

void JournalPageController::toDetailsPage(const Task &task)
{
    if (isWide()) {
        TaskSheets::showTaskDetail(this, task);
        return;
    }
    if (Navigator *navigator = Navigator::instance())
        (void)navigator->toNamed(RouteName::taskDetail, TaskPageArguments::forTask(task));
}

QCoro::Task<> JournalPageController::toCalendarDatePickerPage(Task task)
{
    const TaskCreate editable = task.toCreateObject();
    if (isWide()) {
        TaskSheets::showCalendar(editable);
    } else if (Navigator *navigator = Navigator::instance()) {
        const auto alive = aliveGuard();
        auto opening = navigator->toNamed(RouteName::calendarDatePickerPage, TaskPageArguments::forDatePicker(editable));
        const QVariant result = co_await opening;
        if (!alive())
            co_return;
        if (const std::optional<Task> saved = TaskPageArguments::taskOf(result))
            updateTask(*saved);
    }
    AnalyticsJournalRepository::send(AnalyticsJournalRepository::specifyDatesEvent);
}

// --- generation ---

bool JournalPageController::canGenerateTasksFromSections() const
{
    const QList<SectionModel> all = sections();
    return std::any_of(all.cbegin(), all.cend(), [](const SectionModel &section) { return !section.hasGeneratedTasks; });
}

void JournalPageController::generateTasksFromTechmapDialog()
{
    if (mayChangeTasks())
        JournalDialogs::showGenerateDialog(*this);
}

QList<Task> JournalPageController::mergeTasksPreservingExisting(const QList<Task> &generated) const
{
    QList<Task> merged = tasks.value();
    for (const Task &task : generated) {
        const auto found = std::find_if(merged.begin(), merged.end(), [&](const Task &t) { return t.id == task.id; });
        if (found != merged.end())
            *found = task;
        else
            merged.append(task);
    }
    return merged;
}

void JournalPageController::markSectionsTasksAsGenerated()
{
    if (!_inner || _inner->sections.value().isEmpty())
        return;
    SectionModel::Changes generated;
    generated.hasGeneratedTasks = true;
    QList<SectionModel> marked;
    for (const SectionModel &section : _inner->sections.value())
        marked.append(section.copyWith(generated));
    _inner->sections = marked;
}

QCoro::Task<> JournalPageController::generateTasksFromTechmap()
{
    if (isGeneratingTasks.value() || !mayChangeTasks())
        co_return;
    const auto alive = aliveGuard();
    isGeneratingTasks = true;
    setIsTasksLoading(true);
    showAnimatedContainerWithTextGenerating(translate(QStringLiteral("loading_tasks_from_techmap")));
    const QString areaId = _inner ? _inner->growingAreaId : QString();
    const TasksRepository repository(TasksProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
    auto pending = repository.generateTasks(areaId);
    const auto result = co_await std::move(pending);
    if (!alive()) {
        hideAnimatedContainerWithTextGenerating();
        co_return;
    }
    if (result.isSuccess()) {
        resetTaskFiltersToDefault();
        tasks = mergeTasksPreservingExisting(result.value());
        markSectionsTasksAsGenerated();
        syncFiltersAfterSectionsChanged(true);
        auto preloading = preloadUsers(result.value());
        co_await std::move(preloading);
        if (!alive()) {
            hideAnimatedContainerWithTextGenerating();
            co_return;
        }
    }
    hideAnimatedContainerWithTextGenerating();
    isGeneratingTasks = false;
    setIsTasksLoading(_runningLoads > 0);
    if (result.isFailure())
        showAnimatedContainer(false);
}

// --- calendar ---

std::optional<QColor> JournalPageController::getColoredTaskByDate(const QDate &day) const
{
    return JournalRules::dayColour(tasks.value(), day, areaToday());
}

void JournalPageController::toggleMarkedDate(const QDate &day)
{
    if (isWide()) {
        jumpToPage(dayTasksPage);
        setTaskForDaySelectedDateSafe(day);
    } else {
        launch(CustomVibrate::vibrate(), QStringLiteral("vibrate"));
        if (Navigator *navigator = Navigator::instance())
            (void)navigator->toNamed(RouteName::taskForDayPage,
                                     QVariantMap{{QStringLiteral("selectedDate"), QVariant::fromValue(day)}});
    }
    AnalyticsJournalRepository::send(AnalyticsJournalRepository::navigateToDateEvent);
}
