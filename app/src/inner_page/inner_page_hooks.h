#pragma once

#include "common/models/growing_area_model.h"
#include "common/models/sensors.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QObject;
class QWidget;
enum class SettingsScreen;

// What the inner page asks of the rest of the application: the main menu's session, the
// growing areas the wizard stores, and the controllers of the tabs and pages that other
// areas own (techmap tab, journal, day tasks, charts, sensor pages). The composition root
// installs every hook at start and then calls requireAll(), which stops the start with the
// names of any it missed. A hook answers as its owner's controller does when that controller
// is not registered (tests install only what they drive).
struct InnerPageHooks {
    // --- the main menu's session (false / empty without a main menu) ---
    std::function<bool()> isEmployee;
    std::function<bool()> isExpert;
    // The growing areas of the selected company, in the main menu's order.
    std::function<QList<SimpleGrowingAreaModel>()> growingAreas;
    // The owner/admin check; shows the no-access dialog when it answers false.
    std::function<bool()> hasAccessWithPopUp;
    // The same check without the dialog; none when no session can answer.
    std::function<std::optional<bool>()> hasAccess;
    std::function<void()> showNoAccessDialog;
    // A deleted growing area leaves the main menu's list.
    std::function<void(const QString &growingAreaId)> removeGrowingAreaFromMainMenu;

    // The growing-area list of the page header's switcher, reading `areas` while it shows; a
    // tap picks an id.
    std::function<QWidget *(std::function<QList<SimpleGrowingAreaModel>()> areas,
                            std::function<void(const QString &id)> onPick)>
        buildGrowingAreaList;

    // --- growing areas stored by the wizard and the settings ---
    std::function<void(const GrowingAreaModel &model)> rememberGrowingArea;
    // Calls back with each record the backend stored, while `context` lives.
    std::function<QMetaObject::Connection(QObject *context, std::function<void(const GrowingAreaModel &)> onStored)>
        followStoredGrowingAreas;
    // The wizard's name, location and size screens inside the wide settings dialog, each
    // on its step's controller (registered when none is, kept while the dialog is open);
    // `availableHeight` is the height the dialog gives the screen.
    std::function<QWidget *(SettingsScreen screen, const GrowingAreaModel &growingArea, int availableHeight,
                            QWidget *parent)>
        buildGrowingAreaStepScreen;
    // The settings dialog closed: the step controllers it registered go (a waiting change
    // is sent first).
    std::function<void()> releaseGrowingAreaStepControllers;

    // --- the techmap tab ---
    std::function<void(int sectionCount)> generateTechmapLists;
    // A growing-area switch: the tab ends what it started for the old area.
    std::function<void()> leaveTechmapGrowingArea;
    // Opens the crop planting flow (registering the tab's controller when needed).
    std::function<void(bool backToMainMenuOnPop)> addHousekind;
    // The map editor is open inside the techmap tab.
    std::function<bool()> isTechmapCustomizationOpen;
    // The map editor the tab shows in place, for the arguments of its sub-page entry: its
    // controller is registered when none is (one already registered serves), and the view
    // shows its skeleton while the map loads.
    std::function<QWidget *(const QVariantMap &arguments, QWidget *parent)> buildTechmapEditor;
    // The embedded editor's controller goes when the tab leaves the editor.
    std::function<void()> removeTechmapEditor;
    // The owner of a map on the section cards: the cached name at once, then the fetched
    // one (none for an empty id or a failed request).
    std::function<std::optional<QString>(const QString &companyId)> cachedCompanyName;
    std::function<QCoro::Task<std::optional<QString>>(QString companyId)> fetchCompanyName;

    // --- journal, day tasks and the user cache ---
    std::function<void()> generateJournalTasks;
    std::function<void(const QString &reason)> cancelJournalTaskRequests;
    // The journal's and the day list's filters follow changed sections.
    std::function<void()> syncTaskFiltersAfterSectionsChanged;
    std::function<void(const QString &reason)> cancelDayTaskRequests;
    std::function<void()> clearUserDataCache;
    // The day-task tab of an employee needs its controller registered.
    std::function<void()> ensureTaskForDayController;

    // --- charts ---
    // The charts of all indicators: a growing-area switch starts.
    std::function<void()> startAllSensorsChartsReload;
    // The charts of all indicators follow the selected section.
    std::function<QCoro::Task<>()> updateAllSensorsCharts;
    std::function<void(const QVariantMap &arguments)> initialiseAllSensorsCharts;
    // The page of the sub-page "all_sensors", going back with `onBack`; a stand-in when not
    // installed.
    std::function<QWidget *(std::function<void()> onBack)> buildAllSensorsChartsPage;
    // The chart of one indicator (created when absent), and its removal.
    std::function<void(const QVariantMap &arguments)> initialiseSpecificChart;
    std::function<void()> removeSpecificChart;
    // The content of the wide chart overlay; a placeholder chart page when not installed.
    std::function<QWidget *()> buildSpecificChartPage;

    // --- the sensor pages ---
    std::function<void(const QList<Sensors> &sensors)> updateSensorsByHousekind;

    // The names of the hooks not installed, in the order above.
    QStringList missing() const;
    // Ends the program, naming the missing hooks, when any is not installed.
    void requireAll() const;

    static InnerPageHooks &installed();
};
