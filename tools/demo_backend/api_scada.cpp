// The SCADA service (sensors, their made-up readings, control units and automation zones,
// the weather forecast) and the notification feed.

#include "demo_readings.h"
#include "demo_resources.h"
#include "demo_router.h"
#include "demo_store.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace demo_resources;
using namespace body_fields;
using Access = DemoRouter::Access;

namespace {

// Route patterns in addScadaRoutes are written without the service prefix and get it here, so a
// change of API version is made in one place. The path must start with a slash, since none is
// inserted.
QString scada(const QString &path)
{
    return QStringLiteral("/scada/api/v1") + path;
}

// This caps how many generated points one source adds to a series. series() widens the step to
// keep to it, so a long range gets coarser instead of being cut short.
constexpr int maxPointsPerSeries = 1500;

// The section handlers need these three together: the section for its stage limits, the area for
// its sensors and weather, and the offset for readings in local time. placeOf fills them as one,
// so they belong to the same section.
struct SectionPlace {
    QJsonObject section;
    QJsonObject area;
    int offsetSeconds = 0;
};

// The order matters: requireAccess runs first with the caller's id, and only the section it
// returns leads on to the area and its time offset. Handlers that take a section id go through
// here before they read or write anything for it.
SectionPlace placeOf(DemoCall &call, const QString &sectionId)
{
    SectionPlace place;
    place.section = requireAccess(call.context.store, kind::section, sectionId, call.userId);
    place.area = existing(call.context.store, kind::growingArea, place.section.value(QStringLiteral("growing_area_id")).toString());
    place.offsetSeconds = demo_readings::offsetSeconds(place.area.value(QStringLiteral("tz_offset")).toString());
    return place;
}

// Sensors are stored under the growing area and name their sections in section_ids, so the area's
// sensors are filtered here. One sensor may serve several sections and then turns up in each of
// them.
QList<QJsonObject> sectionSensors(const DemoStore &store, const SectionPlace &place)
{
    QList<QJsonObject> sensors;
    const QJsonValue sectionId = place.section.value(QStringLiteral("id"));
    for (const QJsonObject &sensor : store.children(kind::sensor, place.area.value(QStringLiteral("id")).toString())) {
        if (sensor.value(QStringLiteral("section_ids")).toArray().contains(sectionId))
            sensors.append(sensor);
    }
    return sensors;
}

// The record is keyed by the area id itself. An area without one gives an empty list, which
// callers treat as having no weather indicators.
QStringList meteoIndicators(const DemoStore &store, const QString &areaId)
{
    QStringList codes;
    if (const auto meteo = store.record(kind::meteoIndicators, areaId)) {
        for (const QJsonValue &code : meteo->value(QStringLiteral("indicators")).toArray())
            codes.append(code.toString());
    }
    return codes;
}

// The limits of the indicator in the section's stage at that moment, when the map has any.
std::optional<std::pair<double, double>> limitAt(const DemoStore &store, const QJsonObject &section, const QString &indicator,
                                                 const QDateTime &moment)
{
    const QJsonObject intervals = section.value(QStringLiteral("stage_intervals")).toObject();
    // The keys of stage_intervals are stage ids. The loop goes on past an interval that covers the
    // moment but has no usable limits, so a later overlapping one can still supply them.
    for (auto it = intervals.begin(); it != intervals.end(); ++it) {
        const QJsonObject interval = it.value().toObject();
        const QDateTime start = QDateTime::fromString(interval.value(QStringLiteral("start")).toString(), Qt::ISODate);
        const QDateTime end = QDateTime::fromString(interval.value(QStringLiteral("end")).toString(), Qt::ISODate);
        // Intervals are half open: the start belongs to the stage, the end does not. When one
        // stage ends at the instant the next begins, that instant falls in the next stage only.
        if (moment < start || moment >= end)
            continue;
        const auto stage = store.record(kind::stage, it.key());
        // A missing stage, a missing limits object or an unlisted indicator all collapse into an
        // empty object, which then fails the number parsing below.
        const QJsonObject limit = stage ? stage->value(QStringLiteral("limits")).toObject().value(indicator).toObject() : QJsonObject();
        bool minOk = false;
        bool maxOk = false;
        // Limits are stored as text, such as "18.5". A JSON number here would turn into an empty
        // string through toString() and count as no limit. Both bounds must parse, as a one-sided
        // limit is ignored.
        const double min = limit.value(QStringLiteral("min")).toString().toDouble(&minOk);
        const double max = limit.value(QStringLiteral("max")).toString().toDouble(&maxOk);
        if (minOk && maxOk)
            return std::pair(min, max);
    }
    return std::nullopt;
}

// The bounds themselves are normal: with limits 18 to 25, a value of 25 is normal and 25.1 is a
// warning. Without limits for that moment the answer is normal too.
QString statusOf(const DemoStore &store, const QJsonObject &section, const QString &indicator, double value,
                 const QDateTime &moment)
{
    const auto limit = limitAt(store, section, indicator, moment);
    return limit && (value < limit->first || value > limit->second) ? QStringLiteral("warning") : QStringLiteral("normal");
}

QDateTime currentMinute(const DemoCall &call)
{
    const QDateTime now = call.context.now().toUTC();
    // The integer division drops the seconds, so 12:34:56 becomes 12:34:00. Requests made within
    // the same minute thus ask for readings at the same moment, and series() also works on whole
    // minutes.
    return QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch() / 60 * 60, Qt::UTC);
}

// Sensor and weather values are computed on demand and not read from the store. The latest values,
// the sensor lists and the plots all come through here, so for the same key, indicator and minute
// they pass the same arguments and agree with each other.
double readingOf(const DemoCall &call, const QString &sensorKey, const QString &indicator, const QDateTime &moment, int offset)
{
    return demo_readings::value(call.context.seed, sensorKey, indicator, moment, offset);
}

