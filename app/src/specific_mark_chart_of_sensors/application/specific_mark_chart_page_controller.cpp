/*
 * Loads and prepares the chart of one indicator: arguments become a section, a mark and a time
 * range, the range becomes a plot request, and the reply becomes series, titles, axis bounds and a
 * slot grid. Initialization and range changes both lead to the fetch, which clears the old state,
 * fixes the window and step, awaits the repository and hands the filtered points to setList.
 * Points and stage transitions share one time-to-slot conversion, so the display start, display
 * end and step must be set before any index is asked for. Series ids come from the point's source,
 * with low fixed numbers for non-sensor sources and generated ones for non-numeric sensor ids. A
 * generation counter together with a cancel token keeps replies that are no longer wanted from
 * touching this shared state.
 */
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"

#include "charts/axis/chart_time_helper.h"
#include "charts/data/chart_series_rules.h"
#include "charts/data/chart_title.h"
#include "charts/data/plot_query_lists.h"
#include "charts/data/range_model.h"
#include "common/converters/chart_stage_transition_mapper.h"
#include "common/data/api_client.h"
#include "common/models/indicator.h"
#include "common/utils/routes/specific_chart_navigation_args.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "specific_mark_chart_of_sensors/application/orientation_service.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_hooks.h"

#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcSpecificChart, "SpecificMarkChartPageController", QtInfoMsg)

