// Chart navigation of the indicators tab: the chart of one indicator or sensor (the wide
// overlay or its page), the charts of all indicators, and the tab's sub-page history.

#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"

#include "common/domain/scada/sensors_repository.h"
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

// Values of the chart tag. The calculated-indicator page and the user-input page set this one, and
// the other openers of a specific chart set the sensor tag below.
const QString areaPageWarmhousePageTag = QStringLiteral("warmhouse_page");
const QString areaPageInnerSensorPageTag = QStringLiteral("inner_sensor_page");

// Holds the tag in a function-local static, so all controllers in the process share one value. It
// is returned by reference because the openers assign through it, and it reads as the sensor tag
// until one of them has run.
QString &areaPageNavigationChartTag()
{
    static QString tag = areaPageInnerSensorPageTag;
    return tag;
}

const QList<SourceType> areaPageAllSourceTypes{SourceType::sensor, SourceType::manual, SourceType::meteo, SourceType::calculated};

// Builds one entry of the sub-page stack. setNewNavigation and backNavigation look the name up
// under the same "route" key, so a key changed only here would make them read an empty name.
QVariantMap areaPageSubPageEntry(const QString &route, const QVariant &arguments = {})
{
    return {{QStringLiteral("route"), route}, {QStringLiteral("arguments"), arguments}};
}

// Strips surrounding whitespace and drops ids that are blank after it. Order and duplicates are
// kept: {" a ", "", "a"} becomes {"a", "a"}.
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

// Converts one to one and in order, without dropping sensors whose id is blank, so this list can
// be longer than the id list built from the same sensors.
QList<Sensors> areaPageChartSensorsOf(const QList<BackendSensor> &backend)
{
    QList<Sensors> result;
    for (const BackendSensor &sensor : backend)
        result.append(Sensors::fromBackendSensor(sensor));
    return result;
}

} // namespace

// --- charts and sub-pages --------------------------------------------------------------

QString InnerGrowingAreaPageController::currentNavigationChart()
{
    // Reports the tag left by the last opener. removeCustomChartOverlay does not reset it, so it
    // describes the last chart asked for and not whether one is open.
    return areaPageNavigationChartTag();
}

// Packs the page's current area and section with the caller's choice into the argument map. With
// no open area a default-constructed model stands in, so a chart can still be requested before the
// first load. The optional arguments keep "not given" apart from "given but empty".
QVariantMap InnerGrowingAreaPageController::buildSpecificChartArgs(const QString &indicator,
                                                                   const QList<SourceType> &sourceTypes,
                                                                   std::optional<Sensors> sensor,
                                                                   std::optional<QList<Sensors>> sensorsLocal,
                                                                   std::optional<QList<QString>> sensorIds,
                                                                   bool hasSectionSensors) const
{
    SpecificChartNavigationArgs args;
    args.growingArea = currentGrowingAreaOrNull().value_or(GrowingAreaModel{});
    args.section = selectedSection.value();
    args.mark = indicator;
    args.sensor = std::move(sensor);
    args.sensors = std::move(sensorsLocal);
    args.sourceTypes = sourceTypes;
    args.sensorIds = std::move(sensorIds);
    args.hasSectionSensors = hasSectionSensors;
    return args.toMap();
}

// Picks the ids by whether the backend list itself is empty, not by whether it has usable ids. One
// backend sensor with a blank id therefore gives nullopt, even if chartSensors holds good ids. An
// empty result also becomes nullopt and not an empty list.
std::optional<QList<QString>>
InnerGrowingAreaPageController::resolveSensorIdsForChartRequest(const QList<BackendSensor> &backend,
                                                                const QList<Sensors> &chartSensors)
{
    const QList<QString> ids = backend.isEmpty() ? areaPageChartSensorIds(chartSensors) : areaPageBackendSensorIds(backend);
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

// Returns an empty list in three cases: no selected section, an empty indicator (both without a
// request) and a failed request. The caller cannot tell these from a section that has no sensors.
QCoro::Task<QList<BackendSensor>> InnerGrowingAreaPageController::_retrieveSectionSensorsForIndicator(QString indicator)
{
    if (!selectedSection.value() || indicator.isEmpty())
        co_return QList<BackendSensor>();
    const SensorsRepository repository = _sensorsRepository();
    const auto result = co_await repository.retrieveSensorsSection(indicator, selectedSection.value()->id);
    co_return result.isSuccess() ? QList<BackendSensor>(result.value()) : QList<BackendSensor>();
}

// Asks for the section's sensors before opening the chart. The indicator is taken by value because
// the coroutine still needs it after the await, when a caller's string may be gone. The tag
// changes at once, so it already has its new value while the request runs.
QCoro::Task<> InnerGrowingAreaPageController::openGroupSensorChartPageWeb(QString indicator)
{
    const auto alive = aliveGuard();
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    const QList<BackendSensor> backend = co_await _retrieveSectionSensorsForIndicator(indicator);
    // The controller may have been destroyed during the await, so no member may be touched before
    // this test.
    if (!alive())
        co_return;
    // An empty reply, which includes a failed request, falls back to the sensors already known
    // under this indicator. The last argument below then is false, marking that the sensors did
    // not come from the section request.
    const QList<Sensors> chartSensors =
        backend.isEmpty() ? getListOfSensorsByDisplayName(indicator) : areaPageChartSensorsOf(backend);
    _openSpecificChart(buildSpecificChartArgs(indicator, areaPageAllSourceTypes, std::nullopt, chartSensors,
                                              resolveSensorIdsForChartRequest(backend, chartSensors), !backend.isEmpty()));
}

// Opens the group chart from sensors already held, with no request and no wait. The ids are passed
// even when there are none, so the arguments then carry an empty list where
// openGroupSensorChartPageWeb would pass nullopt.
void InnerGrowingAreaPageController::getToGroupSensorChartPage(const QString &indicator)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    const QList<Sensors> chartSensors = getListOfSensorsByDisplayName(indicator);
    _openSpecificChart(buildSpecificChartArgs(indicator, areaPageAllSourceTypes, std::nullopt, chartSensors,
                                              areaPageChartSensorIds(chartSensors)));
}