// The weather has no sensor id, so the area id with a prefix stands in as the key for readingOf.
// The prefix keeps it apart from sensor ids, and sections of one area share the same outside
// values.
QString meteoKey(const SectionPlace &place)
{
    return QStringLiteral("meteo:") + place.area.value(QStringLiteral("id")).toString();
}

std::optional<QJsonObject> latestManual(const DemoStore &store, const QString &sectionId, const QString &indicator)
{
    std::optional<QJsonObject> latest;
    for (const QJsonObject &value : store.children(kind::manualMeasurement, sectionId)) {
        // Each match replaces the one before, so the last child the store returns wins.
        // measured_at is not compared, which means this relies on the store handing children back
        // in the order they were entered.
        if (value.value(QStringLiteral("indicator")).toString() == indicator)
            latest = value;
    }
    return latest;
}

// The stored record is passed on whole, with a measurement added when a place is given. Without a
// place there is neither a section to judge the value against nor a time offset, so the
// measurement is left out.
QJsonObject sensorJson(const DemoCall &call, const SectionPlace *place, const QJsonObject &sensor)
{
    QJsonObject json = sensor;
    if (place) {
        const QString indicator = sensor.value(QStringLiteral("indicator")).toString();
        const QDateTime moment = currentMinute(call);
        const double value = readingOf(call, sensor.value(QStringLiteral("id")).toString(), indicator, moment, place->offsetSeconds);
        json.insert(QStringLiteral("measurement"),
                    QJsonObject{{QStringLiteral("value"), value},
                                {QStringLiteral("status"), statusOf(call.context.store, place->section, indicator, value, moment)}});
    }
    return json;
}

// The fields are picked one by one because the stored unit also holds registration_key_hash, zones
// and devices, which do not belong in this reply. A new field on the record stays out of replies
// until it is added here.
QJsonObject unitJson(const QJsonObject &unit)
{
    return {{QStringLiteral("id"), unit.value(QStringLiteral("id"))},
            {QStringLiteral("name"), unit.value(QStringLiteral("name"))},
            {QStringLiteral("mac"), unit.value(QStringLiteral("mac"))},
            {QStringLiteral("status"), unit.value(QStringLiteral("status"))},
            {QStringLiteral("growing_area_ids"), unit.value(QStringLiteral("growing_area_ids"))}};
}

// Units are stored under the company, and the link to areas lives in the unit's growing_area_ids.
// The search therefore goes from the area to its company and through that company's units; the
// first one listing the area is returned.
std::optional<QJsonObject> unitOfArea(const DemoStore &store, const QJsonObject &area)
{
    const QJsonValue areaId = area.value(QStringLiteral("id"));
    for (const QJsonObject &unit : store.children(kind::controlUnit, area.value(QStringLiteral("company_id")).toString())) {
        if (unit.value(QStringLiteral("growing_area_ids")).toArray().contains(areaId))
            return unit;
    }
    return std::nullopt;
}

// The search covers the units of all companies, since the caller gives only a MAC address, in
// upper or lower case. Membership is checked against the company of the unit found, before the
// unit is returned.
QJsonObject unitByMac(DemoCall &call, const QString &mac)
{
    for (const QJsonObject &unit : call.context.store.records(kind::controlUnit)) {
        if (unit.value(QStringLiteral("mac")).toString().compare(mac, Qt::CaseInsensitive) != 0)
            continue;
        // A unit is expected to have a parent company; the result of parentOf is dereferenced
        // without a test here and in saveUnit.
        requireMember(call.context.store, *call.context.store.parentOf(kind::controlUnit, unit.value(QStringLiteral("id")).toString()),
                      call.userId);
        return unit;
    }
    throw DemoError::notFound();
}

void saveUnit(DemoCall &call, const QJsonObject &unit)
{
    const QString id = unit.value(QStringLiteral("id")).toString();
    // put takes the parent along with the record, so the current company is looked up and passed
    // back. This keeps the unit under the same company while its contents change.
    call.context.store.put(kind::controlUnit, id, *call.context.store.parentOf(kind::controlUnit, id), unit);
}

