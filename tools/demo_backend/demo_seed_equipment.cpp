// The seed's equipment: the sensors of every section, the control units of the farm and the
// automation zones of the one that is attached.

#include "demo_seeder.h"

#include "demo_resources.h"
#include "demo_store.h"

namespace demo_seed {

using namespace demo_resources;

// Turns an indicator code into its label for people. A code missing from the table comes back
// unchanged, so a new indicator still gives its sensors a readable name before a label is added
// here.
QString Seeder::indicatorName(const QString &code) const
{
    // Static, so the table is built on the first call and reused for the sensors that follow.
    static const QHash<QString, QString> names{
        {QStringLiteral("air_temperature"), QStringLiteral("Air temperature")},
        {QStringLiteral("air_humidity"), QStringLiteral("Air humidity")},
        {QStringLiteral("co2_concentration"), QStringLiteral("CO₂")},
        {QStringLiteral("substrate_humidity"), QStringLiteral("Substrate moisture")},
        {QStringLiteral("illuminance"), QStringLiteral("Light")},
        {QStringLiteral("ppfd"), QStringLiteral("PPFD")},
        {QStringLiteral("solution_ph"), QStringLiteral("Solution pH")},
        {QStringLiteral("solution_ec"), QStringLiteral("Solution EC")},
    };
    return names.value(code, code);
}

// Gives each section one device and puts one sensor per indicator on it: two sections with three
// indicators make two devices and six sensors. The devices get no record here; they exist as the
// device_id their sensors share. A repeated indicator adds nothing, because it derives the same
// sensor id and put() replaces the earlier record.
void Seeder::sensors(const QString &areaId, const QList<QJsonObject> &sections, const QStringList &indicators)
{
    // Counts the sections of this call from 0, so the device ids depend on the order of the list:
    // moving a section gives it another device id.
    int device = 0;
    for (const QJsonObject &section : sections) {
        const QString sectionId = section.value(QStringLiteral("id")).toString();
        const QString deviceId = _id(areaId + QStringLiteral("/device/") + QString::number(device++));
        for (const QString &indicator : indicators) {
            // Derived from the section id and not from the device number, so a sensor keeps its id
            // when the sections change order.
            const QString id = _id(sectionId + QStringLiteral("/sensor/") + indicator);
            // The parent is the growing area, so one children() call returns the sensors of all
            // its sections, section by section in list order. The section itself is found only
            // through section_ids in the body. The element id is derived from the sensor id, which
            // gives every sensor an element of its own on the shared device.
            _store.put(kind::sensor, id, areaId,
                       QJsonObject{{QStringLiteral("id"), id},
                                   {QStringLiteral("name"), indicatorName(indicator) + QStringLiteral(", ")
                                                                + section.value(QStringLiteral("name")).toString()},
                                   {QStringLiteral("indicator"), indicator},
                                   {QStringLiteral("device_id"), deviceId},
                                   {QStringLiteral("device_element_id"), _id(id + QStringLiteral("/element"))},
                                   {QStringLiteral("section_ids"), QJsonArray{sectionId}},
                                   {QStringLiteral("status"), QStringLiteral("online")}});
        }
    }
    // There is one such record per area, so the area id serves as both its id and its parent. That
    // cannot clash with the area's own record as long as the kinds differ, since the store keeps
    // ids unique per kind. It sits outside the loop and is written even when the area has no
    // sections.
    _store.put(kind::meteoIndicators, areaId, areaId,
               QJsonObject{{QStringLiteral("indicators"),
                            QJsonArray{QStringLiteral("air_temperature_outside"), QStringLiteral("air_humidity_outside")}}});
}

// Seeds the unit attached to the given area with its two zones, then the units attached nowhere.
// The ids come from fixed names without the area, so a call for a second area would not add units:
// it would overwrite these and move the zones to that area. _farm must already hold the farm's id,
// as it becomes the parent of the units.
void Seeder::controlUnit(const QString &areaId)
{
    // The unit and zone ids are worked out first because the zones are written twice: as short
    // entries in the unit's body and as full automation zone records further down. Both places
    // must use the same id, or a zone of the unit would lead to no settings.
    const QString unitId = _id(QStringLiteral("control-unit/1"));
    const QString zone1 = _id(QStringLiteral("control-unit/1/zone/1"));
    const QString zone2 = _id(QStringLiteral("control-unit/1/zone/2"));
    // The parent is the farm, since a unit belongs to the farm whether or not an area uses it. The
    // attachment lies only in growing_area_ids, so a search for children of the area does not find
    // the unit.
    _store.put(kind::controlUnit, unitId, _farm,
               QJsonObject{{QStringLiteral("id"), unitId},
                           {QStringLiteral("name"), QStringLiteral("Climate controller")},
                           {QStringLiteral("mac"), QStringLiteral("A4:CF:12:9E:00:01")},
                           {QStringLiteral("status"), QStringLiteral("online")},
                           {QStringLiteral("growing_area_ids"), QJsonArray{areaId}},
                           {QStringLiteral("zones"),
                            QJsonArray{QJsonObject{{QStringLiteral("id"), zone1}, {QStringLiteral("name"), QStringLiteral("Zone 1")}},
                                       QJsonObject{{QStringLiteral("id"), zone2}, {QStringLiteral("name"), QStringLiteral("Zone 2")}}}},
                           {QStringLiteral("devices"),
                            QJsonArray{QJsonObject{{QStringLiteral("device_id"), _id(QStringLiteral("control-unit/1/device/fan"))},
                                                   {QStringLiteral("device_name"), QStringLiteral("Circulation fans")},
                                                   {QStringLiteral("device_element_id"), _id(QStringLiteral("control-unit/1/element/fan"))},
                                                   {QStringLiteral("device_element_name"), QStringLiteral("Relay 1")}},
                                       QJsonObject{{QStringLiteral("device_id"), _id(QStringLiteral("control-unit/1/device/probe"))},
                                                   {QStringLiteral("device_name"), QStringLiteral("Climate probe")},
                                                   {QStringLiteral("device_element_id"), _id(QStringLiteral("control-unit/1/element/probe"))},
                                                   {QStringLiteral("device_element_name"), QStringLiteral("Input 1")}},
                                       // Outputs only: the equipment tab lists them, the sensor choice does not.
                                       QJsonObject{{QStringLiteral("device_id"), _id(QStringLiteral("control-unit/1/device/lights"))},
                                                   {QStringLiteral("device_name"), QStringLiteral("Grow lights")},
                                                   {QStringLiteral("output_only"), true}},
                                       QJsonObject{{QStringLiteral("device_id"), _id(QStringLiteral("control-unit/1/device/drip"))},
                                                   {QStringLiteral("device_name"), QStringLiteral("Drip irrigation line")},
                                                   {QStringLiteral("output_only"), true}}}}});
    // Two more units of the farm, attached nowhere, so the attach flow of another growing
    // area has a choice: one online with a free zone, one offline. The online one has a
    // probe of its own, so an area it is attached to offers another free sensor than
    // North Greenhouse.
    const QString spareId = _id(QStringLiteral("control-unit/2"));
    // An empty growing_area_ids is what marks the unit as unattached. Its zone is listed here only
    // and gets no automation zone record, since such a record has a growing area as its parent and
    // this unit has none yet.
    _store.put(kind::controlUnit, spareId, _farm,
               QJsonObject{{QStringLiteral("id"), spareId},
                           {QStringLiteral("name"), QStringLiteral("Spare controller")},
                           {QStringLiteral("mac"), QStringLiteral("A4:CF:12:9E:00:02")},
                           {QStringLiteral("status"), QStringLiteral("online")},
                           {QStringLiteral("growing_area_ids"), QJsonArray{}},
                           {QStringLiteral("zones"),
                            QJsonArray{QJsonObject{{QStringLiteral("id"), _id(QStringLiteral("control-unit/2/zone/1"))},
                                                   {QStringLiteral("name"), QStringLiteral("Propagation bench")}}}},
                           {QStringLiteral("devices"),
                            QJsonArray{QJsonObject{{QStringLiteral("device_id"), _id(QStringLiteral("control-unit/2/device/probe"))},
                                                   {QStringLiteral("device_name"), QStringLiteral("Bench probe")},
                                                   {QStringLiteral("device_element_id"), _id(QStringLiteral("control-unit/2/element/probe"))},
                                                   {QStringLiteral("device_element_name"), QStringLiteral("Input 1")}}}}});
    const QString offlineId = _id(QStringLiteral("control-unit/3"));
    // Zones and devices are written as empty arrays and not left out, so all three units have the
    // same fields.
    _store.put(kind::controlUnit, offlineId, _farm,
               QJsonObject{{QStringLiteral("id"), offlineId},
                           {QStringLiteral("name"), QStringLiteral("Old controller")},
                           {QStringLiteral("mac"), QStringLiteral("A4:CF:12:9E:00:03")},
                           {QStringLiteral("status"), QStringLiteral("offline")},
                           {QStringLiteral("growing_area_ids"), QJsonArray{}},
                           {QStringLiteral("zones"), QJsonArray{}},
                           {QStringLiteral("devices"), QJsonArray{}}});
    // Builds the settings of one indicator for a zone. The day target holds from 06:00 and the
    // night target from 21:00 in the area's own time, both on the current day. With 24 and 18 the
    // schedule reads 24 at 06:00 and 18 at 21:00; for an area two hours ahead of UTC these are
    // stored as 04:00 and 19:00 UTC. It captures by reference, so it must not outlive this call.
    const auto indicator = [&](const char *code, double day, double night, double up, double down,
                               bool detection = true) {
        // The targets appear twice, as day_target and night_target and again in target_schedule.
        // Both are filled from the same arguments, so they cannot drift apart. The code goes
        // through QLatin1String, so it must stay plain Latin-1 text.
        return QJsonObject{{QStringLiteral("indicator"), QLatin1String(code)},
                           {QStringLiteral("day_target"), day},
                           {QStringLiteral("night_target"), night},
                           {QStringLiteral("increase_rate"), up},
                           {QStringLiteral("decrease_rate"), down},
                           {QStringLiteral("target_detection_enabled"), detection},
                           {QStringLiteral("target_schedule"),
                            QJsonArray{QJsonObject{{QStringLiteral("start_at"), isoUtc(areaDayStart(_now, _areaOffsetSeconds, 0).addSecs(6 * 3600))},
                                                   {QStringLiteral("target"), day}},
                                       QJsonObject{{QStringLiteral("start_at"), isoUtc(areaDayStart(_now, _areaOffsetSeconds, 0).addSecs(21 * 3600))},
                                                   {QStringLiteral("target"), night}}}}};
    };
    // Carries the id and the name of the zone listed in the unit above; a changed name has to be
    // changed in both places. The parent here is the area, so the zones are read per area while
    // the units are read per farm. The two circulation slots show both notations for a time: a
    // plain clock time, and an offset from sunrise or sunset.
    _store.put(kind::automationZone, zone1, areaId,
               QJsonObject{{QStringLiteral("id"), zone1},
                           {QStringLiteral("name"), QStringLiteral("Zone 1")},
                           {QStringLiteral("indicators"),
                            QJsonArray{indicator("air_temperature", 24, 18, 1.5, 1.0), indicator("air_humidity", 65, 75, 5, 5),
                                       indicator("co2_concentration", 800, 450, 50, 50)}},
                           {QStringLiteral("air_circulation"),
                            QJsonObject{{QStringLiteral("algorithm"), QStringLiteral("pulse")},
                                        {QStringLiteral("pulse_duration"), QStringLiteral("00:10")},
                                        {QStringLiteral("pause_duration"), QStringLiteral("00:20")},
                                        {QStringLiteral("slots"),
                                         QJsonArray{QJsonObject{{QStringLiteral("start_time"), QStringLiteral("08:00")},
                                                                {QStringLiteral("end_time"), QStringLiteral("12:00")}},
                                                    QJsonObject{{QStringLiteral("start_time"), QStringLiteral("sunrise+01:00")},
                                                                {QStringLiteral("end_time"), QStringLiteral("sunset-01:00")}}}},
                                        {QStringLiteral("enabled"), true}}}});
    // The second zone's targets are set by hand, so the climate tab shows both states.
    _store.put(kind::automationZone, zone2, areaId,
               QJsonObject{{QStringLiteral("id"), zone2},
                           {QStringLiteral("name"), QStringLiteral("Zone 2")},
                           {QStringLiteral("indicators"),
                            QJsonArray{indicator("air_temperature", 22, 16, 1, 0.5, false),
                                       indicator("air_humidity", 70, 80, 4, 4, false),
                                       indicator("co2_concentration", 700, 450, 40, 40, false)}},
                           {QStringLiteral("air_circulation"), QJsonValue::Null}});
}

} // namespace demo_seed
