#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/sync_updated_task_use_case.h"
#include "inner_page/page/tasks_for_employee/application/task_form_rules.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_lookups.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The lists learn of a save or a photo change even after the detail closed.
void spreadSaved(const TaskUpdateResult &saved)
{
    try {
        SyncUpdatedTaskUseCase().call(saved);
    } catch (const std::exception &error) {
        qCWarning(lcTaskDetail) << "spreading a saved task failed:" << error.what();
        if (JournalPageController *journal = TaskDetailLookups::journal())
            journal->updateTask(saved.copiedTask.value_or(saved.task));
        if (TaskForDayPageController *day = TaskDetailLookups::dayList())
            day->updateTask(saved.copiedTask.value_or(saved.task));
        if (ControllerRegistry::instance().isRegistered<TaskDetailPageController>())
            ControllerRegistry::instance().find<TaskDetailPageController>()->applyUpdateResult(saved);
    }
}

// The task as the journal lists it now (a save may have changed its texts since the photo
// request was made), with the photos the backend answered.
void spreadPhotos(const QString &taskId, const QList<TaskPhoto> &stored)
{
    JournalPageController *journal = TaskDetailLookups::journal();
    if (!journal)
        return;
    const QList<Task> listed = journal->tasks.value();
    const auto found = std::find_if(listed.cbegin(), listed.cend(), [&](const Task &task) { return task.id == taskId; });
    if (found == listed.cend())
        return;
    Task::Changes changes;
    changes.photos = stored;
    const Task withPhotos = found->copyWith(changes);
    journal->updateTask(withPhotos);
    if (TaskForDayPageController *day = TaskDetailLookups::dayList())
        day->updateTask(withPhotos);
}

QString saveLaneKey(const QString &taskId)
{
    return QStringLiteral("task:") + taskId;
}

QString photoLaneKey(const QString &taskId)
{
    return QStringLiteral("taskPhotos:") + taskId;
}

// One save. `target` is the task the lane saves: the copy, once a reply made one.
QCoro::Task<Result<TaskUpdateResult, TaskFailure>> sendTaskEdit(TasksRepository tasks, std::shared_ptr<QString> target,
                                                                TaskDetailEdit edit)
{
    if (!edit.body)
        co_return Failure<TaskFailure>{TaskFailure(TaskFailureKind::serverError, edit.unsendable)};
    TaskCreate body = std::move(*edit.body);
    body.id = *target;
    auto pending = tasks.updateTask(*target, std::move(body));
    co_return co_await std::move(pending);
}

QCoro::Task<Result<QList<TaskPhoto>, TaskFailure>> sendTaskPhotos(TasksRepository tasks, TaskPhotosEdit edit)
{
    auto pending = tasks.updateTaskImages(edit.taskId, TaskFormRules::keptUrlsOf(edit.form), TaskFormRules::newFilesOf(edit.form));
    co_return co_await std::move(pending);
}

// The owner's side of a task's saves: every reply reaches the journal and the day list, also
// after the sheet closed; a reply that made a copy turns the lanes to the copy.
std::shared_ptr<TaskDetailSaveLane> makeSaveLane(TasksRepository tasks, QPointer<JournalPageController> journal, QString taskId)
{
    const auto target = std::make_shared<QString>(std::move(taskId));
    TaskDetailSaveLane::Road road;
    road.send = [tasks, target](TaskDetailEdit edit) { return sendTaskEdit(tasks, target, std::move(edit)); };
    road.stored = [](const Result<TaskUpdateResult, TaskFailure> &reply) { return reply.isSuccess(); };
    road.answered = [target, journal](const TaskDetailEdit &, const Result<TaskUpdateResult, TaskFailure> &reply, bool) {
        if (reply.isFailure())
            return;
        if (const std::optional<Task> &copy = reply.value().copiedTask; copy && copy->id != *target) {
            if (journal) {
                journal->taskSaveLanes().rename(saveLaneKey(*target), saveLaneKey(copy->id));
                journal->taskSaveLanes().rename(photoLaneKey(*target), photoLaneKey(copy->id));
            }
            *target = copy->id;
        }
        spreadSaved(reply.value());
    };
    // No header says "not saved" any more.
    road.unheard = [](const TaskDetailEdit &, const Result<TaskUpdateResult, TaskFailure> &reply, bool) {
        if (reply.isFailure() && !TaskDetailLookups::isCancelled(reply.failure()))
            (void)showAnimatedContainer(false);
    };
    return TaskDetailSaveLane::create(TaskDetailPageController::saveDelay, std::move(road), QStringLiteral("task detail save"));
}

