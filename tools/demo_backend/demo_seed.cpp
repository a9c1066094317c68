#include "demo_seed.h"

#include "demo_resources.h"
#include "demo_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QHash>
#include <QUuid>

#include <algorithm>
#include <cstdlib>

namespace demo_seed {

namespace {

using namespace demo_resources;

// "+01:00" for 3600 seconds: the growing areas' offset as the backend writes it.
QString offsetText(int seconds)
{
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Identifiers derived from the seed and a name, so a seed always gives the same ones.
class Ids {
public:
    explicit Ids(quint32 seed)
        : _namespace(QUuid::createUuidV5(QUuid(QStringLiteral("6f1c2a52-3d1b-4f4e-9a57-2d0a8c1e5b7d")),
                                         QStringLiteral("demo-seed-%1").arg(seed)))
    {
    }

    QString operator()(const QString &name) const
    {
        return QUuid::createUuidV5(_namespace, name).toString(QUuid::WithoutBraces);
    }

private:
    QUuid _namespace;
};

struct Person {
    const char *key;
    const char *name;
    const char *email;
    const char *phone;
    const char *chat; // the messenger link the companies keep for the person
};

const Person people[] = {
    {"alex", "Alex Morgan", "alex.morgan@example.com", "+1 555 0100", nullptr},
    {"maria", "Maria Ortega", "maria.ortega@example.com", "+1 555 0101", "https://t.me/maria_ortega_demo"},
    {"sam", "Sam Lee", "sam.lee@example.com", "+1 555 0102", "https://wa.me/15550102"},
    {"lena", "Lena Fischer", "lena.fischer@example.com", nullptr, nullptr},
    {"oliver", "Oliver Brandt", "oliver.brandt@example.com", "+1 555 0104", nullptr},
    {"priya", "Priya Nair", "priya.nair@example.com", nullptr, nullptr},
};

struct Limit {
    const char *indicator;
    double min;
    double max;
};

struct StagePlan {
    const char *name;
    const char *type; // initial, ordinary, yield
    int days;
    int lightHours;
    QList<Limit> limits;
    QStringList templates; // task template descriptions
};

struct Crop {
    const char *key;
    const char *variety;
    const char *cropId;
    const char *substrate;
    const char *technology;
    double yieldMin;
    double yieldMax;
    QList<StagePlan> stages;
};

QList<Limit> climate(double tMin, double tMax, double hMin, double hMax)
{
    return {{"air_temperature", tMin, tMax}, {"air_humidity", hMin, hMax}, {"co2_concentration", 400, 900},
            {"substrate_humidity", 50, 70}, {"solution_ph", 5.6, 6.2}, {"solution_ec", 1.4, 2.4}};
}

QList<Crop> crops()
{
    return {
        {"tomato", "Tomato Cherry Sweet", "tomato", "mineral_wool", "hydroponic", 18, 25,
         {{"Preparation", "initial", 3, 0, {}, {QStringLiteral("Disinfect the slabs and drippers")}},
          {"Seedlings", "ordinary", 21, 16, climate(20, 24, 65, 80), {QStringLiteral("Space the seedlings")}},
          {"Vegetative growth", "ordinary", 30, 14, climate(19, 26, 60, 75),
           {QStringLiteral("Prune side shoots"), QStringLiteral("Lower and lean the stems")}},
          {"Flowering", "ordinary", 20, 14, climate(18, 25, 60, 70), {QStringLiteral("Shake the trusses for pollination")}},
          {"Fruiting", "yield", 90, 13, climate(18, 26, 60, 75), {QStringLiteral("Harvest ripe trusses")}}}},
        {"cucumber", "Cucumber Long English", "cucumber", "coconut", "hydroponic", 30, 40,
         {{"Preparation", "initial", 2, 0, {}, {QStringLiteral("Soak the coconut slabs")}},
          {"Seedlings", "ordinary", 14, 16, climate(22, 26, 70, 85), {QStringLiteral("Check root development")}},
          {"Vegetative growth", "ordinary", 21, 14, climate(21, 27, 70, 85), {QStringLiteral("Train the vines up the strings")}},
          {"Fruiting", "yield", 70, 14, climate(20, 27, 70, 85), {QStringLiteral("Harvest every second day")}}}},
        {"basil", "Basil Genovese", "basil", "peat", "soil", 1.5, 2.5,
         {{"Preparation", "initial", 1, 0, {}, {QStringLiteral("Fill the trays")}},
          {"Germination", "ordinary", 7, 16, climate(22, 26, 70, 85), {QStringLiteral("Keep the cover on")}},
          {"Growth", "ordinary", 21, 16, climate(20, 26, 55, 70), {QStringLiteral("Pinch the tips")}},
          {"Harvest", "yield", 30, 16, climate(20, 26, 50, 65), {QStringLiteral("Cut above the second leaf pair")}}}},
        {"lettuce", "Lettuce Butterhead", "lettuce", "mineral_wool", "hydroponic", 3, 4,
         {{"Preparation", "initial", 1, 0, {}, {QStringLiteral("Rinse the channels")}},
          {"Seedlings", "ordinary", 10, 16, climate(18, 22, 65, 80), {QStringLiteral("Transplant into channels")}},
          {"Head forming", "yield", 30, 16, climate(16, 22, 60, 75), {QStringLiteral("Harvest full heads")}}}},
        {"strawberry", "Strawberry Albion", "strawberry", "coconut", "lowVolume", 1.0, 1.6,
         {{"Preparation", "initial", 3, 0, {}, {QStringLiteral("Plant the runners")}},
          {"Rooting", "ordinary", 20, 14, climate(15, 22, 65, 80), {QStringLiteral("Remove the first flowers")}},
          {"Flowering", "ordinary", 25, 14, climate(16, 24, 60, 75), {QStringLiteral("Release the bumblebees")}},
          {"Fruiting", "yield", 80, 14, climate(16, 24, 60, 75), {QStringLiteral("Pick ripe berries in the morning")}}}},
        {"pepper", "Sweet Pepper California Wonder", "pepper", "soil_mixture", "soil", 8, 12,
         {{"Preparation", "initial", 3, 0, {}, {QStringLiteral("Loosen and feed the soil")}},
          {"Seedlings", "ordinary", 40, 16, climate(22, 27, 60, 75), {QStringLiteral("Harden off the seedlings")}},
          {"Growth", "ordinary", 30, 14, climate(20, 28, 60, 75), {QStringLiteral("Tie the plants to the stakes")}},
          {"Fruiting", "yield", 90, 13, climate(20, 28, 60, 75), {QStringLiteral("Harvest the first fruits green")}}}},
    };
}

// The end of a day of the growing area, as backend UTC.
QDateTime areaDayEnd(const QDateTime &now, int areaOffsetSeconds, int dayOffset)
{
    const QDate localDay = now.toUTC().addSecs(areaOffsetSeconds).date().addDays(dayOffset);
    return QDateTime(localDay, QTime(23, 59, 59), Qt::UTC).addSecs(-areaOffsetSeconds);
}

QDateTime areaDayStart(const QDateTime &now, int areaOffsetSeconds, int dayOffset)
{
    const QDate localDay = now.toUTC().addSecs(areaOffsetSeconds).date().addDays(dayOffset);
    return QDateTime(localDay, QTime(0, 0), Qt::UTC).addSecs(-areaOffsetSeconds);
}

class Seeder {
public:
    Seeder(DemoStore &store, quint32 seed, const QDateTime &now, int areaOffsetSeconds)
        : _store(store)
        , _seed(seed)
        , _id(seed)
        , _now(now.toUTC())
        , _areaOffsetSeconds(areaOffsetSeconds)
    {
    }

    void run()
    {
        _store.setMeta(QStringLiteral("seed"), QString::number(_seed));
        _store.setMeta(QStringLiteral("seeded_at"), isoUtc(_now));
        addPeople();
        companies();
        catalogue();
        areas();
        notifications();
    }

private:
    QString user(const char *key) const { return _id(QStringLiteral("user/") + QLatin1String(key)); }

    void addPeople()
    {
        for (const Person &person : people) {
            _store.put(kind::user, user(person.key), {},
                       QJsonObject{{QStringLiteral("id"), user(person.key)},
                                   {QStringLiteral("email"), QLatin1String(person.email)},
                                   {QStringLiteral("name"), QLatin1String(person.name)},
                                   {QStringLiteral("phone"), person.phone ? QJsonValue(QLatin1String(person.phone))
                                                                         : QJsonValue(QJsonValue::Null)},
                                   {QStringLiteral("avatar_url"), QJsonValue::Null}});
        }
        // One colleague with a picture, so the staff list shows both kinds of avatar. Stored
        // as a path, as every picture is (see demo_resources::withMediaAddresses).
        const QString picture = _id(QStringLiteral("media/avatar-maria"));
        _store.putMedia(picture, "image/svg+xml",
                        "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='96' viewBox='0 0 96 96'>"
                        "<rect width='96' height='96' fill='#7FB77E'/><circle cx='48' cy='38' r='18' fill='#F6E7D8'/>"
                        "<rect x='18' y='62' width='60' height='40' rx='20' fill='#F6E7D8'/></svg>");
        QJsonObject maria = _store.record(kind::user, user("maria")).value_or(QJsonObject());
        maria.insert(QStringLiteral("avatar_url"), QStringLiteral("/media/") + picture);
        _store.put(kind::user, user("maria"), {}, maria);
        _store.setMeta(QStringLiteral("demo_user_id"), user("alex"));
    }

    void company(const QString &id, const QString &name, const QString &email,
                 const QList<std::pair<const char *, const char *>> &staff)
    {
        _store.put(kind::company, id, {},
                   QJsonObject{{QStringLiteral("id"), id},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("email"), email},
                               {QStringLiteral("logo_url"), QJsonValue::Null},
                               {QStringLiteral("is_private_gardener"), false}});
        for (const auto &[key, role] : staff) {
            const Person *person = std::find_if(std::begin(people), std::end(people),
                                                [&](const Person &p) { return qstrcmp(p.key, key) == 0; });
            const QJsonValue phone = person->phone ? QJsonValue(QLatin1String(person->phone)) : QJsonValue(QJsonValue::Null);
            const QJsonValue chat = person->chat ? QJsonValue(QLatin1String(person->chat)) : QJsonValue(QJsonValue::Null);
            _store.put(kind::membership, id + u':' + user(key), id,
                       QJsonObject{{QStringLiteral("company_id"), id},
                                   {QStringLiteral("user_id"), user(key)},
                                   {QStringLiteral("type"), QLatin1String(role)},
                                   {QStringLiteral("profile"),
                                    QJsonObject{{QStringLiteral("phone"), phone}, {QStringLiteral("chat_url"), chat}}}});
        }
    }

    void companies()
    {
        _farm = _id(QStringLiteral("company/green-valley"));
        _coop = _id(QStringLiteral("company/city-greens"));
        _library = _id(QStringLiteral("company/library"));
        company(_farm, QStringLiteral("Green Valley Farm"), QStringLiteral("office@greenvalley.example"),
                {{"alex", "owner"}, {"maria", "admin"}, {"sam", "employee"}, {"lena", "expert"}});
        company(_coop, QStringLiteral("City Greens Cooperative"), QStringLiteral("hello@citygreens.example"),
                {{"oliver", "owner"}, {"alex", "employee"}, {"priya", "employee"}});
        // The author of the published maps; nobody works in it.
        company(_library, QStringLiteral("Agronomy Library"), QStringLiteral("library@agronomy.example"), {});
    }

    QJsonObject solution(const QString &id, const QString &stageId, const QString &name, double ec)
    {
        const QJsonObject components{{QStringLiteral("no3"), 12.5}, {QStringLiteral("p"), 1.6}, {QStringLiteral("k"), 7.2},
                                     {QStringLiteral("ca"), 4.6},   {QStringLiteral("mg"), 2.1}, {QStringLiteral("s"), 2.4},
                                     {QStringLiteral("fe"), 0.03}};
        const QJsonObject water{{QStringLiteral("hco3"), 0.8}, {QStringLiteral("ca"), 1.2}, {QStringLiteral("mg"), 0.4}};
        const QJsonArray tanks{
            QJsonObject{{QStringLiteral("id"), id + QStringLiteral("-tank-a")},
                        {QStringLiteral("name"), QStringLiteral("Tank A")},
                        {QStringLiteral("components_weights"), QJsonObject{{QStringLiteral("ca"), 4.6}, {QStringLiteral("no3"), 6.0}}},
                        {QStringLiteral("items"),
                         QJsonArray{QJsonObject{{QStringLiteral("id"), id + QStringLiteral("-a1")},
                                                {QStringLiteral("component_name"), QStringLiteral("Calcium nitrate")},
                                                {QStringLiteral("amount_kg"), 12.5}}}}},
            QJsonObject{{QStringLiteral("id"), id + QStringLiteral("-tank-b")},
                        {QStringLiteral("name"), QStringLiteral("Tank B")},
                        {QStringLiteral("components_weights"),
                         QJsonObject{{QStringLiteral("k"), 7.2}, {QStringLiteral("p"), 1.6}, {QStringLiteral("mg"), 2.1}}},
                        {QStringLiteral("items"),
                         QJsonArray{QJsonObject{{QStringLiteral("id"), id + QStringLiteral("-b1")},
                                                {QStringLiteral("component_name"), QStringLiteral("Potassium nitrate")},
                                                {QStringLiteral("amount_kg"), 8.0}},
                                    QJsonObject{{QStringLiteral("id"), id + QStringLiteral("-b2")},
                                                {QStringLiteral("component_name"), QStringLiteral("Monopotassium phosphate")},
                                                {QStringLiteral("amount_kg"), 2.5}}}}}};
        return {{QStringLiteral("id"), id},
                {QStringLiteral("stage_id"), stageId},
                {QStringLiteral("name"), name},
                {QStringLiteral("is_published"), false},
                {QStringLiteral("dilution"), QStringLiteral("1:100")},
                {QStringLiteral("components"), components},
                {QStringLiteral("water_analysis"), water},
                {QStringLiteral("total_components"), components},
                {QStringLiteral("hco3_total"), 0.5},
                {QStringLiteral("ph"), 5.8},
                {QStringLiteral("ec"), ec},
                {QStringLiteral("volume"), 200},
                {QStringLiteral("tanks"), tanks}};
    }

    void catalogueMap(const Crop &crop)
    {
        const QString key = QLatin1String(crop.key);
        const QString varietyId = _id(QStringLiteral("variety/") + key);
        const QString mapId = _id(QStringLiteral("techmap/library/") + key);
        _catalogueMaps.insert(key, mapId);
        _store.put(kind::techmap, mapId, {},
                   QJsonObject{{QStringLiteral("id"), mapId},
                               {QStringLiteral("name"), QString::fromUtf8(crop.variety) + QStringLiteral(" — standard plan")},
                               {QStringLiteral("original_company_id"), _library},
                               {QStringLiteral("is_published"), true},
                               {QStringLiteral("technology"), QLatin1String(crop.technology)},
                               {QStringLiteral("substrate"), QLatin1String(crop.substrate)},
                               {QStringLiteral("variety_id"), varietyId},
                               {QStringLiteral("yield_measure"), QStringLiteral("kg_m")},
                               {QStringLiteral("yield_forecast"),
                                QJsonObject{{QStringLiteral("min"), crop.yieldMin}, {QStringLiteral("max"), crop.yieldMax}}}});
        int position = 0;
        for (const StagePlan &plan : crop.stages) {
            const QString stageId = _id(mapId + QStringLiteral("/stage/") + QString::number(position));
            QJsonObject limits;
            for (const Limit &limit : plan.limits)
                limits.insert(QLatin1String(limit.indicator), QJsonObject{{QStringLiteral("min"), decimalText(limit.min)},
                                                                          {QStringLiteral("max"), decimalText(limit.max)}});
            const bool initial = qstrcmp(plan.type, "initial") == 0;
            _store.put(kind::stage, stageId, mapId,
                       QJsonObject{{QStringLiteral("id"), stageId},
                                   {QStringLiteral("techmap_id"), mapId},
                                   {QStringLiteral("name"), QString::fromUtf8(plan.name)},
                                   {QStringLiteral("type"), QLatin1String(plan.type)},
                                   {QStringLiteral("duration_days"), plan.days},
                                   {QStringLiteral("light_hours"), initial ? QJsonValue(QJsonValue::Null) : QJsonValue(plan.lightHours)},
                                   {QStringLiteral("description"),
                                    initial ? QStringLiteral("Get the place, the substrate and the irrigation ready.")
                                            : QStringLiteral("Keep the climate inside the limits and follow the tasks of the stage.")},
                                   {QStringLiteral("watering_description"),
                                    initial ? QString() : QStringLiteral("Water in short pulses; aim for 20–30 % drain.")},
                                   {QStringLiteral("ppps"), QString()},
                                   {QStringLiteral("limits"), limits},
                                   {QStringLiteral("solution"),
                                    QJsonObject{{QStringLiteral("components"),
                                                 initial ? QJsonObject()
                                                         : QJsonObject{{QStringLiteral("no3"), 12.5},
                                                                       {QStringLiteral("k"), 7.2},
                                                                       {QStringLiteral("ca"), 4.6}}}}}});
            if (!initial) {
                const QString solutionId = _id(stageId + QStringLiteral("/solution"));
                _store.put(kind::solution, solutionId, stageId,
                           solution(solutionId, stageId, QString::fromUtf8(plan.name) + QStringLiteral(" feed"),
                                    plan.limits.isEmpty() ? 1.8 : (plan.limits.last().min + plan.limits.last().max) / 2));
            }
            int templateIndex = 0;
            for (const QString &description : plan.templates) {
                const QString templateId = _id(stageId + QStringLiteral("/template/") + QString::number(templateIndex++));
                _store.put(kind::taskTemplate, templateId, stageId,
                           QJsonObject{{QStringLiteral("id"), templateId},
                                       {QStringLiteral("stage_id"), stageId},
                                       {QStringLiteral("description"), description},
                                       {QStringLiteral("instruction"), QStringLiteral("Write down anything unusual in the task's note.")},
                                       {QStringLiteral("images"), QJsonArray()}});
            }
            ++position;
        }
    }

    void catalogue()
    {
        struct Variety {
            const char *key;
            const char *name;
            const char *crop;
            bool generic;
            QStringList features;
        };
        const QList<Variety> varieties{
            {"tomato", "Tomato Cherry Sweet", "tomato", false, {QStringLiteral("early"), QStringLiteral("cherry")}},
            {"tomato-beef", "Tomato Beefsteak", "tomato", false, {QStringLiteral("large fruit")}},
            {"cucumber", "Cucumber Long English", "cucumber", false, {QStringLiteral("parthenocarpic")}},
            {"basil", "Basil Genovese", "basil", false, {QStringLiteral("aromatic")}},
            {"basil-thai", "Basil Thai", "basil", false, {}},
            {"lettuce", "Lettuce Butterhead", "lettuce", false, {QStringLiteral("fast")}},
            {"strawberry", "Strawberry Albion", "strawberry", false, {QStringLiteral("everbearing")}},
            {"pepper", "Sweet Pepper California Wonder", "pepper", false, {QStringLiteral("blocky")}},
            {"spinach", "Spinach Space", "spinach", false, {}},
            {"microgreens", "Microgreens mix", "microgreens", true, {}},
            // More of the catalogue, so that a search lists more than two pages.
            {"tomato-roma", "Tomato Roma", "tomato", false, {}},
            {"tomato-san-marzano", "Tomato San Marzano", "tomato", false, {}},
            {"tomato-moneymaker", "Tomato Moneymaker", "tomato", false, {}},
            {"tomato-ailsa-craig", "Tomato Ailsa Craig", "tomato", false, {}},
            {"tomato-gardeners-delight", "Tomato Gardener's Delight", "tomato", false, {}},
            {"tomato-sungold", "Tomato Sungold", "tomato", false, {}},
            {"tomato-black-krim", "Tomato Black Krim", "tomato", false, {}},
            {"tomato-brandywine", "Tomato Brandywine", "tomato", false, {}},
            {"tomato-yellow-pear", "Tomato Yellow Pear", "tomato", false, {}},
            {"tomato-green-zebra", "Tomato Green Zebra", "tomato", false, {}},
            {"tomato-cherokee-purple", "Tomato Cherokee Purple", "tomato", false, {}},
            {"tomato-tigerella", "Tomato Tigerella", "tomato", false, {}},
            {"tomato-shirley", "Tomato Shirley", "tomato", false, {}},
            {"tomato-alicante", "Tomato Alicante", "tomato", false, {}},
            {"tomato-marmande", "Tomato Marmande", "tomato", false, {}},
            {"tomato-costoluto", "Tomato Costoluto Genovese", "tomato", false, {}},
            {"tomato-principe-borghese", "Tomato Principe Borghese", "tomato", false, {}},
            {"tomato-matina", "Tomato Matina", "tomato", false, {}},
            {"tomato-stupice", "Tomato Stupice", "tomato", false, {}},
            {"tomato-red-pear", "Tomato Red Pear", "tomato", false, {}},
            {"tomato-tumbling-tom", "Tomato Tumbling Tom", "tomato", false, {}},
            {"tomato-super-sweet", "Tomato Super Sweet 100", "tomato", false, {}},
            {"tomato-oxheart", "Tomato Oxheart", "tomato", false, {}},
            {"tomato-rutgers", "Tomato Rutgers", "tomato", false, {}},
            {"tomato-celebrity", "Tomato Celebrity", "tomato", false, {}},
            {"tomato-amish-paste", "Tomato Amish Paste", "tomato", false, {}},
            {"tomato-mortgage-lifter", "Tomato Mortgage Lifter", "tomato", false, {}},
            {"tomato-hillbilly", "Tomato Hillbilly", "tomato", false, {}},
            {"tomato-pineapple", "Tomato Pineapple", "tomato", false, {}},
            {"tomato-big-rainbow", "Tomato Big Rainbow", "tomato", false, {}},
            {"tomato-black-cherry", "Tomato Black Cherry", "tomato", false, {}},
            {"tomato-sun-cherry", "Tomato Sun Cherry", "tomato", false, {}},
            {"tomato-supersteak", "Tomato Supersteak", "tomato", false, {}},
            {"tomato-early-girl", "Tomato Early Girl", "tomato", false, {}},
            {"tomato-better-boy", "Tomato Better Boy", "tomato", false, {}},
            {"tomato-beef-master", "Tomato Beef Master", "tomato", false, {}},
            {"tomato-golden-queen", "Tomato Golden Queen", "tomato", false, {}},
            {"tomato-purple-calabash", "Tomato Purple Calabash", "tomato", false, {}},
            {"tomato-riesentraube", "Tomato Riesentraube", "tomato", false, {}},
            {"tomato-opalka", "Tomato Opalka", "tomato", false, {}},
            {"cucumber-marketmore", "Cucumber Marketmore", "cucumber", false, {}},
            {"cucumber-lemon", "Cucumber Lemon", "cucumber", false, {}},
            {"pepper-jalapeno", "Hot Pepper Jalapeno", "pepper", false, {}},
            {"lettuce-lollo-rosso", "Lettuce Lollo Rosso", "lettuce", false, {}},
            {"basil-purple", "Basil Purple Ruffles", "basil", false, {}},
        };
        for (const Variety &variety : varieties) {
            const QString id = _id(QStringLiteral("variety/") + QLatin1String(variety.key));
            _store.put(kind::variety, id, {},
                       QJsonObject{{QStringLiteral("id"), id},
                                   {QStringLiteral("crop_id"), QLatin1String(variety.crop)},
                                   {QStringLiteral("title"), QLatin1String(variety.name)},
                                   {QStringLiteral("full_name"), QLatin1String(variety.name)},
                                   {QStringLiteral("is_generic"), variety.generic},
                                   {QStringLiteral("features"), QJsonArray::fromStringList(variety.features)}});
        }
        for (const Crop &crop : crops())
            catalogueMap(crop);
    }

    struct SectionPlan {
        const char *key;
        const char *name;
        const char *crop;
        int plantedDaysAgo;
        QStringList sectors;
    };

    struct AreaPlan {
        const char *key;
        QString company;
        QJsonObject fields;
        QList<SectionPlan> sections;
        QStringList sensorIndicators;
    };

    // The section's map copy, its stage timeline from the planting day, and the stage of today.
    QJsonObject section(const QString &areaId, const QString &companyId, const SectionPlan &plan)
    {
        const QString sectionId = _id(areaId + QStringLiteral("/section/") + QLatin1String(plan.key));
        const QString crop = QLatin1String(plan.crop);
        const auto cropIt = std::find_if(_crops.begin(), _crops.end(), [&](const Crop &c) { return crop == QLatin1String(c.key); });
        const TechmapCopy copy = copyTechmap(_store, _catalogueMaps.value(crop), companyId,
                                             [&](const QString &original) { return _id(sectionId + u'/' + original); });

        StageTimeline timeline =
            stageTimeline(_store, copy.techmapId, {}, areaDayStart(_now, _areaOffsetSeconds, -plan.plantedDaysAgo), _now);
        // The cucumbers were never moved on: the stage before today's is still current, so
        // the stage row and the all-stages table show a bar that is overdue.
        if (QLatin1String(plan.key) == QLatin1String("cucumbers") && timeline.transitions.size() >= 2) {
            timeline.transitions.removeLast();
            QJsonObject held = timeline.transitions.last().toObject();
            held.insert(QStringLiteral("end"), QJsonValue::Null);
            timeline.transitions.replace(timeline.transitions.size() - 1, held);
            timeline.currentStage = held.value(QStringLiteral("id")).toString();
        }
        QJsonArray sectors;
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
        _store.put(kind::section, sectionId, areaId, section);
        return section;
    }

    QJsonObject deadline(int dayOffset, const char *assignee, bool closed)
    {
        QJsonObject entry{{QStringLiteral("deadline"), isoUtc(areaDayEnd(_now, _areaOffsetSeconds, dayOffset))},
                          {QStringLiteral("assignee_id"), user(assignee)},
                          {QStringLiteral("closed_at"), QJsonValue::Null}};
        if (closed)
            entry.insert(QStringLiteral("closed_at"), isoUtc(areaDayEnd(_now, _areaOffsetSeconds, dayOffset).addSecs(-6 * 3600)));
        return entry;
    }

    void task(const QString &areaId, const QString &name, QJsonObject target, const QString &description,
              const QString &note, const char *priority, QJsonArray schedule, QJsonArray images = {})
    {
        const QString id = _id(areaId + QStringLiteral("/task/") + name);
        _store.put(kind::task, id, areaId,
                   QJsonObject{{QStringLiteral("id"), id},
                               {QStringLiteral("author_id"), user("alex")},
                               {QStringLiteral("description"), description},
                               {QStringLiteral("instruction"), note},
                               {QStringLiteral("target"), target},
                               {QStringLiteral("closed_at"), QJsonValue::Null},
                               {QStringLiteral("schedule"), schedule},
                               {QStringLiteral("priority"), QLatin1String(priority)},
                               {QStringLiteral("images"), images}});
    }

    // Two photos a scout took (a leaf, a sticky trap), stored once and shared by the scouting
    // tasks, so the task details show their thumbnails. Stored as paths, as every picture is.
    QJsonArray scoutingPhotos()
    {
        const QString leaf = _id(QStringLiteral("media/task-leaf"));
        const QString trap = _id(QStringLiteral("media/task-trap"));
        if (!_store.media(leaf)) {
            _store.putMedia(leaf, "image/svg+xml",
                            "<svg xmlns='http://www.w3.org/2000/svg' width='240' height='180' viewBox='0 0 240 180'>"
                            "<rect width='240' height='180' fill='#DCEFD8'/>"
                            "<path d='M40 150 C60 60 150 20 210 30 C200 100 140 160 40 150 Z' fill='#4F9A4A'/>"
                            "<path d='M40 150 C90 110 150 70 210 30' stroke='#2F6B2C' stroke-width='4' fill='none'/>"
                            "<circle cx='150' cy='80' r='5' fill='#F2F2F2'/><circle cx='162' cy='92' r='4' fill='#F2F2F2'/></svg>");
            _store.putMedia(trap, "image/svg+xml",
                            "<svg xmlns='http://www.w3.org/2000/svg' width='240' height='180' viewBox='0 0 240 180'>"
                            "<rect width='240' height='180' fill='#8C6E4B'/>"
                            "<rect x='60' y='20' width='120' height='140' rx='6' fill='#F4D03F'/>"
                            "<circle cx='95' cy='60' r='4' fill='#333'/><circle cx='140' cy='75' r='3' fill='#333'/>"
                            "<circle cx='110' cy='110' r='4' fill='#333'/><circle cx='150' cy='130' r='3' fill='#333'/></svg>");
        }
        QJsonArray images;
        for (const QString &id : {leaf, trap}) {
            const QString address = QStringLiteral("/media/") + id;
            images.append(QJsonObject{{QStringLiteral("original_url"), address}, {QStringLiteral("thumbnail_url"), address}});
        }
        return images;
    }

    void tasks(const QString &areaId, const QList<QJsonObject> &sections, bool ownersFarm)
    {
        const char *worker = ownersFarm ? "sam" : "priya";
        const char *lead = ownersFarm ? "maria" : "oliver";
        const QJsonObject areaTarget{{QStringLiteral("growing_area_id"), areaId}};
        task(areaId, QStringLiteral("ph-probe"), areaTarget, QStringLiteral("Calibrate the pH probe"),
             QStringLiteral("Use the 4.0 and 7.0 buffers; rinse the probe between them."), "low",
             QJsonArray{deadline(-2, lead, false), deadline(1, lead, false)});
        task(areaId, QStringLiteral("vents"), areaTarget, QStringLiteral("Inspect the vent motors"),
             QStringLiteral("Listen for grinding; grease the racks if they are dry."), "medium",
             QJsonArray{deadline(-7, lead, true), deadline(7, lead, false)});
        for (const QJsonObject &section : sections) {
            const QString sectionId = section.value(QStringLiteral("id")).toString();
            const QJsonObject target{{QStringLiteral("section_id"), sectionId},
                                     {QStringLiteral("growing_area_id"), areaId},
                                     {QStringLiteral("stage_id"), section.value(QStringLiteral("stage_id"))}};
            task(areaId, sectionId + QStringLiteral("/drip"), target, QStringLiteral("Check the drip lines for clogging"),
                 QStringLiteral("Flush the end caps; note any line with weak flow."), "high",
                 QJsonArray{deadline(-1, worker, true), deadline(0, worker, false), deadline(3, worker, false)});
            task(areaId, sectionId + QStringLiteral("/scout"), target, QStringLiteral("Scout for pests"),
                 QStringLiteral("Turn over ten leaves per row; look for whitefly and spider mites."), "medium",
                 QJsonArray{deadline(-3, "alex", true), deadline(0, "alex", false), deadline(4, "alex", false)},
                 scoutingPhotos());
        }
    }

    // Rows name one, two or five people, so the staff cells show single, overlapping and
    // "+1" avatars.
    QJsonArray staffOfRow(qsizetype row) const
    {
        switch (row % 3) {
        case 0:
            return {user("sam"), user("maria")};
        case 1:
            return {user("sam")};
        default:
            return {user("sam"), user("maria"), user("lena"), user("oliver"), user("priya")};
        }
    }

    void registry(const QString &areaId, const QString &sectorType, const QList<QJsonObject> &sections,
                  const QStringList &columns, const QList<QJsonArray> &values)
    {
        const QString id = _id(areaId + QStringLiteral("/registry"));
        QJsonArray fields{QJsonObject{{QStringLiteral("name"), QStringLiteral("index")}, {QStringLiteral("type"), QStringLiteral("integer")}},
                          QJsonObject{{QStringLiteral("name"), QStringLiteral("sector_id")}, {QStringLiteral("type"), QStringLiteral("string")}},
                          QJsonObject{{QStringLiteral("name"), QStringLiteral("sector_name")}, {QStringLiteral("type"), QStringLiteral("string")}},
                          QJsonObject{{QStringLiteral("name"), QStringLiteral("section_ids")}, {QStringLiteral("type"), QStringLiteral("array")}},
                          QJsonObject{{QStringLiteral("name"), QStringLiteral("staff")}, {QStringLiteral("type"), QStringLiteral("array")}}};
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const bool text = !values.isEmpty() && values.first().at(c).isString();
            fields.append(QJsonObject{{QStringLiteral("name"), columns.at(c)},
                                      {QStringLiteral("type"), text ? QStringLiteral("string") : QStringLiteral("number")}});
        }
        QJsonArray rows;
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QJsonObject &section = sections.at(i % sections.size());
            const QJsonArray sectors = section.value(QStringLiteral("sectors")).toArray();
            const QJsonObject sector = sectors.isEmpty() ? QJsonObject() : sectors.at(i % sectors.size()).toObject();
            QJsonObject row{{QStringLiteral("index"), int(i + 1)},
                            {QStringLiteral("sector_id"), sector.value(QStringLiteral("id"))},
                            {QStringLiteral("sector_name"), sector.value(QStringLiteral("name"))},
                            {QStringLiteral("section_ids"), QJsonArray{section.value(QStringLiteral("id"))}},
                            {QStringLiteral("staff"), staffOfRow(i)}};
            for (qsizetype c = 0; c < columns.size() && c < values.at(i).size(); ++c)
                row.insert(columns.at(c), values.at(i).at(c));
            rows.append(row);
        }
        _store.put(kind::registry, id, areaId,
                   QJsonObject{{QStringLiteral("id"), id},
                               {QStringLiteral("growing_area_id"), areaId},
                               {QStringLiteral("sector_type"), sectorType},
                               {QStringLiteral("table"),
                                QJsonObject{{QStringLiteral("schema"),
                                             QJsonObject{{QStringLiteral("fields"), fields},
                                                         {QStringLiteral("primaryKey"), QJsonArray{QStringLiteral("index")}}}},
                                            {QStringLiteral("data"), rows}}}});
    }

