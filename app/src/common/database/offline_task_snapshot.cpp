#include "common/database/offline_task_snapshot.h"

QJsonObject TaskScheduleSnapshot::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("deadline"), deadline);
    json.insert(QStringLiteral("assignee_id"), assigneeId);
    if (closedAt)
        json.insert(QStringLiteral("closed_at"), *closedAt);
    json.insert(QStringLiteral("closed_by_id"), closedById ? QJsonValue(*closedById) : QJsonValue());
    return json;
}