// A failed photo request is told by the overlay only, the sheet open or not.
std::shared_ptr<TaskPhotosLane> makePhotoLane(TasksRepository tasks)
{
    TaskPhotosLane::Road road;
    road.send = [tasks](TaskPhotosEdit edit) { return sendTaskPhotos(tasks, std::move(edit)); };
    road.stored = [](const Result<QList<TaskPhoto>, TaskFailure> &reply) { return reply.isSuccess(); };
    road.answered = [](const TaskPhotosEdit &sent, const Result<QList<TaskPhoto>, TaskFailure> &reply, bool) {
        if (reply.isSuccess()) {
            spreadPhotos(sent.taskId, reply.value());
        } else if (!TaskDetailLookups::isCancelled(reply.failure())) {
            qCWarning(lcTaskDetail) << "photo sync failed";
            (void)showAnimatedContainer(false);
        }
    };
    return TaskPhotosLane::create(TaskDetailPageController::photoSyncDelay, std::move(road), QStringLiteral("task detail photos"));
}

} // namespace

// --- the lanes ---

void TaskDetailPageController::joinLanes()
{
    const QString id = task.value().id;
    JournalPageController *journal = _journal ? _journal.data() : TaskDetailLookups::journal();
    const QPointer<JournalPageController> owner(journal);
    const TasksRepository tasks = repository();
    auto makeSave = [&] { return makeSaveLane(tasks, owner, id); };
    auto makePhotos = [&] { return makePhotoLane(tasks); };
    _lane = journal ? journal->taskSaveLanes().lane<TaskDetailSaveLane>(saveLaneKey(id), makeSave) : makeSave();
    _photoLane = journal ? journal->taskSaveLanes().lane<TaskPhotosLane>(photoLaneKey(id), makePhotos) : makePhotos();
    _lane->watch(this, {.started = [this](const TaskDetailEdit &sent) { saveStarted(sent); },
                        .answered = [this](const TaskDetailEdit &sent, const Result<TaskUpdateResult, TaskFailure> &reply,
                                           bool newerWaiting) { saveAnswered(sent, reply, newerWaiting); }});
    _photoLane->watch(this, {.started =
                                 [this](const TaskPhotosEdit &sent) {
                                     isSaving = true;
                                     photosUploading = !TaskFormRules::newFilesOf(sent.form).isEmpty();
                                 },
                             .answered = [this](const TaskPhotosEdit &sent, const Result<QList<TaskPhoto>, TaskFailure> &reply,
                                                bool newerWaiting) { photosAnswered(sent, reply, newerWaiting); }});
    // A sheet opened again while its task is still being saved shows that save.
    isSaving = _lane->isSending() || _photoLane->isSending();
}

// --- saving ---

TaskDetailEdit TaskDetailPageController::editOfForm() const
{
    try {
        return TaskDetailEdit{.body = buildTaskCreate()};
    } catch (const std::exception &error) {
        qCWarning(lcTaskDetail) << "save failed:" << error.what();
        return TaskDetailEdit{.unsendable = QString::fromUtf8(error.what())};
    }
}

