/*
 * Holds the state of one task's detail, either as a read page or as an editing side sheet, and
 * keeps it in step with the server and the task lists. onInit() takes the task, fillForm() spreads
 * it over the form fields, and buildTaskCreate() gathers them again for sending. Replies come back
 * through applyUpdateResult() or updateTask(), which merge them without overwriting what the user
 * changed meanwhile. The sheet sends its edits through lanes, and onClose() hands unfinished work
 * to them. After each wait a coroutine checks that the controller is still alive.
 */
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"

#include "common/data/api_client.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"
#include "inner_page/page/tasks_for_employee/add_task/presentation/add_task_sheet.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/sync_updated_task_use_case.h"
#include "inner_page/page/tasks_for_employee/application/task_form_rules.h"
#include "inner_page/page/tasks_for_employee/application/task_page_arguments.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/task_detail/photo_viewer_page.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_dialogs.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_lookups.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <algorithm>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcTaskDetail, "zelvane.taskdetail")

namespace {

ControllerRegistry &detailRegistry()
{
    return ControllerRegistry::instance();
}

// Makes schedules comparable whatever their order: 10 May, 3 May and 3 May, 10 May give the same
// list. An entry without a deadline counts as an empty string, so adding or removing one is still
// a difference.
QStringList sortedDeadlines(const QList<TaskDeadline> &schedule)
{
    QStringList list;
    for (const TaskDeadline &entry : schedule)
        list.append(entry.deadline ? entry.deadline->toIsoString() : QString());
    list.sort();
    return list;
}

std::optional<QString> sectionIdOf(const TaskTarget &target)
{
    if (const SectionTarget *section = target.section())
        return section->sectionId;
    return std::nullopt;
}

// Empty for a task of the whole area, and also for a section target that names no stage.
std::optional<QString> stageIdOf(const TaskTarget &target)
{
    if (const SectionTarget *section = target.section())
        return section->stageId;
    return std::nullopt;
}

} // namespace

namespace TaskDetailLookups {

JournalPageController *journal()
{
    return detailRegistry().isRegistered<JournalPageController>() ? detailRegistry().find<JournalPageController>() : nullptr;
}

TaskForDayPageController *dayList()
{
    return detailRegistry().isRegistered<TaskForDayPageController>() ? detailRegistry().find<TaskForDayPageController>() : nullptr;
}

InnerGrowingAreaPageController *innerPage()
{
    return detailRegistry().isRegistered<InnerGrowingAreaPageController>()
        ? detailRegistry().find<InnerGrowingAreaPageController>()
        : nullptr;
}

bool isCancelled(const TaskFailure &failure)
{
    return failure.kind() == TaskFailureKind::requestCancelled;
}

} // namespace TaskDetailLookups

// The other members copy from _given, as `arguments` is already moved out. Members are initialised
// in the order of their declaration, so _given has to stay declared before them.
TaskDetailPageController::TaskDetailPageController(TaskDetailArguments arguments)
    : _given(std::move(arguments))
    , _sideSheet(_given.sideSheet)
    , _retryOptions(_given.retryOptions)
    , _journal(_given.journal)
{
}

// Takes the task from the constructor's arguments, else from the route's, and sets up the state.
// When neither has one, _hasTask stays false and the methods that need a task return early.
void TaskDetailPageController::onInit()
{
    std::optional<Task> given = _given.task;
    if (!given && Navigator::instance()) {
        const QVariant argument = Navigator::instance()->arguments().value(QStringLiteral("task"));
        // The type is checked first, because value<Task>() on a variant of another type would give
        // a default task instead of a failure.
        if (argument.metaType() == QMetaType::fromType<Task>())
            given = argument.value<Task>();
    }
    // Opened without a task there is nothing to show: the page leaves again.
    if (!given) {
        qCWarning(lcTaskDetail).noquote() << "[TaskDetailPageController] Task argument is required";
        return;
    }
    _hasTask = true;
    task = *given;
    taskSnapshot = given->toCreateObject();
    // Just the sheet edits in place, so it fills the form and joins the lanes here; the read page
    // does not join them. No baseline is passed, as there are no user changes to keep yet.
    if (_sideSheet) {
        fillForm(*taskSnapshot, std::nullopt, std::nullopt);
        joinLanes();
    }
    // Added after the form is filled, so the first photos of the sheet do not schedule a send.
    _watchers.push_back(photos.addNotifier([this] {
        if (_sideSheet)
            scheduleImagesSync();
    }));
    // The photos shown at opening are the stored ones: nothing to send, and a photo change a
    // closed sheet left waiting on the lane stays as it is.
    _applyingRemoteUpdate = true;
    photos = given->photos;
    _applyingRemoteUpdate = false;
}

