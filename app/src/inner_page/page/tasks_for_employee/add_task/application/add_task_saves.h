#pragma once

#include "common/data/result.h"
#include "common/domain/task_templates/task_templates_repository.h"
#include "common/domain/tasks/tasks_repository.h"
#include "common/models/task_model.h"
#include "common/models/task_template_model.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class JournalPageController;

// The steps of the task editor's saves that hold everything they need, so that they end also
// when the editor has gone meanwhile: a creation made once, the photos sent after the record,
// the end of a save whose editor was closed, and the success text once the editor has gone.
namespace AddTaskSaves {

bool hasLocalPhoto(const QList<TaskPhoto> &photos);
QList<TaskPhoto> photosOf(const QList<TaskTemplateImageModel> &images);
// The same photos: as many, the same kept ones in order, as many new files.
bool samePhotos(const QList<TaskPhoto> &a, const QList<TaskPhoto> &b);
// A photo list that differs from the saved record's: new files, or kept ones other than its own.
bool photosToSend(const QList<TaskPhoto> &form, const QList<TaskPhoto> &saved);
// A template's result map for the map editor ("create", "update").
QVariantMap templateResult(const QString &action, const QString &stageId, const TaskTemplateModel &model);

// An open task detail goes on with a task made from the one it shows (a copy, or the copy
// again with its photos).
void giveTaskToOpenDetail(const Task &task);
// The success text once the closing editor has gone, and, when the photos could not be
// sent, the failure box after it: the record itself was saved.
QCoro::Task<> showSavedThen(QString text, bool photosFailed);
QCoro::Task<> showFailureSoon();

// The photos of a task saved in a side sheet that closed at once: they are sent after the
// editor has gone, and the task then goes to the list that holds it and to an open detail.
QCoro::Task<> finishTaskPhotosInBackground(TasksRepository tasks, Task task, QList<TaskPhoto> photos,
                                           QPointer<JournalPageController> journal);
// The same for a new template: the map editor gets it again with its images.
QCoro::Task<> finishTemplatePhotosInBackground(TaskTemplatesRepository templates, TaskTemplateModel model,
                                               QList<TaskPhoto> photos, QString stageId,
                                               std::function<void(const QVariantMap &)> onResult);

// A task saved by an editor that was closed while the save ran: the lists and an open detail
// take it all the same (a reopened editor starts from it), its photos follow, and a failure
// that no editor shows any more shows the failure box.
void finishTaskSaveAfterClose(const Result<TaskUpdateResult, TaskFailure> &saved, TasksRepository tasks, QList<TaskPhoto> photos,
                              QPointer<JournalPageController> journal);
// The same for a new template: the map editor lists it, its photos follow.
void finishTemplateCreationAfterClose(const Result<TaskTemplateModel, TaskTemplateFailure> &created, TaskTemplatesRepository templates,
                                      QList<TaskPhoto> photos, QString stageId, std::function<void(const QVariantMap &)> onResult);

// A failed creation may have been made all the same (see findTheOneMade): the area's tasks are
// read, and a single one of the sent description and author that the journal did not list
// before is the task it made. Without the journal's list nothing tells a new task apart, and
// the failure stands.
QCoro::Task<Result<Task, TaskFailure>> createTaskOnce(TasksRepository tasks, QJsonObject body, QString areaId,
                                                      std::optional<QStringList> listedBefore);
// The same for a new template: a single template of the sent texts that the stage did not
// list before, among the stage's templates as the backend holds them now.
QCoro::Task<Result<TaskTemplateModel, TaskTemplateFailure>> createTemplateOnce(TaskTemplatesRepository templates,
                                                                              TaskTemplateUpsert body, QString techmapId,
                                                                              QStringList listedBefore);

} // namespace AddTaskSaves
