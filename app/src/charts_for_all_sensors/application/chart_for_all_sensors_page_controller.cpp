/*
 * Loads the plots of all indicators for the selected section, keeps a state per indicator code,
 * and derives the visible charts, value cards and selection from it. An all-indicators request
 * puts the listed marks back to 12 hours; a range choice reloads a single mark. Both kinds take a
 * number from one counter and store it per mark, and a reply is applied only where its number
 * still stands, so a late reply cannot overwrite newer data. Replies pass through applyPlotItem
 * and setListForMark, which group the values, set the axis and rebuild the cards.
 */
#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"

#include "charts/data/plot_query_lists.h"
#include "charts/data/range_model.h"
#include "charts_for_all_sensors/application/all_sensors_charts_hooks.h"
#include "common/converters/chart_stage_transition_mapper.h"
#include "common/data/api_client.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcAllSensorsCharts, "ChartForAllSensorsPageController", QtInfoMsg)

namespace {

std::optional<SectionModel> selectedSection()
{
    const AllSensorsChartsHooks &hooks = AllSensorsChartsHooks::installed();
    return hooks.selectedSection ? hooks.selectedSection() : std::nullopt;
}

MeasurementsPlotRequest plotRequest(const QString &sectionId, const QList<QString> &indicators, const QString &key)
{
    const PlotRange range = RangeModelHelper::buildPlotRange(key);
    MeasurementsPlotRequest request;
    request.sectionId = sectionId;
    request.indicators = indicators;
    // buildPlotRange works in the area's wall clock, so both ends are converted here. It reads the
    // current time on each call, so a repeated request covers a window that ends later.
    request.start = GrowingAreaTimeConverter::toBackendUtc(range.start);
    request.end = GrowingAreaTimeConverter::toBackendUtc(range.end);
    request.step = range.stepMinutes;
    request.sourceTypes = PlotQueryLists::allSourceTypes();
    return request;
}

// A stage transition in the area's wall clock, with the stage's name.
struct LocalTransition {
    QString name;
    DateTime start;
};

} // namespace

ChartForAllSensorsPageController::ChartForAllSensorsPageController(std::optional<RetryOptions> retryOptions)
    : _repository(MeasurementsProvider(ApiClient::instance().httpClient(),
                                       retryOptions.value_or(MeasurementsProvider::defaultRetryOptions())))
{
}

ChartForAllSensorsPageController::~ChartForAllSensorsPageController() = default;

// The five ranges that count straight back from now; the custom range, which starts at a midnight,
// is left out.
const QStringList &ChartForAllSensorsPageController::rangeKeys()
{
    static const QStringList keys{RangeKeys::hours12, RangeKeys::hours24, RangeKeys::hours72, RangeKeys::days7,
                                  RangeKeys::days30};
    return keys;
}

ChartForAllSensorsPageController *ChartForAllSensorsPageController::findOrRegister(ControllerRegistry &registry)
{
    if (registry.isRegistered<ChartForAllSensorsPageController>())
        return registry.find<ChartForAllSensorsPageController>();
    return registry.put(std::make_unique<ChartForAllSensorsPageController>());
}

// A controller already registered is initialised again at once with the new arguments. A new one
// only stores them for onInit, which has to happen before it is moved into the registry.
ChartForAllSensorsPageController *ChartForAllSensorsPageController::initialiseIn(ControllerRegistry &registry,
                                                                                 const QVariantMap &arguments)
{
    if (registry.isRegistered<ChartForAllSensorsPageController>()) {
        ChartForAllSensorsPageController *controller = registry.find<ChartForAllSensorsPageController>();
        controller->initialization(arguments);
        return controller;
    }
    auto controller = std::make_unique<ChartForAllSensorsPageController>();
    controller->_startArguments = arguments;
    return registry.put(std::move(controller));
}

// --- lifecycle ---

void ChartForAllSensorsPageController::onInit()
{
    // Arguments stored by initialiseIn win over the navigator's. Without a navigator the map is
    // empty, and so is the sensor list.
    if (_startArguments) {
        initialization(*_startArguments);
        return;
    }
    const Navigator *navigator = Navigator::instance();
    initialization(navigator ? navigator->arguments() : QVariantMap());
}

