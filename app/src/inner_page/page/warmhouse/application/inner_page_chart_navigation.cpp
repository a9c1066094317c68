// Chart navigation of the indicators tab: the chart of one indicator or sensor (the wide
// overlay or its page), the charts of all indicators, and the tab's sub-page history.

#include "inner_page/page/warmhouse/application/inner_page_chart_navigation.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"

#include "charts/data/plot_query_lists.h"
#include "common/pop_ups/bottom_sheets/bottom_sheets.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/routes/specific_chart_navigation_args.h"
#include "inner_page/inner_page_hooks.h"
#include "inner_page/page/warmhouse/pop_ups/chart_overlay_panel.h"
#include "inner_page/page/warmhouse/pop_ups/indicator_sheets.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"

namespace {

// One of the two tags an opener stores before it asks for a specific chart. openAllSensorsCharts
// leaves the tag alone.
const QString areaPageWarmhousePageTag = QStringLiteral("warmhouse_page");
const QString areaPageInnerSensorPageTag = QStringLiteral("inner_sensor_page");

// The tag lives outside the class, so it outlasts the page: a page opened later still reads what
// the previous one stored. The reference lets the openers write to it.
QString &areaPageNavigationChartTag()
{
    static QString tag = areaPageInnerSensorPageTag;
    return tag;
}

// Pairs a sub-page's name with its arguments. The name is read back by its "route" key when the
// stack is compared or popped, while nothing here reads the arguments back.
QVariantMap areaPageSubPageEntry(const QString &route, const QVariant &arguments = {})
{
    return {{QStringLiteral("route"), route}, {QStringLiteral("arguments"), arguments}};
}

// Cleans ids for a chart request: " 12 " becomes "12", and an id of spaces alone is left out.
// Repeated ids stay, in their original order.
QList<QString> areaPageTrimmedIds(const QList<QString> &ids)
{
    QList<QString> result;
    for (const QString &id : ids) {
        const QString trimmed = id.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

QList<QString> areaPageChartSensorIds(const QList<Sensors> &chartSensors)
{
    QList<QString> ids;
    for (const Sensors &sensor : chartSensors)
        ids.append(sensor.sensorId);
    return areaPageTrimmedIds(ids);
}

QList<QString> areaPageBackendSensorIds(const QList<BackendSensor> &backend)
{
    QList<QString> ids;
    for (const BackendSensor &sensor : backend)
        ids.append(sensor.id);
    return areaPageTrimmedIds(ids);
}

QList<Sensors> areaPageChartSensorsOf(const QList<BackendSensor> &backend)
{
    QList<Sensors> result;
    for (const BackendSensor &sensor : backend)
        result.append(Sensors::fromBackendSensor(sensor));
    return result;
}

} // namespace

// Keeps a reference to the page that owns this part as a member, so it must not be used after the
// page is gone. The constructor runs while the page is still being built.
InnerPageChartNavigation::InnerPageChartNavigation(InnerGrowingAreaPageController &page)
    : _page(page)
{
    // Starts with the root entry, so the history is never empty when the first sub-page is pushed.
    // resetSubPages would also emit a signal of the page, which is not fully constructed yet.
    subPageStack = QList<QVariantMap>{areaPageSubPageEntry(innerPageSubPage)};
}

// --- charts ----------------------------------------------------------------------------

QString InnerPageChartNavigation::currentNavigationChart()
{
    return areaPageNavigationChartTag();
}

// Gathers what the page has open now together with the caller's choice. The area and section are
// read at the time of the call, so a coroutine must call this after its await and only once it
// knows the selection has not changed.
QVariantMap InnerPageChartNavigation::buildSpecificChartArgs(const QString &indicator,
                                                                   const QList<SourceType> &sourceTypes,
                                                                   std::optional<Sensors> sensor,
                                                                   std::optional<QList<Sensors>> sensorsLocal,
                                                                   std::optional<QList<QString>> sensorIds,
                                                                   bool hasSectionSensors) const
{
    SpecificChartNavigationArgs args;
    args.growingArea = _page.currentGrowingAreaOrNull().value_or(GrowingAreaModel{});
    args.section = _page.selectedSection.value();
    args.mark = indicator;
    args.sensor = std::move(sensor);
    args.sensors = std::move(sensorsLocal);
    args.sourceTypes = sourceTypes;
    args.sensorIds = std::move(sensorIds);
    args.hasSectionSensors = hasSectionSensors;
    return args.toMap();
}

// Backend sensors win whenever there are any, even if all their ids turn out blank; chartSensors
// then are not consulted. For example, backend ids {" "} with chart ids {"7"} give nullopt, while
// an empty backend gives {"7"}.
std::optional<QList<QString>>
InnerPageChartNavigation::resolveSensorIdsForChartRequest(const QList<BackendSensor> &backend,
                                                                const QList<Sensors> &chartSensors)
{
    const QList<QString> ids = backend.isEmpty() ? areaPageChartSensorIds(chartSensors) : areaPageBackendSensorIds(backend);
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

// Fetches the selected section's sensors and then opens their chart. The indicator is held by
// value, so it stays valid across the await.
QCoro::Task<> InnerPageChartNavigation::openGroupSensorChartPageWeb(QString indicator)
{
    const auto alive = _page.aliveGuard();
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    // Gives an empty id when no section is selected, so none before and none after the await count
    // as unchanged and the chart still opens. It reads the page, so after the await it may be
    // called only once alive() has passed.
    const auto selectedId = [this] { return _page.selectedSection.value() ? _page.selectedSection.value()->id : QString(); };
    const QString sectionId = selectedId();
    // From here the page may be closed or switched to another section before the reply arrives.
    // The id taken above records which section was asked about.
    const QList<BackendSensor> backend = co_await _page.indicators().retrieveSectionSensors(indicator);
    // The sensors are the section's they were asked for: after a switch of the area or the
    // section the chart would show them under another one.
    if (!alive() || selectedId() != sectionId)
        co_return;
    // With no section sensors to show, the chart uses those the indicators part holds under this
    // name. The final flag below is then false, and the ids are taken from the same fallback list.
    const QList<Sensors> chartSensors =
        backend.isEmpty() ? _page.indicators().getListOfSensorsByDisplayName(indicator) : areaPageChartSensorsOf(backend);
    _openSpecificChart(buildSpecificChartArgs(indicator, PlotQueryLists::allSourceTypes(), std::nullopt, chartSensors,
                                              resolveSensorIdsForChartRequest(backend, chartSensors), !backend.isEmpty()));
}

// The immediate form of the group chart: it uses the sensors already held and awaits nothing, so
// it needs no check for a changed section. An empty id list is passed on as such and not turned
// into nullopt.
void InnerPageChartNavigation::getToGroupSensorChartPage(const QString &indicator)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    const QList<Sensors> chartSensors = _page.indicators().getListOfSensorsByDisplayName(indicator);
    _openSpecificChart(buildSpecificChartArgs(indicator, PlotQueryLists::allSourceTypes(), std::nullopt, chartSensors,
                                              areaPageChartSensorIds(chartSensors)));
}

void InnerPageChartNavigation::getToSectionSensorsChartPage(const QString &indicator)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    // One copy feeds both lists below, so sensors and ids come from the same state. The id list
    // leaves out blank ids, so the two need not match by position.
    const QList<BackendSensor> held = _page.indicators().sectionSensors.value();
    _openSpecificChart(buildSpecificChartArgs(indicator, PlotQueryLists::allSourceTypes(), std::nullopt,
                                              areaPageChartSensorsOf(held), areaPageBackendSensorIds(held)));
}

// Takes the mark from the sensor itself and narrows the list and the ids to this one sensor.
// getToSectionSensorChartPage also ends here after converting its backend sensor.
void InnerPageChartNavigation::getToOneSensorChartPage(const Sensors &sensor)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    _openSpecificChart(buildSpecificChartArgs(sensor.indicatorCode, PlotQueryLists::allSourceTypes(), sensor,
                                              QList<Sensors>{sensor}, QList<QString>{sensor.sensorId}));
}

