/*
 * Runs the task editor, from its starting values to the saved task. onInit() fills the form from
 * the constructor's arguments or the route and takes a snapshot, against which later edits count
 * as unsaved. submit() chooses a save by the source; the saves build a TaskCreate from the form,
 * send it, upload the photos and pass the reply to the open lists. The view is closed through
 * closeCurrentView(), which acts once. Because the editor can close while a request runs, the
 * coroutines test aliveGuard() after waiting and before they touch members again.
 */
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"

#include "common/data/api_client.h"
#include "common/pop_ups/savings/close_page_data_did_not_save.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_saves.h"
#include "inner_page/page/tasks_for_employee/application/journal_hooks.h"
#include "inner_page/page/tasks_for_employee/application/task_form_rules.h"
#include "inner_page/page/tasks_for_employee/application/task_page_arguments.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/sync_updated_task_use_case.h"
#include "inner_page/page/tasks_for_employee/application/task_sheets.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QLoggingCategory>

#include <algorithm>

namespace {

// The stored type must match exactly; nothing is converted. A QString stored under "stage" gives
// nullopt for StageModel, and so does a missing key, whose invalid QVariant has no matching type.
template<typename T>
std::optional<T> argumentOf(const QVariantMap &arguments, const QString &key)
{
    const QVariant value = arguments.value(key);
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value.value<T>();
}

} // namespace

// The callback is copied before the arguments are moved into _given. Members are initialised in
// the order of their declaration, so _given has to stay declared after _onResult.
AddTaskPageController::AddTaskPageController(AddTaskArguments arguments)
    : _tasks()
    , _templates(TaskTemplatesProvider(ApiClient::instance().httpClient()))
    , _journal(arguments.journal)
    , _sideSheet(arguments.sideSheet)
    , _onResult(arguments.onResult)
    , _given(std::move(arguments))
{
}

// --- start ---

void AddTaskPageController::onInit()
{
    // A side sheet ignores the route, and so does an editor without a Navigator. The empty map
    // then makes every argumentOf() below return nullopt, leaving the constructor's arguments as
    // the only input.
    const QVariantMap route = (_sideSheet || !Navigator::instance()) ? QVariantMap() : Navigator::instance()->arguments();
    // For each field the constructor's argument wins over the route's value of the same name.
    if (_given.source)
        source = *_given.source;
    else if (route.contains(QStringLiteral("source")))
        source = AddTaskSources::fromName(route.value(QStringLiteral("source")).toString());
    // A missing area is logged but does not stop the start: the form goes on with a default
    // growingArea.
    if (const auto area = _given.growingArea ? _given.growingArea : argumentOf<GrowingAreaModel>(route, QStringLiteral("growingArea")))
        growingArea = *area;
    else
        qCCritical(lcTaskEditor) << "the task editor opened without a growing area";
    sections = _given.sections ? *_given.sections
                               : argumentOf<QList<SectionModel>>(route, QStringLiteral("sections")).value_or(QList<SectionModel>());
    taskCreate = _given.taskCreate ? _given.taskCreate : argumentOf<TaskCreate>(route, QStringLiteral("taskCreate"));
    techmap = _given.techmap ? _given.techmap : argumentOf<TechmapModel>(route, QStringLiteral("techmap"));
    stage = _given.stage ? _given.stage : argumentOf<StageModel>(route, QStringLiteral("stage"));

    // Has to follow the assignment of sections, because the task's section is looked up in that
    // list.
    if (taskCreate)
        initFromTaskCreate(*taskCreate);
    // The given stage only fills a gap; a stage restored from the task stays.
    if (isTechmapNavigationMode() && !selectedStage.value() && stage)
        selectedStage = SimpleStage::fromStageModel(*stage);
    // Read before the preselection below, so a stage that is picked there does not count as the
    // previous one.
    prevStageId = currentStageId();

    // With exactly one section there is nothing to choose, so it is selected for the user, except
    // when editing an existing form, creating from scratch or working on a map's stages alone.
    // With two sections both fields stay as they are.
    if (!taskCreate && source != AddTaskSource::create && !isStageOnlyMode() && !selectedSection.value()
        && sections.value().size() == 1) {
        const SectionModel only = sections.value().first();
        if (!selectedStage.value())
            selectedStage = only.stage;
        selectedSection = only;
    }

    _isInitializing = true;
    // Taken after every prefilled value is in place, so that closing an untouched form asks
    // nothing.
    commitSnapshot();
    if (source == AddTaskSource::editFromTechmapPage && _onResult)
        setupAutosave();
    // The notifier reports later changes only, so the explicit call after it sets the button for
    // the text already loaded.
    _watchers.push_back(description.addNotifier([this] { recomputeSubmitEnabled(); }));
    recomputeSubmitEnabled();
    _isInitializing = false;
}

