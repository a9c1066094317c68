/*
 * Reads measurement replies into records and writes records back as JSON objects, query parameters
 * and log text. The readers are templates over the object type, so a QJsonObject and a
 * JsonTapeObject go through the same code, and the fromJson methods only choose the form. A reader
 * collects an object's fields with fieldsOf and a fixed key list, then picks them by enumerator.
 * Plot points and limits throw on a bad number or time, while latest values read it as absent.
 * Record times are area wall clock and are converted to UTC text on the way out.
 */
#include "common/models/measurement_model.h"

#include "common/models/json_fields.h"
#include "common/models/json_read.h"
#include "common/models/json_time.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QJsonArray>

namespace {

// Numbers as they are; other values by their text form with "," as ".", absent when
// that is no number.
template<typename Value>
std::optional<double> lastValueNumber(const Value &value)
{
    // Absence is tested first, so an absent value never reaches the text parse below.
    if (JsonRules::isAbsent(value))
        return std::nullopt;
    if (value.isDouble())
        return value.toDouble();
    return JsonRead::parseDecimalWithComma(JsonRules::textForm(value));
}

// Last-value times never fail: a malformed time reads as absent.
template<typename Value>
std::optional<DateTime> lastValueTime(const Value &value, const QString &key)
{
    try {
        return JsonTime::backendUtcOrNull(value, key);
    } catch (const JsonReadError &) {
        // JsonTime reports both a malformed and an out-of-range time as JsonReadError, so this one
        // catch covers both, and the rest of the record is still read.
        return std::nullopt;
    }
}

// An absent time becomes an explicit null, so the key stays in the written object.
QJsonValue utcTextOrNull(const std::optional<DateTime> &time)
{
    return time ? QJsonValue(GrowingAreaTimeConverter::toBackendUtcIsoString(*time)) : QJsonValue(QJsonValue::Null);
}

// A plot number: null or missing 0, a number as it is, anything else fails.
template<typename Value>
double plotNumber(const Value &value, const QString &key)
{
    // Only an absent result becomes 0; a failure inside optionalDouble passes on to the caller.
    // Once read, a missing value and a real 0 can no longer be told apart.
    return JsonRules::optionalDouble(value, key).value_or(0.0);
}

// There is no absent case here: the text form of whatever the field holds goes to the parser, and
// a parse failure leaves as a JsonReadError that names the key.
template<typename Value>
DateTime plotTime(const Value &value, const QString &key)
{
    return JsonTime::backendUtc(JsonRules::textForm(value), key);
}

// The points are the bulk of the largest replies: their fields are taken in one walk.
enum PointField { pointSourceType, pointSensorId, pointSensorName, pointValue, pointMeasuredAt, pointStatus };

// The keys stand in the order of PointField, whose enumerators pick them: pointValue is 3, and the
// fourth key is "value". A new field needs its enumerator and its key at the same position. The
// list is built once, on the first call.
const JsonKeys &pointKeys()
{
    static const JsonKeys keys{QLatin1StringView("source_type"), QLatin1StringView("sensor_id"),
                               QLatin1StringView("sensor_name"), QLatin1StringView("value"),
                               QLatin1StringView("measured_at"), QLatin1StringView("status")};
    return keys;
}

// Reads the points of one series; the texts that repeat from point to point are made once
// per run of equal values. One reader for both forms of the reply: Qt's decoded objects and
// the tape of its bytes.
template<typename Object>
class PlotPointReader
{
public:
    // The value is read before the time, so a point where both are bad fails on the value. The
    // reader keeps state between calls, which is why readPlotItem uses one reader for all points
    // of a series.
    MeasurementPlotPoint read(const Object &json)
    {
        const auto fields = fieldsOf(json, pointKeys());
        const auto text = [](const auto &value) { return JsonRules::textFormOrAbsent(value); };
        MeasurementPlotPoint point;
        // An unknown source name leaves sourceType absent and does not fail the point, unlike a
        // bad value or time.
        point.sourceType = _sourceType.read(fields, pointSourceType, [](const auto &value) {
            return SourceTypeX::tryParse(JsonRules::textFormOrAbsent(value));
        });
        point.sensorId = _sensorId.read(fields, pointSensorId, text);
        point.sensorName = _sensorName.read(fields, pointSensorName, text);
        point.value = plotNumber(fields.value(pointValue), fields.key(pointValue));
        point.measuredAt = plotTime(fields.value(pointMeasuredAt), fields.key(pointMeasuredAt));
        point.status = _status.read(fields, pointStatus, text);
        return point;
    }

private:
    using Stored = decltype(fieldsOf(std::declval<const Object &>(), pointKeys()).stored(0));
    // Each repeating field has its own member, so a new sensor id does not end a run of equal
    // statuses. Stored is worked out inside decltype, which runs nothing, and follows the form of
    // Object.
    RepeatedText<std::optional<SourceType>, Stored> _sourceType;
    RepeatedText<std::optional<QString>, Stored> _sensorId;
    RepeatedText<std::optional<QString>, Stored> _sensorName;
    RepeatedText<std::optional<QString>, Stored> _status;
};

enum LimitField { limitStart, limitEnd, limitMin, limitMax };

// Same order as LimitField, which picks from this list by position.
const JsonKeys &limitKeys()
{
    static const JsonKeys keys{QLatin1StringView("start"), QLatin1StringView("end"), QLatin1StringView("min"),
                               QLatin1StringView("max")};
    return keys;
}

// The braces fill the record in its member order: start, end, min, max. Swapping two members of
// the same type in MeasurementIndicatorLimit would still compile but exchange their values here.
// The fields are evaluated from left to right, so the first bad one gives the error.
template<typename Object>
MeasurementIndicatorLimit readLimit(const Object &json)
{
    const auto fields = fieldsOf(json, limitKeys());
    return {plotTime(fields.value(limitStart), fields.key(limitStart)), plotTime(fields.value(limitEnd), fields.key(limitEnd)),
            plotNumber(fields.value(limitMin), fields.key(limitMin)), plotNumber(fields.value(limitMax), fields.key(limitMax))};
}

enum PlotItemField { plotIndicator, plotIndicatorLimits, plotMeasurements };

const JsonKeys &plotItemKeys()
{
    static const JsonKeys keys{QLatin1StringView("indicator"), QLatin1StringView("indicator_limits"),
                               QLatin1StringView("measurements")};
    return keys;
}

// One reader lives for the whole series and ends with the item, so texts are reused between points
// but not between items. The limits are read before the measurements, so a bad limit fails the
// item first. Nothing is caught here: one bad point fails the whole item.
template<typename Object>
MeasurementPlotItem readPlotItem(const Object &json)
{
    const auto fields = fieldsOf(json, plotItemKeys());
    PlotPointReader<Object> reader;
    return {JsonRules::textOrEmpty(fields.value(plotIndicator)),
            fields.listOf(plotIndicatorLimits, [](const Object &limit) { return readLimit(limit); }),
            fields.listOf(plotMeasurements, [&reader](const Object &point) { return reader.read(point); })};
}

// The per-sensor values of a latest value: taken in one walk over each object, with the
// statuses that repeat from sensor to sensor made once per run of equal texts. One reader for
// both forms of the reply: Qt's decoded objects and the tape of its bytes.
enum LastSensorField { lastSensorId, lastSensorStatus, lastSensorValue, lastSensorMeasuredAt, lastSensorValueStatus };

// Same order as LastSensorField. Two keys are easy to mix up: "sensor_status" is picked by
// lastSensorStatus and "status" by lastSensorValueStatus. Both end in optional texts, so a swap
// would still compile.
const JsonKeys &lastSensorKeys()
{
    static const JsonKeys keys{QLatin1StringView("sensor_id"), QLatin1StringView("sensor_status"),
                               QLatin1StringView("value"), QLatin1StringView("measured_at"),
                               QLatin1StringView("status")};
    return keys;
}

template<typename Object>
class LastSensorValueReader
{
public:
    // A bad number or time empties only its own field, so one odd reading does not cost the sensor
    // its id and statuses.
    MeasurementLastSensorValue read(const Object &json)
    {
        const auto fields = fieldsOf(json, lastSensorKeys());
        const auto text = [](const auto &value) { return JsonRules::textFormOrAbsent(value); };
        MeasurementLastSensorValue value;
        // sensorId is a plain QString with no absent state, so it is read with textOrEmpty, while
        // the optional texts below keep absence apart.
        value.sensorId = JsonRules::textOrEmpty(fields.value(lastSensorId));
        value.sensorStatus = _sensorStatus.read(fields, lastSensorStatus, text);
        value.value = lastValueNumber(fields.value(lastSensorValue));
        value.measuredAt = lastValueTime(fields.value(lastSensorMeasuredAt), fields.key(lastSensorMeasuredAt));
        value.status = _status.read(fields, lastSensorValueStatus, text);
        return value;
    }

private:
    using Stored = decltype(fieldsOf(std::declval<const Object &>(), lastSensorKeys()).stored(0));
    RepeatedText<std::optional<QString>, Stored> _sensorStatus;
    RepeatedText<std::optional<QString>, Stored> _status;
};

enum LatestItemField { latestIndicator, latestSourceType, latestValue, latestMeasuredAt, latestStatus, latestSensors };

// Same order as LatestItemField; the two must change together.
const JsonKeys &latestItemKeys()
{
    static const JsonKeys keys{QLatin1StringView("indicator"), QLatin1StringView("source_type"),
                               QLatin1StringView("value"),     QLatin1StringView("measured_at"),
                               QLatin1StringView("status"),    QLatin1StringView("sensors")};
    return keys;
}

template<typename Object>
MeasurementLastItem readLatestItem(const Object &json)
{
    const auto fields = fieldsOf(json, latestItemKeys());
    MeasurementLastItem item;
    item.indicator = JsonRules::textOrEmpty(fields.value(latestIndicator));
    // Kept as text and not turned into a SourceType, so a name the enum does not know survives
    // reading and is written back by toJson.
    item.sourceType = JsonRules::textFormOrAbsent(fields.value(latestSourceType));
    item.value = lastValueNumber(fields.value(latestValue));
    item.measuredAt = lastValueTime(fields.value(latestMeasuredAt), fields.key(latestMeasuredAt));
    item.status = JsonRules::textFormOrAbsent(fields.value(latestStatus));
    // The reader is made anew for each item, so statuses are reused only among the sensors of one
    // indicator. The lambda holds it by reference, so it must be declared outside the listOf call
    // to last from sensor to sensor.
    LastSensorValueReader<Object> reader;
    item.sensors = fields.listOf(latestSensors, [&reader](const Object &sensor) { return reader.read(sensor); });
    return item;
}

// Only a value without the UTC flag goes through the area conversion; a UTC value is already in
// the wanted zone and is written directly.
QString utcQueryText(const DateTime &time)
{
    return time.isUtc() ? time.toIsoString() : GrowingAreaTimeConverter::toBackendUtcIsoString(time);
}

// Two items a and b give [a, b]; an empty list gives [].
QString listText(const QList<QString> &items)
{
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

// The text is trimmed before the lookup, so " sensor " gives SourceType::sensor, while "Sensor"
// gives nothing. An absent text is tested first, before it is dereferenced.
std::optional<SourceType> SourceTypeX::tryParse(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return enumFromName<SourceType>(text->trimmed());
}

// The reader lasts for this one call, so no text is reused between calls. Lists of sensors go
// through readLatestItem, which keeps one reader for all of them.
MeasurementLastSensorValue MeasurementLastSensorValue::fromJson(const QJsonObject &json)
{
    return LastSensorValueReader<QJsonObject>().read(json);
}

// Absent fields are written as null and not left out, so the object has the same five keys for
// every record.
QJsonObject MeasurementLastSensorValue::toJson() const
{
    return {{QStringLiteral("sensor_id"), sensorId},
            {QStringLiteral("sensor_status"), jsonOrNull(sensorStatus)},
            {QStringLiteral("value"), jsonOrNull(value)},
            {QStringLiteral("measured_at"), utcTextOrNull(measuredAt)},
            {QStringLiteral("status"), jsonOrNull(status)}};
}

MeasurementLastItem MeasurementLastItem::fromJson(const QJsonObject &json)
{
    return readLatestItem(json);
}

MeasurementLastItem MeasurementLastItem::fromJson(const JsonTapeObject &json)
{
    return readLatestItem(json);
}

// sourceType goes out exactly as the record holds it, with no check against the SourceType names.
QJsonObject MeasurementLastItem::toJson() const
{
    return {{QStringLiteral("indicator"), indicator},
            {QStringLiteral("source_type"), jsonOrNull(sourceType)},
            {QStringLiteral("value"), jsonOrNull(value)},
            {QStringLiteral("measured_at"), utcTextOrNull(measuredAt)},
            {QStringLiteral("status"), jsonOrNull(status)},
            {QStringLiteral("sensors"),
             jsonArrayOf(sensors, [](const MeasurementLastSensorValue &sensor) { return sensor.toJson(); })}};
}

// Indicators a and b give two separate "indicators" entries, in list order, between "section_id"
// and "start". Repeated elements are kept, since nothing here removes duplicates.
QList<std::pair<QString, QString>> MeasurementsPlotRequest::toQueryParameters() const
{
    QList<std::pair<QString, QString>> query{{QStringLiteral("section_id"), sectionId}};
    for (const QString &indicator : indicators)
        query.append({QStringLiteral("indicators"), indicator});
    query.append({QStringLiteral("start"), utcQueryText(start)});
    query.append({QStringLiteral("end"), utcQueryText(end)});
    query.append({QStringLiteral("step"), QString::number(step)});
    // An empty list adds no parameter, so in the query it looks the same as an absent one.
    if (sourceTypes) {
        for (SourceType type : *sourceTypes)
            query.append({QStringLiteral("source_types"), enumName(type)});
    }
    if (sensorIds) {
        for (const QString &sensorId : *sensorIds)
            query.append({QStringLiteral("sensor_ids"), sensorId});
    }
    return query;
}

// Unlike the query, this tells an absent list from an empty one: the first prints null, the second
// []. The times are printed as the request holds them, without conversion to UTC, so a wall-clock
// start can differ here from the one in the query.
QString MeasurementsPlotRequest::debugText() const
{
    QString types = QStringLiteral("null");
    if (sourceTypes) {
        QList<QString> names;
        for (SourceType type : *sourceTypes)
            names.append(enumDebugText(type));
        types = listText(names);
    }
    return QStringLiteral("MeasurementsPlotRequest(sectionId: ") + sectionId + QStringLiteral(", indicators: ")
        + listText(indicators) + QStringLiteral(", start: ") + start.toIsoString() + QStringLiteral(", end: ")
        + end.toIsoString() + QStringLiteral(", step: ") + QString::number(step) + QStringLiteral(", sourceTypes: ")
        + types + QStringLiteral(", sensorIds: ") + (sensorIds ? listText(*sensorIds) : QStringLiteral("null"))
        + QLatin1Char(')');
}

MeasurementIndicatorLimit MeasurementIndicatorLimit::fromJson(const QJsonObject &json)
{
    return readLimit(json);
}

QJsonObject MeasurementIndicatorLimit::toJson() const
{
    return {{QStringLiteral("start"), GrowingAreaTimeConverter::toBackendUtcIsoString(start)},
            {QStringLiteral("end"), GrowingAreaTimeConverter::toBackendUtcIsoString(end)},
            {QStringLiteral("min"), min},
            {QStringLiteral("max"), max}};
}

MeasurementPlotPoint MeasurementPlotPoint::fromJson(const QJsonObject &json)
{
    return PlotPointReader<QJsonObject>().read(json);
}

// Reading and writing a point can change it: an unknown source type comes back as null, and a
// missing value as 0.
QJsonObject MeasurementPlotPoint::toJson() const
{
    return {{QStringLiteral("source_type"), sourceType ? QJsonValue(enumName(*sourceType)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("sensor_id"), jsonOrNull(sensorId)},
            {QStringLiteral("sensor_name"), jsonOrNull(sensorName)},
            {QStringLiteral("value"), value},
            {QStringLiteral("measured_at"), GrowingAreaTimeConverter::toBackendUtcIsoString(measuredAt)},
            {QStringLiteral("status"), jsonOrNull(status)}};
}

MeasurementPlotItem MeasurementPlotItem::fromJson(const QJsonObject &json)
{
    return readPlotItem(json);
}

MeasurementPlotItem MeasurementPlotItem::fromJson(const JsonTapeObject &json)
{
    return readPlotItem(json);
}

// The times are converted to UTC in the toJson of each limit and point; the item itself holds
// none.
QJsonObject MeasurementPlotItem::toJson() const
{
    return {{QStringLiteral("indicator"), indicator},
            {QStringLiteral("indicator_limits"),
             jsonArrayOf(indicatorLimits, [](const MeasurementIndicatorLimit &limit) { return limit.toJson(); })},
            {QStringLiteral("measurements"),
             jsonArrayOf(measurements, [](const MeasurementPlotPoint &point) { return point.toJson(); })}};
}

// The value is written even when it is 0, as the model has no absent state for it.
QJsonObject IndicatorInputModel::toJson() const
{
    return {{QStringLiteral("section_id"), sectionId}, {QStringLiteral("indicator"), indicator}, {QStringLiteral("value"), value}};
}