void ChartForAllSensorsPageController::onClose()
{
    // Two tokens are in use: _closing covers the requests of single marks, _allRequestToken the
    // all-indicators request.
    const QString reason = QStringLiteral("ChartForAllSensorsPageController closed");
    _closing.cancel(reason);
    _allRequestToken.cancel(reason);
}

// A superseded all-indicators request would have its reply dropped; it is stopped on the
// wire as well, so a section switch does not leave a second 40-indicator reply in flight.
CancelToken ChartForAllSensorsPageController::replaceAllRequestToken()
{
    _allRequestToken.cancel(QStringLiteral("a newer all-indicators request"));
    _allRequestToken = CancelToken();
    return _allRequestToken;
}

// Can run more than once on the same controller. The "sensors" argument counts only if it holds
// exactly a QList<Sensors>; a missing value or another type empties the list. _initialized has to
// be set before the launch, because the fetch tests it on entry and returns when it is false.
void ChartForAllSensorsPageController::initialization(const QVariantMap &arguments)
{
    const QVariant given = arguments.value(QStringLiteral("sensors"));
    sensors = given.metaType() == QMetaType::fromType<QList<Sensors>>()
        ? given.value<QList<Sensors>>()
        : QList<Sensors>();
    _initialized = true;
    for (const QString &code : PlotQueryLists::allIndicatorCodes())
        initMark(code);
    launch(fetchPlotForAllIndicators(), QStringLiteral("ChartForAllSensorsPageController.fetchPlotForAllIndicators"));
}

void ChartForAllSensorsPageController::initMark(const QString &code)
{
    mark(code);
}

// Creates the state on first access, with the 12-hour range and the current area time. Each state
// is a heap object of its own, so a reference to it stays valid when other codes are added.
MarkState &ChartForAllSensorsPageController::mark(const QString &code)
{
    auto found = _marks.find(code);
    if (found == _marks.end()) {
        auto state = std::make_unique<MarkState>();
        state->rangeKey = RangeKeys::hours12;
        state->selectedTime = GrowingAreaTimeConverter::now();
        found = _marks.emplace(code, std::move(state)).first;
    }
    return *found->second;
}

// Counterpart of mark for const readers: gives null for an unknown code and never creates a state.
const MarkState *ChartForAllSensorsPageController::findMark(const QString &code) const
{
    const auto found = _marks.find(code);
    return found == _marks.end() ? nullptr : found->second.get();
}

QString ChartForAllSensorsPageController::rangeKeyOf(const QString &code) const
{
    const MarkState *state = findMark(code);
    return state ? state->rangeKey.value() : RangeKeys::hours12;
}

std::optional<MinMaxRange> ChartForAllSensorsPageController::axisBounds(const QString &code) const
{
    const auto found = _axisBounds.constFind(code);
    return found == _axisBounds.constEnd() ? std::nullopt : std::optional<MinMaxRange>(*found);
}

// --- loading ---