// Shuts down in a fixed order: first the watchers, so nothing below sets off a new sync, then the
// dialog, whose buttons lead back to this controller, and then the lanes take over what is
// unfinished.
void TaskDetailPageController::onClose()
{
    _watchers.clear();
    if (_dialog && !_dialog->isClosed())
        _dialog->close();
    _savedTimer.reset();
    if (!_lane)
        return;
    // What the user changed is not lost with the sheet: the change still waiting, or typed
    // into the focused field, goes to the lane, which sends it (after the save in flight, if
    // any) and hands every reply to the journal. Leaving the error state drops it.
    if (errorVisible.value()) {
        _lane->discard();
    } else if (_lane->waitingEdit() || formDiffersFromSent()) {
        // buildTaskCreate() throws when a section has no stage. The error is caught so that the
        // lanes are still handed over below.
        try {
            _lane->edit(TaskDetailEdit{.body = buildTaskCreate()});
        } catch (const std::exception &error) {
            qCWarning(lcTaskDetail) << "the pending save could not be built:" << error.what();
        }
    }
    // Comes after the last edit is queued, so that edit is part of what is handed over.
    _lane->handOver();
    _photoLane->handOver();
}

// Made anew for each use from the shared HTTP client. Retry options given at opening replace the
// default ones.
TasksRepository TaskDetailPageController::repository() const
{
    return TasksRepository(TasksProvider(ApiClient::instance().httpClient(), _retryOptions.value_or(RetryOptions{})));
}

// Empty also while no area page is registered. keepsOwnTarget() then treats the task's section as
// unlisted and leaves it alone.
QList<SectionModel> TaskDetailPageController::sections() const
{
    InnerGrowingAreaPageController *inner = TaskDetailLookups::innerPage();
    return inner ? inner->sections.value() : QList<SectionModel>();
}

std::optional<GrowingAreaModel> TaskDetailPageController::growingArea() const
{
    InnerGrowingAreaPageController *inner = TaskDetailLookups::innerPage();
    return inner ? inner->currentGrowingAreaOrNull() : std::nullopt;
}

// --- the form ---

void TaskDetailPageController::fillForm(const TaskCreate &from, const std::optional<TaskCreate> &baseline,
                                        const std::optional<QList<TaskPhoto>> &shownPhotos)
{
    // A field the user changed since `baseline` (what was sent, or the task shown before) keeps
    // the user's value; so does a text field being typed in. Photos go by a request of their
    // own, never with the task's save, so they are compared with those of the task shown
    // before: a photo removed or added since is kept so, for the photo request to send.
    const auto keeps = [&baseline](auto current, auto before) { return baseline && current != before; };
    if (!descriptionFocused && !keeps(description.value(), baseline ? baseline->description : QString()))
        description = from.description;
    if (!instructionFocused && !keeps(instruction.value(), baseline ? baseline->instruction : QString()))
        instruction = from.instruction;
    if (!keeps(priority.value(), baseline ? baseline->priority : TaskPriority::medium))
        priority = from.priority;
    if (!keeps(sortedDeadlines(schedule.value()), baseline ? sortedDeadlines(baseline->schedule) : QStringList()))
        schedule = from.schedule;
    const bool photosChanged =
        shownPhotos && TaskFormRules::keptUrlsOf(photos.value()) != TaskFormRules::keptUrlsOf(*shownPhotos);
    // A picked file that is not stored yet also blocks the overwrite; otherwise a reply to some
    // other change would drop it from the form.
    if (!photosChanged && TaskFormRules::newFilesOf(photos.value()).isEmpty())
        photos = from.photos;

    const std::optional<QString> formSection = selectedSection.value() ? std::optional(selectedSection.value()->id) : std::nullopt;
    const std::optional<QString> formStage = selectedStage.value() ? std::optional(selectedStage.value()->id) : std::nullopt;
    // Section and stage are kept or replaced as a pair: if the user changed either one, neither is
    // taken from the reply, so a stage cannot end up under the wrong section.
    if (baseline && (formSection != sectionIdOf(baseline->target) || formStage != stageIdOf(baseline->target)))
        return;
    if (const SectionTarget *target = from.target.section()) {
        const QList<SectionModel> all = sections();
        const auto found = std::find_if(all.cbegin(), all.cend(), [&](const SectionModel &s) { return s.id == target->sectionId; });
        // The area does not list this section, so the selection is left as it is. With nothing
        // selected, keepsOwnTarget() makes the next save carry the task's own target.
        if (found == all.cend())
            return;
        selectedSection = *found;
        // The stage is looked for in the section's current stage and then in its techmap. A match
        // in the techmap comes later and wins.
        if (target->stageId && found->stage.id == *target->stageId)
            selectedStage = found->stage;
        for (const SimpleStage &stage : found->techmap.stages) {
            if (target->stageId && stage.id == *target->stageId)
                selectedStage = stage;
        }
        return;
    }
    // Reached for a task of the whole growing area, which has no section.
    selectedSection = std::nullopt;
}

