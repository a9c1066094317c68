#pragma once

#include "../day_tasks/day_tasks_fixture.h"

#include "inner_page/page/tasks_for_employee/day_task_detail/application/day_task_detail_page_controller.h"

// The day list fixture (area clock at Monday 2024-05-06 10:00, the area's own time UTC) with
// a day-task detail on one of its rows. A route detail sits on a page of its own, so that
// its closing shows as a shorter stack.
struct DayTaskDetailFixture : DayTasksFixture {
    explicit DayTaskDetailFixture(QSize window = QSize(1300, 850))
        : DayTasksFixture(window)
    {
    }
    ~DayTaskDetailFixture()
    {
        if (registry().isRegistered<DayTaskDetailPageController>())
            registry().remove<DayTaskDetailPageController>();
    }

    // The detail of the first row of `day` in the day list holding `tasks`.
    DayTaskDetailPageController *openDetail(const QList<Task> &tasks, const QDate &day = QDate(2024, 5, 6))
    {
        openDayTasks(tasks);
        const QList<DayTask> rows = this->day->getFilteredTasksForDate(day);
        if (rows.isEmpty())
            qFatal("openDetail: no row on that day");
        return openDetailOn(rows.first());
    }

    // The detail of `row` over the day list already open.
    DayTaskDetailPageController *openDetailOn(const DayTask &row)
    {
        navigator.toPage({.name = QStringLiteral("/dayTaskDetail"), .page = [] { return new QWidget; },
                          .transition = RouteTransition::None});
        RetryOptions once;
        once.maxAttempts = 1;
        detail = registry().put(std::make_unique<DayTaskDetailPageController>(row, false, once));
        return detail;
    }

    bool detailClosed() const { return navigator.currentRoute() != QStringLiteral("/dayTaskDetail"); }

    std::optional<Task> dayListTask(const QString &id) const
    {
        for (const Task &task : day->tasks.value()) {
            if (task.id == id)
                return task;
        }
        return std::nullopt;
    }

    DayTaskDetailPageController *detail = nullptr;
};