QCoro::Task<> ChartForAllSensorsPageController::fetchPlotForAllIndicators()
{
    if (!_initialized)
        co_return;
    // Taken before the await, because the controller may be destroyed while the reply is pending
    // and no member may be touched after that.
    const auto alive = aliveGuard();
    // Requests for a single mark draw from the same counter, so the number in _markRequest tells
    // which request of either kind claimed a mark last.
    const quint64 request = ++_requestCounter;
    const std::optional<SectionModel> section = selectedSection();
    if (!section || section->id.isEmpty()) {
        qCInfo(lcAllSensorsCharts).noquote() << "Plot request skipped: section is null/empty";
        // A skip ends a request still running: its reply is dropped and its loaders stop.
        if (_allRequestRunning) {
            for (const QString &code : PlotQueryLists::allIndicatorCodes()) {
                // Only marks the running all-indicators request still owns are taken over; a mark
                // reloading on its own keeps its number and its loader.
                if (_markRequest.value(code) == _allRequest) {
                    _markRequest[code] = request;
                    mark(code).isLoading = false;
                }
            }
        }
        // Makes a reply still pending fail the comparison after its await.
        _allRequest = request;
        replaceAllRequestToken();
        finishAllRequest();
        co_return;
    }
    _allRequest = request;
    std::optional<CancelToken> token = replaceAllRequestToken();
    _allRequestRunning = true;
    isLoading = true;
    // The range is fixed, so a range chosen earlier for a single mark is dropped; the loop below
    // sets rangeKey to match.
    MeasurementsPlotRequest query = plotRequest(section->id, PlotQueryLists::allIndicatorCodes(), RangeKeys::hours12);
    for (const QString &code : PlotQueryLists::allIndicatorCodes()) {
        MarkState &state = mark(code);
        state.rangeKey = RangeKeys::hours12;
        state.isLoading = true;
        // Claiming the mark also makes the reply to an earlier request for this mark alone stale.
        _markRequest[code] = request;
        clearMark(code);
    }
    auto result = co_await _repository.getMeasurementsPlot(std::move(query), std::move(token));
    if (!alive())
        co_return;
    if (request != _allRequest)
        co_return; // a newer all-indicators request or a skip owns the list now
    if (result.isSuccess()) {
        const QList<MeasurementPlotItem> &items = result.value();
        // Holds pointers into result, which must outlive the loop below. If an indicator comes
        // twice, the later item wins.
        QHash<QString, const MeasurementPlotItem *> byCode;
        for (const MeasurementPlotItem &item : items)
            byCode.insert(item.indicator, &item);
        for (const QString &code : PlotQueryLists::allIndicatorCodes()) {
            // A mark may have been claimed by its own range request meanwhile, for example after
            // startGrowingAreaReload switched its loader off. That request then delivers the mark,
            // and this reply leaves it alone.
            if (_markRequest.value(code) == request)
                applyPlotItem(code, byCode.value(code, nullptr));
        }
        isAllRequestFailed = false;
        qCInfo(lcAllSensorsCharts).noquote()
            << QStringLiteral("Plot(all indicators) success: items=%1, range=%2").arg(items.size()).arg(RangeKeys::hours12);
    } else {
        for (const QString &code : PlotQueryLists::allIndicatorCodes()) {
            if (_markRequest.value(code) != request)
                continue;
            // Has to come before the flag is raised, since clearMark resets hasFailed.
            clearMark(code);
            mark(code).hasFailed = true;
            mark(code).isLoading = false;
        }
        isAllRequestFailed = true;
        qCInfo(lcAllSensorsCharts).noquote() << QStringLiteral("Plot(all indicators) failure: range=%1, error=%2")
                                                    .arg(RangeKeys::hours12, result.failure().message());
    }
    finishAllRequest();
}

// Shared end of a completed and a skipped request. A superseded request must not get here, or it
// would switch off the loading flags of its successor.
void ChartForAllSensorsPageController::finishAllRequest()
{
    _allRequestRunning = false;
    isLoading = false;
    isGrowingAreaReloading = false;
}

QCoro::Task<> ChartForAllSensorsPageController::updateChartsFromHousekindSelector()
{
    const auto alive = aliveGuard();
    co_await fetchPlotForAllIndicators();
    if (!alive())
        co_return;
}

void ChartForAllSensorsPageController::updateSensors()
{
    const AllSensorsChartsHooks &hooks = AllSensorsChartsHooks::installed();
    // Without the hook the current list is kept, so sensors handed to initialization survive.
    if (!hooks.sensors)
        return;
    try {
        sensors = hooks.sensors();
    } catch (...) {
        // The previous list stays; the charts then fall back as they would without sensors.
    }
}

// Empties the marks ahead of a reload but starts no request itself. The two page-wide flags raised
// here are lowered by finishAllRequest, so a fetch has to follow. The marks' own loaders go off,
// which lets selectRangeForMark accept a choice in between.
void ChartForAllSensorsPageController::startGrowingAreaReload()
{
    isGrowingAreaReloading = true;
    isLoading = true;
    for (const QString &code : PlotQueryLists::allIndicatorCodes()) {
        clearMark(code);
        mark(code).isLoading = false;
    }
}

