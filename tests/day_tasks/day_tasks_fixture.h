/*
 * Builds tasks for day-list tests and opens a day list on a clock that stands still. A schedule of
 * At entries becomes task JSON and is parsed by Task::fromJson, so a test's tasks take the same
 * form as a server reply. The fixture fixes the clock before openDayTasks puts the controller into
 * the registry, and its destructor undoes both.
 */
#pragma once

#include "../journal/journal_fixture.h"

#include "inner_page/page/tasks_for_employee/task_for_day/application/task_for_day_page_controller.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

// A task of area "a1" with deadlines at given times ("2024-05-06T09:00:00Z") and assignees.
namespace day_records {

struct At {
    QString time;
    QString assignee = {};
    bool closed = false;
};

inline QJsonObject dayTaskJson(const QString &id, const QList<At> &schedule, const QString &priority = QStringLiteral("medium"),
                               const QString &section = {})
{
    QJsonObject json = journal_records::taskJson(id, section, section.isEmpty() ? QString() : QStringLiteral("st1"));
    QJsonArray deadlines;
    for (const At &at : schedule) {
        QJsonObject deadline{{"deadline", at.time}};
        // Without an assignee the key is left out altogether, and rowIds shows such a row of task
        // "t1" as "t1@-".
        if (!at.assignee.isEmpty())
            deadline.insert("assignee_id", at.assignee);
        // The first 11 characters are the date and the "T", so a deadline at
        // "2024-05-06T09:00:00Z" is closed at "2024-05-06T23:00:00Z".
        if (at.closed)
            deadline.insert("closed_at", at.time.left(11) + "23:00:00Z");
        deadlines.append(deadline);
    }
    json.insert("schedule", deadlines);
    json.insert("priority", priority);
    return json;
}

inline Task dayTask(const QString &id, const QList<At> &schedule, const QString &priority = QStringLiteral("medium"),
                    const QString &section = {})
{
    return Task::fromJson(dayTaskJson(id, schedule, priority, section));
}

inline QStringList rowIds(const QList<DayTask> &rows)
{
    QStringList list;
    for (const DayTask &row : rows)
        list.append(row.id() + "@" + row.assigneeId().value_or("-"));
    return list;
}

} // namespace day_records

// The journal fixture with the area's clock fixed at Monday 2024-05-06 10:00 (UTC, the area's
// own time) and a day list on it.
struct DayTasksFixture : JournalFixture {
    explicit DayTasksFixture(QSize window = QSize(1300, 850))
        : JournalFixture(window)
    {
        GrowingAreaTimeConverter::configureOffset(std::nullopt);
        DateTime::setFixedCurrentTime(DateTime::utc(2024, 5, 6, 10));
    }
    ~DayTasksFixture()
    {
        // The controller goes first, while the clock is still fixed and the base fixture still
        // stands.
        registry().remove<TaskForDayPageController>();
        DateTime::setFixedCurrentTime(std::nullopt);
    }

    TaskForDayPageController *openDayTasks(const QList<Task> &tasks = {})
    {
        RetryOptions once;
        once.maxAttempts = 1;
        day = registry().put(std::make_unique<TaskForDayPageController>(once));
        if (!tasks.isEmpty())
            day->applyRefreshedTasksFromServer(tasks);
        return day;
    }

    TaskForDayPageController *day = nullptr;
};
