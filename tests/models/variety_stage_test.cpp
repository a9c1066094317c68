/*
 * Checks how variety, stage and techmap records are read from JSON, written back, turned into
 * patches and compared. Nearly all tests go one way: jsonObject parses a literal or a shared
 * reply, fromJson builds the record, and single fields or the whole toJson result are compared.
 * writesBackTheSame covers plain round trips, and readError runs a read that must fail, a null
 * result meaning that nothing was refused. The two refusal tests take their broken input row by
 * row from _data slots; the techmap one starts from techmapFixture and changes a single key.
 */
#include "models_test.h"

#include "common/models/stage_model.h"
#include "common/models/techmap_model.h"
#include "common/models/variety_model.h"
#include "common/utils/translation_lookup.h"
#include "model_fixtures.h"
#include "record_fixtures.h"

#include <QJsonArray>

namespace {

// Parses the text again on each call, so a test can add or drop keys and the next caller still
// gets the full map.
QJsonObject techmapFixture()
{
    return jsonObject(techmapWithStageReply());
}

} // namespace

void ModelsTest::varietyRecords()
{
    // This form carries its title under "full_name", but toJson writes "title", so the record
    // comes back through plain fromJson from then on.
    const VarietyModel sectionVariety =
        VarietyModel::fromJsonSecondForm(jsonObject(R"({"id": "v1", "full_name": "Tomato Cherry", "crop_id": "c"})"));
    QCOMPARE(sectionVariety.title, QString("Tomato Cherry"));
    QCOMPARE(sectionVariety.toJson(), jsonObject(R"({"id": "v1", "title": "Tomato Cherry", "crop_id": "c"})"));
    QVERIFY(writesBackTheSame<VarietyModel>(sectionVariety.toJson()));
    // The two forms do not mix: fromJson does not take "full_name" in place of "title". A numeric
    // id is refused too, whereas StageModel turns one into text.
    QVERIFY(!readError([] { VarietyModel::fromJson(jsonObject(R"({"id": "v1", "full_name": "x"})")); }).isNull());
    QVERIFY(!readError([] { VarietyModel::fromJson(jsonObject(R"({"id": 1, "title": "x"})")); }).isNull());

    const SimpleVarietyModel mapVariety =
        SimpleVarietyModel::fromJson(jsonObject(R"({"id": "v", "is_generic": true, "features": [1, "word"]})"));
    // A feature that is not text is converted instead of refused, so 1 becomes "1". The round trip
    // below therefore starts from the written form, not from the literal.
    QCOMPARE(mapVariety.features, QList<QString>({"1", "word"}));
    QVERIFY(writesBackTheSame<SimpleVarietyModel>(mapVariety.toJson()));
    // "features" may be missing and then reads as an empty list, but "is_generic" is required, and
    // a "features" value that is present must be a list.
    QVERIFY(SimpleVarietyModel::fromJson(jsonObject(R"({"id": "v", "is_generic": false})")).features.isEmpty());
    QVERIFY(!readError([] { SimpleVarietyModel::fromJson(jsonObject(R"({"id": "v"})")); }).isNull());
    QVERIFY(!readError([] { SimpleVarietyModel::fromJson(jsonObject(R"({"id": "v", "is_generic": true, "features": "x"})")); }).isNull());
}