void InnerGrowingAreaPageController::getToSectionSensorsChartPage(const QString &indicator)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    _openSpecificChart(buildSpecificChartArgs(indicator, areaPageAllSourceTypes, std::nullopt, areaPageChartSensorsOf(sectionSensors.value()),
                                              areaPageBackendSensorIds(sectionSensors.value())));
}

// The one sensor is passed three ways: as the single sensor, as a one-element list and by its id.
// Its id goes in as it is, without the trimming the group charts apply.
void InnerGrowingAreaPageController::getToOneSensorChartPage(const Sensors &sensor)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    _openSpecificChart(buildSpecificChartArgs(sensor.indicatorCode, areaPageAllSourceTypes, sensor, QList<Sensors>{sensor},
                                              QList<QString>{sensor.sensorId}));
}

// Limits the chart to the calculated source and names no sensors. The Web variant below sends the
// same arguments and differs only in the tag it sets.
void InnerGrowingAreaPageController::getToCalculatedIndicatorChartPage(const QString &indicator)
{
    areaPageNavigationChartTag() = areaPageWarmhousePageTag;
    _openSpecificChart(buildSpecificChartArgs(indicator, {SourceType::calculated}));
}

// Passes an empty indicator with all source types, so the chart is not tied to one mark.
void InnerGrowingAreaPageController::getToUserInputSensorChartPage()
{
    areaPageNavigationChartTag() = areaPageWarmhousePageTag;
    _openSpecificChart(buildSpecificChartArgs(QString(), areaPageAllSourceTypes));
}

void InnerGrowingAreaPageController::getToCalculatedIndicatorChartPageWeb(const QString &indicator)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    _openSpecificChart(buildSpecificChartArgs(indicator, {SourceType::calculated}));
}

// Fills the arguments directly because buildSpecificChartArgs has no parameters for the focus
// date, the monitoring key and the manual-edit permission. Of the sensor fields only the list is
// set here.
void InnerGrowingAreaPageController::openMonitoringChartOverlay(const QDateTime &focusDate, const QString &indicator,
                                                                const QString &monitoringParameterKey,
                                                                const QList<SourceType> &sourceTypes)
{
    areaPageNavigationChartTag() = areaPageInnerSensorPageTag;
    SpecificChartNavigationArgs args;
    args.growingArea = currentGrowingAreaOrNull().value_or(GrowingAreaModel{});
    args.section = selectedSection.value();
    args.mark = indicator;
    args.sensors = getListOfSensorsByDisplayName(indicator);
    args.sourceTypes = sourceTypes;
    args.focusDate = focusDate;
    args.monitoringParameterKey = monitoringParameterKey;
    args.allowMonitoringManualEdit = true;
    _openSpecificChart(args.toMap());
}

// On a wide screen the arguments reach the chart only through the hook, since the overlay panel is
// created without any. The hook must therefore run before the overlay is shown or rebuilt. On a
// narrow screen the arguments travel with the route.
void InnerGrowingAreaPageController::_openSpecificChart(const QVariantMap &arguments)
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

void InnerGrowingAreaPageController::openAllSensorsCharts()
{
    const QVariantMap arguments{{QStringLiteral("sensors"), QVariant::fromValue(QList<Sensors>())},
                                {QStringLiteral("boxUid"), QString()}};
    if (CustomSizeSelection::isMoreThen550()) {
        if (InnerPageHooks::installed().initialiseAllSensorsCharts)
            InnerPageHooks::installed().initialiseAllSensorsCharts(arguments);
        // On a wide screen the charts become a sub-page of the tab, so backNavigation leads back
        // from them. If that sub-page is already on top this call changes nothing, though the hook
        // above has run again.
        setNewNavigation(allSensorsSubPage, arguments);
        return;
    }
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::chartForAllSensorsPage, arguments);
}

