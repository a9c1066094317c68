/*
 * Turns a task model into the plain values of its offline snapshot and a schedule entry into JSON.
 * fromTask copies the task's own fields, resolves its target into ids and passes each deadline
 * through scheduleEntryOf, which either yields an entry or rejects the deadline. Nothing here
 * opens the database; the result is only data for a caller to store.
 */
#include "common/database/offline_task_snapshot.h"

#include "common/models/task_model.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

QJsonObject TaskScheduleSnapshot::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("deadline"), deadline);
    json.insert(QStringLiteral("assignee_id"), assigneeId);
    if (closedAt)
        json.insert(QStringLiteral("closed_at"), *closedAt);
    // The key is written even without a closer, as JSON null, whereas "closed_at" is left out
    // altogether when unset; a reader has to handle both forms.
    json.insert(QStringLiteral("closed_by_id"), closedById ? QJsonValue(*closedById) : QJsonValue());
    return json;
}

TaskImageSnapshot TaskImageSnapshot::fromPhoto(const TaskPhoto &photo)
{
    return TaskImageSnapshot{.originalUrl = photo.originalUrl, .thumbnailUrl = photo.thumbnailUrl};
}

namespace {

std::optional<TaskScheduleSnapshot> scheduleEntryOf(const TaskDeadline &deadline)
{
    TaskScheduleSnapshot entry;
    // The backend's text wins over the local date and is kept unchanged, so no conversion can
    // shift it.
    if (deadline.backendDeadlineUtc)
        entry.deadline = *deadline.backendDeadlineUtc;
    else if (deadline.deadline)
        entry.deadline = GrowingAreaTimeConverter::toBackendUtcEndOfDayIsoString(*deadline.deadline);
    else
        return std::nullopt;
    entry.assigneeId = deadline.assigneeId.value_or(QString());
    // closedAt decides whether the entry counts as closed: a backend closing text without it is
    // ignored. value_or evaluates its argument first, so the conversion runs even when the backend
    // text is then used.
    if (deadline.closedAt)
        entry.closedAt = deadline.backendClosedAtUtc.value_or(GrowingAreaTimeConverter::toBackendUtcIsoString(*deadline.closedAt));
    return entry;
}

} // namespace

OfflineTaskSnapshot OfflineTaskSnapshot::fromTask(const QString &companyId, const Task &task)
{
    OfflineTaskSnapshot snapshot;
    snapshot.taskId = task.id;
    snapshot.companyId = companyId;
    snapshot.authorId = task.authorId;
    snapshot.description = task.description;
    snapshot.instruction = task.instruction.value_or(QString());
    snapshot.priority = enumName(task.priority);
    // At most one branch runs; a target of neither kind leaves all three ids empty.
    if (const GrowingAreaTarget *area = task.target.growingArea()) {
        snapshot.targetGrowingAreaId = area->growingAreaId;
    } else if (const SectionTarget *section = task.target.section()) {
        snapshot.targetGrowingAreaId = section->growingAreaId.value_or(QString());
        snapshot.targetSectionId = section->sectionId;
        snapshot.targetStageId = section->stageId.value_or(QString());
    }
    for (const TaskDeadline &deadline : task.schedule) {
        // Rejected deadlines leave no gap: three deadlines of which one has no date give two
        // entries, in the task's order.
        if (std::optional<TaskScheduleSnapshot> entry = scheduleEntryOf(deadline))
            snapshot.schedule.append(std::move(*entry));
    }
    return snapshot;
}
