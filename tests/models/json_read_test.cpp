/*
 * Checks the layer that turns JSON into typed values: single-value readers, decimal parsing, enum
 * tables, Result, and the faster readers that walk an object's keys or reuse earlier texts. The
 * single-value readers are tested against fixed expectations. The faster ones are tested against
 * the plain way of reading the same data, so their cases need no expected values of their own.
 * Whole section and measurement records are finally read with foreign keys mixed in, to show that
 * the walk holds up in real models.
 */
#include "models_test.h"

#include "common/data/result.h"
#include "common/models/json_fields.h"
#include "common/models/json_read.h"
#include "common/models/measurement_model.h"
#include "common/models/section_model.h"
#include "common/models/wire_enum.h"
#include "model_fixtures.h"
#include "record_fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

namespace {

// Broken JSON gives an empty object here and no error, so a typo in a row would look like a
// missing key.
QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The names and the wire texts differ for both values, so a lookup that uses the wrong column
// cannot pass.
enum class Colour { deepRed, paleBlue };

} // namespace

// A specialisation has to stand in a namespace that encloses the template, so it cannot go into
// the unnamed one above. It must also come before the first use of the table for Colour.
template<>
struct WireEnum<Colour>
{
    static constexpr const char *typeName = "Colour";
    static constexpr std::array entries = {
        EnumEntry<Colour>{Colour::deepRed, "deepRed", "deep_red"},
        EnumEntry<Colour>{Colour::paleBlue, "paleBlue", "pale_blue"},
    };
};

void ModelsTest::textFormOfValues_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << R"({"v": 3})" << "3";
    // Whole numbers lose their fraction part, so an id sent as 3.0 reads the same as one sent as
    // 3.
    QTest::newRow("integral double") << R"({"v": 3.0})" << "3";
    QTest::newRow("negative integral") << R"({"v": -42})" << "-42";
    QTest::newRow("fraction") << R"({"v": 12.5})" << "12.5";
    QTest::newRow("large id") << R"({"v": 1234567890123})" << "1234567890123";
    // This value is whole too, but far outside the range of a 64-bit integer, so it takes the
    // exponent form.
    QTest::newRow("beyond exact integers") << R"({"v": 1e300})" << "1e+300";
    QTest::newRow("text") << R"({"v": "a1"})" << "a1";
    QTest::newRow("bool") << R"({"v": true})" << "true";
    QTest::newRow("null") << R"({"v": null})" << "null";
    // A missing key yields an Undefined value, which must read like an explicit null.
    QTest::newRow("missing") << R"({})" << "null";
    // Lists and objects come out as compact JSON, so the space after the comma is gone.
    QTest::newRow("list") << R"({"v": [1, "x"]})" << R"([1,"x"])";
}

void ModelsTest::textFormOfValues()
{
    QFETCH(QString, json);
    QFETCH(QString, text);
    QCOMPARE(JsonRead::textForm(parse(json.toUtf8()).value("v")), text);
}

void ModelsTest::requiredReadersRefuseWrongTypes_data()
{
    QTest::addColumn<QString>("json");
    // The text selects an entry of the readers table in the test below, so the two have to match.
    QTest::addColumn<QString>("reader");
    QTest::newRow("string missing") << "{}" << "string";
    QTest::newRow("string as number") << R"({"v": 3})" << "string";
    QTest::newRow("string null") << R"({"v": null})" << "string";
    // A fraction is refused and not rounded.
    QTest::newRow("int fraction") << R"({"v": 2.5})" << "int";
    QTest::newRow("int text") << R"({"v": "2"})" << "int";
    // 1e12 is whole but larger than 2147483647, the greatest 32-bit int, so it has to be refused
    // before a conversion could overflow.
    QTest::newRow("int too large") << R"({"v": 1e12})" << "int";
    QTest::newRow("bool text") << R"({"v": "true"})" << "bool";
    QTest::newRow("object list") << R"({"v": []})" << "object";
    // Optional covers only a missing key or null; a value of the wrong type still fails.
    QTest::newRow("optional string number") << R"({"v": 1})" << "optionalString";
    QTest::newRow("array object") << R"({"v": {}})" << "array";
    QTest::newRow("list element not object") << R"({"v": [1]})" << "listOf";
}

