/*
 * Checks reading, writing and copying a nutrient recipe, and the body sent to create one. Tanks
 * need the closest look: they arrive as items or as plain weights by component, get ids where none
 * were given, and are written back as merged weights under trimmed lower-case names. The create
 * body goes further and leaves out values that carry nothing, such as zero amounts, empty tanks
 * and a malformed dilution.
 */
#include "models_test.h"

#include "common/models/solution_model.h"
#include "model_fixtures.h"
#include "record_fixtures.h"

#include <QJsonArray>

void ModelsTest::solutionRoundTrip()
{
    const QJsonObject fixture = jsonObject(solutionReply);
    const SolutionModel solution = SolutionModel::fromJson(fixture);
    QCOMPARE(solution.ph, 6.2);
    QCOMPARE(solution.ec, 0.0);
    QCOMPARE(solution.volume, 0.0);
    QCOMPARE(solution.hco3Total, 61.0);
    QCOMPARE(solution.components.value("k"), 210.5);
    QCOMPARE(solution.components.value("ca"), 0.0);
    QCOMPARE(solution.tanks.size(), 2);
    // The id is generated from the tank's id, the item's position and the component as spelled in
    // the reply: t2, 0 and MgSO4. The written weights use the lower-case name instead.
    QCOMPARE(solution.tanks.at(1).items.at(0).id, QString("t2_item_0_MgSO4"));
    QCOMPARE(solution.toJson().size(), 12);
    // A tank is written as its weights only, so the written recipe is stable from there on.
    const QJsonObject written = solution.toJson();
    QCOMPARE(written.value("tanks").toArray().at(1).toObject(),
             jsonObject(R"({"components_weights": {"mgso4": 3}})"));
    QCOMPARE(SolutionModel::fromJson(written).toJson().value("components"), written.value("components"));
    // Text in place of a flag reads as false, and a reply lacking all the other fields is still
    // accepted.
    QVERIFY(!SolutionModel::fromJson(jsonObject(R"({"is_published": "true"})")).isPublished);

    // An empty {} means keep the old value, as ph shows below. Designated initialisers must follow
    // the order in which the members are declared.
    const SolutionModel changed = solution.copyWith({.components = {}, .dilution = "1:50", .ec = 1.8, .hco3Total = {},
                                                     .ph = {}, .tanks = {}, .totalComponents = {}, .volume = {},
                                                     .waterAnalysis = {}});
    QCOMPARE(changed.dilution, QString("1:50"));
    QCOMPARE(changed.ec, 1.8);
    QCOMPARE(changed.ph, 6.2);
    QCOMPARE(changed.id, QString("r1"));
}

void ModelsTest::solutionRefusedShapes_data()
{
    QTest::addColumn<QByteArray>("json");
    // The rows go one level deeper each time: the list of tanks, a tank, its items, one item.
    QTest::newRow("tanks object") << QByteArray(R"({"tanks": {}})");
    QTest::newRow("tank not object") << QByteArray(R"({"tanks": [1]})");
    QTest::newRow("items text") << QByteArray(R"({"tanks": [{"items": "x"}]})");
    QTest::newRow("item not object") << QByteArray(R"({"tanks": [{"items": [2]}]})");
    QTest::newRow("components list") << QByteArray(R"({"components": [1]})");
}

void ModelsTest::solutionRefusedShapes()
{
    QFETCH(QByteArray, json);
    // Each body holds one key only. Missing fields are no error, so the failure has to come from
    // the wrong shape.
    QVERIFY(!readError([&] { SolutionModel::fromJson(jsonObject(json)); }).isNull());
}