// Keeps at most one chart overlay. If one is open, its panel is rebuilt in place to pick up the
// arguments just handed to the hook, and no second entry is stacked over it.
void InnerGrowingAreaPageController::showCustomOverlayForChart()
{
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
    // The barrier does not close the entry by itself. Its tap is connected below to
    // removeCustomChartOverlay, so the visible flag and the removal hook follow the close.
    options.barrierDismissible = false;
    options.placement = [](const QRect &area, const QWidget &) {
        // Docks the panel to the lower edge at full width. QRect::bottom() is top + height - 1,
        // hence the + 1: in an area 800 high starting at 0, bottom is 799, and a panel 500 high
        // would start at 300 and end at 799.
        return QRect(area.left(), area.bottom() - chartOverlayHeight + 1, area.width(), chartOverlayHeight);
    };
    const QPointer<InnerGrowingAreaPageController> self(this);
    _chartOverlayEntry = navigator->overlay().show([] { return new ChartOverlayPanel(); }, options);
    if (_chartOverlayEntry) {
        connect(_chartOverlayEntry, &OverlayEntry::barrierTapped, this, [self] {
            if (self)
                self->removeCustomChartOverlay();
        });
    }
}

void InnerGrowingAreaPageController::removeCustomChartOverlay()
{
    if (OverlayEntry *entry = _chartOverlayEntry) {
        // The field is cleared before close(), so a call that comes back here while the entry is
        // closing finds none and does not close it twice.
        _chartOverlayEntry = nullptr;
        entry->close();
    }
    isChartOverlayVisible = false;
    if (InnerPageHooks::installed().removeSpecificChart)
        InnerPageHooks::installed().removeSpecificChart();
}

void InnerGrowingAreaPageController::closeChartOverlayIfOpen()
{
    // Tests both the entry and the flag, so a flag left set without an entry is cleared too. When
    // neither is set, the removal hook is not run.
    if (_chartOverlayEntry || isChartOverlayVisible.value())
        removeCustomChartOverlay();
}

void InnerGrowingAreaPageController::updateSubPage(const QString &name)
{
    // The name is stored before the signal, so a view that rebuilds on it reads the new sub-page.
    subPage = name;
    emit subPageUpdated();
}

// Pushes a sub-page unless it is already on top, in which case new arguments are dropped as well.
// Only the top is compared: with A, B on the stack, opening B does nothing, while opening A gives
// A, B, A.
void InnerGrowingAreaPageController::setNewNavigation(const QString &name, const QVariant &arguments)
{
    QList<QVariantMap> stack = subPageStack.value();
    if (!stack.isEmpty() && stack.last().value(QStringLiteral("route")).toString() == name)
        return;
    stack.append(areaPageSubPageEntry(name, arguments));
    subPageStack = stack;
    updateSubPage(name);
}

void InnerGrowingAreaPageController::backNavigation()
{
    QList<QVariantMap> stack = subPageStack.value();
    // The last entry is the tab's root and is not popped; from there going back leaves the page
    // through the navigator. With two or more entries one remains after the removal, so last()
    // below is valid.
    if (stack.size() <= 1) {
        if (Navigator *navigator = Navigator::instance())
            navigator->back();
        return;
    }
    stack.removeLast();
    subPageStack = stack;
    updateSubPage(stack.last().value(QStringLiteral("route")).toString());
}

void InnerGrowingAreaPageController::_resetSubPages()
{
    subPageStack = QList<QVariantMap>{areaPageSubPageEntry(innerPageSubPage)};
    updateSubPage(innerPageSubPage);
}

QCoro::Task<> InnerGrowingAreaPageController::openIndicatorSensorsPage(QString indicator)
{
    // The fetch takes no argument and works for the current indicator, so this must be set first.
    // The sub-page opens before the await and does not wait for the reply.
    currentIndicator = indicator;
    setNewNavigation(indicatorSensorsSubPage);
    co_await fetchSectionSensorsForCurrentIndicator();
}

void InnerGrowingAreaPageController::openSectionSensorsSettingsPage()
{
    // A hook that is not installed counts as a refusal, and the first test keeps it from being
    // called.
    if (!InnerPageHooks::installed().hasAccessWithPopUp || !InnerPageHooks::installed().hasAccessWithPopUp())
        return;
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::sectionSensorsSettingsPage);
}

void InnerGrowingAreaPageController::openVpdInfoBottomSheet()
{
    if (!Navigator::instance())
        return;
    showCustomBottomSheet(new FormulaNoValueBottomSheet(CustomSizeSelection::isMoreThen550()), 0.75);
}

void InnerGrowingAreaPageController::openVpdFormulaBottomSheet()
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    // The topmost overlay is closed before the new sheet is shown; in the opposite order the call
    // could close the new sheet.
    navigator->overlay().closeTopmost();
    showCustomBottomSheet(new FormulaBottomSheet(CustomSizeSelection::isMoreThen550()), 0.75);
}
