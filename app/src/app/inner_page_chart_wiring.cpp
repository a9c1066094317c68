/*
 * Connects the chart of all indicators and the chart of one indicator to the inner page by
 * assigning lambdas to the hook objects they share. Nothing is read while installing: each lambda
 * holds a reference to the registry and looks its controller up again when called, so controllers
 * may come and go, but the registry has to outlive the hooks. Data flows from the inner page's
 * controller to the charts; creating, reloading and removing charts goes the other way, through
 * InnerPageHooks. A read without its controller gives an empty value, false or nullptr, and the
 * hooks that return a task give one that has already finished.
 */
#include "app/inner_page_chart_wiring.h"

#include "app/open_main_menu.h"
#include "charts_for_all_sensors/application/all_sensors_charts_hooks.h"
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"
#include "charts_for_all_sensors/presentation/chart_for_all_sensors_page.h"
#include "household_registry/application/registry_tab_hooks.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/dialogs/monitoring_value_dialogs.h"
#include "inner_page/page/tasks_for_employee/application/journal_page_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/navigation/selectors.h"
#include "main_menu/application/main_menu_controller.h"
#include "platform/controllers/controller_registry.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_hooks.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"
#include "specific_mark_chart_of_sensors/presentation/group_sensor_chart_page.h"

#include <QAccessible>

