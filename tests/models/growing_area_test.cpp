/*
 * Checks how growing area records are read from JSON, written back and turned into the bodies sent
 * to create one. Reading is strict for some fields and lenient for others, and the cases fix which
 * is which. The full model, its short form, the draft and the create body are then converted into
 * each other to show what each step keeps or loses. Replies come from shared fixtures, so a
 * changed fixture changes the expected values here.
 */
#include "models_test.h"

#include "common/models/growing_area_model.h"
#include "model_fixtures.h"
#include "record_fixtures.h"

#include <QJsonArray>

void ModelsTest::growingAreaRoundTrip()
{
    const QJsonObject fixture = jsonObject(growingAreaReply);
    QVERIFY(writesBackTheSame<GrowingAreaModel>(fixture));
    const GrowingAreaModel area = GrowingAreaModel::fromJson(fixture);
    QCOMPARE(area.id, QString("a1"));
    QCOMPARE(area.width, 3.0);
    QCOMPARE(area.type, GrowingAreaType::greenhouse);
    QCOMPARE(area.subtype, GrowingAreaSubtype::standardWarmhouse);
    QCOMPARE(area.tzOffset, QString("+03:00"));
    // Location and interval are optionals dereferenced without a check, so the fixture has to
    // contain both.
    QCOMPARE(area.location->lon, 37.61);
    QCOMPARE(area.daytimeInterval->type, DaytimeIntervalType::supplementaryLighting);
    const QJsonObject written = area.toJson();
    QCOMPARE(written.value("type").toString(), QString("greenhouse"));
    QCOMPARE(written.value("subtype").toString(), QString("standard_warmhouse"));
    // The exact key count catches a key that toJson gains or loses; a new written field has to
    // raise this number.
    QCOMPARE(written.size(), 15);
}

void ModelsTest::growingAreaLenientFields()
{
    // Sizes accept a number or a numeric text, so "12.5" gives 12.5. A text that is no number,
    // such as "big", leaves the field absent without failing the record, and a numeric tz_offset
    // becomes the text "3".
    const GrowingAreaModel area = GrowingAreaModel::fromJson(
        jsonObject(R"({"id": "a1", "length": "12.5", "width": 3, "area": "big", "tz_offset": 3})"));
    QCOMPARE(area.length, 12.5);
    QCOMPARE(area.width, 3.0);
    QCOMPARE(area.area, std::nullopt);
    QCOMPARE(area.height, std::nullopt);
    QCOMPARE(area.tzOffset, QString("3"));
    QVERIFY(!area.location && !area.daytimeInterval && !area.type && !area.name);

    // Coordinates fall back to 0.0 where sizes become absent. The comma in "55,7" is not taken as
    // a decimal point, so lat ends up the same as the missing lon.
    const GrowingAreaLocation location = GrowingAreaLocation::fromJson(jsonObject(R"({"lat": "55,7"})"));
    QCOMPARE(location.lat, 0.0);
    QCOMPARE(location.lon, 0.0);

    GrowingAreaModel growbox;
    growbox.id = "g";
    growbox.type = GrowingAreaType::growbox;
    QCOMPARE(growbox.toJson().value("type").toString(), QString("growbox"));
    // value() gives Undefined for a missing key, and isNull() is false for that, so this also
    // proves that the key is written with an explicit null.
    QVERIFY(growbox.toJson().value("subtype").isNull());
}

void ModelsTest::growingAreaRefusedFields_data()
{
    QTest::addColumn<QByteArray>("json");
    // An empty message means the row only demands that the read fails; the wording is then not
    // compared.
    QTest::addColumn<QString>("message");
    QTest::newRow("id missing") << QByteArray(R"({"name": "x"})") << QString();
    QTest::newRow("id number") << QByteArray(R"({"id": 5})") << QString();
    // Enum texts are matched exactly, capitals included, and the message repeats the refused text.
    QTest::newRow("type capital") << QByteArray(R"({"id": "a", "type": "Greenhouse"})")
                                  << QString("Unknown GrowingAreaType: Greenhouse");
    QTest::newRow("subtype unknown") << QByteArray(R"({"id": "a", "subtype": "tent"})")
                                     << QString("Unknown GrowingAreaSubtype: tent");
    QTest::newRow("type number") << QByteArray(R"({"id": "a", "type": 1})") << QString();
    // Unlike length or area, the tier count does not accept a number written as text.
    QTest::newRow("tiers text") << QByteArray(R"({"id": "a", "tiers_count": "2"})") << QString();
    QTest::newRow("co2 text") << QByteArray(R"({"id": "a", "has_co2_generator": "yes"})") << QString();
    QTest::newRow("name number") << QByteArray(R"({"id": "a", "name": 7})") << QString();
    QTest::newRow("location list") << QByteArray(R"({"id": "a", "location": []})") << QString();
    QTest::newRow("interval text") << QByteArray(R"({"id": "a", "daytime_interval": "x"})") << QString();
    // The error arises inside the nested interval and must reach the caller of the outer read with
    // its text intact.
    QTest::newRow("interval bad raw")
        << QByteArray(R"({"id": "a", "daytime_interval": {"type": "flexible", "raw_start": "24:00"}})")
        << QString("Invalid raw_start: 24:00");
}

void ModelsTest::growingAreaRefusedFields()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const QString error = readError([&] { GrowingAreaModel::fromJson(jsonObject(json)); });
    // A null string means that the read went through, so the test is isNull and not isEmpty: a
    // failure with an empty text would still count as one.
    QVERIFY2(!error.isNull(), "the read must fail");
    if (!message.isEmpty())
        QCOMPARE(error, message);
}

