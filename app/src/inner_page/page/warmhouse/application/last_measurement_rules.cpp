/*
 * Turns lists of measurements and sensors into what the indicators tab shows, without keeping any
 * state. A reply is filtered, grouped by indicator and reduced to one latest item per group. Where
 * an indicator has no such item, one can be averaged from the section's sensors, and the sensor
 * values of either kind of item can be counted by condition.
 */
#include "inner_page/page/warmhouse/application/last_measurement_rules.h"

namespace {

// A missing text stays missing and so equals none of the words it is compared with.
std::optional<QString> normalised(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return text->trimmed().toLower();
}

// A current item without a time gives way to any candidate, even one without a time. A candidate
// without a time never replaces a timed item, and equal times keep the current one.
bool isLater(const MeasurementLastItem &candidate, const MeasurementLastItem &current)
{
    if (!current.measuredAt)
        return true;
    return candidate.measuredAt && candidate.measuredAt->microsecondsSinceEpoch() > current.measuredAt->microsecondsSinceEpoch();
}

} // namespace

// Wide windows take every item. Narrow ones take those from a sensor or a calculation, and of the
// rest only items that carry sensor values.
bool LastMeasurementRules::shouldAccumulate(const MeasurementLastItem &item, bool wide)
{
    if (wide)
        return true;
    const std::optional<SourceType> source = SourceTypeX::tryParse(item.sourceType);
    if (source == SourceType::sensor || source == SourceType::calculated)
        return true;
    return !item.sensors.isEmpty();
}

MeasurementLastItem LastMeasurementRules::pickLatest(const QList<MeasurementLastItem> &items)
{
    // Guards first() below; an empty list gives a default item.
    if (items.isEmpty())
        return {};
    const MeasurementLastItem *chosen = &items.first();
    for (qsizetype i = 1; i < items.size(); ++i) {
        if (isLater(items[i], *chosen))
            chosen = &items[i];
    }
    return *chosen;
}

LastMeasurementRules::Grouped LastMeasurementRules::group(const QList<MeasurementLastItem> &items, bool wide)
{
    // Indices into the ordered groups, so a long reply does not search the groups linearly.
    QHash<QString, qsizetype> groupIndex;
    // Groups stand in the order their indicators first appear: items A, B, A give A with two
    // items, then B with one.
    QList<std::pair<QString, QList<MeasurementLastItem>>> groups;
    for (const MeasurementLastItem &item : items) {
        if (item.indicator.isEmpty() || !shouldAccumulate(item, wide))
            continue;
        const auto found = groupIndex.constFind(item.indicator);
        if (found == groupIndex.cend()) {
            groupIndex.insert(item.indicator, groups.size());
            groups.append({item.indicator, {item}});
        } else {
            groups[*found].second.append(item);
        }
    }
    Grouped grouped;
    grouped.latest.reserve(groups.size());
    for (const auto &[code, list] : groups) {
        grouped.all.insert(code, list);
        grouped.latest.insert(code, pickLatest(list));
    }
    return grouped;
}

std::optional<MeasurementLastItem> LastMeasurementRules::seedFromSectionSensors(const QList<BackendSensor> &sensors,
                                                                                const QString &indicator)
{
    MeasurementLastItem seed;
    seed.indicator = indicator;
    seed.sourceType = QStringLiteral("sensor");
    double sum = 0;
    bool anyError = false;
    for (const BackendSensor &sensor : sensors) {
        // Only sensors with a value add to the sum and to seed.sensors, so the size of that list
        // is the right divisor later.
        if (sensor.indicator != indicator || !sensor.measurement || !sensor.measurement->value)
            continue;
        sum += *sensor.measurement->value;
        const QString status = sensor.measurement->status.trimmed().toLower();
        // An empty status counts as normal; any other word than "normal" or "ok", "warning"
        // included, marks the whole seed as an error.
        anyError = anyError || !(status.isEmpty() || status == u"normal" || status == u"ok");
        MeasurementLastSensorValue value;
        value.sensorId = sensor.id;
        value.sensorStatus = sensor.status;
        value.value = sensor.measurement->value;
        value.status = sensor.measurement->status;
        seed.sensors.append(value);
    }
    if (seed.sensors.isEmpty())
        return std::nullopt;
    // The list is not empty here, so there is no division by zero. Values 20 and 22 beside a
    // sensor without a value give 42 / 2 = 21.
    seed.value = sum / double(seed.sensors.size());
    seed.status = anyError ? QStringLiteral("error") : QStringLiteral("normal");
    return seed;
}

std::optional<LastMeasurementRules::MatrixCounts>
LastMeasurementRules::matrixCounts(const std::optional<MeasurementLastItem> &effective)
{
    if (!effective || effective->sensors.isEmpty())
        return std::nullopt;
    MatrixCounts counts;
    for (const MeasurementLastSensorValue &value : effective->sensors) {
        const std::optional<QString> sensorStatus = normalised(value.sensorStatus);
        const std::optional<QString> status = normalised(value.status);
        // Each value is counted once and the first match decides. The sensor's own status comes
        // before that of the measurement: a sensor in "error" with a "warning" measurement is a
        // cross, not a warning dot. Missing or other statuses count as normal.
        if (sensorStatus == u"error" || sensorStatus == u"invalid_value")
            ++counts.errorCrosses;
        else if (status == u"warning")
            ++counts.warningDots;
        else if (status == u"error")
            ++counts.errorDots;
        else
            ++counts.normalDots;
    }
    return counts;
}