namespace {

const QString innerSensorPageTag = QStringLiteral("inner_sensor_page");

// Any hook may be unset, so callers test the member before calling it and fall back to an empty
// value or skip the step.
SpecificMarkChartHooks &hooks()
{
    return SpecificMarkChartHooks::installed();
}

// A focus date as the area's wall clock: a UTC moment is moved by the area's offset, any
// other value is taken as the wall-clock time it names.
DateTime wallClockOf(const QDateTime &value)
{
    // Only date, hour, minute and second are carried over; milliseconds are dropped.
    const QDate d = value.date();
    const QTime t = value.time();
    if (value.timeSpec() == Qt::UTC)
        return GrowingAreaTimeConverter::fromBackendUtc(
            DateTime::utc(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()));
    return DateTime::wallClock(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

bool earlier(const MeasurementPlotPoint &a, const MeasurementPlotPoint &b)
{
    return a.measuredAt < b.measuredAt;
}

// The division drops the seconds: from 10:00:00 to 10:07:59 is 7 minutes. The result is negative
// when the second time lies before the first.
qint64 wholeMinutesBetween(const DateTime &from, const DateTime &to)
{
    return to.microsecondsSince(from) / DateTime::microsecondsPerMinute;
}

bool isManualOrCalculated(SourceType type)
{
    return type == SourceType::manual || type == SourceType::calculated;
}

// A stage transition whose start is already moved from UTC to the area's wall clock, so it can be
// matched against the points' own times.
struct LocalTransition {
    QString name;
    DateTime start;
};

} // namespace

SpecificMarkChartPageController::SpecificMarkChartPageController(std::optional<RetryOptions> retryOptions)
    : _repository(MeasurementsProvider(ApiClient::instance().httpClient(),
                                       retryOptions.value_or(MeasurementsProvider::defaultRetryOptions())))
{
    // Defaults for a chart opened without a focus date; initialization replaces both when there is
    // one.
    selectedRange = RangeKeys::hours12;
    selectedTime = GrowingAreaTimeConverter::now();
}

SpecificMarkChartPageController::~SpecificMarkChartPageController() = default;

// Reuses the registered controller, state included; otherwise the registry takes ownership of a
// new one and the caller only borrows the pointer.
SpecificMarkChartPageController *SpecificMarkChartPageController::findOrRegister(ControllerRegistry &registry)
{
    if (registry.isRegistered<SpecificMarkChartPageController>())
        return registry.find<SpecificMarkChartPageController>();
    return registry.put(std::make_unique<SpecificMarkChartPageController>());
}

// plotRange also uses this list to decide whether a key may use the focus date, so a new range
// needs an entry here as well as its own branches there and in displayEndFor.
const QStringList &SpecificMarkChartPageController::rangeKeys()
{
    static const QStringList keys{RangeKeys::hours12, RangeKeys::hours24, RangeKeys::hours72, RangeKeys::days7,
                                  RangeKeys::days30};
    return keys;
}

// --- lifecycle ---

void SpecificMarkChartPageController::onInit()
{
    const Navigator *navigator = Navigator::instance();
    initialization(navigator ? navigator->arguments() : QVariantMap());
}

void SpecificMarkChartPageController::onClose()
{
    // Raising the generation makes a reply that still arrives after the cancel fail the check in
    // the fetch, so it cannot fill a closed chart.
    ++_generation;
    if (_requestToken)
        _requestToken->cancel(QStringLiteral("Indicator chart closed"));
    _requestToken.reset();
    // The table cell is released only when the chart was opened for a parameter and a date, and
    // only while the monitoring table is registered.
    if (monitoringParameterKey && focusDate && hooks().isMonitoringTableRegistered
        && hooks().isMonitoringTableRegistered() && hooks().clearFocusedChartCell)
        hooks().clearFocusedChartCell(*monitoringParameterKey, focusDate->date());
    OrientationService::setPreferredOrientations({QStringLiteral("portraitUp"), QStringLiteral("portraitDown")});
}

// Takes the arguments as one parsed set if possible, otherwise gathers them key by key with the
// hooks filling in area and section. All fields are assigned before the fetch is launched at the
// end, because the fetch reads them straight away.
void SpecificMarkChartPageController::initialization(const QVariantMap &arguments)
{
    SpecificChartNavigationArgs args;
    if (SpecificChartNavigationArgs::canParse(arguments)) {
        args = SpecificChartNavigationArgs::fromMap(arguments);
    } else {
        if (hooks().currentGrowingArea)
            args.growingArea = hooks().currentGrowingArea().value_or(GrowingAreaModel{});
        if (hooks().selectedSection)
            args.section = hooks().selectedSection();
        // The present mark stays unless the arguments name one; "sensorType" wins over
        // "markDisplay" because the loop stops at the first value that is not null.
        args.mark = mark;
        for (const char *key : {"sensorType", "markDisplay"}) {
            const QVariant value = arguments.value(QString::fromLatin1(key));
            if (value.isValid() && !value.isNull()) {
                args.mark = value.toString();
                break;
            }
        }
        const QVariant sensor = arguments.value(QStringLiteral("selectedSensor"));
        // The exact type is compared, so a value of another type leaves the optional empty and
        // does not turn into a default-constructed sensor.
        if (sensor.metaType() == QMetaType::fromType<Sensors>())
            args.sensor = sensor.value<Sensors>();
        const QVariant list = arguments.value(QStringLiteral("sensors"));
        if (list.metaType() == QMetaType::fromType<QList<Sensors>>())
            args.sensors = list.value<QList<Sensors>>();
        args.sourceTypes = SpecificChartNavigationArgs::parseSourceTypes(arguments.value(QStringLiteral("sourceTypes")));
        const QVariant parameter = arguments.value(QStringLiteral("monitoringParameterKey"));
        if (parameter.isValid() && !parameter.isNull())
            args.monitoringParameterKey = parameter.toString();
        const QVariant allow = arguments.value(QStringLiteral("allowMonitoringManualEdit"));
        // Editing needs a real bool that is true; the text "true" or the number 1 leaves it off.
        args.allowMonitoringManualEdit = allow.metaType() == QMetaType::fromType<bool>() && allow.toBool();
    }

    section = args.section;
    selectedSensor = args.sensor;
    mark = args.mark;
    sourceTypes = args.sourceTypes;
    sensorIds = args.sensorIds;
    hasSectionSensors = args.hasSectionSensors;
    focusDate = args.focusDate ? std::optional<DateTime>(wallClockOf(*args.focusDate)) : std::nullopt;
    monitoringParameterKey = args.monitoringParameterKey;
    allowMonitoringManualEdit = args.allowMonitoringManualEdit;

    // A passed list is used as it is, even when empty. Only without one are the hook's sensors
    // searched for those whose indicator code equals the mark.
    QList<Sensors> known;
    if (args.sensors) {
        known = *args.sensors;
    } else if (!mark.isEmpty() && hooks().chartSensors) {
        try {
            for (const Sensors &sensor : hooks().chartSensors()) {
                if (sensor.indicatorCode == mark)
                    known.append(sensor);
            }
        } catch (...) {
            // A throwing hook costs only the sensor list: a half-filled one is dropped and the
            // chart still loads.
            known.clear();
        }
    }
    title = buildTitle();

    // A focus date opens the 24-hour range, which plotRange then lays over that calendar day and
    // not over the last 24 hours.
    if (focusDate) {
        selectedRange = RangeKeys::hours24;
        selectedTime = *focusDate;
    }

    const QString tag = hooks().navigationChartTag ? hooks().navigationChartTag() : QString();
    if (tag != innerSensorPageTag) {
        // The chart is manual only if source types were given and each is manual or calculated.
        // The emptiness test matters because all_of is true for an empty list.
        isManual = sourceTypes && !sourceTypes->isEmpty()
            && std::all_of(sourceTypes->cbegin(), sourceTypes->cend(), isManualOrCalculated);
        chartKind = isManual ? std::optional<QString>(QStringLiteral("MANUAL")) : std::nullopt;
    } else {
        isManual = false;
        if (mark == QLatin1String("vpd"))
            chartKind = QStringLiteral("MANUAL");
    }

    // Must be set before the launch, since the fetch returns at once while it is false.
    isInitialized = true;
    hasLoadError = false;
    isChartEmpty = false;
    sensors = known;
    launch(fetchPlotForCurrentIndicator(), QStringLiteral("SpecificMarkChartPageController.fetchPlotForCurrentIndicator"));
}

QString SpecificMarkChartPageController::buildTitle() const
{
    return ChartTitle::ofIndicator(mark);
}

// --- ranges ---

IndicatorChartRange SpecificMarkChartPageController::plotRange(const QString &key,
                                                               const std::optional<DateTime> &focusDate,
                                                               const DateTime &now)
{
    // With a focus date a known key ends at 23:59 of that day (86340 s = 23 h 59 min); an unknown
    // key ignores the date, ends now and gets the 12-hour window. For a focus on 10 May, 12 hours
    // run from 11:59 to 23:59 and 24 hours from 00:00 to 23:59.
    const bool known = rangeKeys().contains(key);
    const DateTime end = known && focusDate ? focusDate->startOfDay().addSeconds(86340) : now;
    DateTime start;
    if (key == RangeKeys::hours24)
        start = focusDate ? focusDate->startOfDay() : now.addHours(-24);
    else if (key == RangeKeys::hours72)
        start = end.addHours(-72);
    else if (key == RangeKeys::days7)
        start = end.addDays(-7).startOfDay();
    else if (key == RangeKeys::days30)
        start = end.addDays(-30).startOfDay();
    else
        start = end.addHours(-12);
    const int step = RangeModelHelper::stepForSpan(std::chrono::microseconds(end.microsecondsSince(start)));
    // The step is used as a divisor in the slot calculations, so it is kept at 1 or more.
    return {start, end, std::max(step, 1)};
}

// Puts the axis end past the data by aligning the time to the range's slot and adding two slots:
// 1-hour slots add 2 hours, 6-hour slots add 12. For 7 days, 10 May 14:30 becomes 12 May 00:00. An
// unknown key leaves the time unchanged.
DateTime SpecificMarkChartPageController::displayEndFor(const DateTime &time, const QString &key)
{
    if (key == RangeKeys::hours12)
        return ChartTimeHelper::hourSlot(time, 1).addHours(2);
    if (key == RangeKeys::hours24)
        return ChartTimeHelper::hourSlot(time, 2).addHours(4);
    if (key == RangeKeys::hours72)
        return ChartTimeHelper::hourSlot(time, 6).addHours(12);
    if (key == RangeKeys::days7)
        return time.startOfDay().addDays(2);
    if (key == RangeKeys::days30)
        return ChartTimeHelper::weekSlot(time).addDays(14);
    return time;
}

void SpecificMarkChartPageController::selectRange(const QString &key)
{
    // The key is not stored either while a request runs, so the selected range keeps matching the
    // data being loaded. Choosing the current key again reloads it.
    if (isChartLoading.value())
        return;
    selectedRange = key;
    launch(fetchPlotForCurrentIndicator(), QStringLiteral("SpecificMarkChartPageController.selectRange"));
}

// --- the request ---

QList<QString> SpecificMarkChartPageController::requestSensorIds() const
{
    // An explicit id list goes out unfiltered and the known sensors are not consulted.
    if (sensorIds && !sensorIds->isEmpty())
        return *sensorIds;
    QList<QString> ids;
    for (const Sensors &sensor : sensors.value()) {
        // These ids stand for manual, weather and calculated series, not for real sensors.
        // updateSensorsWithManualData puts such an entry with id 0 into this same list, so it must
        // not leak into the next request.
        if (sensor.id == 0 || sensor.id == -1 || sensor.id == -2)
            continue;
        const QString id = sensor.sensorId.trimmed();
        if (id.isEmpty() || id == QLatin1String("0") || ids.contains(id))
            continue;
        ids.append(id);
    }
    // The selected sensor is only a fallback for when the list yields nothing. If it has no usable
    // id either, the result is empty and the request is sent without a sensor filter.
    if (ids.isEmpty() && selectedSensor) {
        const QString id = selectedSensor->sensorId.trimmed();
        if (!id.isEmpty() && id != QLatin1String("0"))
            ids.append(id);
    }
    return ids;
}

// Without initialization, a section id or a mark it returns before clearing, so the previous chart
// stays. Otherwise everything up to the await runs in one go, and the part after it applies the
// reply or the error.
QCoro::Task<> SpecificMarkChartPageController::fetchPlotForCurrentIndicator()
{
    if (!isInitialized)
        co_return;
    QString sectionId;
    if (section)
        sectionId = section->id;
    else if (hooks().selectedSection) {
        if (const auto selected = hooks().selectedSection())
            sectionId = selected->id;
    }
    if (sectionId.isEmpty() || mark.isEmpty())
        co_return;

    // Taken before the await because the controller may be gone when the coroutine resumes.
    const auto alive = aliveGuard();
    // Clearing also resets the display start and end, so it has to come before they are set below.
    clearChartState();
    const QString key = selectedRange.value();
    const IndicatorChartRange range = plotRange(key, focusDate, GrowingAreaTimeConverter::now());
    rangeStart = range.start;
    rangeEnd = range.end;
    stepMinutes = std::max(range.stepMinutes, 1);
    displayStart = rangeStart;
    displayEnd = displayEndFor(range.end, key);

    MeasurementsPlotRequest request;
    request.sectionId = sectionId;
    request.indicators = {mark};
    // The window is kept as the area's wall clock for the axis, while the request needs it in UTC.
    request.start = GrowingAreaTimeConverter::toBackendUtc(range.start);
    request.end = GrowingAreaTimeConverter::toBackendUtc(range.end);
    request.step = stepMinutes;
    request.sourceTypes = sourceTypes && !sourceTypes->isEmpty() ? *sourceTypes : PlotQueryLists::allSourceTypes();
    const QList<QString> ids = requestSensorIds();
    if (!ids.isEmpty())
        request.sensorIds = ids;

    // Only the latest request decides the chart: the one before it is cancelled and its
    // reply, should it still come, is dropped.
    const quint64 generation = ++_generation;
    if (_requestToken)
        _requestToken->cancel(QStringLiteral("A newer indicator chart request"));
    CancelToken token;
    _requestToken = token;
    isChartLoading = true;
    std::optional<CancelToken> passed = token;
    auto result = co_await _repository.getMeasurementsPlot(std::move(request), std::move(passed));
    // The alive check comes first: reading _generation on a destroyed controller would be invalid.
    // An outdated reply leaves the token and the loading flag alone, as they may belong to a newer
    // request.
    if (!alive() || generation != _generation)
        co_return;
    _requestToken.reset();

    if (result.isSuccess()) {
        const QList<MeasurementPlotItem> &items = result.value();
        const auto found = std::find_if(items.cbegin(), items.cend(),
                                        [this](const MeasurementPlotItem &item) { return item.indicator == mark; });
        QList<MeasurementPlotPoint> points;
        if (found != items.cend()) {
            MeasurementPlotItem local = *found;
            local.measurements.clear();
            for (const MeasurementPlotPoint &point : found->measurements) {
                // Points marked as sensor readings but lacking a sensor name are left out. Points
                // without any source type pass and are sorted out by getPointSensorId.
                if (point.sourceType == SourceType::sensor && point.sensorName.value_or(QString()).trimmed().isEmpty())
                    continue;
                local.measurements.append(point);
            }
            points = local.measurements;
            plotItem = local;
        } else {
            plotItem = std::nullopt;
        }
        // The stable sort keeps the reply's order for points with equal times. Later steps rely on
        // time order: the last element gives the latest time, and the backward search for a manual
        // value finds the newest.
        std::stable_sort(points.begin(), points.end(), earlier);
        // rangeEnd and stepMinutes are still this request's, since a newer one would have changed
        // the generation checked above.
        const QList<MeasurementPlotPoint> expanded =
            ChartSeriesRules::expandCalculatedMeasurements(points, *rangeEnd, stepMinutes);
        if (!expanded.isEmpty()) {
            // Expanded points can reach beyond the planned axis. The axis must hold one step after
            // the last point, otherwise buildIndexForTime would clamp late points onto the final
            // slot; this must happen before setList computes indexes.
            const DateTime afterLast = expanded.back().measuredAt.addMinutes(stepMinutes);
            if (!displayEnd || *displayEnd < afterLast)
                displayEnd = displayEndFor(afterLast, key);
        }
        hasLoadError = false;
        isChartEmpty = expanded.isEmpty();
        setList(expanded);
        qCInfo(lcSpecificChart).noquote()
            << QStringLiteral("Plot(single indicator) success: indicator=%1, items=%2, mapped=%3, grouped=%4, range=%5")
                   .arg(mark)
                   .arg(items.size())
                   .arg(expanded.size())
                   .arg(_groupedCache.size())
                   .arg(key);
    } else {
        // Clears again so that nothing is drawn beside the error, then ends loading by hand,
        // because setList, which does so on success, is not reached.
        clearChartState();
        hasLoadError = true;
        isChartEmpty = false;
        qCInfo(lcSpecificChart).noquote() << QStringLiteral("Plot(single indicator) failure: indicator=%1, range=%2, error=%3")
                                                 .arg(mark, key, result.failure().message());
        isChartLoading = false;
    }
}

void SpecificMarkChartPageController::clearChartState()
{
    chartValueList = QList<MeasurementPlotPoint>();
    _valuesCache.clear();
    groupedData = PointSeries();
    _groupedCache.clear();
    selectedPoints = QMap<int, MeasurementPlotPoint>();
    seriesTitles = QMap<int, QString>();
    // Generated ids start afresh with each request, so a series id of this kind must not be kept
    // across reloads.
    _syntheticSeriesIds.clear();
    _nextSyntheticSeriesId = firstSyntheticSeriesId;
    plotItem = std::nullopt;
    activeIndex.reset();
    activeSensorId.reset();
    isValueSelected = false;
    maxValueVertical = minValueVertical = maxValueHorizontal = minValueHorizontal = 0;
    selectedStageLabel = QString();
    isStageTransitionSelected = false;
    displayStart.reset();
    displayEnd.reset();
    validIndexes.reset();
    stageTransitionNames = QMap<int, QString>();
}

// --- a reply's points ---

void SpecificMarkChartPageController::setList(const QList<MeasurementPlotPoint> &points)
{
    chartValueList = points;
    _valuesCache = points;
    if (!points.isEmpty()) {
        hasLoadError = false;
        isChartEmpty = false;
    }
    // Comes before any id lookup, because resolveSensorIdText searches this sensor list first.
    updateSensorsWithManualData(points);
    isChartLoading = false;
    // Titles are registered in a pass of their own; the grouping below then meets the same ids, as
    // generated ones are remembered by their text.
    for (const MeasurementPlotPoint &point : points) {
        const bool sensorLike = point.sourceType == SourceType::sensor
            || (!point.sourceType && !point.sensorId.value_or(QString()).isEmpty());
        if (sensorLike)
            resolveSensorIdText(point.sensorId, point.sensorName, true);
    }
    PointSeries grouped;
    for (const MeasurementPlotPoint &point : points) {
        const int id = getPointSensorId(point);
        auto at = std::find_if(grouped.begin(), grouped.end(), [id](const auto &entry) { return entry.first == id; });
        if (at == grouped.end())
            grouped.append({id, {point}});
        else
            at->second.append(point);
    }
    _groupedCache = grouped;

    // A manual chart gets usable bounds even without points, 0 to 100 if there are no limits
    // either. Another empty chart keeps the zeros set by clearing.
    if (!points.isEmpty() || isManual) {
        const QList<MeasurementIndicatorLimit> limits =
            plotItem.value() ? plotItem.value()->indicatorLimits : QList<MeasurementIndicatorLimit>();
        const auto [upper, lower] = resolveVerticalBounds(points, limits);
        maxValueVertical = upper;
        minValueVertical = lower;
    }
    const int slotCount = getHorizontalSlotCount();
    maxValueHorizontal = slotCount >= 1 ? slotCount : 0;
    minValueHorizontal = 0;

    if (isManual) {
        // Slots holding manual points, collected only for a manual chart; otherwise the optional
        // stays empty. Two points in one slot give that index twice.
        QList<int> indexes;
        for (const MeasurementPlotPoint &point : points) {
            if (point.sourceType == SourceType::manual)
                indexes.append(getPointIndex(point));
        }
        validIndexes = indexes;
    }

    QMap<int, QString> names;
    const std::optional<SectionModel> chartSection =
        section ? section : (hooks().selectedSection ? hooks().selectedSection() : std::nullopt);
    if (chartSection && !chartSection->stageTransitions.isEmpty() && !points.isEmpty()) {
        QList<LocalTransition> transitions;
        for (const StageTransition &transition : chartSection->stageTransitions) {
            QString name = chartSection->getStageLabelById(transition.id);
            if (name.isEmpty())
                name = transition.name;
            transitions.append({name, GrowingAreaTimeConverter::fromBackendUtc(transition.start)});
        }
        // The longest series serves as the time reference for placing transitions; on equal length
        // the earlier series stays.
        const QList<MeasurementPlotPoint> *reference = nullptr;
        for (const auto &[id, series] : std::as_const(grouped)) {
            if (!reference || series.size() > reference->size())
                reference = &series;
        }
        if (reference) {
            names = ChartStageTransitionMapper::buildTransitionNameMap(
                transitions, *reference, [](const MeasurementPlotPoint &p) { return p.measuredAt; },
                [this](const MeasurementPlotPoint &p) { return getPointIndex(p); });
        }
    }
    stageTransitionNames = names;
    activeSensorId = points.isEmpty() ? 0 : getPointSensorId(points.front());
    // Published last, so a reader reacting to the grouped data finds titles, bounds and transition
    // names already in place.
    groupedData = grouped;
}

// Keeps one pseudo sensor in the list for manual input, carrying the newest manual value. It is
// replaced in place when already there and removed when the points hold no manual value.
void SpecificMarkChartPageController::updateSensorsWithManualData(const QList<MeasurementPlotPoint> &points)
{
    QList<Sensors> list = sensors.value();
    const auto manual = std::find_if(points.crbegin(), points.crend(),
                                     [](const MeasurementPlotPoint &p) { return p.sourceType == SourceType::manual; });
    if (manual == points.crend()) {
        const auto removed = list.removeIf([](const Sensors &s) { return s.id == 0; });
        if (removed > 0)
            sensors = list;
        return;
    }
    Sensors pseudo;
    pseudo.id = 0;
    pseudo.sensorId = QStringLiteral("0");
    pseudo.title = translate(QStringLiteral("manual_input"));
    pseudo.value = manual->value;
    pseudo.indicatorCode = mark;
    pseudo.isError = false;
    const auto at = std::find_if(list.begin(), list.end(), [](const Sensors &s) { return s.sensorId == u"0"; });
    if (at != list.end())
        *at = pseudo;
    else
        list.append(pseudo);
    sensors = list;
}

// --- series ids and titles ---

int SpecificMarkChartPageController::getPointSensorId(const std::optional<MeasurementPlotPoint> &point)
{
    if (!point)
        return 0;
    if (!point->sourceType) {
        if (point->sensorId.value_or(QString()).isEmpty())
            return -3;
        return resolveSensorIdText(point->sensorId, point->sensorName, false);
    }
    switch (*point->sourceType) {
    case SourceType::manual:
        return 0;
    case SourceType::meteo:
        return -1;
    case SourceType::calculated:
        return -2;
    case SourceType::sensor:
        break;
    }
    return resolveSensorIdText(point->sensorId, point->sensorName, false);
}

// Tries a sensor record with the same text, then the number in the text, then a generated id. With
// no record matching, "42" gives 42, while the first two non-numeric texts give 1000000 and
// 1000001. Missing or empty text gives 0, the same id as manual input.
int SpecificMarkChartPageController::resolveSensorIdText(const std::optional<QString> &text,
                                                         const std::optional<QString> &sensorName, bool shouldRegister)
{
    if (!text || text->isEmpty())
        return 0;
    const QString name = sensorName.value_or(QString());
    const QList<Sensors> known = sensors.value();
    const auto record = std::find_if(known.cbegin(), known.cend(), [&text](const Sensors &s) { return s.sensorId == *text; });
    if (record != known.cend()) {
        if (shouldRegister)
            registerTitle(record->id, name.trimmed().isEmpty() ? record->title : name);
        return record->id;
    }
    bool isNumber = false;
    const int number = text->toInt(&isNumber);
    // Text too large for an int also fails the conversion and gets a generated id.
    if (!isNumber) {
        auto found = _syntheticSeriesIds.constFind(*text);
        int id = 0;
        if (found == _syntheticSeriesIds.constEnd()) {
            id = _nextSyntheticSeriesId++;
            _syntheticSeriesIds.insert(*text, id);
        } else {
            id = *found;
        }
        if (shouldRegister)
            registerTitle(id, name);
        return id;
    }
    if (shouldRegister) {
        QString title = name;
        if (title.trimmed().isEmpty()) {
            const auto byId = std::find_if(known.cbegin(), known.cend(), [number](const Sensors &s) { return s.id == number; });
            if (byId != known.cend())
                title = byId->title;
        }
        registerTitle(number, title);
    }
    return number;
}

void SpecificMarkChartPageController::registerTitle(int seriesId, const QString &title)
{
    // A blank title never replaces a registered one, so a later point without a name cannot erase
    // the series title.
    const QString trimmed = title.trimmed();
    QMap<int, QString> titles = seriesTitles.value();
    if (trimmed.isEmpty() || titles.value(seriesId) == trimmed)
        return;
    titles.insert(seriesId, trimmed);
    seriesTitles = titles;
}

// The registered title wins, then the sensor record, then the fixed ids, then the source type. If
// none applies, the translated word for sensor is followed by the id, such as "sensor 42" in
// English.
QString SpecificMarkChartPageController::seriesTitleForId(int seriesId, std::optional<SourceType> sourceType) const
{
    const QString registered = seriesTitles.value().value(seriesId);
    if (!registered.isEmpty())
        return registered;
    for (const Sensors &sensor : sensors.value()) {
        if (sensor.id == seriesId && !sensor.title.isEmpty())
            return sensor.title;
    }
    if (seriesId == -1)
        return translate(QStringLiteral("weather_service"));
    if (seriesId == -2)
        return translate(QStringLiteral("formula"));
    if (seriesId == 0)
        return translate(QStringLiteral("manual_input"));
    if (sourceType == SourceType::meteo)
        return translate(QStringLiteral("weather_service"));
    if (sourceType == SourceType::calculated)
        return translate(QStringLiteral("formula"));
    if (sourceType == SourceType::manual)
        return translate(QStringLiteral("manual_input"));
    return translate(QStringLiteral("sensor")) + u' ' + QString::number(seriesId);
}

// The pointer leads into the cached groups, so it is valid only until the next setList or
// clearing; null means no such series.
const QList<MeasurementPlotPoint> *SpecificMarkChartPageController::seriesPoints(int seriesId) const
{
    for (const auto &[id, points] : _groupedCache) {
        if (id == seriesId)
            return &points;
    }
    return nullptr;
}

// --- the slot grid and the bounds ---

int SpecificMarkChartPageController::getHorizontalSlotCount() const
{
    const std::optional<DateTime> origin = displayStart ? displayStart : rangeStart;
    if (!origin || !displayEnd)
        return 0;
    const qint64 minutes = wholeMinutesBetween(*origin, *displayEnd);
    return minutes > 0 ? int(std::round(double(minutes) / stepMinutes)) : 0;
}

int SpecificMarkChartPageController::buildIndexForTime(const DateTime &time) const
{
    const std::optional<DateTime> origin = displayStart ? displayStart : rangeStart;
    if (!origin)
        return 0;
    // Rounds to the nearest slot: with origin 10:00 and step 5, 10:07 gives 1 (1.4) and 10:08
    // gives 2 (1.6). Times outside the axis land on its first or last slot.
    const int index = int(std::round(double(wholeMinutesBetween(*origin, time)) / stepMinutes));
    return std::clamp(index, 0, std::max(getHorizontalSlotCount(), 0));
}

std::pair<double, double>
SpecificMarkChartPageController::resolveVerticalBounds(const QList<MeasurementPlotPoint> &points,
                                                       const QList<MeasurementIndicatorLimit> &limits)
{
    double high = -std::numeric_limits<double>::infinity();
    double low = std::numeric_limits<double>::max();
    for (const MeasurementPlotPoint &point : points) {
        const double v = point.value;
        const auto limit = std::find_if(limits.cbegin(), limits.cend(), [&point](const MeasurementIndicatorLimit &l) {
            // The period includes its start but not its end, so a point exactly on the border
            // between two periods takes the later one.
            return l.start <= point.measuredAt && point.measuredAt < l.end;
        });
        const double pointLow = limit != limits.cend() ? std::min(limit->min, v) : v;
        const double pointHigh = limit != limits.cend() ? std::max(limit->max, v) : v;
        low = std::min(low, pointLow);
        high = std::max(high, pointHigh);
    }
    // Limits count even if no point falls into their period, so their lines stay inside the axis.
    for (const MeasurementIndicatorLimit &limit : limits) {
        low = std::min({low, limit.min, limit.max});
        high = std::max({high, limit.min, limit.max});
    }
    if (low == std::numeric_limits<double>::max() || high == -std::numeric_limits<double>::infinity())
        return {100, 0};
    // The upper base is never below zero, so a chart of purely negative values still reaches up
    // past the zero line.
    const double a = std::max(high, 0.0);
    if (low >= 0) {
        const double b = std::max(low, 0.0);
        if (a > b) {
            // Padding is a fifth of the spread and at least 1, and the lower bound stops at 0:
            // values 10 to 30 give a pad of 4 and bounds 34 and 6.
            const double pad = std::max((a - b) * 0.2, 1.0);
            return {a + pad, std::max(b - pad, 0.0)};
        }
        // Here all values are equal, so there is no spread to pad: a flat 5 gives 6 and 0.
        return {std::max(a + 1, 1.0), 0};
    }
    const double span = std::max(a - low, 1.0);
    const double upper = a + std::max(0.1 * span, 1.0);
    // Small negatives below positive values are padded by their own size: -10 to 20 has span 30
    // and gives 23 and -12.5. Otherwise the span decides: -20 to -5 is treated as -20 to 0 and
    // gives 2 and -21.
    if (a > 0 && low >= -50)
        return {upper, low - std::max(std::abs(low) * 0.25, 0.5)};
    return {upper, low - std::max(span * 0.05, 1.0)};
}

bool SpecificMarkChartPageController::isErrorStatus(const std::optional<QString> &status)
{
    return ChartSeriesRules::isErrorStatus(status);
}