// A choice made while the mark is loading is dropped, key included. Without a section the new key
// is kept, but nothing is requested and the shown values stay. Both strings are taken by value
// because the coroutine goes on after the caller's statement has ended, when a reference could
// dangle.
QCoro::Task<> ChartForAllSensorsPageController::selectRangeForMark(QString code, QString rangeKey)
{
    MarkState &state = mark(code);
    if (state.isLoading.value())
        co_return;
    state.rangeKey = rangeKey;
    const std::optional<SectionModel> section = selectedSection();
    if (!section || section->id.isEmpty()) {
        state.isLoading = false;
        co_return;
    }
    const auto alive = aliveGuard();
    const quint64 request = ++_requestCounter;
    // From here on neither an older reply for this mark nor a pending all-indicators reply is
    // applied to it.
    _markRequest[code] = request;
    MeasurementsPlotRequest query = plotRequest(section->id, {code}, rangeKey);
    // Raised before the values are cleared, so getVisibleMarks still lists a mark that has no
    // sensor to keep it there.
    state.isLoading = true;
    clearMark(code);
    std::optional<CancelToken> token = _closing;
    auto result = co_await _repository.getMeasurementsPlot(std::move(query), std::move(token));
    if (!alive() || _markRequest.value(code) != request)
        co_return;
    if (result.isSuccess()) {
        const QList<MeasurementPlotItem> &items = result.value();
        const auto item = std::find_if(items.cbegin(), items.cend(),
                                       [&code](const MeasurementPlotItem &i) { return i.indicator == code; });
        applyPlotItem(code, item == items.cend() ? nullptr : &*item);
        qCInfo(lcAllSensorsCharts).noquote() << QStringLiteral("Plot(mark) success: mark=%1, items=%2, mapped=%3, range=%4")
                                                    .arg(code)
                                                    .arg(items.size())
                                                    .arg(mark(code).series.value().values.size())
                                                    .arg(rangeKey);
    } else {
        clearMark(code);
        mark(code).hasFailed = true;
        qCInfo(lcAllSensorsCharts).noquote() << QStringLiteral("Plot(mark) failure: mark=%1, range=%2, error=%3")
                                                    .arg(code, rangeKey, result.failure().message());
    }
    mark(code).isLoading = false;
}

// A null item means the reply held nothing for this code. The mark then ends empty but not failed,
// with the default axis of 0 to 100.
void ChartForAllSensorsPageController::applyPlotItem(const QString &code, const MeasurementPlotItem *item)
{
    const QList<MeasurementIndicatorLimit> limits = item ? item->indicatorLimits : QList<MeasurementIndicatorLimit>();
    MarkSeries series;
    series.greenZones = AllSensorsChartValues::greenZones(limits);
    // A sensor's point without the sensor's name is not shown; the series stays shared when
    // every point is.
    const auto unnamed = [](const MeasurementPlotPoint &point) {
        return point.sourceType == SourceType::sensor && point.sensorName.value_or(QString()).trimmed().isEmpty();
    };
    QList<MeasurementPlotPoint> shown = item ? item->measurements : QList<MeasurementPlotPoint>();
    if (std::any_of(shown.cbegin(), shown.cend(), unnamed))
        shown.removeIf(unnamed);
    MarkState &state = mark(code);
    // Stored before setListForMark, which starts from the stored series and needs its green zones
    // for the axis bounds.
    state.series = series;
    setListForMark(code, mapPlotItemToChartValues(code, shown, limits));
    state.hasFailed = false;
    state.isLoading = false;
}

