#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct Task;
struct TaskPhoto;

// One deadline of a task's schedule as the snapshot store keeps it. The times are the
// texts to store: the backend's own UTC text when the deadline came from the backend,
// else the end of the deadline day (23:59:59 area time) converted to backend UTC.
struct TaskScheduleSnapshot {
    QString deadline;
    QString assigneeId; // the empty text when the deadline has no assignee
    std::optional<QString> closedAt;
    std::optional<QString> closedById;

    // Keys "deadline", "assignee_id", "closed_at" (only when closed), "closed_by_id".
    QJsonObject toJson() const;
};

// A photo of a task as the backend stores it.
struct TaskImageSnapshot {
    std::optional<QString> originalUrl;
    std::optional<QString> thumbnailUrl;

    static TaskImageSnapshot fromPhoto(const TaskPhoto &photo);
};

// A task flattened into the columns of its snapshot row, with its schedule.
struct OfflineTaskSnapshot {
    QString taskId;
    QString companyId;
    QString authorId;
    QString description;
    QString instruction;
    QString priority; // the priority's value name: high, medium or low
    QString targetGrowingAreaId; // stored as given, the empty text included
    QString targetSectionId; // stored as absent when empty
    QString targetStageId; // stored as absent when empty
    QList<TaskScheduleSnapshot> schedule;

    // The task as its snapshot row in that company. The target gives the growing area,
    // section and stage ids (empty texts where it has none); an absent instruction is the
    // empty text; the task's own closing time is not kept. A deadline with neither a date
    // nor a backend text cannot be stored and is left out.
    static OfflineTaskSnapshot fromTask(const QString &companyId, const Task &task);
};