    QString indicatorName(const QString &code) const
    {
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

    void sensors(const QString &areaId, const QList<QJsonObject> &sections, const QStringList &indicators)
    {
        int device = 0;
        for (const QJsonObject &section : sections) {
            const QString sectionId = section.value(QStringLiteral("id")).toString();
            const QString deviceId = _id(areaId + QStringLiteral("/device/") + QString::number(device++));
            for (const QString &indicator : indicators) {
                const QString id = _id(sectionId + QStringLiteral("/sensor/") + indicator);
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
        _store.put(kind::meteoIndicators, areaId, areaId,
                   QJsonObject{{QStringLiteral("indicators"),
                                QJsonArray{QStringLiteral("air_temperature_outside"), QStringLiteral("air_humidity_outside")}}});
    }

    void controlUnit(const QString &areaId)
    {
        const QString unitId = _id(QStringLiteral("control-unit/1"));
        const QString zone1 = _id(QStringLiteral("control-unit/1/zone/1"));
        const QString zone2 = _id(QStringLiteral("control-unit/1/zone/2"));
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
        _store.put(kind::controlUnit, offlineId, _farm,
                   QJsonObject{{QStringLiteral("id"), offlineId},
                               {QStringLiteral("name"), QStringLiteral("Old controller")},
                               {QStringLiteral("mac"), QStringLiteral("A4:CF:12:9E:00:03")},
                               {QStringLiteral("status"), QStringLiteral("offline")},
                               {QStringLiteral("growing_area_ids"), QJsonArray{}},
                               {QStringLiteral("zones"), QJsonArray{}},
                               {QStringLiteral("devices"), QJsonArray{}}});
        const auto indicator = [&](const char *code, double day, double night, double up, double down,
                                   bool detection = true) {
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

    QJsonObject areaFields(const char *name, const char *type, const QJsonValue &subtype, double length, double width,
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

    static QJsonObject daytime(const char *type, const char *start, const char *end)
    {
        return {{QStringLiteral("type"), QLatin1String(type)},
                {QStringLiteral("raw_start"), QLatin1String(start)},
                {QStringLiteral("raw_end"), QLatin1String(end)}};
    }

    void areas()
    {
        const QStringList climateSensors{QStringLiteral("air_temperature"), QStringLiteral("air_humidity"),
                                         QStringLiteral("co2_concentration"), QStringLiteral("substrate_humidity"),
                                         QStringLiteral("illuminance")};
        const QStringList boxSensors{QStringLiteral("air_temperature"), QStringLiteral("air_humidity"),
                                     QStringLiteral("ppfd"), QStringLiteral("solution_ph"), QStringLiteral("solution_ec")};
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
            QJsonObject area = plan.fields;
            area.insert(QStringLiteral("id"), areaId);
            area.insert(QStringLiteral("company_id"), plan.company);
            _store.put(kind::growingArea, areaId, plan.company, area);
            QList<QJsonObject> sections;
            for (const SectionPlan &sectionPlan : plan.sections)
                sections.append(section(areaId, plan.company, sectionPlan));
            tasks(areaId, sections, plan.company == _farm);
            sensors(areaId, sections, plan.sensorIndicators);
            if (QLatin1String(plan.key) == u"north-greenhouse") {
                controlUnit(areaId);
                seedMonitoringTables(_store, sections, _now, [this](const QString &key) { return _id(key); },
                                     scoutingPhotos());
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
                registry(areaId, QStringLiteral("tier"), sections,
                         {QStringLiteral("berry_batch"), QStringLiteral("berry_plant_count"),
                          QStringLiteral("berry_planned_total_yield_kg"), QStringLiteral("berry_actual_total_yield_kg")},
                         {QJsonArray{QStringLiteral("S-24-01"), 160, 210, 64}, QJsonArray{QStringLiteral("S-24-02"), 150, 200, 58}});
            }
        }
    }

    void notifications()
    {
        struct Entry {
            const char *content;
            bool read;
            int minutesAgo;
            bool coop;
        };
        const Entry entries[] = {
            {"**Frost warning** for North Greenhouse: the outside temperature may drop to 1 °C tonight.", false, 45, false},
            {"Maria Ortega closed the task *Check the drip lines for clogging*.", false, 180, false},
            {"The section **Tomatoes, row A** reached the stage *Flowering*.", true, 60 * 26, false},
            {"Oliver Brandt added you to **City Greens Cooperative** as an employee.", true, 60 * 24 * 6, true},
            {"The sensor *CO₂, Cucumbers, row B* has not reported for 30 minutes.", false, 20, false},
        };
        int index = 0;
        for (const Entry &entry : entries) {
            const QString id = _id(QStringLiteral("notification/") + QString::number(index++));
            _store.put(kind::notification, id, user("alex"),
                       QJsonObject{{QStringLiteral("id"), id},
                                   {QStringLiteral("user_id"), user("alex")},
                                   {QStringLiteral("content"), QString::fromUtf8(entry.content)},
                                   {QStringLiteral("is_read"), entry.read},
                                   {QStringLiteral("created_at"), isoUtc(_now.addSecs(-60 * entry.minutesAgo))},
                                   {QStringLiteral("company_id"), entry.coop ? _coop : _farm}});
        }
    }

    DemoStore &_store;
    quint32 _seed;
    Ids _id;
    QDateTime _now;
    int _areaOffsetSeconds;
    QList<Crop> _crops = crops();
    QHash<QString, QString> _catalogueMaps;
    QString _farm;
    QString _coop;
    QString _library;
};

} // namespace

QString userEmail()
{
    return QLatin1String(people[0].email);
}

QString userName()
{
    return QLatin1String(people[0].name);
}

void seed(DemoStore &store, quint32 seed, const QDateTime &now, int areaOffsetSeconds)
{
    store.transaction([&] {
        Seeder(store, seed, now, areaOffsetSeconds).run();
    });
}

} // namespace demo_seed
