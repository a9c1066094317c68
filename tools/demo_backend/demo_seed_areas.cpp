// The seed's growing areas and their sections. Seeder::areas runs each area's steps (sections,
// tasks, sensors, then what only some areas have); their order is the order of the records.

#include "demo_seeder.h"

#include "demo_resources.h"
#include "demo_store.h"

#include <algorithm>
#include <cstdlib>

namespace demo_seed {

using namespace demo_resources;

namespace {

// "+01:00" for 3600 seconds: the growing areas' offset as the backend writes it.
QString offsetText(int seconds)
{
    // The sign is written apart, so the arithmetic runs on the absolute value. For -12600 seconds
    // that is 210 minutes, 3 hours and 30 minutes, giving "-03:30". Seconds beyond a whole minute
    // are dropped.
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Builds the part of an area's record that its plan can state; areas() adds id and company_id
// later. The floor area is derived from the sides, 48 by 12 giving 576, so it cannot disagree with
// them. Tiers, tanks and subtype are JSON values because some areas have null there.
QJsonObject Seeder::areaFields(const char *name, const char *type, const QJsonValue &subtype, double length, double width,
                               double height, const QJsonValue &tiers, const QJsonValue &tanks, bool co2, double lat,
                               double lon, const QJsonObject &daytime)
{
    return {{QStringLiteral("name"), QString::fromUtf8(name)},
            {QStringLiteral("type"), QLatin1String(type)},
            {QStringLiteral("subtype"), subtype},
            {QStringLiteral("length"), decimalText(length)},
            {QStringLiteral("width"), decimalText(width)},
            {QStringLiteral("height"), decimalText(height)},
            {QStringLiteral("area"), decimalText(length * width)},
            {QStringLiteral("tiers_count"), tiers},
            {QStringLiteral("tanks_count"), tanks},
            {QStringLiteral("has_co2_generator"), co2},
            {QStringLiteral("tz_offset"), offsetText(_areaOffsetSeconds)},
            {QStringLiteral("location"), QJsonObject{{QStringLiteral("lat"), lat}, {QStringLiteral("lon"), lon}}},
            {QStringLiteral("daytime_interval"), daytime}};
}

// The start and end are passed on unparsed, as they may be a clock time such as "06:00" or the
// word "sunrise".
QJsonObject Seeder::daytime(const char *type, const char *start, const char *end)
{
    return {{QStringLiteral("type"), QLatin1String(type)},
            {QStringLiteral("raw_start"), QLatin1String(start)},
            {QStringLiteral("raw_end"), QLatin1String(end)}};
}

// Each plan becomes one area record, then its sections, and the section records are handed on to
// the tasks, sensors, monitoring tables and registries. Needs the company ids and the catalogue
// maps to be in place.
void Seeder::areas()
{
    const QStringList climateSensors{QStringLiteral("air_temperature"), QStringLiteral("air_humidity"),
                                     QStringLiteral("co2_concentration"), QStringLiteral("substrate_humidity"),
                                     QStringLiteral("illuminance")};
    const QStringList boxSensors{QStringLiteral("air_temperature"), QStringLiteral("air_humidity"),
                                 QStringLiteral("ppfd"), QStringLiteral("solution_ph"), QStringLiteral("solution_ec")};
    // A section row gives key, name, crop, days since planting and sectors. The crop must be a key
    // of crops(), or no map is found for it. The days decide the stage: tomatoes planted 60 days
    // ago are past 3 + 21 + 30 = 54 days and inside the next 20, so they are flowering, as one of
    // the notifications says.
    const QList<AreaPlan> plans{
        {"north-greenhouse", _farm,
         areaFields("North Greenhouse", "greenhouse", QStringLiteral("industrial_warmhouse"), 48, 12, 6, QJsonValue::Null, 2,
                    true, 48.2082, 16.3738, daytime("sunrise_sunset", "sunrise", "sunset")),
         {{"tomatoes", "Tomatoes, row A", "tomato", 60, {QStringLiteral("Bed 1"), QStringLiteral("Bed 2"), QStringLiteral("Bed 3")}},
          {"cucumbers", "Cucumbers, row B", "cucumber", 30, {QStringLiteral("Bed 4"), QStringLiteral("Bed 5")}}},
         climateSensors},
        {"herb-box", _farm,
         areaFields("Herb Grow Box", "growbox", QJsonValue::Null, 1.2, 0.6, 1.8, 3, 1, false, 48.2100, 16.3700,
                    daytime("supplementary_lighting", "06:00", "22:00")),
         {{"basil", "Basil", "basil", 20, {QStringLiteral("Tray 1"), QStringLiteral("Tray 2")}},
          {"lettuce", "Lettuce", "lettuce", 12, {QStringLiteral("Channel 1")}}},
         boxSensors},
        {"rooftop", _farm,
         areaFields("Rooftop City Farm", "city_farm", QStringLiteral("solar_lighting_room"), 20, 8, 3.5, 4, 1, false,
                    48.2050, 16.3650, daytime("flexible", "07:00", "21:00")),
         {{"strawberries", "Strawberries, tiers 1–2", "strawberry", 50, {QStringLiteral("Tier 1"), QStringLiteral("Tier 2")}}},
         {QStringLiteral("air_temperature"), QStringLiteral("air_humidity"), QStringLiteral("illuminance")}},
        {"coop-tunnel", _coop,
         areaFields("Co-op Tunnel", "greenhouse", QStringLiteral("hotbed"), 30, 8, 3.5, QJsonValue::Null, 1, false,
                    48.1900, 16.4000, daytime("sunrise_sunset", "sunrise", "sunset")),
         {{"peppers", "Peppers", "pepper", 70, {QStringLiteral("Bed 1"), QStringLiteral("Bed 2")}}},
         {QStringLiteral("air_temperature"), QStringLiteral("air_humidity"), QStringLiteral("substrate_humidity")}},
    };
    for (const AreaPlan &plan : plans) {
        const QString areaId = _id(QStringLiteral("growing-area/") + QLatin1String(plan.key));
        // The plans are const, so the fields are copied before the ids are added.
        QJsonObject area = plan.fields;
        area.insert(QStringLiteral("id"), areaId);
        area.insert(QStringLiteral("company_id"), plan.company);
        _store.put(kind::growingArea, areaId, plan.company, area);
        QList<QJsonObject> sections;
        for (const SectionPlan &sectionPlan : plan.sections)
            sections.append(section(areaId, plan.company, sectionPlan));
        // The last argument is true for the farm's three areas and false for the co-op's tunnel.
        tasks(areaId, sections, plan.company == _farm);
        sensors(areaId, sections, plan.sensorIndicators);
        // The extras are chosen by the plan's key, so renaming a key in the table above without
        // changing it here would drop them.
        if (QLatin1String(plan.key) == u"north-greenhouse") {
            controlUnit(areaId);
            // The id maker is passed as a function, so the records made there also get ids that
            // depend on the seed.
            seedMonitoringTables(_store, sections, _now, [this](const QString &key) { return _id(key); },
                                 scoutingPhotos());
            // Each inner array is one row, and its values must follow the order of the column
            // list, eight of each. The figures hang together: 420 plants on 168 m2 in use make the
            // density of 2.5.
            registry(areaId, QStringLiteral("row"), sections,
                     {QStringLiteral("vegetable_batch"), QStringLiteral("vegetable_plant_count"),
                      QStringLiteral("vegetable_planting_density_per_m2"), QStringLiteral("vegetable_planned_total_yield_kg"),
                      QStringLiteral("vegetable_actual_total_yield_kg"), QStringLiteral("vegetable_production_area_m2"),
                      QStringLiteral("vegetable_utilized_area_m2"), QStringLiteral("Irrigation line")},
                     {QJsonArray{QStringLiteral("T-24-01"), 420, 2.5, 3800, 1250, 180, 168, QStringLiteral("L1")},
                      QJsonArray{QStringLiteral("T-24-02"), 400, 2.5, 3600, 1100, 170, 160, QStringLiteral("L1")},
                      QJsonArray{QStringLiteral("C-24-01"), 300, 1.8, 5200, 900, 190, 166, QStringLiteral("L2")},
                      QJsonArray{QStringLiteral("C-24-02"), 310, 1.8, 5300, 870, 195, 172, QStringLiteral("L2")}});
        } else if (QLatin1String(plan.key) == u"rooftop") {
            // Four columns here, so four values a row: batch, plant count, planned yield, actual
            // yield.
            registry(areaId, QStringLiteral("tier"), sections,
                     {QStringLiteral("berry_batch"), QStringLiteral("berry_plant_count"),
                      QStringLiteral("berry_planned_total_yield_kg"), QStringLiteral("berry_actual_total_yield_kg")},
                     {QJsonArray{QStringLiteral("S-24-01"), 160, 210, 64}, QJsonArray{QStringLiteral("S-24-02"), 150, 200, 58}});
        }
    }
}

// The section's map copy, its stage timeline from the planting day, and the stage of today.
QJsonObject Seeder::section(const QString &areaId, const QString &companyId, const SectionPlan &plan)
{
    // The area's id is part of the key, so two areas may use the same section key without a clash.
    const QString sectionId = _id(areaId + QStringLiteral("/section/") + QLatin1String(plan.key));
    const QString crop = QLatin1String(plan.crop);
    const auto cropIt = std::find_if(_crops.begin(), _crops.end(), [&](const Crop &c) { return crop == QLatin1String(c.key); });
    // Every section gets its own copy of the crop's published map. The ids of the copied records
    // are made from the section id and the original id, so two sections on one map would still
    // hold separate copies.
    const TechmapCopy copy = copyTechmap(_store, _catalogueMaps.value(crop), companyId,
                                         [&](const QString &original) { return _id(sectionId + u'/' + original); });

    // The timeline starts at the area's local midnight of the planting day, not at the time of day
    // of the seeding.
    StageTimeline timeline =
        stageTimeline(_store, copy.techmapId, {}, areaDayStart(_now, _areaOffsetSeconds, -plan.plantedDaysAgo), _now);
    // The cucumbers were never moved on: the stage before today's is still current, so
    // the stage row and the all-stages table show a bar that is overdue.
    if (QLatin1String(plan.key) == QLatin1String("cucumbers") && timeline.transitions.size() >= 2) {
        // Thirty days after planting, the cucumbers are past 2 + 14 = 16 days and so in vegetative
        // growth. Dropping that last transition leaves the seedlings stage in front. The size
        // check above makes sure one transition is left.
        timeline.transitions.removeLast();
        // toObject gives a copy, so the changed transition has to be put back with replace. A null
        // end marks the stage as still running.
        QJsonObject held = timeline.transitions.last().toObject();
        held.insert(QStringLiteral("end"), QJsonValue::Null);
        timeline.transitions.replace(timeline.transitions.size() - 1, held);
        // The section's stage_id is taken from currentStage, so it has to move back together with
        // the transitions. The intervals and the end date stay as stageTimeline worked them out.
        timeline.currentStage = held.value(QStringLiteral("id")).toString();
    }
    QJsonArray sectors;
    // Sector ids come from the position, since the names are only labels: "Bed 1" occurs in two
    // areas.
    int sectorIndex = 0;
    for (const QString &sector : plan.sectors)
        sectors.append(QJsonObject{{QStringLiteral("id"), _id(sectionId + QStringLiteral("/sector/") + QString::number(sectorIndex++))},
                                   {QStringLiteral("name"), sector}});
    const QJsonObject section{
        {QStringLiteral("id"), sectionId},
        {QStringLiteral("growing_area_id"), areaId},
        {QStringLiteral("name"), QString::fromUtf8(plan.name)},
        {QStringLiteral("variety_id"), _id(QStringLiteral("variety/") + crop)},
        {QStringLiteral("stage_id"), timeline.currentStage},
        {QStringLiteral("techmap_id"), copy.techmapId},
        {QStringLiteral("yield_date"), isoUtc(timeline.end)},
        {QStringLiteral("substrate"), cropIt != _crops.end() ? QJsonValue(QLatin1String(cropIt->substrate)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("stage_intervals"), timeline.intervals},
        {QStringLiteral("stage_transitions"), timeline.transitions},
        {QStringLiteral("sectors"), sectors},
        {QStringLiteral("daytime_interval"), QJsonValue::Null},
        {QStringLiteral("has_generated_tasks"), true},
    };
    // Stored under the area, and also returned, so that areas() can pass the record to later steps
    // without reading it back.
    _store.put(kind::section, sectionId, areaId, section);
    return section;
}

} // namespace demo_seed