namespace {

// Stricter than a test with isRegistered: a page controller that is registered but not built yet
// counts as absent, and the hooks then answer as if no page were open.
InnerGrowingAreaPageController *growingAreaPage(ControllerRegistry &registry)
{
    // Reading must not create the lazily registered page controller.
    return registry.isCreated<InnerGrowingAreaPageController>() ? registry.find<InnerGrowingAreaPageController>()
                                                                  : nullptr;
}

// Asks isRegistered, unlike growingAreaPage, so find may build a lazily registered controller
// here. Callers still have to test for nullptr.
ChartForAllSensorsPageController *allSensorsCharts(ControllerRegistry &registry)
{
    return registry.isRegistered<ChartForAllSensorsPageController>()
        ? registry.find<ChartForAllSensorsPageController>()
        : nullptr;
}

// The charts of all indicators: what they read of the inner page, and the inner page's
// reloads of them (each only while their controller is registered).
void installAllSensorsCharts(ControllerRegistry &registry)
{
    AllSensorsChartsHooks &charts = AllSensorsChartsHooks::installed();
    charts.selectedSection = [&registry]() -> std::optional<SectionModel> {
        const InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page ? page->selectedSection.value() : std::nullopt;
    };
    // An empty hash stands both for a missing page and for a page without measurements; the charts
    // cannot tell the two apart through this hook.
    charts.latestMeasurements = [&registry] {
        const InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page ? page->indicators().lastMeasurementByIndicator.value() : QHash<QString, MeasurementLastItem>();
    };
    charts.sensors = [&registry] {
        const InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page ? page->indicators().sensors.value() : QList<Sensors>();
    };
    // The picker works on the controller found at this moment. Without a page the result is
    // nullptr, so the caller has to test it before placing it in a layout.
    charts.buildGrowingAreaPicker = [&registry](int width, QWidget *parent) -> QWidget * {
        InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page ? new GrowingAreaPicker(*page, width, 36, QMargins(12, 0, 12, 0), parent) : nullptr;
    };
    charts.buildSectionSelector = [&registry](QWidget *parent) -> QWidget * {
        InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page ? new SectionDropdownField(*page, 36, parent) : nullptr;
    };

    InnerPageHooks &inner = InnerPageHooks::installed();
    // A request made while the charts are not registered is dropped; nothing is queued for a
    // charts page opened later.
    inner.startAllSensorsChartsReload = [&registry] {
        if (ChartForAllSensorsPageController *controller = allSensorsCharts(registry))
            controller->startGrowingAreaReload();
    };
    // The caller can await the result without a test, as a missing controller yields a finished
    // task. This lambda is not a coroutine itself; it passes on the controller's task. The small
    // inner lambda is one, and it captures nothing, so its frame cannot refer to a closure that is
    // already gone.
    inner.updateAllSensorsCharts = [&registry]() -> QCoro::Task<> {
        ChartForAllSensorsPageController *controller = allSensorsCharts(registry);
        if (!controller)
            return []() -> QCoro::Task<> { co_return; }();
        // The sensors come first, then the charts; only the second call's task is handed back to
        // be awaited.
        controller->updateSensors();
        return controller->updateChartsFromHousekindSelector();
    };
    inner.initialiseAllSensorsCharts = [&registry](const QVariantMap &arguments) {
        ChartForAllSensorsPageController::initialiseIn(registry, arguments);
    };
    // Opening the page, unlike reloading it, goes through findOrRegister, whose result is used at
    // once. No parent is passed, so the caller has to take the new widget over.
    inner.buildAllSensorsChartsPage = [&registry](std::function<void()> onBack) -> QWidget * {
        return new ChartForAllSensorsPage(*ChartForAllSensorsPageController::findOrRegister(registry), true,
                                          std::move(onBack));
    };
}

// The chart of one indicator: what it reads of the inner page, the main menu and the
// monitoring table, and the inner page's wide overlay that creates and removes it.
void installSpecificMarkChart(ControllerRegistry &registry)
{
    SpecificMarkChartHooks &chart = SpecificMarkChartHooks::installed();
    chart.currentGrowingArea = [&registry]() -> std::optional<GrowingAreaModel> {
        const InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page ? page->currentGrowingAreaOrNull() : std::nullopt;
    };
    chart.selectedSection = [&registry]() -> std::optional<SectionModel> {
        const InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page ? page->selectedSection.value() : std::nullopt;
    };
    chart.chartSensors = [&registry] {
        const InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page ? page->indicators().sensors.value() : QList<Sensors>();
    };
    // The tag does not come from the controller; the page is looked up only to decide whether a
    // tag counts. Once the page is gone the answer is an empty string, even if the navigation
    // still holds a tag.
    chart.navigationChartTag = [&registry] {
        return growingAreaPage(registry) ? InnerPageChartNavigation::currentNavigationChart() : QString();
    };
    chart.isChartOverlayVisible = [&registry] {
        const InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page && page->navigation().isChartOverlayVisible.value();
    };
    chart.removeChartOverlay = [&registry] {
        if (InnerGrowingAreaPageController *page = growingAreaPage(registry))
            page->navigation().removeCustomChartOverlay();
    };
    // Sets up the state that the sectionSensors, isSectionSensorsLoading and
    // sectionSensorsTitleWithUnit hooks read, then starts the fetch. Without a page the request
    // ends at once and changes nothing.
    chart.loadSectionSensors = [&registry](QString indicator) -> QCoro::Task<> {
        InnerGrowingAreaPageController *page = growingAreaPage(registry);
        if (!page)
            return []() -> QCoro::Task<> { co_return; }();
        // The fetch below takes no argument, so the indicator has to be set before it. Emptying
        // the list and raising the loading flag at the same time keeps the previous indicator's
        // sensors from showing while the new ones are on their way.
        page->indicators().currentIndicator = indicator;
        page->indicators().sectionSensors = QList<BackendSensor>();
        page->indicators().isSectionSensorsLoading = true;
        return page->indicators().fetchSectionSensorsForCurrentIndicator();
    };
    chart.sectionSensors = [&registry] {
        const InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page ? page->indicators().sectionSensors.value() : QList<BackendSensor>();
    };
    chart.isSectionSensorsLoading = [&registry] {
        const InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page && page->indicators().isSectionSensorsLoading.value();
    };
    chart.sectionSensorsTitleWithUnit = [&registry] {
        const InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page ? page->indicators().sectionSensorsIndicatorTitleWithUnit() : QString();
    };
    chart.growingAreaName = [&registry] {
        const InnerGrowingAreaPageController *page = growingAreaPage(registry);
        return page ? page->currentGrowingAreaNameOrEmpty() : QString();
    };
    // Without a page the task is already finished and holds false, so the caller needs no separate
    // test for a closed page.
    chart.detachSectionSensor = [&registry](QString sensorId) -> QCoro::Task<bool> {
        InnerGrowingAreaPageController *page = growingAreaPage(registry);
        if (!page)
            return []() -> QCoro::Task<bool> { co_return false; }();
        return page->indicators().detachSectionSensor(std::move(sensorId));
    };
    // With no open main menu the answer is no: rights are granted only when a menu is there to
    // confirm them.
    chart.canManageSensors = [&registry] {
        const MainMenuController *menu = openMainMenu(registry);
        return menu && menu->hasAccessToThisFunctionality();
    };
    // Registration is enough here, so a table that is registered but not built yet also counts.
    chart.isMonitoringTableRegistered = [&registry] { return registry.isRegistered<MonitoringTableController>(); };
    // Here the table must have been built: one that was not can have no focused cell, and building
    // it just to clear one would be wasted work.
    chart.clearFocusedChartCell = [&registry](const QString &parameterKey, const QDate &day) {
        if (registry.isCreated<MonitoringTableController>())
            registry.find<MonitoringTableController>()->clearFocusedChartCellIfMatches(parameterKey, day);
    };
    // The chart's manual-value button opens the table's own dialog for the chart's day.
    chart.openManualValueDialog = [&registry](QString parameterKey, DateTime day) -> QCoro::Task<bool> {
        // The table need not have been opened before: find may build its registered controller
        // now. Without a registered table the result is false and no dialog opens.
        if (!registry.isRegistered<MonitoringTableController>())
            return []() -> QCoro::Task<bool> { co_return false; }();
        // Only the date is passed on, so 00:00 and 14:30 of one day open the dialog for the same
        // day.
        return MonitoringDialogs::openManualValue(*registry.find<MonitoringTableController>(), parameterKey,
                                                  day.date(), true);
    };

    InnerPageHooks &inner = InnerPageHooks::installed();
    // Runs initialization on every call, on a controller left from an earlier opening as well as
    // on a new one, so the arguments of the latest opening apply.
    inner.initialiseSpecificChart = [&registry](const QVariantMap &arguments) {
        SpecificMarkChartPageController::findOrRegister(registry)->initialization(arguments);
    };
    // Removing twice does no harm, as the second call finds nothing registered.
    inner.removeSpecificChart = [&registry] {
        if (registry.isRegistered<SpecificMarkChartPageController>())
            registry.remove<SpecificMarkChartPageController>();
    };
    // Passes no arguments to the controller, so initialiseSpecificChart has to run before this for
    // the page to show the wanted indicator. The widget has no parent yet and belongs to the
    // caller.
    inner.buildSpecificChartPage = [&registry]() -> QWidget * {
        return new GroupSensorChartPage(*SpecificMarkChartPageController::findOrRegister(registry));
    };
}

} // namespace

// Both installers write to the same InnerPageHooks object but assign different members, so their
// order does not matter.
void installInnerPageCharts(ControllerRegistry &registry)
{
    installAllSensorsCharts(registry);
    installSpecificMarkChart(registry);
}
