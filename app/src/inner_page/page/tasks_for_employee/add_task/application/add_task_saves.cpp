/*
 * Finishes saves of tasks and templates with free functions that keep no state of their own, so an
 * editor can be destroyed while they run. The coroutines take their arguments by value, because a
 * reference into the editor could dangle after the first suspension. A creation goes through one
 * of the create-once functions, which turn a failure into a success when the record is found on
 * the backend. The after-close functions then report the record first and launch the photo upload
 * as a separate job, which reports the record a second time with the photos the server returned.
 * Overlays and the controller registry are reached globally, not through an editor.
 */
#include "inner_page/page/tasks_for_employee/add_task/application/add_task_saves.h"

#include "common/data/api_client.h"
#include "common/data/made_once.h"
#include "common/domain/techmaps/techmaps_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "inner_page/page/tasks_for_employee/add_task/application/task_form_controller.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/tasks_for_employee/application/sync_updated_task_use_case.h"
#include "inner_page/page/tasks_for_employee/application/task_form_rules.h"
#include "inner_page/page/tasks_for_employee/task_detail/task_detail_page_controller.h"
#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "platform/async/clock.h"
#include "platform/async/endable_sleep.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <algorithm>

using namespace std::chrono_literals;

namespace AddTaskSaves {

bool hasLocalPhoto(const QList<TaskPhoto> &photos)
{
    return std::any_of(photos.cbegin(), photos.cend(), [](const TaskPhoto &photo) { return photo.localFile.has_value(); });
}

// The result has no local files, so a template's saved images can be compared with a form's photos
// as already uploaded ones.
QList<TaskPhoto> photosOf(const QList<TaskTemplateImageModel> &images)
{
    QList<TaskPhoto> photos;
    for (const TaskTemplateImageModel &image : images)
        photos.append({image.originalUrl, image.thumbnailUrl, std::nullopt});
    return photos;
}

void giveTaskToOpenDetail(const Task &task)
{
    // The registry is asked at the moment of the call, so a detail page closed during a save is
    // skipped and one opened meanwhile is updated.
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isRegistered<TaskDetailPageController>())
        registry.find<TaskDetailPageController>()->updateTask(task);
}

QCoro::Task<> showSavedThen(QString text, bool photosFailed)
{
    // The wait comes before any overlay, so the caller can go on closing its view first.
    co_await Clock::instance().sleep(0ms);
    showAnimatedContainerWithText(text);
    if (!photosFailed)
        co_return;
    // The editor has gone by now: the pause belongs to the application.
    if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 1000ms); !slept)
        co_return;
    showAnimatedContainer(false);
}

QCoro::Task<> showFailureSoon()
{
    co_await Clock::instance().sleep(0ms);
    showAnimatedContainer(false);
}

QVariantMap templateResult(const QString &action, const QString &stageId, const TaskTemplateModel &model)
{
    return {{QStringLiteral("action"), action},
            {QStringLiteral("stageId"), stageId},
            {QStringLiteral("taskTemplate"), QVariant::fromValue(model)}};
}

QCoro::Task<> finishTaskPhotosInBackground(TasksRepository tasks, Task task, QList<TaskPhoto> photos,
                                           QPointer<JournalPageController> journal)
{
    // Both lists are taken before the upload: the URLs tell the server which photos stay, the
    // files are the ones to add.
    const QStringList kept = TaskFormRules::keptUrlsOf(photos);
    const QList<UniversalFile> files = TaskFormRules::newFilesOf(photos);
    auto uploaded = co_await tasks.updateTaskImages(task.id, kept, files);
    if (uploaded.isFailure()) {
        qCWarning(lcTaskEditor) << "background photos of task" << task.id << "failed:" << uploaded.failure().toString();
        // The pause leaves an earlier success text visible for a second before the failure box. If
        // the application ends during it, nothing is shown.
        if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 1000ms); slept)
            showAnimatedContainer(false);
        co_return;
    }
    // The server's list replaces the task's photos before the task is handed on, so pages get
    // uploaded photos instead of local files.
    task.photos = uploaded.value();
    ControllerRegistry &registry = ControllerRegistry::instance();
    // The journal is checked only after the upload, since it may have closed or been destroyed
    // meanwhile; QPointer is null in the second case. The day page is a fallback and gets the task
    // only when no open journal took it.
    if (journal && !journal->isClosed())
        journal->updateTask(task);
    else if (registry.isRegistered<TaskForDayPageController>())
        registry.find<TaskForDayPageController>()->updateTask(task);
    giveTaskToOpenDetail(task);
}

QCoro::Task<> finishTemplatePhotosInBackground(TaskTemplatesRepository templates, TaskTemplateModel model,
                                               QList<TaskPhoto> photos, QString stageId,
                                               std::function<void(const QVariantMap &)> onResult)
{
    const QStringList kept = TaskFormRules::keptUrlsOf(photos);
    const QList<UniversalFile> files = TaskFormRules::newFilesOf(photos);
    auto uploaded = co_await templates.updateTemplateImages(model.id, kept, files);
    if (uploaded.isFailure()) {
        if (const bool slept = co_await sleepWhileAlive(QCoreApplication::instance(), 1000ms); slept)
            showAnimatedContainer(false);
        co_return;
    }
    model.images = uploaded.value();
    // Calling an empty std::function throws, so without a receiver the job ends once the images
    // are stored.
    if (!onResult)
        co_return;
    // The action is "update" because the receiver was already given this template as "create".
    // Both stage ids are the same, which tells it that the template did not move.
    QVariantMap result = templateResult(QStringLiteral("update"), stageId, model);
    result.insert(QStringLiteral("prevStageId"), stageId);
    onResult(result);
}