void ChartForAllSensorsPageController::setListForMark(const QString &code, const QList<ChartValue> &values)
{
    MarkState &state = mark(code);
    MarkSeries series = state.series.value();
    series.values = values;
    series.groups = AllSensorsChartValues::groupBySeries(values);
    series.transitionSeries.clear();
    series.transitionNames.clear();
    const QList<ChartValue> dominant = AllSensorsChartValues::dominantSeries(series.groups);
    const std::optional<SectionModel> section = selectedSection();
    if (section && !section->stageTransitions.isEmpty() && !dominant.isEmpty()) {
        // Transition starts arrive in backend UTC and must be in the area's wall clock to be
        // compared with measuredAt.
        QList<LocalTransition> transitions;
        for (const StageTransition &transition : section->stageTransitions)
            transitions.append({section->getStageLabelById(transition.id),
                                GrowingAreaTimeConverter::fromBackendUtc(transition.start)});
        series.transitionNames = ChartStageTransitionMapper::buildTransitionNameMap(
            transitions, dominant, [](const ChartValue &v) { return v.measuredAt; },
            [](const ChartValue &v) { return v.slotIndex; });
        for (const ChartValue &value : dominant) {
            if (series.transitionNames.contains(value.slotIndex))
                series.transitionSeries[value.slotIndex] = value.seriesId;
        }
    }
    // The first series becomes the active one, with no active slot. Without values both entries
    // stay as they are, which after clearMark means absent.
    if (!series.groups.isEmpty()) {
        _activeSeriesId[code] = series.groups.front().first;
        _activeSlotIndex[code] = std::nullopt;
    }
    _axisBounds[code] = AllSensorsChartValues::verticalBounds(values, series.greenZones);
    // Written back before the cards are rebuilt, because resetSensorValues reads the groups from
    // the stored state and not from this local copy.
    state.series = series;
    resetSensorValues(code);
}

// Drops what came from a reply, but leaves the range key, the loader, the request number and the
// value selection alone; callers set those themselves. The cards are rebuilt last, when the groups
// are gone, so they fall back to the sensors' own values.
void ChartForAllSensorsPageController::clearMark(const QString &code)
{
    MarkState &state = mark(code);
    state.series = MarkSeries();
    state.seriesTitles = QMap<int, QString>();
    state.hasFailed = false;
    _axisBounds.remove(code);
    _syntheticIds.remove(code);
    _activeSlotIndex.remove(code);
    _activeSeriesId.remove(code);
    resetSensorValues(code);
}

// --- value cards ---

const QList<ChartValue> *ChartForAllSensorsPageController::seriesValues(const QString &code, int seriesId) const
{
    const MarkState *state = findMark(code);
    if (!state)
        return nullptr;
    const SeriesGroups &groups = state->series.value().groups;
    const auto found = std::find_if(groups.cbegin(), groups.cend(), [seriesId](const auto &g) { return g.first == seriesId; });
    // Use the returned pointer before the mark's series is set again or cleared.
    return found == groups.cend() ? nullptr : &found->second;
}

// Takes the ids from the loaded groups, without groups from the sensors of this indicator, and
// failing both from the four reserved ids. The result is never empty, so a mark has cards even
// before its plot arrives. Its order is the card order before errorsFirst moves error cards up.
QList<int> ChartForAllSensorsPageController::resolveSeriesIds(const QString &code) const
{
    QList<int> ids;
    if (const MarkState *state = findMark(code)) {
        for (const auto &group : state->series.value().groups)
            ids.append(group.first);
    }
    if (!ids.isEmpty())
        return ids;
    for (const Sensors &sensor : sensors.value()) {
        if (sensor.indicatorCode == code && !ids.contains(sensor.id))
            ids.append(sensor.id);
    }
    if (!ids.isEmpty())
        return ids;
    return {ChartSeriesId::unknown, ChartSeriesId::manual, ChartSeriesId::weather, ChartSeriesId::formula};
}

// Compares times and does not count on the last element being the newest; of equal times the one
// listed first stays.
std::optional<ChartValue> ChartForAllSensorsPageController::latestValueOfSeries(const QString &code, int seriesId) const
{
    const QList<ChartValue> *values = seriesValues(code, seriesId);
    if (!values || values->isEmpty())
        return std::nullopt;
    const ChartValue *latest = &values->front();
    for (const ChartValue &value : *values) {
        if (latest->measuredAt < value.measuredAt)
            latest = &value;
    }
    return *latest;
}