// Asks for calculated values only and gives no sensor, list or ids. The tag is the sole difference
// from the Web form further down.
void InnerPageChartNavigation::getToCalculatedIndicatorChartPage(const QString &indicator)
{
    areaPageNavigationChartTag() = areaPageWarmhousePageTag;
    _openSpecificChart(buildSpecificChartArgs(indicator, {SourceType::calculated}));
}

// No indicator is given, so the mark stays empty while all source types are requested.
void InnerPageChartNavigation::getToUserInputSensorChartPage()
{
    areaPageNavigationChartTag() = areaPageWarmhousePageTag;
    _openSpecificChart(buildSpecificChartArgs(QString(), PlotQueryLists::allSourceTypes()));
}

void InnerPageChartNavigation::getToCalculatedIndicatorChartPageWeb(const QString &indicator)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    _openSpecificChart(buildSpecificChartArgs(indicator, {SourceType::calculated}));
}

// Opens a chart centred on a monitoring entry: besides the usual area, section and sensors it
// carries a focus date and parameter key and permits manual edits. These have no place in
// buildSpecificChartArgs, so the arguments are filled here. On a narrow screen it opens as a page,
// despite the name.
void InnerPageChartNavigation::openMonitoringChartOverlay(const QDateTime &focusDate, const QString &indicator,
                                                                const QString &monitoringParameterKey,
                                                                const QList<SourceType> &sourceTypes)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    SpecificChartNavigationArgs args;
    args.growingArea = _page.currentGrowingAreaOrNull().value_or(GrowingAreaModel{});
    args.section = _page.selectedSection.value();
    args.mark = indicator;
    args.sensors = _page.indicators().getListOfSensorsByDisplayName(indicator);
    args.sourceTypes = sourceTypes;
    args.focusDate = focusDate;
    args.monitoringParameterKey = monitoringParameterKey;
    args.allowMonitoringManualEdit = true;
    _openSpecificChart(args.toMap());
}

