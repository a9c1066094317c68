#pragma once

#include "common/database/offline_task_snapshot.h"

#include <QCoroTask>

class SQLiteDatabaseV2;
struct Task;

// Mirrors the tasks the backend confirmed into the local database: one row per task,
// its schedule and its photos, keyed by the backend's task id and the company. Each
// operation is one transaction on the shared connection, so no reader sees a task row
// without its schedule. Failures are not caught: they complete the operation with
// DatabaseError.
class OfflineLocalRepositoryV2 {
public:
    OfflineLocalRepositoryV2();

    // Flattens the task into its snapshot row of that company and writes it
    // (upsertTaskForOfflineAction).
    QCoro::Task<> upsertTaskSnapshot(QString companyId, Task task);
    // Writes the task row (replacing one with the same id) and replaces its schedule.
    QCoro::Task<> upsertTaskForOfflineAction(OfflineTaskSnapshot task);
    // Replaces the photos of a task that has a snapshot in that company; does nothing
    // for any other task.
    QCoro::Task<> replaceTaskImagesSnapshot(QString companyId, QList<TaskImageSnapshot> photos, QString taskId);
    // Removes the task's row of that company together with its schedule and photos;
    // a task without a row in that company keeps whatever it has.
    QCoro::Task<> deleteTaskForOfflineAction(QString companyId, QString taskId);

private:
    SQLiteDatabaseV2 &_database;
};
