/*
 * Writes task snapshots, with their schedules and photos, into the OFF_TASKS tables. Each
 * operation first awaits the shared connection, then runs its statements and commits without
 * suspending again, so no other coroutine on the same thread can slip a statement into the open
 * transaction. Schedules and photos are replaced by deleting the task's rows and inserting the new
 * ones. Those two tables are addressed by task id alone, so photo replacement and deletion first
 * check that the task belongs to the given company.
 */
#include "common/database/offline_local_repository_v2.h"

#include "common/database/sql_runner.h"
#include "common/database/sql_transaction.h"
#include "common/database/sqlite_database_v2.h"
#include "common/models/task_model.h"
#include "platform/async/clock.h"

#include <QDateTime>

namespace {

// Turns empty text into a null variant of string type, so a task without a section or stage stores
// NULL rather than "".
QVariant absentWhenEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// Unlike absentWhenEmpty, this keeps text that is present but empty; only a missing optional
// becomes null.
QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant(QMetaType::fromType<QString>());
}

bool hasRowInCompany(const QSqlDatabase &db, const QString &taskId, const QString &companyId)
{
    return !SqlRunner::select(db, QStringLiteral("SELECT ID FROM OFF_TASKS WHERE ID = ? AND COMPANY_ID = ? LIMIT 1"),
                              {taskId, companyId})
                .isEmpty();
}

} // namespace

OfflineLocalRepositoryV2::OfflineLocalRepositoryV2()
    : _database(SQLiteDatabaseV2::instance())
{
}

QCoro::Task<> OfflineLocalRepositoryV2::upsertTaskSnapshot(QString companyId, Task task)
{
    OfflineTaskSnapshot snapshot = OfflineTaskSnapshot::fromTask(companyId, task);
    co_await upsertTaskForOfflineAction(std::move(snapshot));
}

QCoro::Task<> OfflineLocalRepositoryV2::upsertTaskForOfflineAction(OfflineTaskSnapshot task)
{
    const QSqlDatabase db = co_await _database.database();
    const QString updatedAt = Clock::instance().now().toString(Qt::ISODateWithMs);

    SqlTransaction transaction(db);
    // The old row is replaced as a whole, so every column has to be listed. The task's own
    // CLOSED_AT is written as null; closing is recorded per schedule entry below.
    SqlRunner::exec(db,
                    QStringLiteral("INSERT OR REPLACE INTO OFF_TASKS (ID, COMPANY_ID, DESCRIPTION, PRIORITY, "
                                   "INSTRUCTION, AUTHOR_ID, CLOSED_AT, TARGET_GROWING_AREA_ID, TARGET_SECTION_ID, "
                                   "TARGET_STAGE_ID, UPDATED_AT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {task.taskId, task.companyId, task.description, task.priority, task.instruction, task.authorId,
                     QVariant(QMetaType::fromType<QString>()), task.targetGrowingAreaId,
                     absentWhenEmpty(task.targetSectionId), absentWhenEmpty(task.targetStageId), updatedAt});
    // Inserting alone would leave deadlines that are no longer in the task. If 1 May and 8 May are
    // stored and the new schedule has just 8 May, this is what removes 1 May.
    SqlRunner::exec(db, QStringLiteral("DELETE FROM OFF_TASK_SCHEDULE WHERE TASK_ID = ?"), {task.taskId});
    for (const TaskScheduleSnapshot &entry : task.schedule) {
        SqlRunner::exec(db,
                        QStringLiteral("INSERT OR REPLACE INTO OFF_TASK_SCHEDULE (TASK_ID, DEADLINE, ASSIGNEE_ID, "
                                       "CLOSED_AT, CLOSED_BY_ID) VALUES (?, ?, ?, ?, ?)"),
                        {task.taskId, entry.deadline, entry.assigneeId, optionalText(entry.closedAt),
                         optionalText(entry.closedById)});
    }
    transaction.commit();
}

QCoro::Task<> OfflineLocalRepositoryV2::replaceTaskImagesSnapshot(QString companyId, QList<TaskImageSnapshot> photos,
                                                                  QString taskId)
{
    const QSqlDatabase db = co_await _database.database();
    // Checked before the transaction opens, so leaving here has nothing to undo.
    if (!hasRowInCompany(db, taskId, companyId))
        co_return;

    SqlTransaction transaction(db);
    // With an empty photo list this still runs, so the task ends up with no photos.
    SqlRunner::exec(db, QStringLiteral("DELETE FROM OFF_TASK_IMAGES WHERE TASK_ID = ?"), {taskId});
    for (const TaskImageSnapshot &photo : photos) {
        const QString original = photo.originalUrl.value_or(QString()).trimmed();
        const QString thumbnail = photo.thumbnailUrl.value_or(QString()).trimmed();
        // Missing and blank addresses look the same after trimming; a photo with neither address
        // is skipped.
        if (original.isEmpty() && thumbnail.isEmpty())
            continue;
        // A thumbnail stands in for a missing original: with only "t.jpg" as thumbnail, both
        // columns hold "t.jpg". With only an original, the thumbnail is null. Both local paths are
        // written as null.
        SqlRunner::exec(db,
                        QStringLiteral("INSERT OR REPLACE INTO OFF_TASK_IMAGES (TASK_ID, ORIGINAL_URL, THUMBNAIL_URL, "
                                       "LOCAL_ORIGINAL_PATH, LOCAL_THUMBNAIL_PATH) VALUES (?, ?, ?, ?, ?)"),
                        {taskId, original.isEmpty() ? thumbnail : original, absentWhenEmpty(thumbnail),
                         QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QString>())});
    }
    transaction.commit();
}

QCoro::Task<> OfflineLocalRepositoryV2::deleteTaskForOfflineAction(QString companyId, QString taskId)
{
    const QSqlDatabase db = co_await _database.database();

    SqlTransaction transaction(db);
    // Schedule and photos belong to the row: a task whose row is in another company
    // (or absent) keeps them, so no row is ever left without its schedule.
    if (hasRowInCompany(db, taskId, companyId)) {
        // This and the next statement do not filter by company, so they must stay inside the check
        // above.
        SqlRunner::exec(db, QStringLiteral("DELETE FROM OFF_TASK_IMAGES WHERE TASK_ID = ?"), {taskId});
        SqlRunner::exec(db, QStringLiteral("DELETE FROM OFF_TASK_SCHEDULE WHERE TASK_ID = ?"), {taskId});
        SqlRunner::exec(db, QStringLiteral("DELETE FROM OFF_TASKS WHERE ID = ? AND COMPANY_ID = ?"),
                        {taskId, companyId});
    }
    // Reached also when the check failed; the commit then changes nothing.
    transaction.commit();
}