void TaskDetailPageController::setPriority(TaskPriority value)
{
    priority = value;
    if (_sideSheet)
        updateTaskRequest();
}

void TaskDetailPageController::updateSelectedSection(const std::optional<SectionModel> &section)
{
    sectionPickerOpen = false;
    // The stage goes first, so whatever reacts to the new section already finds a stage that
    // belongs to it. Clearing the section clears the stage as well.
    selectedStage = section ? std::optional(section->stage) : std::nullopt;
    selectedSection = section;
    if (_sideSheet)
        updateTaskRequest();
}

void TaskDetailPageController::updateSelectedStage(const SimpleStage &stage)
{
    stagePickerOpen = false;
    selectedStage = stage;
    if (_sideSheet)
        updateTaskRequest();
}

// Ends the protection fillForm() gives a focused field, then asks for a save just when the text
// differs from the shown task, so leaving the field untouched sends nothing.
void TaskDetailPageController::descriptionEditingFinished()
{
    descriptionFocused = false;
    if (_sideSheet && _hasTask && description.value() != task.value().description)
        updateTaskRequest();
}

void TaskDetailPageController::instructionEditingFinished()
{
    instructionFocused = false;
    // A task without an instruction compares as an empty text, so an empty field is no change.
    if (_sideSheet && _hasTask && instruction.value() != task.value().instruction.value_or(QString()))
        updateTaskRequest();
}

QCoro::Task<> TaskDetailPageController::pickPhotos()
{
    const int taken = int(photos.value().size());
    // One picker at a time, and none when the list is full. The limit passed to the picker below
    // is what is still free: maxPhotos minus the photos already there.
    if (_picking || taken >= TaskFormRules::maxPhotos)
        co_return;
    const auto alive = aliveGuard();
    _picking = true;
    photosUploading = true;
    QList<TaskPhoto> picked;
    try {
        auto picking = TaskFormRules::pickFittedPhotos(TaskFormRules::maxPhotos - taken);
        picked = co_await std::move(picking);
    } catch (const std::exception &error) {
        qCWarning(lcTaskDetail) << "pickPhotos error:" << error.what();
        // A failed pick counts as picking nothing, so the flags below are still lowered and the
        // existing photos stay.
        picked.clear();
    }
    // The controller may have closed while the picker was open; from here on its members may be
    // used only if it is alive.
    if (!alive())
        co_return;
    _picking = false;
    photosUploading = false;
    // The list is read again here, not remembered from before the wait, so a photo removed while
    // the picker was open stays removed.
    photos = TaskFormRules::withPicked(photos.value(), picked);
}

// An index outside the list is ignored.
void TaskDetailPageController::removePhoto(int index)
{
    if (index >= 0 && index < photos.value().size())
        photos = TaskFormRules::withoutPhoto(photos.value(), index);
}

bool TaskDetailPageController::isPhotoUploading(int index) const
{
    return TaskFormRules::isPhotoBeingSent(photos.value(), index, photosUploading.value());
}

// The call below needs its leading "::": an unqualified name would find this member first and not
// the free function that opens the page.
void TaskDetailPageController::openPhotoViewer(int index) const
{
    ::openPhotoViewer(photos.value(), index);
}

