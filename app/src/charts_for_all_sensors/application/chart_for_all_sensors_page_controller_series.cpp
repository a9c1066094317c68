// The indicators' series: a reply's points as chart values, each point's series id, and the
// series' titles.

#include "charts_for_all_sensors/application/chart_for_all_sensors_page_controller.h"

#include "charts/data/range_model.h"
#include "platform/translations/translations.h"

#include <algorithm>

// --- values and series ---

QList<ChartValue> ChartForAllSensorsPageController::mapPlotItemToChartValues(
    const QString &code, const QList<MeasurementPlotPoint> &points, const QList<MeasurementIndicatorLimit> &limits)
{
    // The period of the indicator's current range gives the end time and the step for the
    // expansion below, so the same points can map differently after a range change.
    const PlotRange range = RangeModelHelper::buildPlotRange(rangeKeyOf(code));
    const auto earlier = [](const MeasurementPlotPoint &a, const MeasurementPlotPoint &b) { return a.measuredAt < b.measuredAt; };
    // A reply comes in time order: then the points are not copied to be sorted.
    QList<MeasurementPlotPoint> sorted = points;
    // Slots and series need time order. The stable sort leaves points with equal times in the
    // order of the reply, and works on the local list, so the caller's points stay as they were.
    if (!std::is_sorted(sorted.cbegin(), sorted.cend(), earlier))
        std::stable_sort(sorted.begin(), sorted.end(), earlier);
    // From here on the expanded list is used, so its points get slots and series ids in the same
    // way as measured ones. The step passed on is at least 1 minute, even for a range that gives
    // 0.
    const QList<MeasurementPlotPoint> expanded =
        AllSensorsChartValues::expandCalculatedMeasurements(sorted, range.end, std::max(range.stepMinutes, 1));
    QList<qint64> times;
    for (const MeasurementPlotPoint &point : expanded)
        times.append(point.measuredAt.millisecondsSinceEpoch());
    // The sorted distinct times are the slots, and a value's slot is the place of its time in this
    // list. Points at 10:00, 10:00 and 10:05 leave two times and get slots 0, 0 and 1, so values
    // of different series at one moment share a slot. The binary search below needs this order.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());

    QList<ChartValue> values;
    values.reserve(expanded.size());
    // Neighbouring points mostly name the same source and sensor, which resolve to the same
    // series with nothing more to record.
    const MeasurementPlotPoint *resolved = nullptr;
    int resolvedId = 0;
    for (const MeasurementPlotPoint &point : expanded) {
        ChartValue value;
        value.measuredAt = point.measuredAt;
        value.isManual = point.sourceType == SourceType::manual;
        // The first point has no predecessor and is resolved. `resolved` points into `expanded`,
        // which does not change during the loop.
        if (!resolved || resolved->sourceType != point.sourceType || resolved->sensorId != point.sensorId
            || resolved->sensorName != point.sensorName)
            resolvedId = resolveSeriesIdForPoint(code, point);
        resolved = &point;
        value.seriesId = resolvedId;
        const qint64 ms = point.measuredAt.millisecondsSinceEpoch();
        value.slotIndex = int(std::lower_bound(times.cbegin(), times.cend(), ms) - times.cbegin());
        // A limit covers its start but not its end. With limits 08:00–10:00 and 10:00–12:00, a
        // point at 10:00 takes the second. Where limits overlap, the first in the list wins;
        // without a match the value's limit fields are left unset here.
        const auto limit = std::find_if(limits.cbegin(), limits.cend(), [&point](const MeasurementIndicatorLimit &l) {
            return l.start <= point.measuredAt && point.measuredAt < l.end;
        });
        if (limit != limits.cend()) {
            value.limitMin = limit->min;
            value.limitMax = limit->max;
        }
        value.value = point.value;
        value.isError = AllSensorsChartValues::isErrorStatus(point.status);
        value.status = point.status;
        value.sourceType = point.sourceType;
        values.append(value);
    }
    return values;
}

// Manual, meteo and calculated points each share one fixed series per indicator, whatever sensor
// they name, and register no title.
int ChartForAllSensorsPageController::resolveSeriesIdForPoint(const QString &code, const MeasurementPlotPoint &point)
{
    if (!point.sourceType) {
        // Checked here because resolveSensorIdForMark turns an empty sensor id into the manual
        // series, while a point without a source belongs to the unknown one.
        if (point.sensorId.value_or(QString()).isEmpty())
            return ChartSeriesId::unknown;
        return resolveSensorIdForMark(code, point.sensorId, point.sensorName);
    }
    switch (*point.sourceType) {
    case SourceType::manual:
        return ChartSeriesId::manual;
    case SourceType::meteo:
        return ChartSeriesId::weather;
    case SourceType::calculated:
        return ChartSeriesId::formula;
    case SourceType::sensor:
        break;
    }
    return resolveSensorIdForMark(code, point.sensorId, point.sensorName);
}

