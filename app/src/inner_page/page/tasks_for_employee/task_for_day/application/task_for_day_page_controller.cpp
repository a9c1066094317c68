#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/custom_vibrate.h"
#include "common/utils/routes/route_names.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/selected_company_staff.h"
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

#include <algorithm>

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
    if (value.metaType() == QMetaType::fromType<DateTime>())
        return value.value<DateTime>().date();
    if (value.metaType() == QMetaType::fromType<QDate>())
        return value.toDate();
    if (value.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDateTime time = value.toDateTime();
        return time.isValid() ? std::optional(time.date()) : std::nullopt;
    }
    if (value.metaType() == QMetaType::fromType<QString>()) {
        if (const std::optional<DateTime> parsed = DateTime::tryParseIso(value.toString()))
            return parsed->date();
    }
    return std::nullopt;
}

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

qsizetype indexOfTask(const QList<Task> &list, const QString &id)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&](const Task &t) { return t.id == id; });
    return found == list.cend() ? -1 : found - list.cbegin();
}

} // namespace

TaskForDayPageController::TaskForDayPageController(std::optional<RetryOptions> retryOptions)
    : _retryOptions(std::move(retryOptions))
{
    const QDate today = GrowingAreaTimeConverter::now().date();
    selectedDate = today;
    weekStart = DayTaskRules::mondayOf(today);
    connect(&taskFilter, &TaskFilter::selectedVarietiesChanged, this, [this] { updateFilteredTasks(); });
    connect(&taskFilter, &TaskFilter::selectedExecutorsChanged, this, [this] { updateFilteredTasks(); });
}

TaskForDayPageController::~TaskForDayPageController() = default;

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
    syncTasksFromJournal(*_journal);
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
        if (const std::shared_ptr<DayTaskTickLane> lane = joined.lock())
            lane->handOver();
    }
    _tickLanes.clear();
    _ownTickLanes.flushAll();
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
    const bool journalLoading = _journal && _journal->isTasksLoading.value();
    const bool loading = _runningLoads > 0 || journalLoading || _forcedLoading;
    if (isTasksLoading.value() != loading)
        isTasksLoading = loading;
}

void TaskForDayPageController::setIsTasksLoading(bool value)
{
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
    applyTasks(DayTaskRules::sortTasksByPriority(DayTaskRules::dedupeTasksById(source.tasks.value())));
    if (&source == _journal.data())
        refreshLoadingFlag();
    else
        setIsTasksLoading(source.isTasksLoading.value());
}

QCoro::Task<> TaskForDayPageController::generateListOfTasks()
{
    const auto alive = aliveGuard();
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
    const std::optional<QString> assignee =
        JournalHooks::currentIsEmployee() ? std::optional(JournalHooks::currentUserId()) : std::nullopt;
    const TasksRepository repository(TasksProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
    auto pending = repository.getTasks(areaId, assignee, token);
    const auto result = co_await std::move(pending);
    if (!alive())
        co_return;
    if (result.isSuccess())
        setTasks(DayTaskRules::sortTasksByPriority(result.value()));
    else if (!isCancelledTaskFailure(result.failure()))
        showAnimatedContainer(false);
    if (_tasksRequestNumber == requestNumber)
        _tasksRequestToken.reset();
    --_runningLoads;
    refreshLoadingFlag();
}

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
    CancelToken token = *_tasksRequestToken;
    _tasksRequestToken.reset();
    token.cancel(reason);
}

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

// --- day and week ---