// Looks at the shown task, not at the form, so a photo just picked does not open this part until
// the task itself carries it.
bool TaskDetailPageController::showSecondPartOfDetails() const
{
    const Task &shown = task.value();
    return !shown.instruction.value_or(QString()).isEmpty() || !shown.photos.isEmpty();
}

// --- what differs ---

bool TaskDetailPageController::hasScheduleChanges() const
{
    return sortedDeadlines(schedule.value()) != sortedDeadlines(task.value().schedule);
}

// Two checks, as each sees what the other misses: picked files have not been stored yet, and
// removing one of two stored photos shows just in the remaining addresses.
bool TaskDetailPageController::hasPhotosChanges() const
{
    return !TaskFormRules::newFilesOf(photos.value()).isEmpty() || TaskFormRules::keptUrlsOf(photos.value()) != TaskFormRules::keptUrlsOf(task.value().photos);
}

// Compares the form with the shown task. While a save or deletion runs it answers no, since the
// form is on its way already.
bool TaskDetailPageController::hasUnsavedChanges() const
{
    if (isSaving.value() || !_hasTask)
        return false;
    const Task &shown = task.value();
    // Blanks at either end do not count: "Water " equals "Water". formDiffersFromSent() is
    // stricter and compares the texts exactly.
    if (description.value().trimmed() != shown.description.trimmed())
        return true;
    if (instruction.value().trimmed() != shown.instruction.value_or(QString()).trimmed())
        return true;
    if (priority.value() != shown.priority)
        return true;
    const std::optional<QString> formSection = selectedSection.value() ? std::optional(selectedSection.value()->id) : std::nullopt;
    // A task whose section the area does not list keeps its target: nothing to compare.
    if (const SectionTarget *target = shown.target.section(); target && !keepsOwnTarget()) {
        const std::optional<QString> formStage = selectedStage.value() ? std::optional(selectedStage.value()->id) : std::nullopt;
        if (formSection != target->sectionId || formStage != target->stageId)
            return true;
    } else if (!target && formSection) {
        // The task belongs to the whole area, and the user has now chosen a section for it.
        return true;
    }
    return hasScheduleChanges() || hasPhotosChanges();
}

// Tells onClose() whether the form holds something not sent yet. It compares with the last body
// sent, or with the task when nothing was sent, and leaves the photos out because they go by their
// own lane.
bool TaskDetailPageController::formDiffersFromSent() const
{
    if (!_hasTask)
        return false;
    try {
        const TaskCreate form = buildTaskCreate();
        const TaskCreate against = _sent.value_or(task.value().toCreateObject());
        return form.description != against.description || form.instruction != against.instruction
            || form.priority != against.priority || form.target != against.target
            || sortedDeadlines(form.schedule) != sortedDeadlines(against.schedule);
    } catch (const std::exception &) {
        // A form that cannot be built has no body to send, so it counts as no difference.
        return false;
    }
}

// True when nothing is selected, yet the task names a section that the area does not list. If the
// section is listed and nothing is selected, the user cleared it, and the save may move the task
// to the whole area.
bool TaskDetailPageController::keepsOwnTarget() const
{
    const std::optional<QString> own = sectionIdOf(task.value().target);
    if (selectedSection.value() || !own)
        return false;
    const QList<SectionModel> all = sections();
    return std::none_of(all.cbegin(), all.cend(), [&](const SectionModel &section) { return section.id == *own; });
}

// Gathers the form into the body of a save; id, closing time and author come from the shown task.
// It throws for a section without a stage, so callers have to catch.
TaskCreate TaskDetailPageController::buildTaskCreate() const
{
    const Task &shown = task.value();
    TaskCreate built;
    built.id = shown.id;
    built.description = description.value();
    built.instruction = instruction.value();
    built.priority = priority.value();
    // The open area, else the area the task already names.
    const std::optional<GrowingAreaModel> area = growingArea();
    QString areaId = area ? area->id : QString();
    if (areaId.isEmpty()) {
        if (const GrowingAreaTarget *ownArea = shown.target.growingArea())
            areaId = ownArea->growingAreaId;
        else if (const SectionTarget *ownSection = shown.target.section())
            areaId = ownSection->growingAreaId.value_or(QString());
    }
    // Has to be checked before the other two: with nothing selected, the last branch would turn a
    // task of an unlisted section into one of the whole area.
    if (keepsOwnTarget()) {
        built.target = shown.target;
    } else if (const std::optional<SectionModel> &section = selectedSection.value()) {
        if (!selectedStage.value())
            throw std::runtime_error("[TaskDetailPageController] A section needs a stage");
        // An empty area id is passed as absent, not as an empty string.
        built.target = SectionTarget{section->id, areaId.isEmpty() ? std::nullopt : std::optional(areaId), selectedStage.value()->id};
    } else {
        built.target = GrowingAreaTarget{areaId};
    }
    // An update keeps the task's own author; the current user only when the task has none.
    built.authorId = shown.authorId.isEmpty() ? JournalHooks::currentUserId() : shown.authorId;
    built.schedule = schedule.value();
    // Sorts the copy in the body; the order in the form stays as the user left it.
    TaskFormRules::sortByDeadline(built.schedule);
    built.photos = photos.value();
    built.closedAt = shown.closedAt;
    return built;
}