// Returns nothing for text that does not parse, leaving the caller to decide on the error. Qt
// takes a time without an offset as local time; converting to UTC puts the results on the same
// footing as the UTC moments in series().
std::optional<QDateTime> queryTime(const DemoRequest &request, const QString &key)
{
    const QDateTime time = QDateTime::fromString(request.queryValue(key).trimmed(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

// One indicator's series: every sensor of the section that measures it, the outside values
// when it is a weather indicator of the growing area, and the values entered by hand.
QJsonObject series(DemoCall &call, const SectionPlace &place, const QString &indicator, const QDateTime &start,
                   const QDateTime &end, int stepMinutes)
{
    const QStringList wantedSources = call.request.queryValues(QStringLiteral("source_types"));
    const QStringList wantedSensors = call.request.queryValues(QStringLiteral("sensor_ids"));
    // An absent source_types filter means all three sources: sensor, meteo and manual.
    const auto wants = [&](const QString &source) { return wantedSources.isEmpty() || wantedSources.contains(source); };

    // key is what the reading is computed from, while sensorId and sensorName only go into the
    // reply. For the weather they differ: the key is the one from meteoKey and both sensor fields
    // are null.
    struct Source {
        QString key;
        QString type;
        QJsonValue sensorId;
        QJsonValue sensorName;
    };
    QList<Source> sources;
    if (wants(QStringLiteral("sensor"))) {
        for (const QJsonObject &sensor : sectionSensors(call.context.store, place)) {
            const QString id = sensor.value(QStringLiteral("id")).toString();
            // An empty sensor_ids filter lets all sensors of the section through. The filter
            // touches sensors only; weather and manual values are governed by source_types alone.
            if (sensor.value(QStringLiteral("indicator")).toString() == indicator && (wantedSensors.isEmpty() || wantedSensors.contains(id)))
                sources.append({id, QStringLiteral("sensor"), id, sensor.value(QStringLiteral("name"))});
        }
    }
    if (wants(QStringLiteral("meteo")) && meteoIndicators(call.context.store, place.area.value(QStringLiteral("id")).toString()).contains(indicator))
        sources.append({meteoKey(place), QStringLiteral("meteo"), QJsonValue::Null, QJsonValue::Null});

    QJsonArray points;
    // Generated values stop at the present moment even when the requested range runs on into the
    // future, because readings can be computed for any time and would otherwise show measurements
    // not yet made.
    const QDateTime last = std::min(end, call.context.now().toUTC());
    // If the whole range lies in the future, last comes before start and the span would be
    // negative. It is held at 0, and the loop below then adds nothing.
    const qint64 spanMinutes = std::max<qint64>(0, start.secsTo(last) / 60);
    // The requested step is a lower bound. For 30 days the span is 43200 minutes, and 43200 / 1500
    // + 1 = 29, so a requested step of 5 becomes 29 and one of 60 stays 60. The 1 also keeps the
    // divisions below clear of zero.
    const qint64 step = std::max<qint64>({1, stepMinutes, spanMinutes / maxPointsPerSeries + 1});
    // The first moment is rounded up to a multiple of the step counted from the epoch, not from
    // start. With a step of 15, a start at 10:07 gives 10:15, then 10:30. Moving the range
    // slightly thus hits the same moments as long as the step is unchanged, and a plot does not
    // jitter as it scrolls.
    QDateTime moment = QDateTime::fromSecsSinceEpoch((start.toSecsSinceEpoch() / 60 + step - 1) / step * step * 60, Qt::UTC);
    for (; moment <= last; moment = moment.addSecs(step * 60)) {
        // Points of all sources are interleaved, moment by moment, and the manual ones follow
        // after the loop. The array as a whole is therefore not in time order, and readers tell
        // the lines apart by source_type and sensor_id.
        for (const Source &source : sources) {
            const double value = readingOf(call, source.key, indicator, moment, place.offsetSeconds);
            points.append(QJsonObject{{QStringLiteral("source_type"), source.type},
                                      {QStringLiteral("sensor_id"), source.sensorId},
                                      {QStringLiteral("sensor_name"), source.sensorName},
                                      {QStringLiteral("value"), value},
                                      {QStringLiteral("measured_at"), isoUtc(moment)},
                                      {QStringLiteral("status"), statusOf(call.context.store, place.section, indicator, value, moment)}});
        }
    }
    if (wants(QStringLiteral("manual"))) {
        for (const QJsonObject &value : call.context.store.children(kind::manualMeasurement, place.section.value(QStringLiteral("id")).toString())) {
            const QDateTime at = QDateTime::fromString(value.value(QStringLiteral("measured_at")).toString(), Qt::ISODate);
            // Both ends of the range are included. Manual values are kept at the time they were
            // entered, so neither the step nor the point cap applies to them.
            if (value.value(QStringLiteral("indicator")).toString() != indicator || at < start || at > end)
                continue;
            points.append(QJsonObject{{QStringLiteral("source_type"), QStringLiteral("manual")},
                                      {QStringLiteral("sensor_id"), QJsonValue::Null},
                                      {QStringLiteral("sensor_name"), QJsonValue::Null},
                                      {QStringLiteral("value"), value.value(QStringLiteral("value"))},
                                      {QStringLiteral("measured_at"), value.value(QStringLiteral("measured_at"))},
                                      {QStringLiteral("status"), QStringLiteral("normal")}});
        }
    }

    // The limits are sent as bands over time, one for each stage interval that overlaps the range
    // and has limits for this indicator. They run to end and not to the present, so a plot can
    // show the limits of the days ahead.
    QJsonArray limits;
    const QJsonObject intervals = place.section.value(QStringLiteral("stage_intervals")).toObject();
    for (auto it = intervals.begin(); it != intervals.end(); ++it) {
        const QJsonObject interval = it.value().toObject();
        // The interval is clipped to the range. For a range of 10 to 20 March and a stage from 15
        // March to 1 May, the band is 15 to 20 March.
        const QDateTime from = std::max(start, QDateTime::fromString(interval.value(QStringLiteral("start")).toString(), Qt::ISODate));
        const QDateTime to = std::min(end, QDateTime::fromString(interval.value(QStringLiteral("end")).toString(), Qt::ISODate));
        // An interval wholly outside the range ends up with from at or after to once it is
        // clipped, and is dropped.
        if (from >= to)
            continue;
        // Asking for the limits at from works because starts are inclusive: after the check above,
        // from lies inside the interval. At to the stage may already be over.
        if (const auto limit = limitAt(call.context.store, place.section, indicator, from))
            limits.append(QJsonObject{{QStringLiteral("start"), isoUtc(from)},
                                      {QStringLiteral("end"), isoUtc(to)},
                                      {QStringLiteral("min"), limit->first},
                                      {QStringLiteral("max"), limit->second}});
    }
    return {{QStringLiteral("indicator"), indicator},
            {QStringLiteral("indicator_limits"), limits},
            {QStringLiteral("measurements"), points}};
}

// The forecast picks an entry by a hash byte modulo the size of this list. Adding, removing or
// reordering entries changes the weather shown for dates already seen.
const QStringList conditions{QStringLiteral("clear_sunny"), QStringLiteral("partly_cloudy"), QStringLiteral("overcast"),
                             QStringLiteral("light_rain"), QStringLiteral("rain"), QStringLiteral("fog")};

} // namespace

// Each {} in a pattern is read by call.arg() in order from 0. Handlers check access first, then
// validate, and report most failures by throwing a DemoError. They keep no state of their own:
// what lasts goes through call.context.store.
void addScadaRoutes(DemoRouter &router)
{
    router.add("GET", scada(QStringLiteral("/measurements/{}/last")), Access::signedIn, [](DemoCall &call) {
        const SectionPlace place = placeOf(call, call.arg(0));
        const QDateTime moment = currentMinute(call);
        // QHash has no dependable order, so this list keeps the order in which the indicators were
        // first met and the reply stays stable between requests. It also serves further down to
        // tell which indicators have sensors.
        QStringList indicators;
        QHash<QString, QList<QJsonObject>> sensorsByIndicator;
        for (const QJsonObject &sensor : sectionSensors(call.context.store, place)) {
            const QString indicator = sensor.value(QStringLiteral("indicator")).toString();
            if (!indicators.contains(indicator))
                indicators.append(indicator);
            sensorsByIndicator[indicator].append(sensor);
        }
        QJsonArray items;
        for (const QString &indicator : indicators) {
            QJsonArray values;
            double sum = 0;
            for (const QJsonObject &sensor : sensorsByIndicator.value(indicator)) {
                const double value = readingOf(call, sensor.value(QStringLiteral("id")).toString(), indicator, moment, place.offsetSeconds);
                sum += value;
                values.append(QJsonObject{{QStringLiteral("sensor_id"), sensor.value(QStringLiteral("id"))},
                                          {QStringLiteral("sensor_status"), sensor.value(QStringLiteral("status"))},
                                          {QStringLiteral("value"), value},
                                          {QStringLiteral("measured_at"), isoUtc(moment)},
                                          {QStringLiteral("status"), statusOf(call.context.store, place.section, indicator, value, moment)}});
            }
            // The list cannot be empty, as an indicator is only known here through at least one
            // sensor. The mean is rounded to two decimals: 21.3, 21.4 and 21.4 give 21.3667 and so
            // 21.37.
            const double mean = std::round(sum / double(values.size()) * 100.0) / 100.0;
            // The status is judged on the rounded mean, apart from the sensors' own. With limits
            // 18 to 25 and readings of 26 and 20, the mean of 23 is normal while the first sensor
            // shows a warning.
            items.append(QJsonObject{{QStringLiteral("indicator"), indicator},
                                     {QStringLiteral("source_type"), QStringLiteral("sensor")},
                                     {QStringLiteral("value"), mean},
                                     {QStringLiteral("measured_at"), isoUtc(moment)},
                                     {QStringLiteral("status"), statusOf(call.context.store, place.section, indicator, mean, moment)},
                                     {QStringLiteral("sensors"), values}});
        }
        // Weather gets its own items and is not averaged in. An indicator that is both measured in
        // the section and listed for the weather appears twice, told apart by source_type.
        for (const QString &indicator : meteoIndicators(call.context.store, place.area.value(QStringLiteral("id")).toString())) {
            const double value = readingOf(call, meteoKey(place), indicator, moment, place.offsetSeconds);
            items.append(QJsonObject{{QStringLiteral("indicator"), indicator},
                                     {QStringLiteral("source_type"), QStringLiteral("meteo")},
                                     {QStringLiteral("value"), value},
                                     {QStringLiteral("measured_at"), isoUtc(moment)},
                                     {QStringLiteral("status"), QStringLiteral("normal")},
                                     {QStringLiteral("sensors"), QJsonArray()}});
        }
        QStringList manualIndicators;
        for (const QJsonObject &value : call.context.store.children(kind::manualMeasurement, call.arg(0))) {
            const QString indicator = value.value(QStringLiteral("indicator")).toString();
            // Manual values fill in only where the section has no sensor for the indicator. A
            // weather item does not hold them back, since indicators lists sensor indicators
            // alone.
            if (!indicators.contains(indicator) && !manualIndicators.contains(indicator))
                manualIndicators.append(indicator);
        }
        for (const QString &indicator : manualIndicators) {
            // Dereferencing is fine because the indicator was collected from the same children
            // just above, so latestManual finds at least one match.
            const QJsonObject latest = *latestManual(call.context.store, call.arg(0), indicator);
            items.append(QJsonObject{{QStringLiteral("indicator"), indicator},
                                     {QStringLiteral("source_type"), QStringLiteral("manual")},
                                     {QStringLiteral("value"), latest.value(QStringLiteral("value"))},
                                     {QStringLiteral("measured_at"), latest.value(QStringLiteral("measured_at"))},
                                     {QStringLiteral("status"), QStringLiteral("normal")},
                                     {QStringLiteral("sensors"), QJsonArray()}});
        }
        return DemoReply::json(200, items);
    });

    // The checks on the range and the step come before any series is built, because series()
    // counts on a start that is not after the end. Each requested indicator then gives one entry,
    // in the order asked for; none gives an empty list.
    router.add("GET", scada(QStringLiteral("/measurements/plot")), Access::signedIn, [](DemoCall &call) {
        const SectionPlace place = placeOf(call, call.request.queryValue(QStringLiteral("section_id")));
        const auto start = queryTime(call.request, QStringLiteral("start"));
        const auto end = queryTime(call.request, QStringLiteral("end"));
        bool stepOk = false;
        const int step = call.request.queryValue(QStringLiteral("step")).toInt(&stepOk);
        // Equal times are accepted and describe a single moment.
        if (!start || !end || *end < *start)
            throw DemoError::badRequest(QStringLiteral("start and end are ISO-8601 times, start first."));
        // toInt also fails on missing or fractional text, so step has no default and must be sent.
        if (!stepOk || step < 1)
            throw DemoError::badRequest(QStringLiteral("step is a whole number of minutes from 1 up."));
        QJsonArray result;
        for (const QString &indicator : call.request.queryValues(QStringLiteral("indicators")))
            result.append(series(call, place, indicator, *start, *end, step));
        return DemoReply::json(200, result);
    });

    router.add("POST", scada(QStringLiteral("/measurements")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject body = call.request.jsonObject();
        const QString sectionId = requiredText(body, QStringLiteral("section_id"));
        // Only the checks in placeOf matter here and its result is dropped. They have to pass
        // before the value is stored under that section.
        placeOf(call, sectionId);
        const QString indicator = requiredText(body, QStringLiteral("indicator"));
        const double value = requiredNumber(body, QStringLiteral("value"));
        const QString id = newId();
        // The time comes from the server's clock and not from the body. It is taken once, so the
        // stored record and the reply carry the same moment.
        const QString at = isoUtc(call.context.now());
        // The section is the parent, which is where latestManual and series() look for manual
        // values.
        call.context.store.put(kind::manualMeasurement, id, sectionId,
                               QJsonObject{{QStringLiteral("id"), id},
                                           {QStringLiteral("section_id"), sectionId},
                                           {QStringLiteral("indicator"), indicator},
                                           {QStringLiteral("value"), value},
                                           {QStringLiteral("measured_at"), at}});
        // The reply has the same shape as an item of the latest measurements, with no sensors, so
        // a client can put it straight into that list.
        return DemoReply::json(201, QJsonObject{{QStringLiteral("indicator"), indicator},
                                                {QStringLiteral("source_type"), QStringLiteral("manual")},
                                                {QStringLiteral("value"), value},
                                                {QStringLiteral("measured_at"), at},
                                                {QStringLiteral("status"), QStringLiteral("normal")},
                                                {QStringLiteral("sensors"), QJsonArray()}});
    });

    router.add("GET", scada(QStringLiteral("/sections/{}/sensors")), Access::signedIn, [](DemoCall &call) {
        const SectionPlace place = placeOf(call, call.arg(0));
        const QString indicator = call.request.queryValue(QStringLiteral("indicator"));
        QJsonArray sensors;
        for (const QJsonObject &sensor : sectionSensors(call.context.store, place)) {
            // Without an indicator in the query the whole list is returned.
            if (indicator.isEmpty() || sensor.value(QStringLiteral("indicator")).toString() == indicator)
                sensors.append(sensorJson(call, &place, sensor));
        }
        return DemoReply::json(200, sensors);
    });

    // The body is a bare array, not an object, hence json() with a check of the type in place of
    // jsonObject().
    router.add("POST", scada(QStringLiteral("/sections/{}/sensors/batch")), Access::signedIn, [](DemoCall &call) {
        const SectionPlace place = placeOf(call, call.arg(0));
        const QJsonValue body = call.request.json();
        if (!body.isArray())
            throw DemoError::badRequest(QStringLiteral("The body must be a list of sensors."));
        QJsonArray created;
        for (const QJsonValue &element : body.toArray()) {
            if (!element.isObject())
                throw DemoError::badRequest(QStringLiteral("Each sensor is an object."));
            const QJsonObject item = element.toObject();
            const QString id = newId();
            // The new sensor belongs to the section in the path alone. Its generated id is also
            // the key its readings are computed from, so it has values from the first request on,
            // without any real device.
            const QJsonObject sensor{{QStringLiteral("id"), id},
                                     {QStringLiteral("name"), requiredText(item, QStringLiteral("name"))},
                                     {QStringLiteral("indicator"), requiredText(item, QStringLiteral("indicator"))},
                                     {QStringLiteral("device_id"), requiredText(item, QStringLiteral("device_id"))},
                                     {QStringLiteral("device_element_id"), requiredText(item, QStringLiteral("device_element_id"))},
                                     {QStringLiteral("section_ids"), QJsonArray{call.arg(0)}},
                                     {QStringLiteral("status"), QStringLiteral("ok")}};
            // The area is the parent, not the section. sectionSensors searches the area's children
            // and finds the sensor through section_ids.
            call.context.store.put(kind::sensor, id, place.area.value(QStringLiteral("id")).toString(), sensor);
            created.append(sensorJson(call, &place, sensor));
        }
        return DemoReply::json(201, created);
    });

    // Available elements are worked out from the stored sensors, so once a sensor's record is gone
    // its device element can be offered again by available-sensors.
    router.add("DELETE", scada(QStringLiteral("/sensors/{}")), Access::signedIn, deletion(kind::sensor));

    // A forecast made up from the seed and the date, so a day keeps its weather.
    router.add("GET", scada(QStringLiteral("/sections/{}/daily-forecast")), Access::signedIn, [](DemoCall &call) {
        const SectionPlace place = placeOf(call, call.arg(0));
        // ok starts out true so that leaving forecast_days out keeps the default of 7. When the
        // parameter is present, even if empty, it has to parse.
        bool ok = true;
        int days = 7;
        if (call.request.hasQuery(QStringLiteral("forecast_days")))
            days = call.request.queryValue(QStringLiteral("forecast_days")).toInt(&ok);
        if (!ok || days < 1 || days > 16)
            throw DemoError::badRequest(QStringLiteral("forecast_days is a number from 1 to 16."));
        // The day is the one at the growing area, not the UTC one. At 22:30 UTC with an offset of
        // three hours it is already 01:30 there, so the forecast starts with the next date.
        const QDate today = call.context.now().toUTC().addSecs(place.offsetSeconds).date();
        QJsonArray forecast;
        for (int i = 0; i < days; ++i) {
            const QDate date = today.addDays(i);
            // The key holds the seed and the date but not the section, so sections share the same
            // weather for a date. The section matters only through its time offset, which decides
            // the first day.
            const QByteArray key = QByteArray::number(call.context.seed) + '/' + date.toString(Qt::ISODate).toLatin1();
            const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
            // QByteArray holds plain char, which may be signed. Without the cast to quint8 a byte
            // above 127 could turn negative, and so could the remainder used as an index into
            // conditions.
            const auto byte = [&](int index) { return int(quint8(hash.at(index))); };
            // The low is 4 to 11 degrees and the high 6 to 12 above it, so the high exceeds the
            // low whatever the bytes. Bytes of 250 and 100 give 250 % 8 = 2 and 100 % 7 = 2, that
            // is a low of 6 and a high of 14.
            const double low = 4.0 + byte(1) % 8;
            forecast.append(QJsonObject{{QStringLiteral("date"), date.toString(Qt::ISODate)},
                                        {QStringLiteral("condition"), conditions.at(byte(0) % conditions.size())},
                                        {QStringLiteral("temperature_min"), low},
                                        {QStringLiteral("temperature_max"), low + 6.0 + byte(2) % 7}});
        }
        return DemoReply::json(200, forecast);
    });

    // This lists the sensors of the whole area, whichever sections they serve. There is no single
    // section whose stage limits could judge a value, so only the id, name and indicator are sent.
    router.add("GET", scada(QStringLiteral("/growing-areas/{}/sensors")), Access::signedIn, [](DemoCall &call) {
        requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        const QString indicator = call.request.queryValue(QStringLiteral("indicator"));
        QJsonArray sensors;
        for (const QJsonObject &sensor : call.context.store.children(kind::sensor, call.arg(0))) {
            if (indicator.isEmpty() || sensor.value(QStringLiteral("indicator")).toString() == indicator)
                sensors.append(QJsonObject{{QStringLiteral("id"), sensor.value(QStringLiteral("id"))},
                                           {QStringLiteral("name"), sensor.value(QStringLiteral("name"))},
                                           {QStringLiteral("indicator"), sensor.value(QStringLiteral("indicator"))}});
        }
        return DemoReply::json(200, sensors);
    });

    // Builds the handler for both device lists. With elements, it gives full entries that can
    // still become sensors; without, it gives device ids and names and leaves out neither
    // output-only nor attached entries. withElements is captured by value because the handler
    // outlives this call.
    const auto unitDevices = [](bool withElements) {
        return [withElements](DemoCall &call) {
            const QJsonObject area = requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
            QJsonArray devices;
            // An area without a control unit gets an empty list and not an error.
            if (const auto unit = unitOfArea(call.context.store, area)) {
                // An element already attached as a sensor of this area is not free any more.
                QSet<QString> attached;
                // Device id and element id are joined into one key because one device can have
                // several elements, and attaching one of them must not hide the others.
                for (const QJsonObject &sensor : call.context.store.children(kind::sensor, call.arg(0)))
                    attached.insert(sensor.value(QStringLiteral("device_id")).toString() + u':'
                                    + sensor.value(QStringLiteral("device_element_id")).toString());
                for (const QJsonValue &device : unit->value(QStringLiteral("devices")).toArray()) {
                    const QJsonObject entry = device.toObject();
                    if (withElements && entry.value(QStringLiteral("output_only")).toBool())
                        continue; // a lamp or a valve measures nothing
                    if (withElements
                        && attached.contains(entry.value(QStringLiteral("device_id")).toString() + u':'
                                             + entry.value(QStringLiteral("device_element_id")).toString()))
                        continue;
                    devices.append(withElements ? entry
                                                : QJsonObject{{QStringLiteral("device_id"), entry.value(QStringLiteral("device_id"))},
                                                              {QStringLiteral("device_name"), entry.value(QStringLiteral("device_name"))}});
                }
            }
            return DemoReply::json(200, devices);
        };
    };
    router.add("GET", scada(QStringLiteral("/growing-areas/{}/available-sensors")), Access::signedIn, unitDevices(true));
    router.add("GET", scada(QStringLiteral("/growing-areas/{}/available-channels")), Access::signedIn, unitDevices(false));

    router.add("GET", scada(QStringLiteral("/growing-areas/{}/control-unit")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject area = requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        const auto unit = unitOfArea(call.context.store, area);
        // Having no unit is a normal answer here: control_unit is null with status 200. Both
        // branches are wrapped in QJsonValue because the conditional operator needs a common type.
        return DemoReply::json(200, QJsonObject{{QStringLiteral("control_unit"), unit ? QJsonValue(unitJson(*unit))
                                                                                      : QJsonValue(QJsonValue::Null)}});
    });

    // Links an existing unit to the area and creates none. Both sides are checked: requireAccess
    // for the area, and unitByMac for membership in the company that owns the unit.
    router.add("POST", scada(QStringLiteral("/growing-areas/{}/control-unit")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject area = requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        const QJsonObject body = call.request.jsonObject();
        QJsonObject unit = unitByMac(call, requiredText(body, QStringLiteral("mac")));
        // The returned text is not needed. The call is made so that a body without
        // external_zone_id is turned down before the unit is changed.
        requiredText(body, QStringLiteral("external_zone_id"));
        QJsonArray areas = unit.value(QStringLiteral("growing_area_ids")).toArray();
        // Repeating the request leaves a single entry for the area, so one removal is enough to
        // detach it.
        if (!areas.contains(area.value(QStringLiteral("id"))))
            areas.append(area.value(QStringLiteral("id")));
        unit.insert(QStringLiteral("growing_area_ids"), areas);
        saveUnit(call, unit);
        return DemoReply::json(200, QJsonObject{{QStringLiteral("control_unit"), unitJson(unit)}});
    });

    router.add("DELETE", scada(QStringLiteral("/growing-areas/{}/control-unit")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject area = requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        auto unit = unitOfArea(call.context.store, area);
        if (!unit)
            throw DemoError::notFound();
        // Only this area's id is left out, and the unit stays linked to its other areas. The
        // unit's record remains even when the list becomes empty, so it can be linked again by its
        // MAC address.
        QJsonArray areas;
        for (const QJsonValue &id : unit->value(QStringLiteral("growing_area_ids")).toArray()) {
            if (id != area.value(QStringLiteral("id")))
                areas.append(id);
        }
        unit->insert(QStringLiteral("growing_area_ids"), areas);
        saveUnit(call, *unit);
        return DemoReply::empty(204);
    });

    router.add("GET", scada(QStringLiteral("/growing-areas/{}/automation-zones")), Access::signedIn, [](DemoCall &call) {
        requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        QJsonArray zones;
        for (const QJsonObject &zone : call.context.store.children(kind::automationZone, call.arg(0)))
            zones.append(zone);
        return DemoReply::json(200, zones);
    });

    router.add("GET", scada(QStringLiteral("/growing-areas/{}/meteo-indicators")), Access::signedIn, [](DemoCall &call) {
        requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        return DemoReply::json(200, QJsonObject{{QStringLiteral("indicators"),
                                                 QJsonArray::fromStringList(meteoIndicators(call.context.store, call.arg(0)))}});
    });

    // The list sent replaces the old one as a whole, and an empty list of codes would leave
    // nothing to report. Measurements and plots read it anew on each request, so the change shows
    // at once.
    router.add("PUT", scada(QStringLiteral("/growing-areas/{}/meteo-indicators")), Access::signedIn, [](DemoCall &call) {
        requireAccess(call.context.store, kind::growingArea, call.arg(0), call.userId);
        const QStringList codes = requiredTextList(call.request.jsonObject(), QStringLiteral("indicators"));
        const QJsonObject record{{QStringLiteral("indicators"), QJsonArray::fromStringList(codes)}};
        // The area id is both the record's own key and its parent, which gives one record per
        // area. A second PUT overwrites the first, and meteoIndicators can look it up directly.
        call.context.store.put(kind::meteoIndicators, call.arg(0), call.arg(0), record);
        return DemoReply::json(200, record);
    });

    // Changes one indicator that the zone already has; an unknown one ends in not found and is not
    // added. All edits are made on local copies and stored at the end, so a field that fails its
    // check leaves the stored zone as it was.
    router.add("PUT", scada(QStringLiteral("/automation-zones/{}/indicators/{}")), Access::signedIn, [](DemoCall &call) {
        QJsonObject zone = requireAccess(call.context.store, kind::automationZone, call.arg(0), call.userId);
        const QJsonObject body = call.request.jsonObject();
        QJsonArray indicators = zone.value(QStringLiteral("indicators")).toArray();
        for (qsizetype i = 0; i < indicators.size(); ++i) {
            QJsonObject indicator = indicators.at(i).toObject();
            if (indicator.value(QStringLiteral("indicator")).toString() != call.arg(1))
                continue;
            indicator.insert(QStringLiteral("increase_rate"), requiredNumber(body, QStringLiteral("increase_rate")));
            indicator.insert(QStringLiteral("decrease_rate"), requiredNumber(body, QStringLiteral("decrease_rate")));
            const QJsonValue detection = body.value(QStringLiteral("target_detection_enabled"));
            // The type is checked by hand because toBool() would quietly turn text or a missing
            // field into false.
            if (!detection.isBool())
                throw DemoError::invalidField(QStringLiteral("target_detection_enabled"), QStringLiteral("A boolean is required."));
            indicator.insert(QStringLiteral("target_detection_enabled"), detection);
            for (const QString &key : {QStringLiteral("day_target"), QStringLiteral("night_target")}) {
                const QJsonValue target = body.value(key);
                // A target that is null or absent is stored as null, so leaving it out clears the
                // old target and does not keep it. Any other value has to pass requiredNumber.
                indicator.insert(key, target.isNull() || target.isUndefined() ? QJsonValue(QJsonValue::Null)
                                                                              : QJsonValue(requiredNumber(body, key)));
            }
            // toObject() gave a copy, and so did toArray(). The changed indicator has to be put
            // back into the array, and the array back into the zone, or the edit would be lost.
            indicators.replace(i, indicator);
            zone.insert(QStringLiteral("indicators"), indicators);
            call.context.store.put(kind::automationZone, call.arg(0), *call.context.store.parentOf(kind::automationZone, call.arg(0)), zone);
            return DemoReply::json(200, indicator);
        }
        throw DemoError::notFound();
    });

    router.add("PUT", scada(QStringLiteral("/automation-zones/{}/air-circulation")), Access::signedIn, [](DemoCall &call) {
        QJsonObject zone = requireAccess(call.context.store, kind::automationZone, call.arg(0), call.userId);
        const QJsonObject body = call.request.jsonObject();
        const QString algorithm = requiredText(body, QStringLiteral("algorithm"));
        if (algorithm != u"constant" && algorithm != u"pulse")
            throw DemoError::invalidField(QStringLiteral("algorithm"), QStringLiteral("Choose constant or pulse."));
        // Qt's headers define slots as a macro by default, so it cannot serve as a variable name
        // here. Inside string literals the word is not affected.
        QJsonArray timeSlots;
        for (const QJsonValue &slot : requiredArray(body, QStringLiteral("slots"))) {
            if (!slot.isObject())
                throw DemoError::invalidField(QStringLiteral("slots"), QStringLiteral("Each slot is an object."));
            // Only the two times are taken over, as the text that was sent. Other fields of a slot
            // are dropped.
            timeSlots.append(QJsonObject{{QStringLiteral("start_time"), requiredText(slot.toObject(), QStringLiteral("start_time"))},
                                     {QStringLiteral("end_time"), requiredText(slot.toObject(), QStringLiteral("end_time"))}});
        }
        // The settings are built from the body alone and replace the old ones entirely, so a field
        // left out does not keep its former value. enabled becomes false when it is missing or not
        // a boolean.
        const QJsonObject circulation{{QStringLiteral("algorithm"), algorithm},
                                      {QStringLiteral("pulse_duration"), optionalText(body, QStringLiteral("pulse_duration"))},
                                      {QStringLiteral("pause_duration"), optionalText(body, QStringLiteral("pause_duration"))},
                                      {QStringLiteral("slots"), timeSlots},
                                      {QStringLiteral("enabled"), body.value(QStringLiteral("enabled")).toBool()}};
        zone.insert(QStringLiteral("air_circulation"), circulation);
        call.context.store.put(kind::automationZone, call.arg(0), *call.context.store.parentOf(kind::automationZone, call.arg(0)), zone);
        return DemoReply::json(200, circulation);
    });

    // The path carries the company id itself, so membership is checked directly, with no record to
    // look up first.
    router.add("GET", scada(QStringLiteral("/companies/{}/control-units")), Access::signedIn, [](DemoCall &call) {
        requireMember(call.context.store, call.arg(0), call.userId);
        QJsonArray units;
        for (const QJsonObject &unit : call.context.store.children(kind::controlUnit, call.arg(0)))
            units.append(unitJson(unit));
        return DemoReply::json(200, units);
    });

    // The path segment is a MAC address, not a unit id. unitByMac supplies both the lookup and the
    // membership check.
    router.add("GET", scada(QStringLiteral("/control-units/{}/available-zones")), Access::signedIn, [](DemoCall &call) {
        return DemoReply::json(200, unitByMac(call, call.arg(0)).value(QStringLiteral("zones")).toArray());
    });

    // Registering a unit read over its access point: its key names it; a key registers once.
    router.add("POST", scada(QStringLiteral("/control-units")), Access::signedIn, [](DemoCall &call) {
        const QJsonObject body = call.request.jsonObject();
        // Spaces around the key are trimmed before hashing. Otherwise the same key pasted with a
        // trailing space would hash differently and count as a new unit.
        const QString key = requiredText(body, QStringLiteral("registration_key")).trimmed();
        const QString areaId = requiredText(body, QStringLiteral("growing_area_id"));
        const QJsonObject area = requireAccess(call.context.store, kind::growingArea, areaId, call.userId);
        // Only the hash of the key is stored, and that is enough to recognise the key when it
        // comes again.
        const QByteArray keyHash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
        // The search runs over the units of all companies, so a key used by one company cannot be
        // registered by another. It ends before anything is written.
        for (const QJsonObject &unit : call.context.store.records(kind::controlUnit)) {
            if (unit.value(QStringLiteral("registration_key_hash")).toString() == QLatin1String(keyHash))
                return DemoReply::error(409, QStringLiteral("This control unit is registered already."));
        }
        const QString id = newId();
        // The MAC address is made from the first 12 hex digits of the hash, so it follows from the
        // key. A hash starting a1b2c3d4e5f6 gives A1:B2:C3:D4:E5:F6.
        const QByteArray macBytes = keyHash.left(12).toUpper();
        QStringList mac;
        for (int i = 0; i < 12; i += 2)
            mac.append(QString::fromLatin1(macBytes.mid(i, 2)));
        // The unit is linked to its area from the start, so no separate control-unit request is
        // needed. Its device list is empty, so the area's available sensors and channels are empty
        // too.
        const QJsonObject unit{{QStringLiteral("id"), id},
                               {QStringLiteral("name"), QStringLiteral("Control unit")},
                               {QStringLiteral("mac"), mac.join(u':')},
                               {QStringLiteral("status"), QStringLiteral("online")},
                               {QStringLiteral("registration_key_hash"), QLatin1String(keyHash)},
                               {QStringLiteral("growing_area_ids"), QJsonArray{areaId}},
                               {QStringLiteral("zones"), QJsonArray{QJsonObject{{QStringLiteral("id"), newId()},
                                                                                {QStringLiteral("name"), QStringLiteral("Zone 1")}}}},
                               {QStringLiteral("devices"), QJsonArray()}};
        // The area's company becomes the parent, since that is where unitOfArea looks for the
        // units of an area.
        call.context.store.put(kind::controlUnit, id, area.value(QStringLiteral("company_id")).toString(), unit);
        return DemoReply::json(201, QJsonObject{{QStringLiteral("control_unit"), unitJson(unit)}});
    });
}

// Both handlers share one path and differ in method: GET reads a page of the caller's entries, PUT
// marks entries as read. Entries are stored under the user's id, which is how GET finds them.
void addNotificationRoutes(DemoRouter &router)
{
    const QString feeds = QStringLiteral("/notifications/api/v1/feeds");

    router.add("GET", feeds, Access::signedIn, [](DemoCall &call) {
        bool limitOk = false;
        bool offsetOk = false;
        const int limit = call.request.queryValue(QStringLiteral("limit")).toInt(&limitOk);
        const int offset = call.request.queryValue(QStringLiteral("offset")).toInt(&offsetOk);
        // Both parameters must be sent, as missing text does not parse as a number. A limit of 0
        // is valid and gives an empty page.
        if (!limitOk || !offsetOk || limit < 0 || offset < 0)
            throw DemoError::badRequest(QStringLiteral("limit and offset are numbers from 0 up."));
        QList<QJsonObject> entries = call.context.store.children(kind::notification, call.userId);
        // Newest first. The times are compared as text, which matches their real order only while
        // created_at keeps one fixed ISO format in UTC. The stable sort leaves entries of equal
        // time in store order, so they do not swap between pages.
        std::stable_sort(entries.begin(), entries.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value(QStringLiteral("created_at")).toString() > b.value(QStringLiteral("created_at")).toString();
        });
        QJsonArray page;
        // An offset of 20 with a limit of 10 gives entries 20 to 29. Near the end the page is
        // shorter, and past the end it is empty.
        for (qsizetype i = offset; i < entries.size() && page.size() < limit; ++i)
            page.append(entries.at(i));
        return DemoReply::json(200, page);
    });

    router.add("PUT", feeds, Access::signedIn, [](DemoCall &call) {
        const QStringList ids = requiredTextList(call.request.jsonObject(), QStringLiteral("feed_ids"));
        for (const QString &id : ids) {
            auto entry = call.context.store.record(kind::notification, id);
            // Unknown ids and entries of other users are skipped without an error, and the reply
            // is the same either way, so it does not reveal whether such an id exists.
            if (!entry || entry->value(QStringLiteral("user_id")).toString() != call.userId)
                continue;
            entry->insert(QStringLiteral("is_read"), true);
            // The entry goes back under the caller's id, which the check above has just matched to
            // its user_id, so it stays in the same feed. Marking an entry twice changes nothing
            // further.
            call.context.store.put(kind::notification, id, call.userId, *entry);
        }
        return DemoReply::json(200, QJsonObject{});
    });
}