void ModelsTest::requiredReadersRefuseWrongTypes()
{
    QFETCH(QString, json);
    QFETCH(QString, reader);
    const QJsonObject object = parse(json.toUtf8());
    // The lambdas hold the object by reference, so they may only run while this function does. The
    // element reader given to listOf cannot throw, so a failure there comes from listOf itself.
    const QHash<QString, std::function<void()>> readers = {
        {"string", [&] { JsonRead::requiredString(object, "v"); }},
        {"int", [&] { JsonRead::requiredInt(object, "v"); }},
        {"bool", [&] { JsonRead::requiredBool(object, "v"); }},
        {"object", [&] { JsonRead::requiredObject(object, "v"); }},
        {"optionalString", [&] { JsonRead::optionalString(object, "v"); }},
        {"array", [&] { JsonRead::arrayOrEmpty(object, "v"); }},
        {"listOf", [&] { JsonRead::listOf(object, "v", [](const QJsonObject &) { return 0; }); }},
    };
    // A reader name missing from the table gives an empty std::function. Calling that throws a
    // different exception, so a misspelt row fails instead of passing.
    QVERIFY_THROWS_EXCEPTION(JsonReadError, readers.value(reader)());
}

void ModelsTest::optionalReadersTakeNullAsAbsent()
{
    const QJsonObject object = parse(R"({"n": null, "i": 4.0, "s": "x"})");
    QCOMPARE(JsonRead::optionalString(object, "n"), std::nullopt);
    QCOMPARE(JsonRead::optionalString(object, "missing"), std::nullopt);
    QCOMPARE(JsonRead::optionalInt(object, "n"), std::nullopt);
    // 4.0 has no fraction and so counts as an int.
    QCOMPARE(JsonRead::optionalInt(object, "i"), 4);
    QCOMPARE(JsonRead::optionalBool(object, "n"), std::nullopt);
    QCOMPARE(JsonRead::optionalObject(object, "n"), std::nullopt);
    QVERIFY(JsonRead::arrayOrEmpty(object, "n").isEmpty());
    // QString compares null and empty as equal, so this does not tell which of the two is
    // returned.
    QCOMPARE(JsonRead::stringOrEmpty(object, "n"), QString());
    QCOMPARE(JsonRead::stringOrEmpty(object, "s"), QString("x"));
}

void ModelsTest::decimalTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Compared only when valid is true; the 0.0 in the refused rows is a filler.
    QTest::addColumn<double>("value");
    QTest::newRow("point") << " 12.5 " << true << 12.5;
    QTest::newRow("comma is no separator") << "55,7" << false << 0.0;
    // Refused outright, since reading it as either 1 or 1000 would be a guess.
    QTest::newRow("thousands comma") << "1,000" << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("not finite") << "inf" << false << 0.0;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
}

void ModelsTest::decimalTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const auto parsed = JsonRead::parseDecimal(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
    // These checks do not depend on the row and simply repeat with each one. The comma variant
    // reads "6,2" as 6.2, and lenientNumber turns whatever it cannot read into 0.0 without
    // failing.
    QCOMPARE(JsonRead::parseDecimalWithComma("6,2"), 6.2);
    QCOMPARE(JsonRead::lenientNumber(QJsonValue("word")), 0.0);
    QCOMPARE(JsonRead::lenientNumber(QJsonValue(true)), 0.0);
}

void ModelsTest::wireEnumTable()
{
    // Three texts belong to one value: the wire text for JSON, the name as in the code, and the
    // debug text that joins type and name, as in Colour.deepRed.
    QCOMPARE(enumWire(Colour::paleBlue), QString("pale_blue"));
    QCOMPARE(enumName(Colour::paleBlue), QString("paleBlue"));
    QCOMPARE(enumDebugText(Colour::deepRed), QString("Colour.deepRed"));
    QCOMPARE(enumFromWire<Colour>(u"deep_red"), Colour::deepRed);
    // Wire texts are matched with case, so a capital gives no value.
    QCOMPARE(enumFromWire<Colour>(u"Deep_red"), std::nullopt);
    QCOMPARE(enumFromName<Colour>(u"paleBlue"), Colour::paleBlue);
    QCOMPARE(enumIndex(Colour::paleBlue), 1);
}

void ModelsTest::resultHoldsValueOrFailure()
{
    Result<int, QString> ok = Success<int>{5};
    Result<int, QString> failed = Failure<QString>{"boom"};
    QVERIFY(ok.isSuccess());
    QCOMPARE(ok.value(), 5);
    QVERIFY(failed.isFailure());
    QCOMPARE(failed.failure(), QString("boom"));
    // With void there is no value to wrap in Success, so the successful result is made by ok().
    auto done = Result<void, QString>::ok();
    QVERIFY(done.isSuccess());
}