void ModelsTest::substrateAndYieldUnits()
{
    QCOMPARE(SubstrateExtension::fromJson("mineral_wool"), Substrate::mineralWool);
    // An unmatched name gives no value instead of failing the read.
    QCOMPARE(SubstrateExtension::fromJson("SOIL"), std::nullopt);
    // The marks around the key show that a title went through the lookup, and the text between
    // them shows which key was asked for.
    TranslationLookup::install([](const QString &key) { return "«" + key + "»"; });
    QCOMPARE(SubstrateTitleHelper::getTitle(Substrate::soilMixture), QString("«soil_mixture»"));
    QCOMPARE(YieldUnitX::title(YieldUnit::unBr), QString("«productivity_measure_piece_bush»"));
    // Ids with "per" in them are accepted beside the short ones. An id that matches nothing falls
    // back to kgBr: "un_br " keeps its trailing space, so it is not taken for unBr.
    QCOMPARE(YieldUnitX::fromId("kg_per_plant"), YieldUnit::kgBr);
    QCOMPARE(YieldUnitX::fromId("kg_per_m2"), YieldUnit::kgM);
    QCOMPARE(YieldUnitX::fromId("un_br "), YieldUnit::kgBr);
    QCOMPARE(YieldUnitX::fromId(""), YieldUnit::kgBr);
    QCOMPARE(YieldUnitX::fromId("un_m"), YieldUnit::unM);
    QCOMPARE(enumDebugText(Technology::lowVolume), QString("Technology.lowVolume"));

    // A bound may arrive as text or as a number; "2.5" and 4 both end up as doubles.
    const YieldForecast forecast = YieldForecast::fromJson(jsonObject(R"({"min": "2.5", "max": 4})"));
    QCOMPARE(forecast.min, 2.5);
    QCOMPARE(forecast.max, 4.0);
    // Empty text and null both mean that the bound is not set, and both are written as null, so an
    // empty text does not survive a round trip.
    const YieldForecast empty = YieldForecast::fromJson(jsonObject(R"({"min": "", "max": null})"));
    QVERIFY(!empty.min && !empty.max);
    QCOMPARE(empty.toJson(), jsonObject(R"({"min": null, "max": null})"));
}

void ModelsTest::stageRoundTrip()
{
    const QJsonObject fixture = jsonObject(stageReply);
    QVERIFY(writesBackTheSame<StageModel>(fixture));
    const StageModel stage = StageModel::fromJson(fixture);
    QCOMPARE(stage.type, StageType::ordinary);
    QCOMPARE(stage.limits.value("air_temperature_day")->min, 18.5);
    // A limit whose lower bound is empty text is still kept, with no min. Code that reads a limit
    // must test each bound on its own.
    QCOMPARE(stage.limits.value("light_hours")->min, std::nullopt);
    QCOMPARE(stage.components.value("no3"), std::optional<double>(150.5));
    QCOMPARE(stage.solutions.size(), 1);
    QCOMPARE(stage.taskTemplates.at(0).images.at(0).thumbnailUrl, QString(""));
    QCOMPARE(stage.taskTemplates.at(0).instruction, QString(""));

    const QJsonObject written = stage.toJson();
    // toJson writes limit bounds as text, with empty text for a missing one. The patch writes the
    // same limit differently, as numbers and null.
    QCOMPARE(written.value("limits").toObject().value("light_hours").toObject(), jsonObject(R"({"min": "", "max": "16"})"));
    QCOMPARE(written.value("solutions").toArray().size(), 1);
    StageModel bare = StageModel::fromJson(jsonObject(R"({"id": 7})"));
    // A numeric id is taken and kept as text, so 7 reads as "7".
    QCOMPARE(bare.id, QString("7"));
    QCOMPARE(bare.type, std::nullopt);
    // What was not given is written in two ways: the "solutions" key is left out, while "type" is
    // written as null. isNull is false for a missing key, which Qt reports as undefined, so the
    // second check needs the key to be there.
    QVERIFY(!bare.toJson().contains("solutions"));
    QVERIFY(bare.toJson().value("type").isNull());
    // A missing id does not fail the read but becomes the text "null", so testing the id for
    // emptiness does not find such a stage.
    QCOMPARE(StageModel::fromJson(jsonObject("{}")).id, QString("null"));
    // Recipes nested under "solution" are taken when neither list is present.
    QCOMPARE(StageModel::fromJson(jsonObject(R"({"solution": {"solutions": [{"id": "r"}]}})")).solutions.size(), 1);
    // "solutions" of the wrong shape reads as no recipes, without an error; most other fields of a
    // stage are stricter, as the refusal rows show.
    QCOMPARE(StageModel::fromJson(jsonObject(R"({"solutions": {"id": "r"}})")).solutions.size(), 0);
}