// Makes `changed` the shown task and merges it into the form. A different id means the detail now
// follows a copy, which the lists have to add and not update.
void TaskDetailPageController::updateTask(const Task &changed)
{
    if (!_hasTask)
        return;
    const bool isSwitch = changed.id != task.value().id;
    // The baseline and the shown photos are taken before the task is overwritten below. Read
    // afterwards, they would equal the new values, and the user's changes could no longer be told
    // from old text.
    const std::optional<TaskCreate> baseline = _sent ? _sent : taskSnapshot;
    const std::optional<QList<TaskPhoto>> shownPhotos = std::optional(task.value().photos);
    // Marks the assignments below as coming from outside, not from the user. It is lowered on an
    // exception too, or later edits by the user would pass for remote ones.
    _applyingRemoteUpdate = true;
    try {
        task = changed;
        taskSnapshot = changed.toCreateObject();
        // Just the sheet merges. The read page has no user edits, so there every field is
        // replaced.
        fillForm(*taskSnapshot, _sideSheet ? baseline : std::nullopt, _sideSheet ? shownPhotos : std::nullopt);
    } catch (...) {
        _applyingRemoteUpdate = false;
        throw;
    }
    _applyingRemoteUpdate = false;
    if (isSwitch)
        qCInfo(lcTaskDetail).noquote() << "the detail follows the copy" << changed.id;
    syncTaskAcrossLists(changed, isSwitch);
}

void TaskDetailPageController::syncTaskAcrossLists(const Task &shown, bool isSwitch) const
{
    JournalPageController *given = _journal.data();
    const auto push = [&](auto *list) {
        if (isSwitch)
            list->addTask(shown);
        else
            list->updateTask(shown);
    };
    if (given)
        push(given);
    // The journal given at opening and the registered one can be the same object. Without the
    // comparison a copy would be added to it twice.
    if (JournalPageController *registered = TaskDetailLookups::journal(); registered && registered != given)
        push(registered);
    if (TaskForDayPageController *day = TaskDetailLookups::dayList())
        push(day);
}

// Decides which task of a reply to show. If A is shown and the reply holds A with a copy B, the
// detail moves on to B. If B is shown already and a later reply again holds A with B, B is
// refreshed. A reply about other tasks is ignored.
void TaskDetailPageController::applyUpdateResult(const TaskUpdateResult &result)
{
    if (!_hasTask)
        return;
    const QString shownId = task.value().id;
    if (shownId == result.task.id)
        updateTask(result.copiedTask.value_or(result.task));
    else if (result.copiedTask && result.copiedTask->id == shownId)
        updateTask(*result.copiedTask);
}

// Writes the dates to the form and to the shown task together, so hasScheduleChanges() sees no
// difference afterwards.
void TaskDetailPageController::applyPickedSchedule(const QList<TaskDeadline> &picked)
{
    schedule = picked;
    Task::Changes changes;
    changes.schedule = picked;
    _applyingRemoteUpdate = true;
    task = task.value().copyWith(changes);
    _applyingRemoteUpdate = false;
}

// --- leaving ---

bool TaskDetailPageController::shouldAskBeforeClosing() const
{
    // A wide sheet does not ask about plain edits, because onClose() passes them to the lane. In
    // the error state they would be dropped, so there it asks.
    if (_sideSheet && CustomSizeSelection::isMoreThen550())
        return errorVisible.value();
    return hasUnsavedChanges();
}

