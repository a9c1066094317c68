// The monitoring tables of the farm service: one table per section (or sector), read for a
// range of days, and every change answered with the whole table for the range the app shows.

#include "demo_readings.h"
#include "demo_resources.h"
#include "demo_router.h"
#include "demo_store.h"

#include <QByteArrayList>
#include <QDate>
#include <QJsonDocument>

#include <cmath>

using namespace demo_resources;
using namespace body_fields;
using Access = DemoRouter::Access;

namespace {

// A table record: {id, section_id, sector_id, parameters, key_dates, key_date_order,
// entries: {parameter: {"yyyy-MM-dd": {value, comment, images, source_type?}}}}. The store's
// objects sort their keys, so key_date_order keeps the key dates in the order they were given,
// which is the order the replies write them in.
const QString monitoringKind = QStringLiteral("monitoring_table"); // parent: section

QString monitoringFarmPath(const QString &path)
{
    return QStringLiteral("/farm/api/v1") + path;
}

// Rejects text that Qt cannot read as a date, with the error tied to the field the caller names.
// The entry routes write the result out again as ISO text, so the day in a path matches the form
// of the stored day keys.
QDate requiredDay(const QString &text, const QString &field)
{
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid())
        throw DemoError::invalidField(field, QStringLiteral("Enter a valid date."));
    return day;
}

// A run of days that includes from and leaves out toExclusive. From one Monday to the next is
// seven days, and adjoining ranges share no day.
struct MonitoringRange {
    QDate from;
    QDate toExclusive;
};

MonitoringRange rangeOf(const QString &from, const QString &to)
{
    MonitoringRange range{requiredDay(from, QStringLiteral("from_date")), requiredDay(to, QStringLiteral("to_date"))};
    if (range.toExclusive <= range.from)
        throw DemoError::invalidField(QStringLiteral("to_date"), QStringLiteral("The range ends before it starts."));
    return range;
}

MonitoringRange bodyRange(const QJsonObject &body)
{
    return rangeOf(requiredText(body, QStringLiteral("from_date")), requiredText(body, QStringLiteral("to_date")));
}

// The week of today in the section's growing area.
MonitoringRange currentWeek(DemoCall &call, const QJsonObject &section)
{
    // The day is taken on the area's clock, not in UTC: at 22:30 UTC on a Sunday an offset of
    // three hours gives 01:30 on Monday, which belongs to the next week. An area that is not found
    // counts as offset 0.
    const auto area = call.context.store.record(kind::growingArea, section.value(QStringLiteral("growing_area_id")).toString());
    const int offset = area ? demo_readings::offsetSeconds(area->value(QStringLiteral("tz_offset")).toString()) : 0;
    const QDate today = call.context.now().toUTC().addSecs(offset).date();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so Wednesday moves by 1 - 3 = -2 days and
    // Monday stays.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    return {monday, monday.addDays(7)};
}