void ModelsTest::stageRefusedFields_data()
{
    QTest::addColumn<QByteArray>("json");
    // An empty message means that the read must fail with whatever text; only the unknown type is
    // checked word for word.
    QTest::addColumn<QString>("message");
    QTest::newRow("type unknown") << QByteArray(R"({"type": "Harvest"})") << QString("Unknown StageType: Harvest");
    QTest::newRow("type number") << QByteArray(R"({"type": 2})") << QString();
    QTest::newRow("name number") << QByteArray(R"({"name": 2})") << QString();
    QTest::newRow("duration text") << QByteArray(R"({"duration_days": "3"})") << QString();
    QTest::newRow("limits list") << QByteArray(R"({"limits": []})") << QString();
    // Limit bounds must be present and must be text: the number 1 is refused, and so is a limit
    // with no "min", although an empty text is fine.
    QTest::newRow("limit numeric min") << QByteArray(R"({"limits": {"vpd": {"min": 1, "max": "2"}}})") << QString();
    QTest::newRow("limit min missing") << QByteArray(R"({"limits": {"vpd": {"max": "2"}}})") << QString();
    QTest::newRow("limit not object") << QByteArray(R"({"limits": {"vpd": "1-2"}})") << QString();
    QTest::newRow("template not object") << QByteArray(R"({"task_templates": ["x"]})") << QString();
    QTest::newRow("template images object") << QByteArray(R"({"task_templates": [{"images": {}}]})") << QString();
    QTest::newRow("components list") << QByteArray(R"({"solution": {"components": [1]}})") << QString();
}

void ModelsTest::stageRefusedFields()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const QString error = readError([&] { StageModel::fromJson(jsonObject(json)); });
    QVERIFY2(!error.isNull(), "the read must fail");
    // Rows without a message have already passed once the read failed.
    if (!message.isEmpty())
        QCOMPARE(error, message);
}

void ModelsTest::stagePatchAndComparison()
{
    StageModel stage = StageModel::fromJson(jsonObject(stageReply));
    // The three edits below each remove a value in another way, to show what toPatch does with it:
    // an unset duration, a limit without content and a component without an amount.
    stage.durationDays.reset();
    stage.limits.insert("vpd", {});
    stage.components.insert("fe", std::nullopt);
    const QJsonObject patch = stage.toPatch();
    QCOMPARE(patch.value("duration_days").toInt(), 0);
    // The empty limit is dropped from the patch but stays in toJson, so the two outputs cannot
    // stand in for each other.
    QVERIFY(!patch.value("limits").toObject().contains("vpd"));
    QVERIFY(stage.toJson().value("limits").toObject().contains("vpd"));
    // In a patch the bounds are numbers and a missing one is null, where toJson gives "" and "16"
    // for the same limit.
    QCOMPARE(patch.value("limits").toObject().value("light_hours").toObject(), jsonObject(R"({"min": null, "max": 16})"));
    // "fe" has no amount and is left out, so only the two components with numbers are sent.
    QCOMPARE(patch.value("solution_components").toObject(), jsonObject(R"({"no3": 150.5, "k": 200})"));
    QCOMPARE(patch.value("ppps").toString(), QString(""));
    // These parts of a stage are not sent in a patch; the components travel under
    // "solution_components" instead of "solution". The key doubles as the failure message.
    for (const char *key : {"type", "solutions", "task_templates", "solution"})
        QVERIFY2(!patch.contains(key), key);

    const StageModel original = StageModel::fromJson(jsonObject(stageReply));
    // isEqual passes over recipes, task templates and type: all three are changed here, and the
    // stages still count as equal.
    StageModel otherRecipes = original;
    otherRecipes.solutions.clear();
    otherRecipes.taskTemplates.clear();
    otherRecipes.type = StageType::yield;
    QVERIFY(StageModelComparison::isEqual(original, otherRecipes));
    StageModel otherId = original;
    otherId.id = "st2";
    QVERIFY(!StageModelComparison::isEqual(original, otherId));
    QVERIFY(StageModelComparison::isEqualWithoutId(original, otherId));
    // The lower bound stays at the fixture's 18.5, so the upper bound alone makes the stages
    // differ.
    StageModel otherLimit = original;
    otherLimit.limits.insert("air_temperature_day", {18.5, 27.0});
    QVERIFY(!StageModelComparison::isEqualWithoutId(original, otherLimit));
}