// Closes the view, asking first where shouldAskBeforeClosing() says so. The question belongs to
// the sheet; the read page closes at once.
void TaskDetailPageController::back()
{
    if (_sideSheet && shouldAskBeforeClosing()) {
        QPointer<TaskDetailPageController> self(this);
        showKitDialog(
            [self]() -> DialogFrame * {
                auto stay = [] { DialogFrame::closeTopmostRoute(); };
                // Closes the question first and then the view beneath it. The pointer is checked,
                // as the controller may be gone by the time the user answers.
                auto leave = [self] {
                    DialogFrame::closeTopmostRoute();
                    if (self)
                        self->closeCurrentView();
                };
                return new ClosePageDataDidNotSave(stay, leave);
            },
            false);
        return;
    }
    closeCurrentView();
}

// The sheet is closed by its id and the page by its route name, so neither depends on what lies on
// top at that moment.
void TaskDetailPageController::closeCurrentView()
{
    if (_sideSheet) {
        launch(closeSideSheet(TaskSheets::detailTaskId), QStringLiteral("close task detail sheet"));
        return;
    }
    // Also after a deletion, with a notice of an earlier try over the page by then.
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::taskDetail);
}

// --- edit, copy, delete, dates ---

QCoro::Task<> TaskDetailPageController::toEditTaskPage()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator || !_hasTask)
        co_return;
    // A controller left from an earlier editor is removed by force, so the editor opened next
    // starts from the arguments below and not from old state.
    if (detailRegistry().isRegistered<AddTaskPageController>())
        detailRegistry().remove<AddTaskPageController>({}, Removal::Forced);
    const auto alive = aliveGuard();
    const std::optional<GrowingAreaModel> area = growingArea();
    QVariantMap arguments{{QStringLiteral("sections"), QVariant::fromValue(sections())},
                          {QStringLiteral("taskCreate"), QVariant::fromValue(task.value().toCreateObject())},
                          {QStringLiteral("source"), AddTaskSources::name(AddTaskSource::edit)}};
    // The key is present even without an open area; it then holds an invalid variant.
    arguments.insert(QStringLiteral("growingArea"), area ? QVariant::fromValue(*area) : QVariant());
    auto opening = navigator->toNamed(RouteName::addTaskPage, arguments);
    const QVariant result = co_await opening;
    if (!alive())
        co_return;
    // Leaving the editor without saving gives no task, and the detail stays as it was.
    if (const std::optional<Task> saved = TaskPageArguments::taskOf(result)) {
        updateTask(*saved);
        SyncUpdatedTaskUseCase().call(TaskUpdateResult{*saved, std::nullopt});
    }
}

void TaskDetailPageController::duplicateTask()
{
    QPointer<TaskDetailPageController> self(this);
    // The layer is remembered, so onClose() can close it and deleteTaskDialog() does not open a
    // second dialog over it.
    _dialog = TaskDetailDialogs::showCopyDialog([self] {
        if (self)
            self->toDuplicateTask();
    });
}

void TaskDetailPageController::toDuplicateTask()
{
    if (detailRegistry().isRegistered<AddTaskPageController>())
        detailRegistry().remove<AddTaskPageController>({}, Removal::Forced);
    // The copy is made from the shown task, so edits still in the form are not part of it.
    const TaskCreate copy = task.value().toCopyObject();
    // Wide windows open the editor as a sheet, narrow ones as a page. Neither result is waited
    // for: the detail goes on showing the original.
    if (CustomSizeSelection::isMoreThen550()) {
        showAddTaskSheet({.source = AddTaskSource::copy, .growingArea = growingArea(), .sections = sections(),
                          .taskCreate = copy, .journal = TaskDetailLookups::journal()});
        return;
    }
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    const std::optional<GrowingAreaModel> area = growingArea();
    QVariantMap arguments{{QStringLiteral("sections"), QVariant::fromValue(sections())},
                          {QStringLiteral("taskCreate"), QVariant::fromValue(copy)},
                          {QStringLiteral("source"), AddTaskSources::name(AddTaskSource::copy)}};
    arguments.insert(QStringLiteral("growingArea"), area ? QVariant::fromValue(*area) : QVariant());
    (void)navigator->toNamed(RouteName::addTaskPage, arguments);
}

