#include "models_test.h"

#include "common/data/result.h"
#include "common/models/json_read.h"
#include "common/models/wire_enum.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

namespace {

QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

enum class Colour { deepRed, paleBlue };

} // namespace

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
    QTest::newRow("integral double") << R"({"v": 3.0})" << "3";
    QTest::newRow("negative integral") << R"({"v": -42})" << "-42";
    QTest::newRow("fraction") << R"({"v": 12.5})" << "12.5";
    QTest::newRow("large id") << R"({"v": 1234567890123})" << "1234567890123";
    QTest::newRow("beyond exact integers") << R"({"v": 1e300})" << "1e+300";
    QTest::newRow("text") << R"({"v": "a1"})" << "a1";
    QTest::newRow("bool") << R"({"v": true})" << "true";
    QTest::newRow("null") << R"({"v": null})" << "null";
    QTest::newRow("missing") << R"({})" << "null";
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
    QTest::addColumn<QString>("reader");
    QTest::newRow("string missing") << "{}" << "string";
    QTest::newRow("string as number") << R"({"v": 3})" << "string";
    QTest::newRow("string null") << R"({"v": null})" << "string";
    QTest::newRow("int fraction") << R"({"v": 2.5})" << "int";
    QTest::newRow("int text") << R"({"v": "2"})" << "int";
    QTest::newRow("int too large") << R"({"v": 1e12})" << "int";
    QTest::newRow("bool text") << R"({"v": "true"})" << "bool";
    QTest::newRow("object list") << R"({"v": []})" << "object";
    QTest::newRow("optional string number") << R"({"v": 1})" << "optionalString";
    QTest::newRow("array object") << R"({"v": {}})" << "array";
    QTest::newRow("list element not object") << R"({"v": [1]})" << "listOf";
}

void ModelsTest::requiredReadersRefuseWrongTypes()
{
    QFETCH(QString, json);
    QFETCH(QString, reader);
    const QJsonObject object = parse(json.toUtf8());
    const QHash<QString, std::function<void()>> readers = {
        {"string", [&] { JsonRead::requiredString(object, "v"); }},
        {"int", [&] { JsonRead::requiredInt(object, "v"); }},
        {"bool", [&] { JsonRead::requiredBool(object, "v"); }},
        {"object", [&] { JsonRead::requiredObject(object, "v"); }},
        {"optionalString", [&] { JsonRead::optionalString(object, "v"); }},
        {"array", [&] { JsonRead::arrayOrEmpty(object, "v"); }},
        {"listOf", [&] { JsonRead::listOf(object, "v", [](const QJsonObject &) { return 0; }); }},
    };
    QVERIFY_THROWS_EXCEPTION(JsonReadError, readers.value(reader)());
}

void ModelsTest::optionalReadersTakeNullAsAbsent()
{
    const QJsonObject object = parse(R"({"n": null, "i": 4.0, "s": "x"})");
    QCOMPARE(JsonRead::optionalString(object, "n"), std::nullopt);
    QCOMPARE(JsonRead::optionalString(object, "missing"), std::nullopt);
    QCOMPARE(JsonRead::optionalInt(object, "n"), std::nullopt);
    QCOMPARE(JsonRead::optionalInt(object, "i"), 4);
    QCOMPARE(JsonRead::optionalBool(object, "n"), std::nullopt);
    QCOMPARE(JsonRead::optionalObject(object, "n"), std::nullopt);
    QVERIFY(JsonRead::arrayOrEmpty(object, "n").isEmpty());
    QCOMPARE(JsonRead::stringOrEmpty(object, "n"), QString());
    QCOMPARE(JsonRead::stringOrEmpty(object, "s"), QString("x"));
}

void ModelsTest::decimalTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("point") << " 12.5 " << true << 12.5;
    QTest::newRow("comma is no separator") << "55,7" << false << 0.0;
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
    QCOMPARE(JsonRead::parseDecimalWithComma("6,2"), 6.2);
    QCOMPARE(JsonRead::lenientNumber(QJsonValue("word")), 0.0);
    QCOMPARE(JsonRead::lenientNumber(QJsonValue(true)), 0.0);
}

void ModelsTest::wireEnumTable()
{
    QCOMPARE(enumWire(Colour::paleBlue), QString("pale_blue"));
    QCOMPARE(enumName(Colour::paleBlue), QString("paleBlue"));
    QCOMPARE(enumDebugText(Colour::deepRed), QString("Colour.deepRed"));
    QCOMPARE(enumFromWire<Colour>(u"deep_red"), Colour::deepRed);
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
    auto done = Result<void, QString>::ok();
    QVERIFY(done.isSuccess());
}