// Copies the plain fields, then resolves the section and stage ids against the loaded sections. A
// task aimed at the whole growing area, or at a section not in the list, leaves both selections
// unset.
void AddTaskPageController::initFromTaskCreate(const TaskCreate &task)
{
    description = task.description;
    instruction = task.instruction;
    priority = task.priority;
    photos = task.photos;
    schedule = task.schedule;
    const SectionTarget *target = task.target.section();
    if (!target)
        return;
    const QList<SectionModel> all = sections.value();
    const auto found = std::find_if(all.cbegin(), all.cend(), [&](const SectionModel &s) { return s.id == target->sectionId; });
    if (found == all.cend())
        return;
    selectedSection = *found;
    if (!target->stageId)
        return;
    if (found->stage.id == *target->stageId)
        selectedStage = found->stage;
    // This match is tried second and overrides the section's own stage. If the section is at stage
    // "s2" and its map lists "s1" and "s2", the form ends up with the map's entry for "s2".
    const QList<SimpleStage> &mapStages = found->techmap.stages;
    const auto inMap = std::find_if(mapStages.cbegin(), mapStages.cend(), [&](const SimpleStage &s) { return s.id == *target->stageId; });
    if (inMap != mapStages.cend())
        selectedStage = *inMap;
    if (!selectedStage.value()) {
        // A stage the section no longer lists: keep its id, so that saving still names the
        // stage the task was made for instead of sending a section without one.
        SimpleStage kept;
        kept.id = *target->stageId;
        selectedStage = kept;
    }
}

void AddTaskPageController::onClose()
{
    // The timer and the watchers go first, so neither can call back into the controller while the
    // rest of the closing runs.
    _savedTimer.reset();
    _watchers.clear();
    // A template change still waiting for its pause, or typed while a save ran, is sent now;
    // the map editor hears every reply.
    if (_lane) {
        // The order matters: reset() drops the lane, so whatever it still holds must be handed
        // over before that.
        _lane->handOver();
        _lane.reset();
    }
}

// --- modes and snapshot ---

bool AddTaskPageController::isTechmapNavigationMode() const
{
    return source == AddTaskSource::createFromTechmapPage || source == AddTaskSource::editFromTechmapPage;
}

bool AddTaskPageController::isStageOnlyMode() const
{
    // Only the presence of the stage list is tested, so a map with an empty list is in this mode
    // too.
    return isTechmapNavigationMode() && techmap && techmap->stages.has_value();
}

QString AddTaskPageController::getPageTitle() const
{
    switch (source) {
    case AddTaskSource::createFromTechmapPage:
        return translate(QStringLiteral("adding_task"));
    case AddTaskSource::edit:
    case AddTaskSource::editFromTechmapPage:
        return translate(QStringLiteral("change_task"));
    case AddTaskSource::copy:
        return translate(QStringLiteral("change_copy_of_task"));
    // Named instead of covered by a default, so the compiler can warn when a new source has no
    // title.
    case AddTaskSource::create:
    case AddTaskSource::dayTasks:
        break;
    }
    return translate(QStringLiteral("create_task"));
}

std::optional<QString> AddTaskPageController::currentStageId() const
{
    // The user's choice comes before the stage the editor was opened with; nullopt means there is
    // neither.
    if (selectedStage.value())
        return selectedStage.value()->id;
    if (stage)
        return stage->id;
    return std::nullopt;
}