// A JSON text of one value, as the compact writer gives it.
QByteArray jsonText(const QJsonValue &value)
{
    // A QJsonDocument holds an object or an array, so the value is wrapped in an array and the two
    // brackets are cut off: ["a"] becomes "a", with quotes and escapes kept.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// The key dates as an object written in the table's own order.
QByteArray keyDatesText(const QJsonObject &table)
{
    const QJsonObject dates = table.value(QStringLiteral("key_dates")).toObject();
    QStringList order;
    for (const QJsonValue &key : table.value(QStringLiteral("key_date_order")).toArray()) {
        if (dates.contains(key.toString()))
            order.append(key.toString());
    }
    // Dates the order does not list are added behind it, in the object's sorted order. With order
    // b, a and dates a, b and c the result is b, a, c. Without this loop a date set under a new
    // key would be stored but not sent.
    for (auto it = dates.begin(); it != dates.end(); ++it) {
        if (!order.contains(it.key()))
            order.append(it.key());
    }
    QByteArrayList members;
    for (const QString &key : order)
        members.append(jsonText(key) + ':' + jsonText(dates.value(key)));
    return '{' + members.join(',') + '}';
}

// The table without its key dates, which tableReply writes.
QJsonObject tableJson(const DemoStore &store, const QJsonObject &table, const MonitoringRange &range)
{
    // The stage data is read from the section at reply time and is not part of the table record. A
    // section that is not found gives an empty array and an empty object.
    const auto section = store.record(kind::section, table.value(QStringLiteral("section_id")).toString());
    QJsonObject entries;
    const QJsonObject stored = table.value(QStringLiteral("entries")).toObject();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        QJsonArray list;
        const QJsonObject days = it.value().toObject();
        for (auto day = days.begin(); day != days.end(); ++day) {
            const QDate date = QDate::fromString(day.key(), Qt::ISODate);
            if (date < range.from || date >= range.toExclusive)
                continue;
            QJsonObject entry = day.value().toObject();
            // The day is a key in the store and becomes a field only in the reply, where the
            // entries of a parameter turn into a list.
            entry.insert(QStringLiteral("day"), day.key());
            list.append(entry);
        }
        // A parameter with no entry in the range is left out of parameter_entries, though it may
        // still stand in parameters.
        if (!list.isEmpty())
            entries.insert(it.key(), list);
    }
    const QString sector = table.value(QStringLiteral("sector_id")).toString();
    return {{QStringLiteral("id"), table.value(QStringLiteral("id"))},
            {QStringLiteral("section_id"), table.value(QStringLiteral("section_id"))},
            {QStringLiteral("sector_id"), sector.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(sector)},
            {QStringLiteral("from_date"), range.from.toString(Qt::ISODate)},
            {QStringLiteral("to_date"), range.toExclusive.toString(Qt::ISODate)},
            {QStringLiteral("stage_transitions"),
             section ? section->value(QStringLiteral("stage_transitions")) : QJsonValue(QJsonArray())},
            {QStringLiteral("stage_intervals"),
             section ? section->value(QStringLiteral("stage_intervals")) : QJsonValue(QJsonObject())},
            {QStringLiteral("parameters"), table.value(QStringLiteral("parameters"))},
            {QStringLiteral("parameter_entries"), entries}};
}

// The reply with the whole table; its key dates keep their order (see key_date_order), which a
// JSON object written by Qt would sort.
DemoReply tableReply(int status, const DemoStore &store, const QJsonObject &table, const MonitoringRange &range)
{
    QByteArray body = QJsonDocument(tableJson(store, table, range)).toJson(QJsonDocument::Compact);
    // Cuts the closing brace so that key_dates can be added as text. This needs tableJson to give
    // at least one member, or the comma would be wrong, and no key_dates of its own, or the name
    // would appear twice.
    body.chop(1);
    body += ",\"key_dates\":" + keyDatesText(table) + '}';
    return DemoReply::bytes(status, std::move(body), "application/json");
}

// The table (which the person may reach through its section).
QJsonObject accessibleTable(DemoCall &call, const QString &tableId)
{
    // The right to a table comes from its section, so the table is loaded first to learn which
    // section that is.
    const QJsonObject table = existing(call.context.store, monitoringKind, tableId);
    requireAccess(call.context.store, kind::section, table.value(QStringLiteral("section_id")).toString(), call.userId);
    return table;
}

// The section is the parent, which lets children() find the tables of a section. withEntry and
// withKeyDates only return a changed copy; a handler's change is not kept until this is called.
void storeTable(DemoCall &call, const QJsonObject &table)
{
    call.context.store.put(monitoringKind, table.value(QStringLiteral("id")).toString(),
                           table.value(QStringLiteral("section_id")).toString(), table);
}

// The table with the given key dates, in their order; a date already set is kept.
QJsonObject withKeyDates(QJsonObject table, const QStringList &keys)
{
    // A date whose key is not in keys is dropped. If only sowing_date has a date and keys are
    // sowing_date and first_harvest_date, the first keeps its date and the second starts as null.
    const QJsonObject before = table.value(QStringLiteral("key_dates")).toObject();
    QJsonObject dates;
    for (const QString &key : keys)
        dates.insert(key, before.contains(key) ? before.value(key) : QJsonValue(QJsonValue::Null));
    table.insert(QStringLiteral("key_dates"), dates);
    table.insert(QStringLiteral("key_date_order"), QJsonArray::fromStringList(keys));
    return table;
}

