// The journal's task operations (its list changed in place, its notes), the openers of the task
// pages, the generation of tasks from the maps and the month calendar's days.

#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_vibrate.h"
#include "common/utils/routes/route_names.h"
#include "inner_page/page/tasks_for_employee/application/journal_rules.h"
#include "inner_page/page/tasks_for_employee/application/task_page_arguments.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/presentation/journal_dialogs.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <algorithm>

namespace {

// The day that separates overdue from open in the month calendar, taken from the growing area's
// clock and not directly from the device's date.
QDate journalAreaToday()
{
    return GrowingAreaTimeConverter::now().date();
}

} // namespace

// --- task operations ---

void JournalPageController::addTask(const Task &task)
{
    // Replaces a task with the same id where it stands, else puts the new one first: adding c to
    // [a, b] gives [c, a, b], adding a changed b keeps the order. A task that arrives twice is
    // thus not doubled.
    QList<Task> list = tasks.value();
    const auto found = std::find_if(list.begin(), list.end(), [&](const Task &t) { return t.id == task.id; });
    if (found != list.end())
        *found = task;
    else
        list.prepend(task);
    tasks = list;
    // The order matters: the default is rebuilt over all sections, then narrowed to the selected
    // varieties, and only then does the filtering read it.
    refreshCurrentStagesSelectionIfNeeded();
    syncSelectedStageWithSections();
    updateFilteredTasks();
    emit subPageUpdated();
}

void JournalPageController::updateTask(const Task &task)
{
    // A task that is not in the list is not added; the selection and the filtered list are brought
    // up to date all the same.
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
    // Newest first. The sort is stable and the note was appended, so among notes with an equal
    // update time the added one comes last.
    std::stable_sort(list.begin(), list.end(), [](const NoteModel &a, const NoteModel &b) { return b.updatedAt < a.updatedAt; });
    notes = list;
}

void JournalPageController::applyNotesFilter()
{
    const QList<SectionModel> &varieties = taskFilter.selectedVarieties();
    const QString search = notesSearchText.value().toLower();
    QList<NoteModel> kept;
    for (const NoteModel &note : notes.value()) {
        // With varieties selected, a note without a section is hidden, as is one whose section is
        // not among them.
        if (!varieties.isEmpty()
            && (!note.sectionId || std::none_of(varieties.cbegin(), varieties.cend(),
                                                [&](const SectionModel &s) { return s.id == *note.sectionId; })))
            continue;
        // The search may match the note's own text or the title of the task it is attached to.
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
    // The page receives the address of the sections property together with a guarded pointer to
    // its owner, so that it can follow later changes and tell when the owner is gone. Without an
    // inner page both are null.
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
        // The sheet gets this controller and nothing is awaited here, unlike the narrow route
        // below, whose result is added on return.
        TaskSheets::showAddTask(this, _inner ? _inner->currentGrowingAreaOrNull() : std::nullopt, sections());
        co_return;
    }
    // Taken before the wait because the journal may be closed while the page is open; after that,
    // addTask would work on a destroyed object.
    const auto alive = aliveGuard();
    const QVariantMap arguments = TaskPageArguments::forNewTask(_inner ? _inner->currentGrowingAreaOrNull() : std::nullopt, sections());
    auto opening = TaskPageArguments::taskFromRoute(RouteName::addTaskPage, arguments);
    const std::optional<Task> task = co_await std::move(opening);
    if (!alive())
        co_return;
    if (task)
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

// The task is taken by value: a coroutine's reference parameter could dangle once the caller has
// moved on while the page is still open.
QCoro::Task<> JournalPageController::toCalendarDatePickerPage(Task task)
{
    const TaskCreate editable = task.toCreateObject();
    if (isWide()) {
        TaskSheets::showCalendar(editable);
    } else {
        const auto alive = aliveGuard();
        auto opening = TaskPageArguments::taskFromRoute(RouteName::calendarDatePickerPage, TaskPageArguments::forDatePicker(editable));
        const std::optional<Task> saved = co_await std::move(opening);
        if (!alive())
            co_return;
        if (saved)
            updateTask(*saved);
    }
    // On narrow windows this is reached after the page has closed, with or without a saved task,
    // but not when the journal went away meanwhile.
    AnalyticsJournalRepository::send(AnalyticsJournalRepository::specifyDatesEvent);
}

// --- generation ---

bool JournalPageController::canGenerateTasksFromSections() const
{
    // One section without generated tasks is enough to offer generation; with no sections at all
    // the answer is false.
    const QList<SectionModel> all = sections();
    return std::any_of(all.cbegin(), all.cend(), [](const SectionModel &section) { return !section.hasGeneratedTasks; });
}

void JournalPageController::generateTasksFromTechmapDialog()
{
    if (mayChangeTasks())
        JournalDialogs::showGenerateDialog(*this);
}

// Tasks absent from the generated list stay, those with a known id are replaced in place and the
// rest go to the end: [a, b] with the generated [b2, c], where b2 has b's id, gives [a, b2, c].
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
    // With nothing to mark, the property is left unassigned.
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
    // A second call while a generation runs ends here, before it can touch the flags or the
    // overlay of the first.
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
    // The overlay doesn't belong to the controller, so it has to be taken down even when the
    // controller is gone. No member may be touched on this path.
    if (!alive()) {
        hideAnimatedContainerWithTextGenerating();
        co_return;
    }
    if (result.isSuccess()) {
        // The filters are cleared first so that the new tasks aren't hidden by an earlier choice.
        // Marking then replaces the section records, which is why the sync comes after it: it
        // binds the filters to the new records and rebuilds the stage default from them. A failed
        // request skips all this and leaves the list and filters unchanged.
        resetTaskFiltersToDefault();
        tasks = mergeTasksPreservingExisting(result.value());
        markSectionsTasksAsGenerated();
        syncFiltersAfterSectionsChanged(true);
        auto preloading = preloadUsers(result.value());
        co_await std::move(preloading);
        // The preloading is another wait during which the journal may close, so the guard is asked
        // again before the flags are written.
        if (!alive()) {
            hideAnimatedContainerWithTextGenerating();
            co_return;
        }
    }
    hideAnimatedContainerWithTextGenerating();
    isGeneratingTasks = false;
    // The flag is shared with the task loads. If one is still running, it stays set and that
    // load's end clears it; a plain false would hide the progress too early.
    setIsTasksLoading(_runningLoads > 0);
    if (result.isFailure())
        showAnimatedContainer(false);
}

// --- calendar ---

std::optional<QColor> JournalPageController::getColoredTaskByDate(const QDate &day) const
{
    return JournalRules::dayColour(tasks.value(), day, journalAreaToday());
}

void JournalPageController::toggleMarkedDate(const QDate &day)
{
    if (isWide()) {
        jumpToPage(dayTasksPage);
        setTaskForDaySelectedDateSafe(day);
    } else {
        // The vibration is launched without being awaited, so the page opens without delay.
        launch(CustomVibrate::vibrate(), QStringLiteral("vibrate"));
        if (Navigator *navigator = Navigator::instance())
            (void)navigator->toNamed(RouteName::taskForDayPage,
                                     QVariantMap{{QStringLiteral("selectedDate"), QVariant::fromValue(day)}});
    }
    AnalyticsJournalRepository::send(AnalyticsJournalRepository::navigateToDateEvent);
}