// Reduces the form to comparable values. Texts are trimmed, so "Water" and "Water " give equal
// snapshots and a stray space does not bring up the leave question.
TaskFormSnapshot AddTaskPageController::snapshotOfForm() const
{
    TaskFormSnapshot snapshot;
    snapshot.description = description.value().trimmed();
    snapshot.instruction = instruction.value().trimmed();
    snapshot.priority = enumWire(priority.value());
    if (selectedSection.value())
        snapshot.sectionId = selectedSection.value()->id;
    snapshot.stageId = currentStageId();
    // A deadline without a date adds an empty string instead of being skipped, so adding an
    // undated entry changes the list from one item to two and counts as an edit.
    for (const TaskDeadline &deadline : schedule.value())
        snapshot.schedule.append(deadline.deadline ? deadline.deadline->toIsoString() : QString());
    snapshot.photosCount = int(photos.value().size());
    return snapshot;
}

bool AddTaskPageController::hasUnsavedChanges() const
{
    // In the side sheet a map's task is judged by whether its last save failed, not by the
    // snapshot, so edits already sent do not hold the user back.
    if (_sideSheet && source == AddTaskSource::editFromTechmapPage)
        return hasSaveError.value();
    return snapshotOfForm() != _snapshot;
}

bool AddTaskPageController::asksLeaveCreation() const
{
    // The id decides, not the source: a prefilled draft without an id is still a creation.
    return !taskCreate || !taskCreate->id;
}

void AddTaskPageController::recomputeSubmitEnabled()
{
    // Text made only of spaces counts as empty; submit() applies the same test.
    isSubmitEnabled = !description.value().trimmed().isEmpty();
}

// --- building what is sent ---

TaskCreate AddTaskPageController::buildTaskCreate() const
{
    TaskCreate task;
    // The id is carried over only when the editor was given one; updateTask() depends on it and
    // refuses to send without it.
    if (taskCreate)
        task.id = taskCreate->id;
    task.description = description.value();
    task.instruction = instruction.value();
    task.priority = priority.value();
    // The stage travels only inside a section target. With no section chosen the task is aimed at
    // the whole growing area by its id.
    if (selectedSection.value())
        task.target = SectionTarget{selectedSection.value()->id, std::nullopt,
                                    selectedStage.value() ? std::optional<QString>(selectedStage.value()->id) : std::nullopt};
    else
        task.target = GrowingAreaTarget{growingArea.id};
    task.authorId = shownAuthorId();
    task.schedule = schedule.value();
    // Sorts the copy that will be sent; the order shown in the form does not change.
    TaskFormRules::sortByDeadline(task.schedule);
    task.photos = photos.value();
    task.closedAt = taskCreate ? taskCreate->closedAt : std::nullopt;
    return task;
}

QString AddTaskPageController::shownAuthorId() const
{
    // An edit keeps the task's author; only a new task or a copy is the current user's.
    const bool keepsAuthor = source == AddTaskSource::edit && taskCreate && !taskCreate->authorId.isEmpty();
    return keepsAuthor ? taskCreate->authorId : JournalHooks::currentUserId();
}

TaskTemplateUpsert AddTaskPageController::buildTaskTemplateUpsert(const QString &stageId) const
{
    // The texts go out as typed; trimming serves only the snapshot and the check for an empty
    // description.
    return {.stageId = stageId, .description = description.value(), .instruction = instruction.value()};
}

// --- form operations ---

void AddTaskPageController::updateSelectedSection(const SectionModel &section)
{
    // The stage first: watchers of the section see the section's stage with it.
    selectedStage = section.stage;
    TaskFormController::updateSelectedSection(section);
}