// A missing parameter or day gives an empty object, so callers can fill in a new entry the same
// way as an existing one.
QJsonObject entryOf(const QJsonObject &table, const QString &parameter, const QString &day)
{
    return table.value(QStringLiteral("entries")).toObject().value(parameter).toObject().value(day).toObject();
}

// An empty entry means removal of that day. Each level is taken out as a copy, so it has to be put
// back from the inside out: the entry into days, days into entries, entries into the table.
QJsonObject withEntry(QJsonObject table, const QString &parameter, const QString &day, const QJsonObject &entry)
{
    QJsonObject entries = table.value(QStringLiteral("entries")).toObject();
    QJsonObject days = entries.value(parameter).toObject();
    if (entry.isEmpty())
        days.remove(day);
    else
        days.insert(day, entry);
    entries.insert(parameter, days);
    table.insert(QStringLiteral("entries"), entries);
    return table;
}

// --- seeded tables -----------------------------------------------------------------------

// A value of the seeded fortnight: smooth from day to day, the same for the same day.
double seededValue(double base, double swing, int dayIndex, int phase)
{
    // The sine keeps the result within base plus or minus swing, so 22.5 and 1.8 give 20.7 to
    // 24.3. One day is a step of 0.7 radians, which makes a full wave about nine days long.
    return base + swing * std::sin((dayIndex + phase) * 0.7);
}

QString oneDecimal(double value)
{
    return QString::number(std::round(value * 10) / 10, 'f', 1);
}

} // namespace

