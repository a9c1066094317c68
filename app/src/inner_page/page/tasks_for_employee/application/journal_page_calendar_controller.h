#pragma once

#include "common/models/task_model.h"
#include "platform/controllers/controller.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QProperty>

// A calendar of deadlines by day. The inner-page route registers it, but no screen looks it
// up, so it is never created and nothing fills its list.
class JournalPageCalendarController : public Controller {
    Q_OBJECT
public:
    QProperty<QMap<QDate, TaskDeadline>> taskMapByDate;
    QProperty<QList<TaskDeadline>> deadlines;

    void onInit() override { updateTaskMapByDate(); }

private:
    // A later deadline of a day replaces the stored one unless that one is closed.
    void updateTaskMapByDate()
    {
        QMap<QDate, TaskDeadline> map;
        for (const TaskDeadline &deadline : deadlines.value()) {
            if (!deadline.deadline)
                continue;
            const QDate day = deadline.deadline->date();
            if (!map.contains(day) || !map.value(day).closedAt)
                map.insert(day, deadline);
        }
        taskMapByDate = map;
    }
};
