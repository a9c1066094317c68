#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// What the main menu asks of screens that other parts of the application own. Each is
// installed by its owner once it exists; one that is not installed is skipped, exactly as
// when its controller is not registered.
struct MainMenuHooks {
    // The inner page's task caches, cleared at every company switch.
    std::function<void()> clearTaskRelatedCaches;
    // Chooses the tab the inner page opens on: the second one for an employee, the
    // default one otherwise.
    std::function<void(bool isEmployee)> preselectInnerPageTab;
    // Whether the inner page's controllers are registered, so its tabs can be driven.
    std::function<bool()> isInnerPageReady;
    // On the open inner page (wide windows): switch to the tasks and show the given day.
    std::function<void(const QDateTime &day, bool isEmployee)> showTasksOfDay;
    // Narrow windows: make the inner page's and the journal's controllers ready for the
    // day-task page of the growing area.
    std::function<void(const QString &growingAreaId)> prepareDayTasksPage;
    // The add-employee dialog of the company pages, for a company id and name.
    std::function<void(const QString &companyId, const QString &companyName)> showAddEmployeeDialog;

    static MainMenuHooks &installed();
};