void ModelsTest::simpleGrowingAreaArea()
{
    // In the short form the area travels as text: "12.5" is held as the number 12.5 and written as
    // "12.5" again.
    const auto simple = SimpleGrowingAreaModel::fromJson(jsonObject(R"({"id": "a", "area": "12.5", "name": "N"})"));
    QCOMPARE(simple.area, 12.5);
    QCOMPARE(simple.toJson(), jsonObject(R"({"id": "a", "area": "12.5", "name": "N"})"));
    QVERIFY(writesBackTheSame<SimpleGrowingAreaModel>(simple.toJson()));
    QCOMPARE(SimpleGrowingAreaModel::fromJson(jsonObject(R"({"id": "a", "area": "n/a"})")).area, std::nullopt);
    // A plain JSON number is refused here, although the full model accepts one for its sizes.
    QVERIFY(!readError([] { SimpleGrowingAreaModel::fromJson(jsonObject(R"({"id": "a", "area": 12.5})")); }).isNull());
    // An absent area is written as null, while an absent name is left out altogether.
    QCOMPARE(SimpleGrowingAreaModel::fromJson(jsonObject(R"({"id": "a"})")).toJson(),
             jsonObject(R"({"id": "a", "area": null})"));

    const GrowingAreaModel full = GrowingAreaModel::fromJson(jsonObject(growingAreaReply));
    const SimpleGrowingAreaModel shortForm = full.toSimple();
    QCOMPARE(shortForm.name, QString("North house"));
    QCOMPARE(shortForm.area, 37.5);
    // The way back does not restore name and area, even though the short form holds both, so a
    // trip through it loses data.
    const GrowingAreaModel back = shortForm.toGrowingAreaModel();
    QCOMPARE(back.id, QString("a1"));
    QVERIFY(!back.name && !back.area);
}

void ModelsTest::growingAreaCreateBodies()
{
    // An untouched draft still gives a complete body: name and company_id as empty texts, location
    // as zeros and the ten keys listed below as null, which makes 13.
    const QJsonObject empty = GrowingAreaDraftModel().toCreateModel().toJson();
    QCOMPARE(empty.size(), 13);
    QCOMPARE(empty.value("name").toString(), QString(""));
    QCOMPARE(empty.value("company_id").toString(), QString(""));
    QCOMPARE(empty.value("location").toObject(), jsonObject(R"({"lat": 0, "lon": 0})"));
    for (const char *key : {"length", "width", "height", "area", "type", "subtype", "tiers_count", "tanks_count",
                            "has_co2_generator", "daytime_interval"})
        QVERIFY2(empty.value(key).isNull(), key);

    GrowingAreaDraftModel draft;
    // Fields set to {} count as not given and keep the draft's value; only name, subtype and
    // tiersCount change here.
    draft = draft.copyWith({.hasCo2Generator = {}, .location = {}, .name = "Box",
                            .subtype = GrowingAreaSubtype::standardWarmhouse, .tanksCount = {}, .tiersCount = 3});
    draft = draft.copyWith({}); // nothing given: nothing changes
    QCOMPARE(draft.toCreateModel().toJson().value("subtype").toString(), QString("standard_warmhouse"));
    // The draft's own JSON differs from the create body: it writes the enum's name,
    // standardWarmhouse, where the body has standard_warmhouse, and uses tiersCount as a key
    // beside snake case ones.
    const QJsonObject draftJson = draft.toJson();
    QCOMPARE(draftJson.value("subtype").toString(), QString("standardWarmhouse"));
    QCOMPARE(draftJson.value("tiersCount").toInt(), 3);
    QCOMPARE(draftJson.value("location").toObject(), jsonObject(R"({"lat": 0, "lon": 0})"));
    QVERIFY(draftJson.value("daytime_interval").isNull());
    QVERIFY(!draft.toCreateModel().toJson().contains("id"));

    const GrowingAreaModel model = GrowingAreaModel::fromJson(jsonObject(growingAreaReply));
    // The model has an interval, yet the body gets null: the interval comes from the second
    // argument and not from the model.
    const QJsonObject fromBase = CreateGrowingAreaModel::fromBase(model, std::nullopt).toJson();
    QVERIFY(fromBase.value("daytime_interval").isNull());
    QCOMPARE(fromBase.value("type").toString(), QString("greenhouse"));
    QVERIFY(!fromBase.contains("tz_offset") && !fromBase.contains("id"));
    // A draft made from a model keeps the time zone offset, which the create body above leaves
    // out.
    const GrowingAreaDraftModel copied = GrowingAreaDraftModel::fromModel(model);
    QCOMPARE(copied.toJson().value("tz_offset").toString(), QString("+03:00"));
    QCOMPARE(copied.toJson().value("type").toString(), QString("greenhouse"));
}

void ModelsTest::meteoIndicators()
{
    // Empty texts are dropped and the number 5 becomes "5", so writing the list back does not
    // reproduce the input.
    const auto read = GrowingAreaMeteoIndicators::fromJson(jsonObject(R"({"indicators": ["air_temperature", "", 5]})"));
    QCOMPARE(read.indicators, QList<QString>({"air_temperature", "5"}));
    QCOMPARE(read.toJson(), jsonObject(R"({"indicators": ["air_temperature", "5"]})"));
    QVERIFY(GrowingAreaMeteoIndicators::fromJson({}).indicators.isEmpty());
}
