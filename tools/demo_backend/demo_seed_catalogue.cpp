// The seed's catalogue: the varieties, and a published map for each crop with its stages,
// recipes and task templates.

#include "demo_seeder.h"

#include "demo_resources.h"
#include "demo_store.h"

namespace demo_seed {

using namespace demo_resources;

namespace {

// Limits of a growing stage. Only air temperature and humidity differ from stage to stage; the
// other four are the same for every crop. solution_ec must stay the last row, because catalogueMap
// takes the feed's EC from the last limit: (1.4 + 2.4) / 2 = 1.9.
QList<Limit> climate(double tMin, double tMax, double hMin, double hMax)
{
    return {{"air_temperature", tMin, tMax}, {"air_humidity", hMin, hMax}, {"co2_concentration", 400, 900},
            {"substrate_humidity", 50, 70}, {"solution_ph", 5.6, 6.2}, {"solution_ec", 1.4, 2.4}};
}

} // namespace

// The table behind the published maps. A crop row ends with the substrate, the technology, the
// lowest and highest yield, and the stages. A stage row gives name, type, days, light hours,
// limits and task templates. The crop's key must also be a key in the variety list of catalogue(),
// because the map and the sections build the variety's id from it.
QList<Crop> crops()
{
    // Each crop opens with an "initial" stage and closes with a "yield" one. The initial stage has
    // no limits, and its 0 light hours are a filler that catalogueMap writes as null. The days add
    // up to the length of the plan: lettuce takes 1 + 10 + 30 = 41. Changing a duration also
    // changes the stage a section is in today, as that follows from its days since planting.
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


// Builds the record of one feed recipe without storing it; catalogueMap does the put. The id,
// stage, name and EC come from the caller, and the composition is the same for every stage.
QJsonObject Seeder::solution(const QString &id, const QString &stageId, const QString &name, double ec)
{
    // The tank weights below repeat some of these figures, such as ca 4.6 in tank A and k 7.2 in
    // tank B, so a change here has to be made there too.
    const QJsonObject components{{QStringLiteral("no3"), 12.5}, {QStringLiteral("p"), 1.6}, {QStringLiteral("k"), 7.2},
                                 {QStringLiteral("ca"), 4.6},   {QStringLiteral("mg"), 2.1}, {QStringLiteral("s"), 2.4},
                                 {QStringLiteral("fe"), 0.03}};
    const QJsonObject water{{QStringLiteral("hco3"), 0.8}, {QStringLiteral("ca"), 1.2}, {QStringLiteral("mg"), 0.4}};
    // Calcium nitrate sits in a different tank from the phosphate, since calcium and phosphate
    // precipitate together in a concentrate. The ids of tanks and items are the solution's id with
    // a suffix, so they are unique as long as that id is and need no key of their own.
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
    // The EC is the one measured value that varies. The fixed pH of 5.8 lies inside the 5.6 to 6.2
    // that climate() sets for the solution, so the recipe agrees with the limits of its stage.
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

// Stores one crop's published map from the top down: the map, then for each stage the stage
// itself, its feed recipe unless the stage is initial, and its task templates. Each id is built
// from the id of the record above it, so the whole tree follows from the seed and the crop's key.
// Needs _library to be set.
void Seeder::catalogueMap(const Crop &crop)
{
    const QString key = QLatin1String(crop.key);
    // The same key text as in catalogue(), so this is the id of the variety stored there; no
    // lookup is needed.
    const QString varietyId = _id(QStringLiteral("variety/") + key);
    const QString mapId = _id(QStringLiteral("techmap/library/") + key);
    // Remembered by crop key, because section() starts from a crop and needs the map to copy.
    _catalogueMaps.insert(key, mapId);
    // The map hangs under no company, unlike the copies, which section() makes for a given
    // company. Its author is named only in original_company_id. The name goes through fromUtf8,
    // and the yield bounds are stored as plain numbers, while the stage limits go through
    // decimalText.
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
    // Counts the stages of this map. The id is built from the place and not from the name, so
    // renaming a stage keeps its id, while inserting one shifts the ids after it.
    int position = 0;
    for (const StagePlan &plan : crop.stages) {
        const QString stageId = _id(mapId + QStringLiteral("/stage/") + QString::number(position));
        // Keyed by indicator, so an indicator listed twice would keep only its last pair. An
        // initial stage has no rows and gets an empty object.
        QJsonObject limits;
        for (const Limit &limit : plan.limits)
            limits.insert(QLatin1String(limit.indicator), QJsonObject{{QStringLiteral("min"), decimalText(limit.min)},
                                                                      {QStringLiteral("max"), decimalText(limit.max)}});
        // Decides several things below: an initial stage has null light hours, its own
        // description, an empty watering text, no solution components and no recipe. qstrcmp
        // compares the text; == on the two pointers would not.
        const bool initial = qstrcmp(plan.type, "initial") == 0;
        // The record has no field for its position, so the stages are put in the order in which
        // they follow each other. The components here are a short form of the feed, with the same
        // figures for no3, k and ca as in solution().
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
        // Nothing is fed while the place is being prepared, so an initial stage gets no recipe.
        if (!initial) {
            // A stage has at most one recipe, so the key needs no number.
            const QString solutionId = _id(stageId + QStringLiteral("/solution"));
            // The EC is the middle of the stage's last limit, which climate() makes the
            // solution_ec row: 1.4 and 2.4 give 1.9. It is read from plan.limits because a
            // QJsonObject sorts its keys and would lose the order of the rows. A stage without
            // limits falls back to 1.8, which also keeps last() from being called on an empty
            // list.
            _store.put(kind::solution, solutionId, stageId,
                       solution(solutionId, stageId, QString::fromUtf8(plan.name) + QStringLiteral(" feed"),
                                plan.limits.isEmpty() ? 1.8 : (plan.limits.last().min + plan.limits.last().max) / 2));
        }
        // Starts again at 0 for every stage. The template ids still differ, because the stage's id
        // is part of their key.
        int templateIndex = 0;
        for (const QString &description : plan.templates) {
            const QString templateId = _id(stageId + QStringLiteral("/template/") + QString::number(templateIndex++));
            // Hangs under the stage, like the recipe. The instruction is the same for all
            // templates, and images is an empty array rather than null.
            _store.put(kind::taskTemplate, templateId, stageId,
                       QJsonObject{{QStringLiteral("id"), templateId},
                                   {QStringLiteral("stage_id"), stageId},
                                   {QStringLiteral("description"), description},
                                   {QStringLiteral("instruction"), QStringLiteral("Write down anything unusual in the task's note.")},
                                   {QStringLiteral("images"), QJsonArray()}});
        }
        // Moved on only at the end, after the stage's id has been made from it.
        ++position;
    }
}

// Stores the varieties first and the maps after them, so that each map's variety_id names a record
// that is already there. Run before areas(), which needs the maps, and after companies(), which
// sets their author.
void Seeder::catalogue()
{
    // One row of the variety list. The key makes the id and must be unique; the crop is stored as
    // it stands in crop_id and may be shared by many rows.
    struct Variety {
        const char *key;
        const char *name;
        const char *crop;
        bool generic;
        QStringList features;
    };
    // The rows keyed tomato, cucumber, basil, lettuce, strawberry and pepper are the ones the maps
    // and sections point at. Removing or renaming one would leave those records with the id of a
    // variety that does not exist. Their names also match the variety names in crops(), which
    // title the maps. The other rows have no map; spinach and microgreens are crops that crops()
    // does not list at all.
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
        // Two rows with the same key would get the same id and end up as one record.
        const QString id = _id(QStringLiteral("variety/") + QLatin1String(variety.key));
        // The title and the full name are the same text. It is read as Latin-1, so a name with
        // characters beyond that needs fromUtf8, as catalogueMap uses for the crop's variety. A
        // variety without features gets an empty array.
        _store.put(kind::variety, id, {},
                   QJsonObject{{QStringLiteral("id"), id},
                               {QStringLiteral("crop_id"), QLatin1String(variety.crop)},
                               {QStringLiteral("title"), QLatin1String(variety.name)},
                               {QStringLiteral("full_name"), QLatin1String(variety.name)},
                               {QStringLiteral("is_generic"), variety.generic},
                               {QStringLiteral("features"), QJsonArray::fromStringList(variety.features)}});
    }
    // One published map for each crop in the table, so a new crop there also gets its map, stages,
    // recipes and templates without a change here.
    for (const Crop &crop : crops())
        catalogueMap(crop);
}

} // namespace demo_seed