// The variety title for the delete dialog; empty for a task of the whole area or of a section that
// is not listed.
QString TaskDetailPageController::cropName() const
{
    const std::optional<QString> sectionId = sectionIdOf(task.value().target);
    if (!sectionId)
        return QString();
    for (const SectionModel &section : sections()) {
        if (section.id == *sectionId)
            return section.variety.title;
    }
    return QString();
}

void TaskDetailPageController::deleteTaskDialog()
{
    if (_dialog && !_dialog->isClosed())
        return;
    _dialog = TaskDetailDialogs::showDeleteDialog(*this, cropName());
}

// Just signals the token. The waiting deleteTask() then gets a cancelled failure, lowers isSaving
// and ends without an error notice.
void TaskDetailPageController::cancelDeleteTaskRequest()
{
    if (_deleteCancelToken)
        _deleteCancelToken->cancel(cancelledByUser);
}

// Deletes the shown task and leaves the view when that worked. It does nothing while a save or
// another deletion runs, as both share isSaving.
QCoro::Task<> TaskDetailPageController::deleteTask(std::function<void()> onSuccess)
{
    if (isSaving.value() || !_hasTask)
        co_return;
    const auto alive = aliveGuard();
    isSaving = true;
    if (_deleteCancelToken)
        _deleteCancelToken->cancel(QStringLiteral("Restart delete task"));
    CancelToken token;
    _deleteCancelToken = token;
    // The id and the repository are locals of the coroutine, so they remain usable after the wait
    // even if the controller is gone.
    const QString id = task.value().id;
    const TasksRepository tasks = repository();
    auto pending = tasks.deleteTask(id, token);
    const auto result = co_await std::move(pending);
    // A deleted task leaves both lists, also when the detail closed meanwhile.
    if (result.isSuccess()) {
        if (JournalPageController *journal = TaskDetailLookups::journal())
            journal->deleteTask(id);
        if (TaskForDayPageController *day = TaskDetailLookups::dayList())
            day->removeTask(id);
    }
    // The lists above are reached through the registry and need no live controller; everything
    // below uses members.
    if (!alive())
        co_return;
    _deleteCancelToken.reset();
    isSaving = false;
    if (result.isSuccess()) {
        // Nothing is left to save of a task that is gone.
        if (_lane)
            _lane->discard();
        // Has to happen before the view closes: onClose() hands the lanes over, and a change still
        // waiting there would be sent for a deleted task.
        if (_photoLane)
            _photoLane->discard();
        // Closes the confirmation before the view under it; the notice comes last, over whatever
        // page is then shown.
        if (onSuccess)
            onSuccess();
        closeCurrentView();
        (void)showAnimatedContainerWithText(translate(QStringLiteral("task_deleted")));
        co_return;
    }
    if (TaskDetailLookups::isCancelled(result.failure()))
        co_return;
    // The confirmation is closed first, so the failure notice is not shown together with it.
    if (_dialog && !_dialog->isClosed())
        _dialog->close();
    (void)showAnimatedContainer(false);
}

QCoro::Task<> TaskDetailPageController::addDates()
{
    if (!_hasTask)
        co_return;
    TaskCreate form;
    // Without a stage for its section the form cannot be built, and the picker needs the whole
    // form, so the failure is shown and nothing opens.
    try {
        form = buildTaskCreate();
    } catch (const std::exception &error) {
        qCWarning(lcTaskDetail) << "the dates cannot open:" << error.what();
        (void)showAnimatedContainer(false);
        co_return;
    }
    // The picker saves the dates of a stored task itself on a narrow window and hands the task back.
    const auto alive = aliveGuard();
    auto picking = TaskPageArguments::pickDates(form, CustomSizeSelection::isMoreThen550(),
                                                TaskPageArguments::forDatePicker(form));
    const QVariant result = co_await std::move(picking);
    if (!alive())
        co_return;
    // Two kinds of result: a TaskCreate is not stored yet, and just its dates go into the form; a
    // Task is already stored, so it replaces the shown one and is passed on to the lists. Any
    // other result, such as from leaving the picker, changes nothing.
    if (result.metaType() == QMetaType::fromType<TaskCreate>()) {
        schedule = result.value<TaskCreate>().schedule;
    } else if (const std::optional<Task> saved = TaskPageArguments::taskOf(result)) {
        updateTask(*saved);
        SyncUpdatedTaskUseCase().call(TaskUpdateResult{*saved, std::nullopt});
    }
}
