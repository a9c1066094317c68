/*
 * Holds the one shared set of inner page hooks and checks that it is complete. installed() hands
 * out the set for filling and reading, missing() collects the names of the empty hooks, and
 * requireAll() turns a non-empty list into a fatal exit. The hooks must therefore be filled before
 * requireAll() runs.
 */
#include "inner_page/inner_page_hooks.h"

#include <QtGlobal>

QStringList InnerPageHooks::missing() const
{
    QStringList names;
    // Generic because the hooks have different signatures; an empty std::function tests as false.
    // With only isExpert left out, the list holds just that name.
    const auto check = [&names](const auto &hook, const char *name) {
        if (!hook)
            names.append(QString::fromLatin1(name));
    };
    // requireAll() knows only the hooks checked here, so a new hook needs its own line, with its
    // name spelled the same in both places.
    check(isEmployee, "isEmployee");
    check(isExpert, "isExpert");
    check(growingAreas, "growingAreas");
    check(hasAccessWithPopUp, "hasAccessWithPopUp");
    check(hasAccess, "hasAccess");
    check(showNoAccessDialog, "showNoAccessDialog");
    check(removeGrowingAreaFromMainMenu, "removeGrowingAreaFromMainMenu");
    check(buildGrowingAreaList, "buildGrowingAreaList");
    check(rememberGrowingArea, "rememberGrowingArea");
    check(followStoredGrowingAreas, "followStoredGrowingAreas");
    check(buildGrowingAreaStepScreen, "buildGrowingAreaStepScreen");
    check(releaseGrowingAreaStepControllers, "releaseGrowingAreaStepControllers");
    check(generateTechmapLists, "generateTechmapLists");
    check(leaveTechmapGrowingArea, "leaveTechmapGrowingArea");
    check(addHousekind, "addHousekind");
    check(isTechmapCustomizationOpen, "isTechmapCustomizationOpen");
    check(buildTechmapEditor, "buildTechmapEditor");
    check(removeTechmapEditor, "removeTechmapEditor");
    check(cachedCompanyName, "cachedCompanyName");
    check(fetchCompanyName, "fetchCompanyName");
    check(generateJournalTasks, "generateJournalTasks");
    check(cancelJournalTaskRequests, "cancelJournalTaskRequests");
    check(syncTaskFiltersAfterSectionsChanged, "syncTaskFiltersAfterSectionsChanged");
    check(cancelDayTaskRequests, "cancelDayTaskRequests");
    check(clearUserDataCache, "clearUserDataCache");
    check(ensureTaskForDayController, "ensureTaskForDayController");
    check(startAllSensorsChartsReload, "startAllSensorsChartsReload");
    check(updateAllSensorsCharts, "updateAllSensorsCharts");
    check(initialiseAllSensorsCharts, "initialiseAllSensorsCharts");
    check(buildAllSensorsChartsPage, "buildAllSensorsChartsPage");
    check(initialiseSpecificChart, "initialiseSpecificChart");
    check(removeSpecificChart, "removeSpecificChart");
    check(buildSpecificChartPage, "buildSpecificChartPage");
    check(updateSensorsByHousekind, "updateSensorsByHousekind");
    return names;
}

void InnerPageHooks::requireAll() const
{
    // A hook left out would make its button or reload silently do nothing.
    const QStringList absent = missing();
    if (!absent.isEmpty())
        qFatal("Inner page hooks not installed: %s", qPrintable(absent.join(QStringLiteral(", "))));
}

InnerPageHooks &InnerPageHooks::installed()
{
    // Built empty on the first call and kept until the program ends. Callers get the object
    // itself, so a hook assigned through one reference is seen through the others.
    static InnerPageHooks hooks;
    return hooks;
}