void ModelsTest::simpleStageAndPeriods()
{
    // The type is matched here in capitals too, and "name" may be missing.
    const SimpleStage stage = SimpleStage::fromJson(jsonObject(R"({"id": "s", "type": "YIELD", "light_hours": 14})"));
    QCOMPARE(stage.type, StageType::yield);
    QCOMPARE(stage.name, QString(""));
    QVERIFY(writesBackTheSame<SimpleStage>(stage.toJson()));
    // A missing type becomes ordinary in SimpleStage, while StageModel keeps it unset;
    // fromStageModel fills the gap in the same way.
    QCOMPARE(SimpleStage::fromJson(jsonObject(R"({"id": "s"})")).type, StageType::ordinary);
    QCOMPARE(SimpleStage::fromStageModel(StageModel::fromJson(jsonObject(R"({"id": "x"})"))).type, StageType::ordinary);
    // Unlike StageModel, SimpleStage refuses a record without an id.
    QVERIFY(!readError([] { SimpleStage::fromJson(jsonObject(R"({"name": "n"})")); }).isNull());
    // A copy is the same record, a new read is another.
    const SimpleStage copy = stage;
    QVERIFY(copy.identity == stage.identity);
    QVERIFY(SimpleStage::fromJson(stage.toJson()).identity != stage.identity);

    const StageInterval interval =
        StageInterval::fromJson(jsonObject(R"({"start": "2024-01-01T00:00:00.000Z", "end": "2024-02-09T12:00:00"})"));
    // Only a time that ends in "Z" is read as UTC; one without a zone is not, and the round trip
    // below keeps that difference.
    QVERIFY(interval.start.isUtc());
    QVERIFY(!interval.end.isUtc());
    // The day comes before the month, whatever the method's name suggests: 9 February is shown as
    // 09.02.
    QCOMPARE(interval.formatMMDD(), QString("01.01 - 09.02"));
    QVERIFY(writesBackTheSame<StageInterval>(interval.toJson()));
    QVERIFY(!readError([] { StageInterval::fromJson(jsonObject(R"({"start": "2024-01-01"})")); }).isNull());
    QVERIFY(!readError([] { StageInterval::fromJson(jsonObject(R"({"start": "soon", "end": "2024-01-01"})")); }).isNull());

    const StageTransition open =
        StageTransition::fromJson(jsonObject(R"({"id": "s", "name": "N", "start": "2024-05-01T10:00:00+03:00", "end": null})"));
    // The offset is applied on reading: 10:00 at +03:00 is stored as 07:00 UTC. A null "end" marks
    // a transition that is still open.
    QCOMPARE(open.start, DateTime::utc(2024, 5, 1, 7));
    QCOMPARE(open.end, std::nullopt);
    QVERIFY(writesBackTheSame<StageTransition>(open.toJson()));
    QVERIFY(!readError([] { StageTransition::fromJson(jsonObject(R"({"id": "s"})")); }).isNull());
}