// The card for a mark without a hovered slot: the newest plotted value, or else the sensor's own
// value and error flag. Manual, weather and formula series, and ids without a matching sensor, get
// their title from titleForSeries; the others use the sensor's title.
SensorChart ChartForAllSensorsPageController::defaultCard(const QString &code, int seriesId) const
{
    const std::optional<ChartValue> latest = latestValueOfSeries(code, seriesId);
    const Sensors *sensor = chartSensor(code, seriesId);
    const std::optional<SourceType> source = latest ? latest->sourceType : std::nullopt;
    QString title;
    if (seriesId == ChartSeriesId::manual || seriesId == ChartSeriesId::weather || seriesId == ChartSeriesId::formula
        || !sensor)
        title = titleForSeries(code, seriesId, source);
    else
        title = sensor->title;
    if (latest)
        return {seriesId, latest->value, title, latest->isError};
    return {seriesId, sensor ? sensor->value : std::nullopt, title, sensor && sensor->isError};
}

void ChartForAllSensorsPageController::resetSensorValues(const QString &code)
{
    QList<SensorChart> cards;
    for (const int id : resolveSeriesIds(code))
        cards.append(defaultCard(code, id));
    mark(code).hoveredSensorValues = AllSensorsChartValues::errorsFirst(cards);
}

// Gives one card per series, with the value whose slot is nearest to the hovered one. On equal
// distance the later measurement wins: with values at slots 2 and 6, slot 4 is two away from both,
// so the one measured later is shown.
QList<SensorChart> ChartForAllSensorsPageController::calculateSensorValuesForMark(const QString &code, int slotIndex) const
{
    // On a purely manual chart the slot is first moved to one that holds a value.
    if (isManualChart(code))
        slotIndex = findNearestManualIndex(slotIndex, code);
    QList<SensorChart> cards;
    for (const int id : resolveSeriesIds(code)) {
        const QList<ChartValue> *values = seriesValues(code, id);
        const Sensors *sensor = chartSensor(code, id);
        const std::optional<SourceType> lastSource =
            values && !values->isEmpty() ? values->constLast().sourceType : std::nullopt;
        const QString title = (id == ChartSeriesId::manual || id == ChartSeriesId::weather
                               || id == ChartSeriesId::formula || !sensor)
            ? titleForSeries(code, id, lastSource)
            : sensor->title;
        const ChartValue *closest = nullptr;
        if (values) {
            for (const ChartValue &value : *values) {
                if (!closest) {
                    closest = &value;
                    continue;
                }
                const int distance = std::abs(value.slotIndex - slotIndex);
                const int best = std::abs(closest->slotIndex - slotIndex);
                if (distance < best || (distance == best && closest->measuredAt < value.measuredAt))
                    closest = &value;
            }
        }
        if (closest) {
            cards.append({id, closest->value, title, closest->isError});
        } else if (const std::optional<ChartValue> latest = latestValueOfSeries(code, id)) {
            cards.append({id, latest->value, title, latest->isError});
        } else {
            // Unlike defaultCard, this leaves the number out and takes only the error flag from
            // the sensor.
            cards.append({id, std::nullopt, title, sensor && sensor->isError});
        }
    }
    return AllSensorsChartValues::errorsFirst(cards);
}

// Searches all values of the mark without looking at their source, so the caller checks
// isManualChart first. A mark without values gives the slot back unchanged. On a tie the value
// listed first wins: slots 2 and 6, in that order, give 2 for slot 4.
int ChartForAllSensorsPageController::findNearestManualIndex(int slotIndex, const QString &code) const
{
    const MarkState *state = findMark(code);
    const QList<ChartValue> values = state ? state->series.value().values : QList<ChartValue>();
    if (values.isEmpty())
        return slotIndex;
    // The slot of the manual value nearest in slot terms; slots that share a millisecond are
    // one slot, so the cards never jump to a neighbour of the same time.
    const ChartValue *best = nullptr;
    for (const ChartValue &value : values) {
        if (!best || std::abs(value.slotIndex - slotIndex) < std::abs(best->slotIndex - slotIndex))
            best = &value;
    }
    return best->slotIndex;
}

// Loaded groups decide if there are any, and one series of another kind is enough for false.
// Otherwise the sensor list decides, and an indicator without sensors counts as manual, since
// none_of over no matches is true.
bool ChartForAllSensorsPageController::isManualChart(const QString &code) const
{
    const MarkState *state = findMark(code);
    if (state && !state->series.value().groups.isEmpty()) {
        const SeriesGroups &groups = state->series.value().groups;
        return std::all_of(groups.cbegin(), groups.cend(), [](const auto &g) { return g.first == ChartSeriesId::manual; });
    }
    const QList<Sensors> &held = sensors.value();
    return std::none_of(held.cbegin(), held.cend(), [&code](const Sensors &s) {
        return s.indicatorCode == code && s.id != ChartSeriesId::manual;
    });
}