void ModelsTest::fieldsWalkGivesTheLookedUpValues_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("the wanted keys only") << QByteArray(R"({"": 0, "id": 1, "id_": 2, "name": 3, "nam\u00e9": 4, "type": 5, "z": 6})");
    QTest::newRow("empty") << QByteArray("{}");
    // These keys are prefixes, extensions or neighbours of wanted ones, where a walk comparing
    // only part of a key would report a false match.
    QTest::newRow("other keys only") << QByteArray(R"({"a": 1, "i": 2, "idx": 3, "nam": 4, "zz": 5})");
    QTest::newRow("other keys between") << QByteArray(
        R"({"a": 1, "id": "x", "i": 2, "id__": 3, "name": null, "namf": 4, "type": [1], "y": {}, "z": true, "zz": 5})");
    QTest::newRow("some missing") << QByteArray(R"({"id": "x", "z": false})");
    QTest::newRow("escaped keys") << QByteArray(R"({"\u0069d": "x", "n\u0061me": "y", "\u0074ype": 1})");
    QTest::newRow("non-ASCII neighbours") << QByteArray(R"({"namè": 2, "naмe": 3, "ñame": 4, "namé": 1, "name": 5})");
    // The expected value comes from value() on the same object, so the row holds whichever of the
    // two entries the parser keeps.
    QTest::newRow("a key twice") << QByteArray(R"({"id": "first", "name": 1, "id": "second"})");
    QTest::newRow("other case") << QByteArray(R"({"ID": 1, "Name": 2, "TYPE": 3, "Z": 4})");
}

// The walk must give for every field exactly what looking the key up gives, for a parsed
// object and for one built key by key.
void ModelsTest::fieldsWalkGivesTheLookedUpValues()
{
    QFETCH(QByteArray, json);
    // Not in the order the objects keep their keys, with an empty key; the second with a
    // non-ASCII key, for which a key the walk misses is looked up.
    static const JsonKeys ascii{QLatin1StringView("name"), QLatin1StringView("id"), QLatin1StringView(""),
                                QLatin1StringView("id_"), QLatin1StringView("z"), QLatin1StringView("type")};
    static const JsonKeys latin1{QLatin1StringView("name"), QLatin1StringView("id"), QLatin1StringView(""),
                                 QLatin1StringView("id_"), QLatin1StringView("z"), QLatin1StringView("nam\xe9"),
                                 QLatin1StringView("type")};
    QJsonParseError error;
    const QJsonObject parsed = QJsonDocument::fromJson(json, &error).object();
    // Without this check a broken row would pass unnoticed: the object would be empty, and both
    // ways of reading would agree that each key is missing.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QJsonObject built;
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        built.insert(it.key(), it.value());
    for (const JsonKeys *keys : {&ascii, &latin1}) {
        for (const QJsonObject &object : {parsed, built}) {
            const JsonFields fields(object, *keys);
            for (int field = 0; field < keys->size(); ++field) {
                // Fields are addressed by their index in the key list, not by their place in the
                // object. A missing key is Undefined and a JSON null is Null; comparing the type
                // keeps these two apart.
                const QJsonValue expected = object.value(keys->name(field));
                QVERIFY2(fields.value(field).type() == expected.type() && fields.value(field) == expected,
                         qPrintable(keys->name(field)));
            }
        }
    }
}

// Texts kept from earlier records must never stand in for a value that reads differently:
// other texts in between, more distinct texts than are kept, texts equal but for case or
// written with escapes, and values that are not texts at all.
void ModelsTest::repeatedTextsGiveWhatAFreshReadGives()
{
    const QByteArray json = R"([
        {"t": "sensor"}, {"t": "sensor"}, {"t": "manual"}, {"t": "sensor"}, {"t": "Sensor"},
        {"t": "a"}, {"t": "b"}, {"t": "c"}, {"t": "d"}, {"t": "e"}, {"t": "a"}, {"t": "sensor"},
        {"t": "\u0061"}, {"t": ""}, {"t": null}, {"t": ""}, {}, {"t": 5}, {"t": "5"}, {"t": 5.0},
        {"t": true}, {"t": "true"}, {"t": "z\u00e9\u043c"}, {"t": "zém"}, {"t": "sensor "}, {"t": "sensor"}
    ])";
    static const JsonKeys keys{QLatin1StringView("t")};
    const QJsonArray records = QJsonDocument::fromJson(json).array();
    // Broken JSON would give an empty list, and the loop would then pass without comparing
    // anything.
    QVERIFY(!records.isEmpty());
    // One instance serves all records, because only then can a text kept from an earlier record
    // affect a later one. The order of the records above is therefore part of the test.
    RepeatedText<std::optional<QString>> repeated;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QJsonObject record = records.at(i).toObject();
        const JsonFields fields(record, keys);
        // 0 is the index of "t" in keys. The expected value is read straight from the record with
        // the same function, without any memory of earlier texts.
        QCOMPARE(repeated.read(fields, 0, &JsonRead::textFormOrAbsent), JsonRead::textFormOrAbsent(record.value("t")));
    }
}

