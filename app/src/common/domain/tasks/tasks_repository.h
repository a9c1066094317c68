#pragma once

#include "common/data/result.h"
#include "common/database/offline_local_repository_v2.h"
#include "common/domain/tasks/tasks_provider.h"
#include "common/domain/tasks/task_failure.h"
#include "common/models/task_model.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A saved task, and the copy the backend made of it when it answered with one.
struct TaskUpdateResult {
    Task task;
    std::optional<Task> copiedTask;
};

// Tasks as records: each operation awaits its provider call and answers Success with the
// record or Failure with a TaskFailure; it never throws. After every change the backend
// confirmed, the task is mirrored into the local snapshot store while a company is
// selected. The change has then been made: a snapshot that cannot be written is logged
// and the call still answers Success.
class TasksRepository {
public:
    // Over the shared client of ApiClient with the default retry options.
    TasksRepository();
    explicit TasksRepository(TasksProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, TaskFailure>>;

    Outcome<QList<Task>> getTasks(QString growingAreaId, std::optional<QString> assigneeId = {},
                                  std::optional<CancelToken> cancelToken = {}) const;
    // body: the create form of the task (TaskCreate::toCreateJson).
    Outcome<Task> createTask(QJsonObject body) const;
    Outcome<TaskUpdateResult> updateTask(QString taskId, TaskCreate task,
                                         std::optional<CancelToken> cancelToken = {}) const;
    // Keeps the photos at keptUrls and adds newFiles. Recompressed copies among the files
    // are deleted once the server holds them.
    Outcome<QList<TaskPhoto>> updateTaskImages(QString taskId, QStringList keptUrls, QList<UniversalFile> newFiles,
                                               std::optional<CancelToken> cancelToken = {}) const;
    Outcome<void> deleteTask(QString taskId, std::optional<CancelToken> cancelToken = {}) const;

    // A cancelled or superseded close or reopen answers TaskRequestCancelled.
    Outcome<Task> closeTask(QString taskId, QString deadline, std::optional<CancelToken> cancelToken = {}) const;
    Outcome<Task> openTask(QString taskId, QString deadline, std::optional<CancelToken> cancelToken = {}) const;
    Outcome<Task> rescheduleTaskDeadline(TaskRescheduleBody body, QString deadline, QString taskId) const;
    // The generated tasks are not mirrored.
    Outcome<QList<Task>> generateTasks(QString growingAreaId) const;

    // The photos of an images reply: the list under "images" (absent or null: none).
    // Throws JsonReadError when the body is not an object or the list is malformed.
    static QList<TaskPhoto> taskPhotosFromImagesResponse(const QJsonValue &body);

private:
    TasksProvider _provider;
    OfflineLocalRepositoryV2 _snapshots;
};