void TaskForDayPageController::readArguments(const QVariant &arguments)
{
    std::optional<QDate> day = dayOf(arguments);
    if (arguments.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap map = arguments.toMap();
        const QVariant quick = map.value(QStringLiteral("quickMainMenuOpen"));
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
    const QDate start = DayTaskRules::weekStartShowing(weekStart.value(), day, weeks);
    if (start != weekStart.value())
        weekStart = start;
    launch(CustomVibrate::vibrate(), QStringLiteral("vibrate"));
}

void TaskForDayPageController::updateWeek(int weeks)
{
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
    if (!executorPicker.open(taskFilter.selectedExecutors()))
        return;
    JournalDialogs::showExecutorDialog(*this);
    launch(fetchCompany(), QStringLiteral("fetchCompany"));
}

void TaskForDayPageController::chooseExecutor()
{
    {
        const QSignalBlocker blocker(&taskFilter);
        taskFilter.setExecutors(executorPicker.takeChoice());
    }
    selectedExecutor = std::nullopt;
    updateFilteredTasks();
    executorPicker.cancelExecutorSelection({});
}

void TaskForDayPageController::cancelExecutorSelection()
{
    executorPicker.cancelExecutorSelection(taskFilter.selectedExecutors());
}

QCoro::Task<> TaskForDayPageController::fetchCompany()
{
    return executorPicker.fetchCompany(_retryOptions.value_or(RetryOptions{}), aliveGuard());
}

QString TaskForDayPageController::contactCompanyId() const
{
    if (const std::optional<CompanyShortBase> selected = JournalHooks::currentCompany())
        return selected->id;
    return executorPicker.company.value() ? executorPicker.company.value()->id : QString();
}

// --- check-off and task hand-over ---

void TaskForDayPageController::replaceTask(const Task &task)
{
    const qsizetype index = indexOfTask(tasks.value(), task.id);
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
    const qsizetype shown = indexOfTask(filteredTasks.value(), task.id);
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

void TaskForDayPageController::broadcastTaskUpdate(const Task &task)
{
    if (JournalPageController *source = journal())
        source->updateTask(task);
}

QCoro::Task<> TaskForDayPageController::onCheckboxChanged(bool value, DayTask row)
{
    // Only the task is copied: a copy of the list held here would be copied whole when the
    // task is written into it.
    const qsizetype index = indexOfTask(tasks.value(), row.task().id);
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
    const auto found = std::find_if(list.begin(), list.end(), [&](const Task &t) { return t.id == task.id; });
    if (found == list.end())
        list.append(version);
    else
        *found = version;
    setTasks(DayTaskRules::sortTasksByPriority(DayTaskRules::dedupeTasksById(list)));
}

void TaskForDayPageController::updateTask(const Task &task)
{
    const QList<Task> list = tasks.value();
    if (std::none_of(list.cbegin(), list.cend(), [&](const Task &t) { return t.id == task.id; }))
        return;
    addTask(task);
}

void TaskForDayPageController::removeTask(const QString &taskId)
{
    QList<Task> list = tasks.value();
    if (list.removeIf([&](const Task &t) { return t.id == taskId; }) > 0)
        setTasks(list);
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
    TaskDeadline deadline;
    // The shown day at the area's time of day.
    deadline.deadline = DateTime::fromDate(day).addMicroseconds(now.microsecondsSince(now.startOfDay()));
    deadline.assigneeId = JournalHooks::currentUserId();
    create.schedule = {deadline};
    return create;
}

QCoro::Task<> TaskForDayPageController::toAddNewTask(QDate day)
{
    if (JournalHooks::currentIsEmployee())
        co_return;
    const TaskCreate create = prepareNewTask(day);
    const InnerGrowingAreaPageController *page = inner();
    if (CustomSizeSelection::isMoreThen550()) {
        TaskSheets::showAddDayTask(page ? page->currentGrowingAreaOrNull() : std::nullopt, sections(), create);
        co_return;
    }
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        co_return;
    const auto alive = aliveGuard();
    const QVariantMap arguments =
        TaskPageArguments::forNewDayTask(page ? page->currentGrowingAreaOrNull() : std::nullopt, sections(), create);
    auto opening = navigator->toNamed(RouteName::addTaskPage, arguments);
    const QVariant result = co_await opening;
    if (!alive())
        co_return;
    if (const std::optional<Task> saved = TaskPageArguments::taskOf(result))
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
    if (quickMainMenuOpen && (!navigator || !navigator->canPop())) {
        if (navigator)
            (void)navigator->offAllNamed(RouteName::mainMenuPage);
        return;
    }
    if (navigator)
        navigator->back();
}