void AddTaskPageController::selectStage(const SimpleStage &chosen, const std::optional<QString> &sectionId)
{
    // Closes the picker first, whatever happens to the section below.
    isStagePickerOpen = false;
    // A section is adopted only when none is chosen yet. The field is set directly, since
    // updateSelectedSection() would put the section's own stage into selectedStage before the
    // chosen one.
    if (!selectedSection.value() && sectionId && !isStageOnlyMode()) {
        const QList<SectionModel> all = sections.value();
        const auto found = std::find_if(all.cbegin(), all.cend(), [&](const SectionModel &s) { return s.id == *sectionId; });
        if (found != all.cend())
            selectedSection = *found;
    }
    selectedStage = chosen;
}

QString AddTaskPageController::datesText() const
{
    const bool closed = taskCreate && taskCreate->closedAt;
    return TaskFormRules::formDatesText(schedule.value(), closed, GrowingAreaTimeConverter::now().date());
}

QCoro::Task<> AddTaskPageController::openDates(bool wide)
{
    // The date page works on a copy of the whole form, so nothing changes here until it returns.
    const TaskCreate form = buildTaskCreate();
    const auto alive = aliveGuard();
    auto picking = TaskPageArguments::pickDates(form, wide, {{QStringLiteral("taskCreate"), QVariant::fromValue(form)}});
    const QVariant result = co_await std::move(picking);
    if (!alive())
        co_return;
    // Leaving the date page without a TaskCreate keeps the old schedule. Otherwise only the
    // schedule is taken over, so the other fields keep what the form holds now.
    if (result.metaType() == QMetaType::fromType<TaskCreate>())
        schedule = result.value<TaskCreate>().schedule;
}

QString AddTaskPageController::deleteTargetName() const
{
    const QString name = growingArea.name.value_or(QString()).trimmed();
    // An area whose name is missing or blank is shown by its id, so the text is empty only if the
    // id is.
    return name.isEmpty() ? growingArea.id : name;
}

// --- leaving ---

bool AddTaskPageController::canTouchUi() const
{
    // _isClosing is already set while the view is still on its way out, before the controller
    // itself counts as closed, so both have to be tested.
    return !isClosed() && !_isClosing;
}

// Closes at once when forced or when nothing is unsaved; otherwise it opens a question and
// returns, and the closing happens later from the dialog's leave action.
void AddTaskPageController::back(bool force, const QVariant &result)
{
    if (!isClosed() && !force && hasUnsavedChanges()) {
        // The dialog can outlive the controller, so its actions hold a guarded pointer and test
        // it.
        QPointer<AddTaskPageController> self(this);
        const bool creation = asksLeaveCreation();
        showKitDialog(
            [self, creation, result]() -> DialogFrame * {
                auto stay = [] { DialogFrame::closeTopmostRoute(); };
                auto leave = [self, result] {
                    // The dialog must go first, because this call closes whichever route is on top
                    // at that moment.
                    DialogFrame::closeTopmostRoute();
                    if (self)
                        self->closeCurrentView(result);
                };
                if (creation)
                    return new ClosePageDataDidNotSaveCreate(stay, leave);
                return new ClosePageDataDidNotSave(stay, leave);
            },
            false);
        return;
    }
    closeCurrentView(result);
}

void AddTaskPageController::backWithResult(const QVariantMap &result)
{
    // The callback hears the result before the view closes. The close is forced, so no question
    // can come between the two.
    emitResult(result);
    back(true, result);
}

void AddTaskPageController::emitResult(const QVariantMap &result) const
{
    if (_onResult)
        _onResult(result);
}

void AddTaskPageController::closeCurrentView(const QVariant &result)
{
    // A second call, such as a back tap during the closing, does nothing. Without this the page or
    // sheet could be closed twice.
    if (_isClosing)
        return;
    _isClosing = true;
    isViewClosing = true;
    if (_sideSheet) {
        // The side sheet is closed without the result; in that layout the opener learns of changes
        // through the callback or the updated lists.
        launch(closeSideSheet(TaskSheets::addTaskId), QStringLiteral("close task editor"));
        return;
    }
    emit closeRequested(result);
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::addTaskPage, result);
}

JournalPageController *AddTaskPageController::journal() const
{
    // The journal given at the start is used while it is open, then the registered one. The answer
    // may still be null, so callers have to check it.
    if (_journal && !_journal->isClosed())
        return _journal;
    return JournalPageController::registeredOrNull();
}