// The single exit of the specific-chart openers, which chooses between overlay and route. In the
// wide case the hook has to receive the arguments first, because showCustomOverlayForChart is
// given none and may only rebuild a panel that is already open.
void InnerPageChartNavigation::_openSpecificChart(const QVariantMap &arguments)
{
    if (CustomSizeSelection::isMoreThen550()) {
        if (InnerPageHooks::installed().initialiseSpecificChart)
            InnerPageHooks::installed().initialiseSpecificChart(arguments);
        showCustomOverlayForChart();
        return;
    }
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::groupSensorChartPage, arguments);
}

// Opens the charts with an empty sensor list and box id. A wide screen shows them as a sub-page
// within the tab, a narrow one as a route of their own, which does not enter the sub-page history.
void InnerPageChartNavigation::openAllSensorsCharts()
{
    const QVariantMap arguments{{QStringLiteral("sensors"), QVariant::fromValue(QList<Sensors>())},
                                {QStringLiteral("boxUid"), QString()}};
    if (CustomSizeSelection::isMoreThen550()) {
        if (InnerPageHooks::installed().initialiseAllSensorsCharts)
            InnerPageHooks::installed().initialiseAllSensorsCharts(arguments);
        setNewNavigation(allSensorsSubPage, arguments);
        return;
    }
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::chartForAllSensorsPage, arguments);
}

void InnerPageChartNavigation::showCustomOverlayForChart()
{
    // A second chart reuses the open entry and only rebuilds its panel, so the single stored
    // pointer still refers to the overlay on screen.
    if (_chartOverlayEntry) {
        isChartOverlayVisible = true;
        if (auto *panel = qobject_cast<ChartOverlayPanel *>(_chartOverlayEntry->content()))
            panel->rebuild();
        return;
    }
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    isChartOverlayVisible = true;
    OverlayOptions options;
    options.kind = OverlayKind::Entry;
    options.modal = true;
    // With dismissal by the barrier off, a tap arrives as barrierTapped and goes through
    // removeCustomChartOverlay, which also clears the flag and runs the hook.
    options.barrierDismissible = false;
    options.placement = [](const QRect &area, const QWidget &) {
        // Places the panel against the bottom edge. bottom() is the last row inside the area, so 1
        // is added: for rows 100 to 699 and a height of 400, the top is 699 - 400 + 1 = 300 and
        // the last row is 699.
        return QRect(area.left(), area.bottom() - chartOverlayHeight + 1, area.width(), chartOverlayHeight);
    };
    _chartOverlayEntry = navigator->overlay().show([] { return new ChartOverlayPanel(); }, options);
    if (_chartOverlayEntry) {
        // Tied to the page, which owns this part: no tap reaches a part that is gone.
        QObject::connect(_chartOverlayEntry, &OverlayEntry::barrierTapped, &_page, [this] { removeCustomChartOverlay(); });
    }
}