void ModelsTest::solutionTanks()
{
    const QJsonObject bare = jsonObject(R"({"components_weights": {"KNO3": 12.5}})");
    const SolutionTankModel first = SolutionTankModel::fromJson(bare);
    // Read from the same JSON a second time: a tank without an id gets a new one on each reading,
    // so such ids cannot be used to match tanks between two reads.
    const SolutionTankModel second = SolutionTankModel::fromJson(bare);
    QVERIFY(first.id.startsWith("tank_"));
    QVERIFY(first.id != second.id);
    QCOMPARE(first.items.size(), 1);
    QCOMPARE(first.items.at(0).id, first.id + "_item_0_KNO3");
    QCOMPARE(first.items.at(0).componentName, QString("KNO3"));
    QCOMPARE(first.items.at(0).amountKg, 12.5);
    QCOMPARE(first.toJson(), jsonObject(R"({"components_weights": {"kno3": 12.5}})"));

    SolutionTankModel tank;
    tank.id = "t";
    // The first two names become the same key once trimmed and lower-cased, so 2.0 + 3.0 = 5.0.
    // The item without an amount and the one with a blank name drop out.
    tank.items = {{"a", " MgSO4", 2.0}, {"b", "mgso4", 3.0}, {"c", "KNO3", std::nullopt}, {"d", "  ", 4.0}};
    QCOMPARE(tank.mergedComponentsWeights().entries(), (SolutionElementMap{{"mgso4", 5.0}}.entries()));
    tank.items = {{"c", "KNO3", std::nullopt}};
    // The one item has no amount and gives nothing, so the merge falls back to these weights. The
    // entry with the empty key is dropped here too.
    tank.componentsWeights = {{" Urea ", 1.0}, {"", 9.0}};
    QCOMPARE(tank.mergedComponentsWeights().entries(), (SolutionElementMap{{"urea", 1.0}}.entries()));
    // A tank with nothing in it still writes its key, with an empty object.
    QCOMPARE(SolutionTankModel().toJson(), jsonObject(R"({"components_weights": {}})"));

    const SolutionTankItem item = SolutionTankItem::fromJson(jsonObject(R"({"amount_kg": null})"));
    QCOMPARE(item.amountKg, std::nullopt);
    QCOMPARE(item.id, QString(""));
    // An amount may come as text with a decimal comma.
    QCOMPARE(SolutionTankItem::fromJson(jsonObject(R"({"amount_kg": "1,5"})")).amountKg, 1.5);
    QCOMPARE(item.copyWith({.amountKg = 2.0, .componentName = {}, .id = "n"}).toJson(),
             jsonObject(R"({"id": "n", "component_name": "", "amount_kg": 2})"));
    // An item whose id is empty takes the tank's id and its position.
    const SolutionTankModel listed = SolutionTankModel::fromJson(jsonObject(R"({"id": "t9", "items": [{"id": " "}]})"));
    // A blank id counts as empty, and since no component is named, the generated id ends after the
    // position.
    QCOMPARE(listed.items.at(0).id, QString("t9_item_0"));
}

void ModelsTest::solutionCreateBody_data()
{
    QTest::addColumn<QString>("dilution");
    // An empty text here means the key is left out of the body.
    QTest::addColumn<QString>("sent");
    QTest::newRow("ratio") << "1:100" << "1:100";
    QTest::newRow("blanks around") << " 1:100 " << "1:100";
    // A dilution that does not fit the pattern is no error; it is just not sent.
    QTest::newRow("leading zero") << "01:100" << "";
    QTest::newRow("zero") << "1:0" << "";
    QTest::newRow("fraction") << "1:100.5" << "";
    QTest::newRow("slash") << "1/100" << "";
}

void ModelsTest::solutionCreateBody()
{
    QFETCH(QString, dilution);
    QFETCH(QString, sent);
    CreateSolutionModel body;
    body.stageId = "s1";
    body.name = "Mix";
    body.ec = 1.8;
    body.dilution = dilution;
    // Ca and ca fall together under one key, and the zero does not replace the 180. K has only a
    // zero and is left out.
    body.components = {{"Ca", 180.0}, {"ca", 0.0}, {"K", 0.0}};
    // With its single value zero, the whole water analysis is left out.
    body.waterAnalysis = {{"K", 0.0}};
    SolutionTankModel empty;
    SolutionTankModel filled;
    filled.componentsWeights = {{"KNO3", 2.0}};
    // Only the filled tank is sent, so the list below has one element.
    body.tanks = {empty, filled};
    const QJsonObject json = body.toJson();
    QCOMPARE(json.value("components").toObject(), jsonObject(R"({"ca": 180})"));
    QVERIFY(!json.contains("water_analysis"));
    QVERIFY(!json.contains("ph") && !json.contains("volume") && !json.contains("hco3_total"));
    QCOMPARE(json.value("ec").toDouble(), 1.8);
    QCOMPARE(json.value("tanks").toArray().size(), 1);
    QCOMPARE(json.value("dilution").toString(), sent);
    // Reading a missing key also gives an empty text, so this line is what tells a key left out
    // from one sent empty.
    QCOMPARE(json.contains("dilution"), !sent.isEmpty());
    body.hasHco3Total = true;
    QCOMPARE(body.toJson().value("hco3_total").toDouble(), 0.0);
}

void ModelsTest::solutionKeysNormalize()
{
    // The result has a fixed set of 18 keys in its own order: NO3 comes first in the input, but
    // hco3 leads the output. Missing keys are filled with 0.0 and unknown ones dropped.
    const SolutionElementMap normalized = SolutionKeys::normalize({{"NO3", 150.0}, {"foreign", 1.0}});
    QCOMPARE(normalized.size(), 18);
    QCOMPARE(normalized.keys().first(), QString("hco3"));
    QCOMPARE(normalized.keys().last(), QString("si"));
    QCOMPARE(normalized.value("no3"), 150.0);
    QCOMPARE(normalized.value("k"), 0.0);
    QVERIFY(!normalized.contains("foreign"));
    QCOMPARE(enumDebugText(SolutionElementKey::cl2), QString("SolutionElementKey.cl2"));
}