namespace {

// A copy of a JSON value in which every object also holds keys no reader takes: before,
// between and after the real ones. Objects under a key of mapKeys are maps whose keys are
// data; only their values get the extra keys.
QJsonValue withKeysNobodyReads(const QJsonValue &value, const QStringList &mapKeys, bool isMap = false)
{
    // Elements are passed on without the map flag, so an object inside a list always gets the
    // extra keys.
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &element : value.toArray())
            array.append(withKeysNobodyReads(element, mapKeys));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object;
    const QJsonObject original = value.toObject();
    // The flag applies to the value directly under a key of mapKeys. With stage_intervals that
    // object keeps its own keys only, while the objects inside it are filled up again.
    for (auto it = original.begin(); it != original.end(); ++it)
        object.insert(it.key(), withKeysNobodyReads(it.value(), mapKeys, mapKeys.contains(it.key())));
    if (!isMap) {
        // insert replaces an existing entry, so none of these may be a key that a reader takes.
        // QJsonObject keeps its keys sorted, which spreads the extra ones among the real ones
        // whatever the order of insertion.
        for (const char *key : {"", "a", "i", "id_", "nam", "namé", "status_", "zz"})
            object.insert(QString::fromUtf8(key), QStringLiteral("noise"));
    }
    return object;
}

// Writes the value out and parses it, so the readers get an object made by the parser and not one
// put together with insert. A value that is not an object comes back as an empty one.
QJsonObject parsedAgain(const QJsonValue &value)
{
    return QJsonDocument::fromJson(QJsonDocument(value.toObject()).toJson()).object();
}

} // namespace

// The readers that walk an object's keys read the same records whatever else the objects
// hold, and read keys written with escapes as the keys they are.
void ModelsTest::walkingReadersIgnoreOtherKeys()
{
    const QJsonObject section = QJsonDocument::fromJson(sectionReply).object();
    // The keys of stage_intervals are data, so an extra key there would be read as an entry and
    // change the section.
    const QJsonObject crowdedSection = parsedAgain(withKeysNobodyReads(section, {"stage_intervals"}));
    QCOMPARE(SectionModel::fromJson(crowdedSection).toJson(), SectionModel::fromJson(section).toJson());
    QByteArray escaped = sectionReply;
    escaped.replace("\"id\"", "\"\\u0069d\"").replace("\"name\"", "\"n\\u0061me\"");
    QCOMPARE(SectionModel::fromJson(QJsonDocument::fromJson(escaped).object()).toJson(),
             SectionModel::fromJson(section).toJson());

    // The points vary in what they hold: spaces around the source type, a null value, absent keys
    // and a fraction of a second. Both sides are read by the same model, so this shows that the
    // extra keys change nothing, not what each field reads as.
    const QJsonObject plot = QJsonDocument::fromJson(R"({
        "indicator": "air_humidity",
        "indicator_limits": [{"start": "2024-05-01T00:00:00Z", "end": "2024-05-02T00:00:00Z", "min": 60, "max": null}],
        "measurements": [{"source_type": " sensor ", "sensor_id": 4, "sensor_name": "North", "value": 71.5,
                          "measured_at": "2024-05-01T06:00:00Z", "status": "ok"},
                         {"source_type": "manual", "value": null, "measured_at": "2024-05-01T07:00:00.25Z"}]
    })").object();
    QCOMPARE(MeasurementPlotItem::fromJson(parsedAgain(withKeysNobodyReads(plot, {}))).toJson(),
             MeasurementPlotItem::fromJson(plot).toJson());
    // A wrong value under a key read by the walk still fails the record.
    QJsonObject badPoint = plot;
    // toArray and toObject return copies, so the changed point has to be put back into the list
    // and the list back into the record; otherwise the read would see the unchanged data.
    QJsonArray points = badPoint.value("measurements").toArray();
    QJsonObject point = points.at(1).toObject();
    point.insert("value", "3");
    points.replace(1, point);
    badPoint.insert("measurements", points);
    QVERIFY(!readError([&] { MeasurementPlotItem::fromJson(parsedAgain(withKeysNobodyReads(badPoint, {}))); }).isNull());
}