void InnerPageChartNavigation::removeCustomChartOverlay()
{
    if (OverlayEntry *entry = _chartOverlayEntry) {
        // Forgetting the entry before closing it keeps a nested call from closing it again. The
        // flag and the hook below are handled even when there was no entry.
        _chartOverlayEntry = nullptr;
        entry->close();
    }
    isChartOverlayVisible = false;
    if (InnerPageHooks::installed().removeSpecificChart)
        InnerPageHooks::installed().removeSpecificChart();
}

// For callers that do not know whether a chart is open. Unlike removeCustomChartOverlay, it does
// not run the removal hook when there is nothing to remove.
void InnerPageChartNavigation::closeChartOverlayIfOpen()
{
    if (_chartOverlayEntry || isChartOverlayVisible.value())
        removeCustomChartOverlay();
}

void InnerPageChartNavigation::getToSectionSensorChartPage(const BackendSensor &sensor)
{
    getToOneSensorChartPage(Sensors::fromBackendSensor(sensor));
}

// --- sub-pages -------------------------------------------------------------------------

void InnerPageChartNavigation::updateSubPage(const QString &name)
{
    // Set before the page's signal is emitted, since views rebuilt by that signal look at this
    // value.
    subPage = name;
    emit _page.subPageUpdated();
}

void InnerPageChartNavigation::setNewNavigation(const QString &name, const QVariant &arguments)
{
    QList<QVariantMap> stack = subPageStack.value();
    // Guards against a repeated tap adding the same sub-page twice, which would take two steps
    // back to leave. The arguments are not compared, so the entry on top keeps its old ones.
    if (!stack.isEmpty() && stack.last().value(QStringLiteral("route")).toString() == name)
        return;
    stack.append(areaPageSubPageEntry(name, arguments));
    // The stack is replaced before updateSubPage announces the change, so listeners find the
    // history and the current name in agreement.
    subPageStack = stack;
    updateSubPage(name);
}

void InnerPageChartNavigation::backNavigation()
{
    QList<QVariantMap> stack = subPageStack.value();
    // At the root there is no sub-page to leave, so the navigator goes back instead and the stack
    // stays as it is. Otherwise the top is dropped: root, sensors becomes root, and root is shown.
    if (stack.size() <= 1) {
        if (Navigator *navigator = Navigator::instance())
            navigator->back();
        return;
    }
    stack.removeLast();
    subPageStack = stack;
    updateSubPage(stack.last().value(QStringLiteral("route")).toString());
}

// Discards the whole history at once and announces the root even if it was already showing, so the
// views rebuild in either case.
void InnerPageChartNavigation::resetSubPages()
{
    subPageStack = QList<QVariantMap>{areaPageSubPageEntry(innerPageSubPage)};
    updateSubPage(innerPageSubPage);
}

QCoro::Task<> InnerPageChartNavigation::openIndicatorSensorsPage(QString indicator)
{
    // Must come before the fetch, which reads the indicator from there. The sub-page is pushed
    // before the await, so it is on screen while the sensors load.
    _page.indicators().currentIndicator = indicator;
    setNewNavigation(indicatorSensorsSubPage);
    co_await _page.indicators().fetchSectionSensorsForCurrentIndicator();
}

void InnerPageChartNavigation::openSectionSensorsSettingsPage()
{
    // Opens the settings only if the access hook exists and agrees. The order matters, since the
    // second test calls the hook.
    if (!InnerPageHooks::installed().hasAccessWithPopUp || !InnerPageHooks::installed().hasAccessWithPopUp())
        return;
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::sectionSensorsSettingsPage);
}

void InnerPageChartNavigation::openVpdInfoBottomSheet()
{
    // Tested before the sheet is created, so no widget is allocated when there is no navigator.
    if (!Navigator::instance())
        return;
    showCustomBottomSheet(new FormulaNoValueBottomSheet(CustomSizeSelection::isMoreThen550()), 0.75);
}

void InnerPageChartNavigation::openVpdFormulaBottomSheet()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    // Removes whatever overlay is on top, such as the info sheet this may be opened from, so that
    // the formula sheet takes its place. It has to precede the next line.
    navigator->overlay().closeTopmost();
    showCustomBottomSheet(new FormulaBottomSheet(CustomSizeSelection::isMoreThen550()), 0.75);
}