void TaskDetailPageController::updateTaskRequest()
{
    // The newest form replaces the one waiting; a save that runs is not called off, the form
    // waits behind it: one request at a time.
    if (isClosed() || !_lane)
        return;
    _editedHere = true;
    _lane->edit(editOfForm());
}

void TaskDetailPageController::retrySave()
{
    if (isSaving.value() || !_lane)
        return;
    errorVisible = false;
    if (!_lane->retry())
        updateTaskRequest();
}

void TaskDetailPageController::saveStarted(const TaskDetailEdit &sent)
{
    ++_saveGeneration;
    // What a reply may replace is what this form sent; a save that a closed sheet left (this
    // one opened again during it) is measured against the task shown instead.
    _sent = _editedHere ? sent.body : std::nullopt;
    errorVisible = false;
    isSaving = true;
}

void TaskDetailPageController::saveAnswered(const TaskDetailEdit &, const Result<TaskUpdateResult, TaskFailure> &reply,
                                            bool newerWaiting)
{
    // The lists and this sheet have the reply by now (the lane's owner spread it).
    _sent.reset();
    if (reply.isSuccess()) {
        if (CustomSizeSelection::isMoreThen550())
            showTaskEditedThrottled();
        setSavedVisible();
    } else if (!TaskDetailLookups::isCancelled(reply.failure())) {
        (void)showAnimatedContainer(false);
        setErrorVisible();
    }
    isSaving = false;
    // Text typed on in the focused field since is sent too, unless a newer form waits anyway.
    if (!newerWaiting && _sideSheet && hasUnsavedChanges() && !errorVisible.value())
        updateTaskRequest();
}

void TaskDetailPageController::setSavedVisible()
{
    _savedTimer.reset();
    errorVisible = false;
    savedVisible = true;
    QPointer<TaskDetailPageController> self(this);
    _savedTimer = Clock::instance().startSingleShot(savedVisibleFor, [self] {
        if (self)
            self->savedVisible = false;
    });
}

void TaskDetailPageController::setErrorVisible()
{
    savedVisible = false;
    errorVisible = true;
}

void TaskDetailPageController::showTaskEditedThrottled()
{
    const QDateTime now = Clock::instance().now();
    if (_nextToastAt && now < *_nextToastAt)
        return;
    _nextToastAt = now.addMSecs(editedToastInterval.count());
    (void)showAnimatedContainerWithText(translate(QStringLiteral("task_edited")));
}

// --- photos ---

void TaskDetailPageController::scheduleImagesSync()
{
    if (!taskSnapshot || !taskSnapshot->id || taskSnapshot->id->isEmpty() || _applyingRemoteUpdate || isClosed() || !_photoLane)
        return;
    const QList<TaskPhoto> form = photos.value();
    // The shown task's photos are what the backend holds only while no photo request runs.
    const bool unchanged = TaskFormRules::newFilesOf(form).isEmpty()
        && TaskFormRules::keptUrlsOf(form) == TaskFormRules::keptUrlsOf(task.value().photos);
    if (unchanged && !_photoLane->isSending()) {
        _photoLane->discard();
        return;
    }
    _photoLane->edit(TaskPhotosEdit{.taskId = *taskSnapshot->id, .form = form});
}

void TaskDetailPageController::photosAnswered(const TaskPhotosEdit &sent, const Result<QList<TaskPhoto>, TaskFailure> &reply,
                                              bool newerWaiting)
{
    if (reply.isSuccess() && sent.taskId == task.value().id) {
        _applyingRemoteUpdate = true;
        // The sent photos become the stored ones, unless the photos changed since.
        if (!newerWaiting && photos.value() == sent.form)
            photos = reply.value();
        Task::Changes changes;
        changes.photos = reply.value();
        task = task.value().copyWith(changes);
        _applyingRemoteUpdate = false;
        if (CustomSizeSelection::isMoreThen550())
            showTaskEditedThrottled();
    }
    isSaving = false;
    photosUploading = false;
}

// --- the shown task changed ---