void ModelsTest::techmapRoundTrip()
{
    const QJsonObject fixture = techmapFixture();
    QVERIFY(writesBackTheSame<TechmapModel>(fixture));
    const TechmapModel map = TechmapModel::fromJson(fixture);
    QCOMPARE(map.stages->size(), 1);
    QCOMPARE(map.yieldForecast->min, 2.5);
    QVERIFY(map.toJson().value("substrate").isNull());

    // A missing stage list and an empty one are different states: the first stays unset and is not
    // written, the second is set and empty.
    const TechmapModel withoutStages = TechmapModel::fromJson(without(fixture, "stages"));
    QVERIFY(!withoutStages.stages);
    QVERIFY(!withoutStages.toJson().contains("stages"));
    const TechmapModel emptyStages = TechmapModel::fromJson(with(fixture, "stages", QJsonArray()));
    QVERIFY(emptyStages.stages && emptyStages.stages->isEmpty());
    QCOMPARE(emptyStages.toJson().value("stages").toArray().size(), 0);

    // An unset option in copyWith means "keep", so the one stage is still there; passing {} does
    // not clear the list.
    const TechmapModel published = map.copyWith({.isPublished = true, .stages = {}});
    QVERIFY(published.isPublished);
    QCOMPARE(published.stages->size(), 1);

    const QJsonObject simple = jsonObject(R"({"id": "m", "name": "N", "is_published": true,
        "stages": [{"id": "a", "name": "A", "type": "initial"}]})");
    QVERIFY(writesBackTheSame<TechmapSimple>(simple));
    // The original company may be missing here, though TechmapModel refuses a map without that
    // key.
    QCOMPARE(TechmapSimple::fromJson(simple).originalCompanyId, std::nullopt);

    // A search result comes without these three keys, and SimpleTechmapModel must neither need nor
    // add them.
    const QJsonObject searchResult = without(without(without(fixture, "stages"), "yield_forecast"), "yield_measure");
    QVERIFY(writesBackTheSame<SimpleTechmapModel>(searchResult));
}

void ModelsTest::techmapRefusedFields_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // undefined: the key is removed
    QTest::newRow("id missing") << "id" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("name number") << "name" << QJsonValue(1);
    QTest::newRow("original company missing") << "original_company_id" << QJsonValue(QJsonValue::Undefined);
    // Text is not converted to a bool, not even "false".
    QTest::newRow("published text") << "is_published" << QJsonValue("false");
    QTest::newRow("variety missing") << "variety" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("variety without is_generic") << "variety" << QJsonValue(jsonObject(R"({"id": "v"})"));
    QTest::newRow("forecast list") << "yield_forecast" << QJsonValue(QJsonArray());
    QTest::newRow("stages object") << "stages" << QJsonValue(QJsonObject());
    // An error in a nested stage fails the read of the whole map.
    QTest::newRow("stage refused") << "stages" << QJsonValue(QJsonArray{jsonObject(R"({"type": "x"})")});
    QTest::newRow("company number") << "company_id" << QJsonValue(3);
}

void ModelsTest::techmapRefusedFields()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    // Undefined is not a value that JSON can hold, so it can mark removal without clashing with a
    // value to be set.
    const QJsonObject fixture = value.isUndefined() ? without(techmapFixture(), key) : with(techmapFixture(), key, value);
    QVERIFY(!readError([&] { TechmapModel::fromJson(fixture); }).isNull());
}

void ModelsTest::techmapPatchAndQuery()
{
    TechmapModel map = TechmapModel::fromJson(techmapFixture());
    map.yieldForecast = YieldForecast{3.0, std::nullopt};
    map.yieldMeasure.reset();
    // An unset measure is sent as "kg_br", and a forecast with one bound sends null for the other.
    QCOMPARE(TechmapPatchModel::fullFrom(map).toJson(),
             jsonObject(R"({"name": "Tomato plan", "yield_forecast": {"min": 3, "max": null}, "yield_measure": "kg_br"})"));
    // The arguments win over the map: an empty forecast patch sends null although the map still
    // holds a minimum of 3.
    QCOMPARE(TechmapPatchModel::fullFrom(map, QString("New"), YieldForecastPatch{}, QString("un_m")).toJson(),
             jsonObject(R"({"name": "New", "yield_forecast": null, "yield_measure": "un_m"})"));
    map.yieldForecast.reset();
    QVERIFY(TechmapPatchModel::fullFrom(map).toJson().value("yield_forecast").isNull());

    // "technology" is sent although it is not given here. The pairs are not one per given field
    // either: the two fields of the second query lead to four pairs.
    const TechmapQueryModel query{std::nullopt, QString("v1"), std::nullopt};
    const QList<std::pair<QString, QString>> expected = {{"variety_id", "v1"}, {"technology", "soil"}};
    QCOMPARE(query.toQuery(), expected);
    const TechmapQueryModel full{QString("c"), std::nullopt, QString("k")};
    QCOMPARE(full.toQuery().size(), 4);
}
