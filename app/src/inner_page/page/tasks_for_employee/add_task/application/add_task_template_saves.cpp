/*
 * Coroutines behind the create, update and delete of a task template. Each passes
 * beginTemplateChange first: ensurePrivateTechmap swaps a published map for a copy, followCopy
 * moves the form onto the copy's ids, and only then are the stage and template ids read. The
 * request follows, then the photos where there are some to send, then the result for the opener.
 * The controller can be gone after a co_await, so the code behind one checks an alive guard or an
 * empty target before it touches members.
 */
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_saves.h"
#include "inner_page/page/tasks_for_employee/application/task_form_rules.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

#include <QScopedValueRollback>

// The task editor's saves of a map's task templates by its buttons: the map made the company's
// own first, the create, the save and the delete of a template, and the photos after them.

QCoro::Task<bool> AddTaskPageController::ensurePrivateTechmap()
{
    // True lets the caller go on to change the template. A form outside map navigation and a map
    // that is not published need no copy.
    if (!isTechmapNavigationMode())
        co_return true;
    if (!techmap)
        co_return false;
    if (!techmap->isPublished)
        co_return true;
    const auto alive = aliveGuard();
    // Taken by value, since followCopy replaces techmap while the old map's ids are still needed
    // to find their counterparts.
    const TechmapModel old = *techmap;
    auto copying = TemplateChange::copyMap(old);
    const auto copied = co_await std::move(copying);
    if (!alive() || !copied || copied->isFailure())
        co_return false;
    const TechmapModel copy = copied->value();
    // The same id means no separate copy was made, so there are no ids to move.
    if (copy.id == old.id)
        co_return true;
    // Read after the wait, so a stage chosen while the map was being copied is the one looked up
    // in the copy.
    const std::optional<QString> stageId = currentStageId();
    const TemplateChange::InCopy moved = TemplateChange::findInCopy(old, copy, stageId.value_or(QString()), prevStageId, taskCreate);
    followCopy(old, copy, moved);
    // An edited template that the copy does not hold is not changed in the published map.
    co_return !(taskCreate && taskCreate->id) || moved.taskTemplate.has_value();
}

// Collects what a change of an existing template needs. It is empty without a template id or a
// stage; the autosave then drops its waiting edit instead of sending it.
std::optional<TemplateChange::Request> AddTaskPageController::templateChangeRequest() const
{
    const std::optional<QString> stageId = currentStageId();
    if (!taskCreate || !taskCreate->id || !stageId || stageId->isEmpty())
        return std::nullopt;
    return TemplateChange::Request{.techmap = techmap,
                                   .stageId = *stageId,
                                   .prevStageId = prevStageId,
                                   .edited = *taskCreate,
                                   .body = buildTaskTemplateUpsert(*stageId)};
}

// Moves the controller from the published map's ids to the copy's, for the button saves and the
// autosave alike. The stage and the template are replaced only when the copy has a counterpart;
// otherwise they keep their old values.
void AddTaskPageController::followCopy(const TechmapModel &old, const TechmapModel &copy, const TemplateChange::InCopy &moved)
{
    techmap = copy;
    // Moving to the copy is no edit: it arms no autosave, and what was saved stays saved.
    const QScopedValueRollback following(_followingCopy, true);
    // The snapshot has to move along with the form. If it kept stage s1 while the form went to the
    // copy's c1, the two would differ by the stage alone and the form would count as unsaved.
    if (_snapshot.stageId)
        if (const std::optional<StageModel> saved = TemplateChange::stageInCopy(old, copy, *_snapshot.stageId))
            _snapshot.stageId = saved->id;
    if (moved.stage) {
        stage = *moved.stage;
        selectedStage = SimpleStage::fromStageModel(*moved.stage);
        prevStageId = moved.prevStageId;
    }
    if (taskCreate && moved.taskTemplate) {
        // Only taskCreate takes the copy's texts. The form's own description and instruction
        // fields keep what was typed.
        taskCreate->id = moved.taskTemplate->id;
        taskCreate->description = moved.taskTemplate->description;
        taskCreate->instruction = moved.taskTemplate->instruction;
    }
}