namespace demo_resources {

// Builds one table per section through withKeyDates and withEntry and stores it once at the end.
// The growing areas must be in the store beforehand, or the days are counted in UTC. The present
// time comes in as now, so the same now gives the same days.
void seedMonitoringTables(DemoStore &store, const QList<QJsonObject> &sections, const QDateTime &now,
                          const std::function<QString(const QString &key)> &id, const QJsonArray &photos)
{
    const QStringList parameters{
        QStringLiteral("stage_timeline"),          QStringLiteral("weather_forecast"),
        QStringLiteral("bbch_code"),               QStringLiteral("air_temperature_average_c"),
        QStringLiteral("air_humidity_average_percent"), QStringLiteral("co2_concentration_average_ppm"),
        QStringLiteral("daylight_period_hh_mm_hh_mm"), QStringLiteral("irrigation_start_time_hh_mm"),
        QStringLiteral("irrigation_end_time_hh_mm"), QStringLiteral("solution_ec_average_mscm_cm"),
        QStringLiteral("leaf_length_cm"),          QStringLiteral("bush_height_cm"),
        QStringLiteral("daily_yield_kg_per_m2"),   QStringLiteral("custom_parameters__Truss pruning")};
    // Raised by one for each section, which shifts the waves so that neighbouring tables do not
    // show the same numbers.
    int phase = 0;
    for (const QJsonObject &section : sections) {
        const QString sectionId = section.value(QStringLiteral("id")).toString();
        const auto area = store.record(kind::growingArea, section.value(QStringLiteral("growing_area_id")).toString());
        const int offset = area ? demo_readings::offsetSeconds(area->value(QStringLiteral("tz_offset")).toString()) : 0;
        const QDate today = now.toUTC().addSecs(offset).date();
        QJsonObject table{{QStringLiteral("id"), id(sectionId + QStringLiteral("/monitoring"))},
                          {QStringLiteral("section_id"), sectionId},
                          {QStringLiteral("sector_id"), QString()},
                          {QStringLiteral("parameters"), QJsonArray::fromStringList(parameters)},
                          {QStringLiteral("entries"), QJsonObject()}};
        const QJsonArray transitions = section.value(QStringLiteral("stage_transitions")).toArray();
        // The first stage transition counts as the planting day; a section without transitions is
        // taken as planted 60 days ago. The key dates below are counted from it, with sowing 35
        // days earlier and flowering 40 days later.
        const QDate planted = transitions.isEmpty()
            ? today.addDays(-60)
            : QDateTime::fromString(transitions.first().toObject().value(QStringLiteral("start")).toString(), Qt::ISODate).date();
        // Called for the order it records. The dates come in the next step, whose object sorts its
        // keys and would by itself put first_harvest_date before sowing_date.
        table = withKeyDates(table, {QStringLiteral("sowing_date"), QStringLiteral("transplant_date"),
                                     QStringLiteral("flowering_start_date"), QStringLiteral("first_harvest_date")});
        table.insert(QStringLiteral("key_dates"),
                     QJsonObject{{QStringLiteral("sowing_date"), planted.addDays(-35).toString(Qt::ISODate)},
                                 {QStringLiteral("transplant_date"), planted.toString(Qt::ISODate)},
                                 {QStringLiteral("flowering_start_date"), planted.addDays(40).toString(Qt::ISODate)},
                                 {QStringLiteral("first_harvest_date"), QJsonValue::Null}});
        // Fourteen days ending today: back runs from 13 down to 0 while index runs from 0 up to
        // 13, so index grows with time.
        for (int back = 13; back >= 0; --back) {
            const QDate day = today.addDays(-back);
            const QString text = day.toString(Qt::ISODate);
            const int index = 13 - back;
            // table is captured by reference and replaced on each call. Keys in extra win over the
            // defaults, which is how comments and photos get in.
            const auto put = [&](const char *parameter, const QString &value, const QJsonObject &extra = {}) {
                QJsonObject entry{{QStringLiteral("value"), value}, {QStringLiteral("comment"), QString()},
                                  {QStringLiteral("images"), QJsonArray()}};
                for (auto it = extra.begin(); it != extra.end(); ++it)
                    entry.insert(it.key(), it.value());
                table = withEntry(table, QString::fromLatin1(parameter), text, entry);
            };
            put("air_temperature_average_c", oneDecimal(seededValue(22.5, 1.8, index, phase)));
            put("air_humidity_average_percent", oneDecimal(seededValue(71, 6, index, phase + 2)));
            put("co2_concentration_average_ppm", QString::number(std::lround(seededValue(640, 90, index, phase + 1))));
            put("daylight_period_hh_mm_hh_mm", QStringLiteral("0630-2030"));
            put("irrigation_start_time_hh_mm", QStringLiteral("0700"));
            // Today's irrigation has not ended yet.
            if (back > 0)
                put("irrigation_end_time_hh_mm", QStringLiteral("1900"));
            put("solution_ec_average_mscm_cm", oneDecimal(seededValue(2.6, 0.3, index, phase + 3)));
            // With 1.4 and 0.6 the yield lies between 0.8 and 2.0; the floor of 0 takes effect
            // only if these numbers change.
            put("daily_yield_kg_per_m2", oneDecimal(std::max(0.0, seededValue(1.4, 0.6, index, phase))));
            if (day.dayOfWeek() == 1) {
                // The latest Monday's measurement carries the scout's photos.
                put("leaf_length_cm", oneDecimal(38 + index * 0.4 + phase),
                    {{QStringLiteral("comment"), QStringLiteral("Measured on ten plants of the middle row.")},
                     {QStringLiteral("images"), back < 7 ? photos : QJsonArray()}});
                put("bush_height_cm", oneDecimal(145 + index * 2.5 + phase));
                // Integer division: index 0 to 6 gives 71, and 7 to 13 gives 72.
                put("bbch_code", QStringLiteral("7%1").arg(1 + index / 7));
            }
            if (day.dayOfWeek() == 3)
                put("custom_parameters__Truss pruning", QStringLiteral("done"),
                    {{QStringLiteral("comment"), QStringLiteral("Rows 1–4 pruned; row 5 left for tomorrow.")},
                     {QStringLiteral("images"), QJsonArray{photos.first()}}});
        }
        // One calculated value corrected by hand.
        table = withEntry(table, QStringLiteral("air_temperature_average_c"), today.addDays(-2).toString(Qt::ISODate),
                          QJsonObject{{QStringLiteral("value"), QStringLiteral("23")},
                                      {QStringLiteral("comment"), QStringLiteral("The sensor was in the sun.")},
                                      {QStringLiteral("images"), QJsonArray()},
                                      {QStringLiteral("source_type"), QStringLiteral("manual")}});
        // The hand correction replaces the whole entry the loop wrote for that day, so it has to
        // stay after the loop and before this put.
        store.put(monitoringKind, table.value(QStringLiteral("id")).toString(), sectionId, table);
        ++phase;
    }
}

} // namespace demo_resources