bool photosToSend(const QList<TaskPhoto> &form, const QList<TaskPhoto> &saved)
{
    // Order counts as well as content. With saved photos a and b, a form holding only a gives true
    // without any new file, and so does b followed by a; an unchanged a, b gives false.
    return !TaskFormRules::newFilesOf(form).isEmpty() || TaskFormRules::keptUrlsOf(form) != TaskFormRules::keptUrlsOf(saved);
}

void finishTaskSaveAfterClose(const Result<TaskUpdateResult, TaskFailure> &saved, TasksRepository tasks, QList<TaskPhoto> photos,
                              QPointer<JournalPageController> journal)
{
    if (saved.isFailure()) {
        showAnimatedContainer(false);
        return;
    }
    // The lists take the saved task before the upload starts, so they don't wait for the photos.
    SyncUpdatedTaskUseCase().call(saved.value());
    // When the save produced a copy, the photos belong to the copy, so its id and its photo list
    // are used from here on.
    const Task edited = saved.value().copiedTask.value_or(saved.value().task);
    if (photosToSend(photos, edited.photos))
        launch(finishTaskPhotosInBackground(std::move(tasks), edited, std::move(photos), std::move(journal)),
               QStringLiteral("task photos after close"));
}

void finishTemplateCreationAfterClose(const Result<TaskTemplateModel, TaskTemplateFailure> &created, TaskTemplatesRepository templates,
                                      QList<TaskPhoto> photos, QString stageId, std::function<void(const QVariantMap &)> onResult)
{
    if (created.isFailure()) {
        showAnimatedContainer(false);
        return;
    }
    // This call must stay ahead of the launch below, which moves both the callback and the stage
    // id away. It also ensures that "create" arrives before the "update" sent after the upload.
    if (onResult)
        onResult(templateResult(QStringLiteral("create"), stageId, created.value()));
    if (photosToSend(photos, photosOf(created.value().images)))
        launch(finishTemplatePhotosInBackground(std::move(templates), created.value(), std::move(photos), std::move(stageId),
                                                std::move(onResult)),
               QStringLiteral("template photos after close"));
}

bool samePhotos(const QList<TaskPhoto> &a, const QList<TaskPhoto> &b)
{
    return a.size() == b.size() && TaskFormRules::keptUrlsOf(a) == TaskFormRules::keptUrlsOf(b)
           && TaskFormRules::newFilesOf(a).size() == TaskFormRules::newFilesOf(b).size();
}

QCoro::Task<Result<Task, TaskFailure>> createTaskOnce(TasksRepository tasks, QJsonObject body, QString areaId,
                                                      std::optional<QStringList> listedBefore)
{
    // The texts are read out before the body is moved into the request, as they are needed to
    // recognise the task afterwards.
    const QString description = body.value(QStringLiteral("description")).toString();
    const QString author = body.value(QStringLiteral("author_id")).toString();
    auto creating = tasks.createTask(std::move(body));
    Result<Task, TaskFailure> created = co_await std::move(creating);
    // These cases return the answer as it came. An absent list means the earlier tasks are
    // unknown, while a present but empty one means there were none, and the search goes on.
    if (created.isSuccess() || !listedBefore || areaId.isEmpty()
        || created.failure().kind() == TaskFailureKind::requestCancelled)
        co_return created;
    auto reading = tasks.getTasks(areaId);
    // The texts are captured by value, so the matcher does not depend on this function's locals.
    // For example, if t1 and t2 were listed and the area now also holds a matching t3, t3 is the
    // result; with matching t3 and t4 the original failure is returned.
    auto finding = findTheOneMade(std::move(reading), *listedBefore, [description, author](const Task &task) {
        return task.description == description && task.authorId == author;
    });
    const std::optional<Task> made = co_await std::move(finding);
    if (!made)
        co_return created;
    qCInfo(lcTaskEditor) << "the task whose creation failed was made:" << made->id;
    co_return Result<Task, TaskFailure>(Success<Task>{*made});
}

QCoro::Task<Result<TaskTemplateModel, TaskTemplateFailure>> createTemplateOnce(TaskTemplatesRepository templates,
                                                                              TaskTemplateUpsert body, QString techmapId,
                                                                              QStringList listedBefore)
{
    // Copied before the body is moved away: the stage id selects the list to read, the two texts
    // identify the template in it.
    const QString stageId = body.stageId;
    const QString description = body.description;
    const QString instruction = body.instruction;
    auto creating = templates.createTemplate(std::move(body));
    Result<TaskTemplateModel, TaskTemplateFailure> created = co_await std::move(creating);
    if (created.isSuccess() || techmapId.isEmpty())
        co_return created;
    // Stage templates are read through the maps repository, so one is built here on the
    // application's shared HTTP client.
    const TechmapsRepository maps(TechmapsProvider(ApiClient::instance().httpClient()));
    auto reading = maps.getStageTaskTemplates(techmapId, stageId);
    // Both texts must match exactly. An older template with the same texts is ruled out by its id
    // in the earlier list, not by this test.
    auto finding = findTheOneMade(std::move(reading), listedBefore, [description, instruction](const TaskTemplateModel &made) {
        return made.description == description && made.instruction == instruction;
    });
    const std::optional<TaskTemplateModel> made = co_await std::move(finding);
    if (!made)
        co_return created;
    qCInfo(lcTaskEditor) << "the template whose creation failed was made:" << made->id;
    // The caller gets an ordinary success and continues as after a normal creation, with the id
    // the backend assigned.
    co_return Result<TaskTemplateModel, TaskTemplateFailure>(Success<TaskTemplateModel>{*made});
}


} // namespace AddTaskSaves