// Gathers the template ids already known under the stage, from the open stage and from the map. A
// stage held in both places gives its ids twice.
QStringList AddTaskPageController::listedTemplateIds(const QString &stageId) const
{
    QStringList ids;
    const auto addListed = [&ids, &stageId](const StageModel &listed) {
        if (listed.id == stageId)
            for (const TaskTemplateModel &each : listed.taskTemplates)
                ids.append(each.id);
    };
    if (stage)
        addListed(*stage);
    if (techmap)
        for (const StageModel &each : techmap->stages.value_or(QList<StageModel>()))
            addListed(each);
    return ids;
}

// Returns the template's images after bringing them in line with the form. An empty result means
// either a failed upload or a controller that is gone, so callers check their own guard before
// taking it for a failure.
QCoro::Task<std::optional<QList<TaskTemplateImageModel>>> AddTaskPageController::uploadTemplatePhotos(TaskTemplateModel model, bool showEditedToast)
{
    const auto alive = aliveGuard();
    const QList<TaskPhoto> form = photos.value();
    const QStringList kept = TaskFormRules::keptUrlsOf(form);
    const QList<UniversalFile> files = TaskFormRules::newFilesOf(form);
    QStringList server;
    for (const TaskTemplateImageModel &image : model.images)
        server.append(image.originalUrl);
    // The urls count as well as the files: with [a] kept and [a, b] on the server, the request
    // goes out without a new file, to drop b. A model without an id has nothing to attach photos
    // to.
    if (model.id.isEmpty() || (files.isEmpty() && kept == server))
        co_return model.images;
    isPhotosUploading = !files.isEmpty();
    auto uploaded = co_await _templates.updateTemplateImages(model.id, kept, files);
    if (!alive())
        co_return std::nullopt;
    isPhotosUploading = false;
    if (uploaded.isFailure())
        co_return std::nullopt;
    photos = AddTaskSaves::photosOf(uploaded.value());
    if (showEditedToast)
        showTaskEditedThrottled();
    co_return uploaded.value();
}

// The common gate of the three button actions. An empty return means the action was already ended
// here or the controller is gone, so callers just return. On success isButtonLoading stays on, and
// turning it off is left to the caller's ending.
QCoro::Task<std::optional<AddTaskPageController::TemplateTarget>> AddTaskPageController::beginTemplateChange(TemplateChangeKind kind)
{
    const auto alive = aliveGuard();
    isButtonLoading = true;
    const bool editable = co_await ensurePrivateTechmap();
    if (!alive())
        co_return std::nullopt;
    if (!editable) {
        endWithFailure();
        co_return std::nullopt;
    }
    // The description was emptied while the map was copied: nothing is left to save.
    if (kind != TemplateChangeKind::remove && description.value().trimmed().isEmpty()) {
        isButtonLoading = false;
        back(true);
        co_return std::nullopt;
    }
    // Read only now, because the copying above may have moved the stage and the template to new
    // ids.
    const std::optional<QString> stageId = currentStageId();
    const std::optional<QString> templateId = taskCreate ? taskCreate->id : std::nullopt;
    const bool needsTemplate = kind != TemplateChangeKind::create;
    if (!stageId || stageId->isEmpty() || (needsTemplate && (!templateId || templateId->isEmpty()))) {
        endWithFailure();
        co_return std::nullopt;
    }
    co_return TemplateTarget{.stageId = *stageId, .templateId = templateId.value_or(QString())};
}