void addMonitoringRoutes(DemoRouter &router)
{
    const QString tables = monitoringFarmPath(QStringLiteral("/monitoring-tables"));

    router.add("GET", monitoringFarmPath(QStringLiteral("/sections/{}/monitoring-table")), Access::signedIn, [](DemoCall &call) {
        requireAccess(call.context.store, kind::section, call.arg(0), call.userId);
        const MonitoringRange range = rangeOf(call.request.queryValue(QStringLiteral("from_date")),
                                              call.request.queryValue(QStringLiteral("to_date")));
        const QString sector = call.request.queryValue(QStringLiteral("sector_id"));
        for (const QJsonObject &table : call.context.store.children(monitoringKind, call.arg(0))) {
            // A request without a sector compares empty text with the stored sector_id. A table of
            // the whole section holds empty text there, so that table is found and not one of a
            // sector.
            if (table.value(QStringLiteral("sector_id")).toString() == sector)
                return tableReply(200, call.context.store, table, range);
        }
        // The backend answers a section without a table with an empty body.
        return DemoReply::json(200, QJsonValue(QJsonValue::Null));
    });

    router.add("POST", tables, Access::signedIn, [](DemoCall &call) {
        const QJsonObject body = call.request.jsonObject();
        const QString sectionId = requiredText(body, QStringLiteral("section_id"));
        const QJsonObject section = requireAccess(call.context.store, kind::section, sectionId, call.userId);
        const QString sector = optionalText(body, QStringLiteral("sector_id"));
        // There is one table for each pair of section and sector, so a section may have several
        // tables with different sectors. A second request for the same pair gets an error and
        // leaves the first table as it is.
        for (const QJsonObject &table : call.context.store.children(monitoringKind, sectionId)) {
            if (table.value(QStringLiteral("sector_id")).toString() == sector)
                throw DemoError::badRequest(QStringLiteral("The section already has a monitoring table."));
        }
        const QStringList keyDates = requiredTextList(body, QStringLiteral("key_dates"));
        const QJsonObject table = withKeyDates({{QStringLiteral("id"), newId()},
                                                {QStringLiteral("section_id"), sectionId},
                                                {QStringLiteral("sector_id"), sector},
                                                {QStringLiteral("parameters"),
                                                 QJsonArray::fromStringList(requiredTextList(body, QStringLiteral("parameters")))},
                                                {QStringLiteral("entries"), QJsonObject()}},
                                               keyDates);
        storeTable(call, table);
        // No range is read from this body, so the reply covers the current week.
        return tableReply(201, call.context.store, table, currentWeek(call, section));
    });

    router.add("PUT", tables + QStringLiteral("/{}"), Access::signedIn, [](DemoCall &call) {
        QJsonObject table = accessibleTable(call, call.arg(0));
        const QJsonObject body = call.request.jsonObject();
        // Read before anything is stored, so a bad range is answered with an error and the table
        // stays unchanged. The entry, image and key date routes keep the same order.
        const MonitoringRange range = bodyRange(body);
        // Only the list of parameters changes. Entries of a parameter that is dropped stay in the
        // store and are still sent in parameter_entries when they fall in the range.
        table.insert(QStringLiteral("parameters"), QJsonArray::fromStringList(requiredTextList(body, QStringLiteral("parameters"))));
        table = withKeyDates(table, requiredTextList(body, QStringLiteral("key_dates")));
        storeTable(call, table);
        return tableReply(200, call.context.store, table, range);
    });

    router.add("POST", tables + QStringLiteral("/{}/parameters/{}/entries/{}"), Access::signedIn, [](DemoCall &call) {
        QJsonObject table = accessibleTable(call, call.arg(0));
        const QJsonObject body = call.request.jsonObject();
        const MonitoringRange range = bodyRange(body);
        const QString day = requiredDay(call.arg(2), QStringLiteral("day")).toString(Qt::ISODate);
        const QString value = optionalText(body, QStringLiteral("value")).trimmed();
        // Starts from the stored entry, so a comment and images given earlier survive a change of
        // value.
        QJsonObject entry = entryOf(table, call.arg(1), day);
        entry.insert(QStringLiteral("value"), value);
        // The source is set anew with each value: without source_type in the body an earlier one
        // is removed, so an old mark does not stick to a new value.
        const QString source = optionalText(body, QStringLiteral("source_type"));
        if (!source.isEmpty())
            entry.insert(QStringLiteral("source_type"), source);
        else
            entry.remove(QStringLiteral("source_type"));
        if (!entry.contains(QStringLiteral("images")))
            entry.insert(QStringLiteral("images"), QJsonArray());
        // An entry lives as long as it has a value, a comment or an image. Clearing the value of
        // an entry that has neither of the others removes the day; with a comment it stays, with
        // an empty value.
        const bool keep = !value.isEmpty() || !entry.value(QStringLiteral("comment")).toString().isEmpty()
            || !entry.value(QStringLiteral("images")).toArray().isEmpty();
        table = withEntry(table, call.arg(1), day, keep ? entry : QJsonObject());
        storeTable(call, table);
        return tableReply(200, call.context.store, table, range);
    });

    router.add("POST", tables + QStringLiteral("/{}/parameters/{}/entries/{}/images"), Access::signedIn, [](DemoCall &call) {
        QJsonObject table = accessibleTable(call, call.arg(0));
        const QString day = requiredDay(call.arg(2), QStringLiteral("day")).toString(Qt::ISODate);
        QString comment;
        QString from;
        QString to;
        // The fields arrive as form parts here, not as JSON. Other part names are passed over in
        // this loop, and a missing date stays empty and is refused by rangeOf.
        for (const DemoFormPart &part : multipartParts(call.request)) {
            if (part.name == "comment")
                comment = QString::fromUtf8(part.body).trimmed();
            else if (part.name == "from_date")
                from = QString::fromUtf8(part.body);
            else if (part.name == "to_date")
                to = QString::fromUtf8(part.body);
        }
        const MonitoringRange range = rangeOf(from, to);
        QJsonObject entry = entryOf(table, call.arg(1), day);
        if (!entry.contains(QStringLiteral("value")))
            entry.insert(QStringLiteral("value"), QString());
        // Comment and images are both replaced as a whole: a request without a comment clears the
        // old one.
        entry.insert(QStringLiteral("comment"), comment);
        entry.insert(QStringLiteral("images"), storedImages(call, QStringLiteral("new_images")));
        // The entry holds at least value, comment and images as keys, so withEntry does not take
        // it as a removal, even when all three are empty.
        table = withEntry(table, call.arg(1), day, entry);
        storeTable(call, table);
        return tableReply(200, call.context.store, table, range);
    });

    router.add("POST", tables + QStringLiteral("/{}/key-dates/{}"), Access::signedIn, [](DemoCall &call) {
        QJsonObject table = accessibleTable(call, call.arg(0));
        const QJsonObject body = call.request.jsonObject();
        const MonitoringRange range = bodyRange(body);
        const QDate value = requiredDay(requiredText(body, QStringLiteral("value")), QStringLiteral("value"));
        QJsonObject dates = table.value(QStringLiteral("key_dates")).toObject();
        // Sets one date and leaves the others alone. A name the table did not have yet is added as
        // a new key date.
        dates.insert(call.arg(1), value.toString(Qt::ISODate));
        table.insert(QStringLiteral("key_dates"), dates); // a new key goes last (keyDatesText)
        storeTable(call, table);
        return tableReply(200, call.context.store, table, range);
    });
}