void AddTaskPageController::applyCreatedTaskToLists(const Task &task) const
{
    if (JournalPageController *list = journal())
        list->addTask(task);
    // The day list shows the new task on its day at once (adding is by id, so the narrow
    // route's own hand-over of the result changes nothing more).
    ControllerRegistry &registry = ControllerRegistry::instance();
    // The day list exists only while its controller is registered, so it is asked for before it is
    // fetched.
    if (registry.isRegistered<TaskForDayPageController>())
        registry.find<TaskForDayPageController>()->addTask(task);
}

// --- submit ---

QCoro::Task<> AddTaskPageController::submit()
{
    recomputeSubmitEnabled();
    // The loading flag stops a second tap from sending the same form twice; addNewTask() and
    // updateTask() raise it before their first wait.
    if (description.value().trimmed().isEmpty() || isButtonLoading.value())
        co_return;
    switch (source) {
    case AddTaskSource::create:
    case AddTaskSource::dayTasks:
    case AddTaskSource::copy:
        co_await addNewTask();
        break;
    case AddTaskSource::edit:
        co_await updateTask();
        break;
    case AddTaskSource::createFromTechmapPage:
        co_await addNewTaskFromTechmap();
        break;
    case AddTaskSource::editFromTechmapPage:
        co_await updateTaskFromTechmap();
        break;
    }
}

// Returns the photos the task has after the call, or nullopt when the upload failed, so callers
// can keep the saved task and report only the photos.
QCoro::Task<std::optional<QList<TaskPhoto>>> AddTaskPageController::uploadTaskPhotos(QString taskId,
                                                                                   QList<TaskPhoto> serverPhotos)
{
    const auto alive = aliveGuard();
    const QList<TaskPhoto> form = photos.value();
    const QStringList kept = TaskFormRules::keptUrlsOf(form);
    const QList<UniversalFile> files = TaskFormRules::newFilesOf(form);
    // Skips the request when nothing differs. With "a" and "b" on the server, a form still holding
    // both returns at once, while a form holding only "a" sends a request with no new files so
    // that "b" is dropped.
    if (taskId.isEmpty() || (files.isEmpty() && kept == TaskFormRules::keptUrlsOf(serverPhotos)))
        co_return serverPhotos;
    isPhotosUploading = !files.isEmpty();
    auto uploaded = co_await _tasks.updateTaskImages(taskId, kept, files);
    // The editor has closed, so the outcome is returned without touching any member.
    if (!alive())
        co_return uploaded.isSuccess() ? std::optional<QList<TaskPhoto>>(uploaded.value()) : std::nullopt;
    isPhotosUploading = false;
    if (uploaded.isFailure()) {
        qCWarning(lcTaskEditor) << "photos of task" << taskId << "failed:" << uploaded.failure().toString();
        co_return std::nullopt;
    }
    photos = uploaded.value();
    co_return uploaded.value();
}

QCoro::Task<> AddTaskPageController::addNewTask()
{
    const auto alive = aliveGuard();
    isButtonLoading = true;
    const TaskCreate form = buildTaskCreate();
    QJsonObject body = form.toCreateJson();
    std::optional<QStringList> listed;
    // An absent list and an empty one are kept apart: nullopt means no journal was there to read,
    // an empty list means the journal showed no tasks.
    if (const JournalPageController *list = journal()) {
        listed.emplace();
        for (const Task &task : list->tasks.value())
            listed->append(task.id);
    }
    auto creating = AddTaskSaves::createTaskOnce(_tasks, std::move(body), growingArea.id, std::move(listed));
    auto created = co_await std::move(creating);
    if (!alive())
        co_return;
    if (created.isFailure()) {
        // The form stays as typed, so the user can send it again.
        endWithFailure();
        co_return;
    }
    Task task = created.value();
    // With local photos in a side sheet the user does not wait for the upload: the task is listed
    // and the sheet closed first, and the photos follow in the background.
    if (_sideSheet && AddTaskSaves::hasLocalPhoto(form.photos)) {
        applyCreatedTaskToLists(task);
        if (source == AddTaskSource::copy)
            AddTaskSaves::giveTaskToOpenDetail(task);
        // Read before the editor closes, because the background upload goes on after it and works
        // from these copies.
        const QPointer<JournalPageController> list = journal();
        const QList<TaskPhoto> sending = form.photos;
        endWithSuccess({}, QStringLiteral("task_created"), false);
        launch(AddTaskSaves::finishTaskPhotosInBackground(_tasks, task, sending, list), QStringLiteral("task photos"));
        co_return;
    }
    const auto uploaded = co_await uploadTaskPhotos(task.id, task.photos);
    if (!alive())
        co_return;
    if (uploaded)
        task.photos = *uploaded;
    // Reached even when the photos failed: the task itself exists by now, so it is listed with the
    // photos from the create reply.
    applyCreatedTaskToLists(task);
    if (source == AddTaskSource::copy)
        AddTaskSaves::giveTaskToOpenDetail(task);
    endWithSuccess(QVariant::fromValue(task), QStringLiteral("task_created"), !uploaded);
}