// Creates the template first, as the photos need its id. The ending then depends on whether the
// editor is still open, and on whether a side sheet holds photos that are still local.
QCoro::Task<> AddTaskPageController::addNewTaskFromTechmap()
{
    const std::optional<TemplateTarget> target = co_await beginTemplateChange(TemplateChangeKind::create);
    if (!target)
        co_return;
    const auto alive = aliveGuard();
    const QString stageId = target->stageId;
    TaskTemplateUpsert body = buildTaskTemplateUpsert(stageId);
    // What the creation needs to end once the editor has closed meanwhile.
    const TaskTemplatesRepository templates = _templates;
    const std::function<void(const QVariantMap &)> onResult = _onResult;
    const QList<TaskPhoto> sentPhotos = photos.value();
    auto creating = AddTaskSaves::createTemplateOnce(templates, std::move(body), techmap ? techmap->id : QString(), listedTemplateIds(stageId));
    auto created = co_await std::move(creating);
    // The editor closed during the request. Only the locals copied before the wait may be used
    // here, which is why the repository, the callback and the photos were copied.
    if (!alive()) {
        AddTaskSaves::finishTemplateCreationAfterClose(created, templates, sentPhotos, stageId, onResult);
        co_return;
    }
    if (created.isFailure()) {
        endWithFailure();
        co_return;
    }
    TaskTemplateModel model = created.value();
    // Read again rather than taken from sentPhotos, so a photo added or removed during the request
    // counts.
    const QList<TaskPhoto> form = photos.value();
    // A side sheet does not wait for local photos: the result goes out with the model as created,
    // and the upload goes on as a launched task with its own copies.
    if (_sideSheet && AddTaskSaves::hasLocalPhoto(form)) {
        const QVariantMap result = AddTaskSaves::templateResult(QStringLiteral("create"), stageId, model);
        emitResult(result);
        endWithSuccess(result, QStringLiteral("task_created"), false);
        launch(AddTaskSaves::finishTemplatePhotosInBackground(_templates, model, form, stageId, _onResult), QStringLiteral("template photos"));
        co_return;
    }
    const auto images = co_await uploadTemplatePhotos(model);
    if (!alive())
        co_return;
    // A failed upload does not undo the creation: the result still goes out, with the images the
    // creation returned.
    if (images)
        model.images = *images;
    const QVariantMap result = AddTaskSaves::templateResult(QStringLiteral("create"), stageId, model);
    emitResult(result);
    endWithSuccess(result, QStringLiteral("task_created"), !images);
}

QCoro::Task<> AddTaskPageController::updateTaskFromTechmap()
{
    const std::optional<TemplateTarget> target = co_await beginTemplateChange(TemplateChangeKind::update);
    if (!target)
        co_return;
    const auto alive = aliveGuard();
    const QString stageId = target->stageId;
    QString id = target->templateId;
    TaskTemplateUpsert body = buildTaskTemplateUpsert(stageId);
    auto saved = co_await _templates.updateTemplate(std::move(id), std::move(body));
    if (!alive())
        co_return;
    if (saved.isFailure()) {
        endWithFailure();
        co_return;
    }
    TaskTemplateModel model = saved.value();
    const auto images = co_await uploadTemplatePhotos(model);
    if (!alive())
        co_return;
    if (images)
        model.images = *images;
    QVariantMap result = AddTaskSaves::templateResult(QStringLiteral("update"), stageId, model);
    // Put into the result before the next line overwrites it. For a template moved from stage s1
    // to s2 the result carries s1 as prevStageId, and a later save starts from s2.
    result.insert(QStringLiteral("prevStageId"), prevStageId.value_or(QString()));
    prevStageId = stageId;
    isButtonLoading = false;
    backWithResult(result);
    showTaskEditedThrottled();
    // The texts are saved by now, so failed photos are reported on their own after the result has
    // gone out.
    if (!images)
        launch(AddTaskSaves::showFailureSoon(), QStringLiteral("template photos failed"));
}

QCoro::Task<> AddTaskPageController::deleteTask()
{
    const std::optional<TemplateTarget> target = co_await beginTemplateChange(TemplateChangeKind::remove);
    if (!target)
        co_return;
    const auto alive = aliveGuard();
    const QString stageId = target->stageId;
    // A separate copy to move into the request; target keeps its own for the result below.
    QString id = target->templateId;
    auto deleted = co_await _templates.deleteTemplate(std::move(id));
    if (!alive())
        co_return;
    isButtonLoading = false;
    // No result goes out on a failure, so the opener is not told of a deletion that did not
    // happen.
    if (deleted.isFailure()) {
        showAnimatedContainer(false);
        co_return;
    }
    backWithResult({{QStringLiteral("action"), QStringLiteral("delete")},
                    {QStringLiteral("stageId"), stageId},
                    {QStringLiteral("taskId"), target->templateId}});
    launch(AddTaskSaves::showSavedThen(translate(QStringLiteral("task_deleted")), false), QStringLiteral("template deleted"));
}