// --- selection ---

void ChartForAllSensorsPageController::setValueSelectedForMark(const QString &code, int slotIndex, const ChartValue &value)
{
    MarkState &state = mark(code);
    const QMap<int, QString> names = state.series.value().transitionNames;
    // A transition slot takes its stage name from the prepared map. Other slots ask the section
    // for the stage at the value's time, and without a section the label is empty.
    const auto name = names.constFind(slotIndex);
    state.isSelectedAtTransition = name != names.constEnd();
    if (name != names.constEnd()) {
        state.selectedStageLabel = *name;
    } else {
        const std::optional<SectionModel> section = selectedSection();
        state.selectedStageLabel = section ? section->getStageLabelForTime(value.measuredAt) : QString();
    }
    state.selectedTime = value.measuredAt;
    state.isValueSelected = true;
}

void ChartForAllSensorsPageController::updateHoveredSensorValues(const QString &code, int slotIndex)
{
    mark(code).hoveredSensorValues = calculateSensorValuesForMark(code, slotIndex);
}

void ChartForAllSensorsPageController::clearValueSelection(const QString &code)
{
    // The label, the time and the cards keep their last contents; only the flag changes.
    mark(code).isValueSelected = false;
}

std::optional<int> ChartForAllSensorsPageController::activeSeriesId(const QString &code) const
{
    const auto found = _activeSeriesId.constFind(code);
    return found == _activeSeriesId.constEnd() ? std::nullopt : std::optional<int>(*found);
}

void ChartForAllSensorsPageController::setActiveSlotIndex(const QString &code, std::optional<int> slot)
{
    _activeSlotIndex[code] = slot;
}

// --- visible indicators ---

QStringList ChartForAllSensorsPageController::getPreloadedVisibleMarks() const
{
    const AllSensorsChartsHooks &hooks = AllSensorsChartsHooks::installed();
    const QHash<QString, MeasurementLastItem> latest =
        hooks.latestMeasurements ? hooks.latestMeasurements() : QHash<QString, MeasurementLastItem>();
    const DateTime now = GrowingAreaTimeConverter::now();
    QStringList marks;
    for (const QString &code : PlotQueryLists::allIndicatorCodes()) {
        const MarkState *state = findMark(code);
        if (state && !state->series.value().values.isEmpty()) {
            marks.append(code);
            continue;
        }
        const auto item = latest.constFind(code);
        if (item == latest.constEnd() || !item->measuredAt)
            continue;
        // The division drops the started hour: a measurement 12 hours 59 minutes old gives 12 and
        // still counts, one 13 hours old does not. A time ahead of now passes as well.
        if (now.microsecondsSince(*item->measuredAt) / DateTime::microsecondsPerHour <= 12)
            marks.append(code);
    }
    return marks;
}

QStringList ChartForAllSensorsPageController::getVisibleMarks() const
{
    // An all-indicators request switches on the loader of each listed code, and the rule below
    // would then show all 40 charts. Values already held and recent measurements decide instead.
    if (isLoading.value())
        return getPreloadedVisibleMarks();
    QStringList marks;
    const QList<Sensors> &held = sensors.value();
    for (const QString &code : PlotQueryLists::allIndicatorCodes()) {
        const MarkState *state = findMark(code);
        const bool loading = state && state->isLoading.value();
        // A chart whose own range request failed keeps its place to say so; after a failed
        // all-indicators request the list says it once instead of forty times.
        const bool failedAlone = state && state->hasFailed.value() && !isAllRequestFailed.value();
        const bool hasValues = state && !state->series.value().values.isEmpty();
        const bool hasSensor =
            std::any_of(held.cbegin(), held.cend(), [&code](const Sensors &s) { return s.indicatorCode == code; });
        if (loading || failedAlone || hasValues || hasSensor)
            marks.append(code);
    }
    return marks;
}