QCoro::Task<> AddTaskPageController::updateTask()
{
    const auto alive = aliveGuard();
    const TaskCreate form = buildTaskCreate();
    // Tested before the loading flag is raised, so the early return leaves the button usable.
    if (!form.id) {
        showAnimatedContainer(false);
        co_return;
    }
    isButtonLoading = true;
    const QString id = *form.id;
    // What the save needs to end once the editor has closed meanwhile.
    const TasksRepository tasks = _tasks;
    const QPointer<JournalPageController> list = journal();
    // Sends a copy, because the form's photos are needed again if the editor closes during the
    // request.
    auto saved = co_await tasks.updateTask(id, TaskCreate(form));
    if (!alive()) {
        AddTaskSaves::finishTaskSaveAfterClose(saved, tasks, form.photos, list);
        co_return;
    }
    if (saved.isFailure()) {
        endWithFailure();
        co_return;
    }
    const TaskUpdateResult reply = saved.value();
    // When the reply brings a copied task, the copy is the one edited from here on, and the photos
    // go to it.
    Task edited = reply.copiedTask ? *reply.copiedTask : reply.task;
    const auto uploaded = co_await uploadTaskPhotos(edited.id, edited.photos);
    if (!alive())
        co_return;
    if (uploaded)
        edited.photos = *uploaded;
    // Puts the edited task back in its own place. If the reply holds task 5 and its copy 9, the
    // new photos land on 9 and 5 stays as received; without a copy they land on 5.
    TaskUpdateResult spread;
    spread.task = edited.id == reply.task.id ? edited : reply.task;
    if (reply.copiedTask)
        spread.copiedTask = edited.id == reply.copiedTask->id ? edited : *reply.copiedTask;
    SyncUpdatedTaskUseCase().call(spread);
    endWithSuccess(QVariant::fromValue(edited), QStringLiteral("task_edited"), !uploaded);
}

void AddTaskPageController::endWithSuccess(const QVariant &result, const QString &textKey, bool photosFailed)
{
    isButtonLoading = false;
    // Forced, since the form still differs from its snapshot after a save and would otherwise
    // raise the leave question.
    back(true, result);
    launch(AddTaskSaves::showSavedThen(translate(textKey), photosFailed), QStringLiteral("saved: ") + textKey);
}

void AddTaskPageController::endWithFailure()
{
    isButtonLoading = false;
    // Only the button and the message change; the view stays open with what was typed.
    showAnimatedContainer(false);
}

void AddTaskPageController::showTaskEditedThrottled()
{
    const QDateTime now = Clock::instance().now();
    // The first call finds no time set and shows the message. A call inside the interval is
    // dropped without moving the limit, so steady saving still shows it again once the interval
    // has passed.
    if (_nextEditedToastAt && now < *_nextEditedToastAt)
        return;
    _nextEditedToastAt = now.addMSecs(editedToastInterval.count());
    showAnimatedContainerWithText(translate(QStringLiteral("task_edited")));
}