// Tries three ways in turn: a listed sensor of this indicator with the same sensorId, the text
// read as a number, and an id made up for the text. The first two need no memory; the third must
// be remembered, so that later replies reach the same series.
int ChartForAllSensorsPageController::resolveSensorIdForMark(const QString &code, const std::optional<QString> &sensorId,
                                                             const std::optional<QString> &sensorName)
{
    const QString text = sensorId.value_or(QString());
    if (text.isEmpty())
        return ChartSeriesId::manual;
    const QList<Sensors> held = sensors.value();
    const auto known = std::find_if(held.cbegin(), held.cend(), [&](const Sensors &s) {
        return s.indicatorCode == code && s.sensorId == text;
    });
    if (known != held.cend()) {
        registerSeriesTitle(code, known->id, sensorName ? sensorName : std::optional<QString>(known->title));
        return known->id;
    }
    bool isNumber = false;
    // "42" gives series 42. Text that is no number, or one too large for an int, such as
    // "99999999999", goes on to the made-up ids.
    const int number = text.toInt(&isNumber);
    if (isNumber) {
        const Sensors *sensor = chartSensor(code, number);
        registerSeriesTitle(code, number, sensorName ? sensorName : sensor ? std::optional<QString>(sensor->title) : std::nullopt);
        return number;
    }
    // Texts are kept per indicator but the counter is shared, so the same text under two
    // indicators gets two different ids.
    QHash<QString, int> &ids = _syntheticIds[code];
    auto found = ids.constFind(text);
    if (found == ids.constEnd())
        found = ids.insert(text, _nextSyntheticId++);
    registerSeriesTitle(code, *found, sensorName);
    return *found;
}

// A missing or blank title is ignored, so it does not wipe out one registered earlier.
void ChartForAllSensorsPageController::registerSeriesTitle(const QString &code, int seriesId,
                                                           const std::optional<QString> &title)
{
    if (!title || title->trimmed().isEmpty())
        return;
    MarkState &state = mark(code);
    const QString trimmed = title->trimmed();
    // Every point of a sensor names it again; only a new title is a change for the readers.
    if (state.seriesTitles.value().value(seriesId) == trimmed && state.seriesTitles.value().contains(seriesId))
        return;
    // The map is changed as a copy and then set whole, because a property tells its readers about
    // a change when it is assigned.
    QMap<int, QString> titles = state.seriesTitles.value();
    titles.insert(seriesId, trimmed);
    state.seriesTitles = titles;
}

// The fixed series come first, so neither a registered title nor a sensor's can replace theirs.
// Then the registered title wins over the one in the sensor list, and a series 7 known to neither
// becomes the translated "sensor" followed by 7.
QString ChartForAllSensorsPageController::titleForSeries(const QString &code, int seriesId,
                                                         std::optional<SourceType> sourceType) const
{
    if (seriesId == ChartSeriesId::weather || sourceType == SourceType::meteo)
        return translate(QStringLiteral("weather_service"));
    if (seriesId == ChartSeriesId::formula || sourceType == SourceType::calculated)
        return translate(QStringLiteral("formula"));
    if (seriesId == ChartSeriesId::manual || sourceType == SourceType::manual)
        return translate(QStringLiteral("manual_input"));
    if (const MarkState *state = findMark(code)) {
        const QMap<int, QString> titles = state->seriesTitles.value();
        if (titles.contains(seriesId))
            return titles.value(seriesId);
    }
    if (const Sensors *sensor = chartSensor(code, seriesId))
        return sensor->title;
    return translate(QStringLiteral("sensor")) + u' ' + QString::number(seriesId);
}

// The result points into the list held by `sensors`, so use it before that list changes, or copy
// what is needed. It is null when the indicator has no such sensor.
const Sensors *ChartForAllSensorsPageController::chartSensor(const QString &code, int id) const
{
    const QList<Sensors> &held = sensors.value();
    const auto found = std::find_if(held.cbegin(), held.cend(),
                                    [&](const Sensors &s) { return s.indicatorCode == code && s.id == id; });
    return found == held.cend() ? nullptr : &*found;
}
