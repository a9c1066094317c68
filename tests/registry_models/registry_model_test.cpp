/*
 * Checks how registry JSON becomes model objects, how these are written back, and how single table
 * cells are read and edited. JSON literals and one fixture file go through the model's fromJson,
 * and the tests then compare fields, row counts or the rewritten JSON. Cell tests put a
 * RegistryRowAdapter over a shared row and look at the optional or list it returns. The
 * table-driven tests come in pairs, where a slot ending in _data supplies the rows for the slot of
 * the same name. Input that breaks a read rule is expected to throw JsonReadError, while mistakes
 * in the test data itself abort the run.
 */
#include "test_main.h"

#include "common/models/registry/registry_model.h"
#include "common/models/registry/registry_request_bodies.h"
#include "common/models/registry/registry_row_adapter.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace registry_model_test {

namespace {

// Aborts through qFatal on bad text, so a typing error in a literal cannot pass as an empty
// object, which several read rules would accept or reject for the wrong reason.
QJsonObject parseObject(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // A top-level list parses without an error, and object() would then return an empty object,
    // hence the second condition.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("bad test JSON: %s", text.constData());
    return document.object();
}

QJsonObject fixture()
{
    // QFINDTESTDATA gives an empty path when it finds nothing; open() then fails and the run stops
    // here.
    QFile file(QFINDTESTDATA("fixtures/registry.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return parseObject(file.readAll());
}

// A registry with the required texts around the given table JSON ("" for no "table" key).
QJsonObject registryWithTable(const QByteArray &tableJson)
{
    // The closing brace is left off so that a table can still be appended: "null" ends up as {...,
    // "table": null}, while "" leaves the key out altogether.
    QByteArray text = R"({"id": "r1", "growing_area_id": "g1", "sector_type": "row")";
    if (!tableJson.isEmpty())
        text += R"(, "table": )" + tableJson;
    return parseObject(text + "}");
}

// Each call parses into a new shared row, so edits through one adapter cannot reach another one
// made here.
RegistryRowAdapter adapterOver(const QByteArray &rowJson)
{
    return RegistryRowAdapter(std::make_shared<RegistryRow>(parseObject(rowJson)));
}

} // namespace

// Qt Test runs the private slots as tests. As the class with Q_OBJECT sits in a .cpp file, its
// generated .moc has to be included at the end.
class RegistryModelTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheFixture()
    {
        const RegistryModel registry = RegistryModel::fromJson(fixture());
        QCOMPARE(registry.id, u"3f1c9a52-7d1e-4b8a-9a51-0c2d6e7f8a90");
        QCOMPARE(registry.growingAreaId, u"b7e2d4c1-5a3f-4e2b-8c9d-1a2b3c4d5e6f");
        QCOMPARE(registry.sectorType, u"Грядка");
        // The size is compared before at(4) is used: a failed QCOMPARE leaves the slot, so a
        // shorter list ends as a test failure and not as an out-of-range access.
        QCOMPARE(registry.table.schema.fields.size(), 10);
        QCOMPARE(registry.table.schema.fields.at(4).name, u"berry_production_area_m2");
        QCOMPARE(registry.table.schema.fields.at(4).type, u"number");
        QCOMPARE(registry.table.schema.primaryKey, QJsonArray{"index"});
        QCOMPARE(registry.table.data.size(), 2);
        QCOMPARE(registry.table.data.at(0)->value("berries_Поливщик").toString(), u"Иван");
    }

    // What is written is the table as read, without "sector_type" and keys the record lacks.
    void writesBackTheTableAsRead()
    {
        const QJsonObject source = fixture();
        const QJsonObject written = RegistryModel::fromJson(source).toJson();
        // QJsonObject::keys() comes back sorted, so the expected names stand in alphabetical
        // order, not in the order of writing.
        QCOMPARE(written.keys(), QStringList({"growing_area_id", "id", "table"}));
        QCOMPARE(written.value("id"), source.value("id"));
        QCOMPARE(written.value("growing_area_id"), source.value("growing_area_id"));
        QCOMPARE(written.value("table").toObject(), source.value("table").toObject());

        // The written form reads again once the sector type is supplied.
        QJsonObject again = written;
        again.insert("sector_type", "Грядка");
        // Comparing the second writing with the first shows that a read and write cycle settles at
        // once and loses nothing more.
        QCOMPARE(RegistryModel::fromJson(again).toJson(), written);
    }

    // Where "reads" is false the three counts are fillers, as the test returns before it looks at
    // them.
    void readRules_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("primaryKeys");
        QTest::addColumn<int>("rows");
        QTest::newRow("no table") << registryWithTable("") << true << 0 << 0 << 0;
        QTest::newRow("null table") << registryWithTable("null") << true << 0 << 0 << 0;
        QTest::newRow("table is a text") << registryWithTable(R"("t")") << false << 0 << 0 << 0;
        // A null schema counts as an empty one and does not stop the data beside it from being
        // read, hence 0 fields but 1 row.
        QTest::newRow("null schema") << registryWithTable(R"({"schema": null, "data": [{}]})") << true << 0 << 0 << 1;
        QTest::newRow("schema is a list") << registryWithTable(R"({"schema": []})") << false << 0 << 0 << 0;
        // A container of the wrong kind reads as an empty list, but a wrong element inside a
        // proper list fails the whole read, as "data holds a number" shows. "fields" follows the
        // same two rules.
        QTest::newRow("data is an object") << registryWithTable(R"({"data": {}})") << true << 0 << 0 << 0;
        QTest::newRow("data is a text") << registryWithTable(R"({"data": "rows"})") << true << 0 << 0 << 0;
        QTest::newRow("data holds a number") << registryWithTable(R"({"data": [{}, 1]})") << false << 0 << 0 << 0;
        QTest::newRow("data holds an empty row") << registryWithTable(R"({"data": [{}]})") << true << 0 << 0 << 1;
        QTest::newRow("fields is an object")
            << registryWithTable(R"({"schema": {"fields": {"name": "a"}}})") << true << 0 << 0 << 0;
        QTest::newRow("fields holds a text")
            << registryWithTable(R"({"schema": {"fields": [{"name": "a"}, "b"]}})") << false << 0 << 0 << 0;
        // The empty object in "fields" still counts as one field, and a null key list reads as an
        // empty one.
        QTest::newRow("primary key null")
            << registryWithTable(R"({"schema": {"fields": [{}], "primaryKey": null}})") << true << 1 << 0 << 0;
        QTest::newRow("primary key list")
            << registryWithTable(R"({"schema": {"primaryKey": ["index", "sector_id"]}})") << true << 0 << 2 << 0;
        // Unlike "data" and "fields", a primary key of the wrong kind is an error; null and
        // absence are accepted.
        QTest::newRow("primary key is a text")
            << registryWithTable(R"({"schema": {"primaryKey": "index"}})") << false << 0 << 0 << 0;
        QTest::newRow("primary key holds a number")
            << registryWithTable(R"({"schema": {"primaryKey": [1, "index"]}})") << true << 0 << 2 << 0;
        // The three top-level texts are required: null, a number or a missing key each make the
        // read throw.
        QTest::newRow("sector type null")
            << parseObject(R"({"id": "r1", "growing_area_id": "g1", "sector_type": null})") << false << 0 << 0 << 0;
        QTest::newRow("id is a number")
            << parseObject(R"({"id": 7, "growing_area_id": "g1", "sector_type": "row"})") << false << 0 << 0 << 0;
        QTest::newRow("growing area missing") << parseObject(R"({"id": "r1", "sector_type": "row"})") << false << 0 << 0
                                              << 0;
    }

    void readRules()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, reads);
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, RegistryModel::fromJson(json));
            return;
        }
        const RegistryModel registry = RegistryModel::fromJson(json);
        // The casts are needed because the columns are declared as int while size() returns a
        // wider type, and QTEST compares equal types.
        QTEST(int(registry.table.schema.fields.size()), "fields");
        QTEST(int(registry.table.schema.primaryKey.size()), "primaryKeys");
        QTEST(int(registry.table.data.size()), "rows");
        // The key list is kept as it came, odd elements included.
        const QJsonValue givenKey = json.value("table").toObject().value("schema").toObject().value("primaryKey");
        // toObject() on an absent or null value gives an empty object, so the chain above also
        // works for rows without a table; those are skipped here.
        if (givenKey.isArray())
            QCOMPARE(registry.table.schema.toJson().value("primaryKey"), givenKey);
    }

    void fieldNamesAndTypesReadAsText_data()
    {
        // Plain literals streamed into a test row are stored as QString, which fits "name" and
        // "type"; the "json" cells have to be wrapped in QByteArray explicitly.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("texts") << QByteArray(R"({"name": "berry_batch", "type": "string"})") << "berry_batch" << "string";
        // Null becomes an empty text, the same as a missing key, and an integral number is written
        // without a fraction: 3 gives "3".
        QTest::newRow("null name, integral number type") << QByteArray(R"({"name": null, "type": 3})") << "" << "3";
        QTest::newRow("missing keys") << QByteArray("{}") << "" << "";
        QTest::newRow("fraction and boolean") << QByteArray(R"({"name": 2.5, "type": true})") << "2.5" << "true";
        // Lists and objects become compact JSON, so the space after the comma in the source is
        // gone from the expected text.
        QTest::newRow("list") << QByteArray(R"({"name": ["a", 1], "type": {"k": "v"}})") << R"(["a",1])"
                              << R"({"k":"v"})";
    }

    void fieldNamesAndTypesReadAsText()
    {
        QFETCH(QByteArray, json);
        const RegistryFieldModel field = RegistryFieldModel::fromJson(parseObject(json));
        QTEST(field.name, "name");
        QTEST(field.type, "type");
    }

    void requestBodies_data()
    {
        QTest::addColumn<QJsonObject>("written");
        QTest::addColumn<QByteArray>("expected");
        // The models are filled by position, so the order of the values matters: area, sector
        // type, count, registry columns, then user columns.
        QTest::newRow("create") << CreateRegistryModel{"g1", "Грядка", 4, {"berry_batch", "staff"}, {"berry_Полив"}}.toJson()
                                << QByteArray(R"({"growing_area_id": "g1", "sector_type": "Грядка", "sector_count": 4,
                                     "registry_columns": ["berry_batch", "staff"], "user_columns": ["berry_Полив"]})");
        // Empty choices are still written, as "" and [], and no key is dropped from the body.
        QTest::newRow("create, nothing chosen")
            << CreateRegistryModel{"g1", "", 0, {}, {}}.toJson()
            << QByteArray(R"({"growing_area_id": "g1", "sector_type": "", "sector_count": 0,
                             "registry_columns": [], "user_columns": []})");
        QTest::newRow("add rows") << AddRowsModel{3}.toJson() << QByteArray(R"({"count": 3})");
        QTest::newRow("delete rows") << DeleteRowsModel{{4, 5}}.toJson() << QByteArray(R"({"indices": [4, 5]})");
        QTest::newRow("sector type") << UpdateSectorTypeModel{"Стеллаж"}.toJson()
                                     << QByteArray(R"({"sector_type": "Стеллаж"})");
        QTest::newRow("columns") << UpdateColumnsModel{{"berry_batch"}, {}}.toJson()
                                 << QByteArray(R"({"registry_columns": ["berry_batch"], "user_columns": []})");
        // The row is sent with its null and its empty list in place, so a cleared cell remains
        // distinguishable from one that is not mentioned.
        QTest::newRow("row") << UpdateRegistryRowModel{parseObject(R"({"index": 2, "berry_batch": null, "staff": []})")}
                                    .toJson()
                             << QByteArray(R"({"row": {"index": 2, "berry_batch": null, "staff": []}})");
    }

    void requestBodies()
    {
        QFETCH(QJsonObject, written);
        QFETCH(QByteArray, expected);
        // Both sides are compared as parsed objects, so spacing and key order in the expected text
        // do not matter.
        QCOMPARE(written, parseObject(expected));
    }

    void getReturnsPresentValuesOnly()
    {
        // Null and a missing key both read as no value, whereas 0 and an empty list are values; a
        // plain truth test on the cell would mix these up.
        const RegistryRowAdapter adapter = adapterOver(R"({"a": "x", "n": null, "zero": 0, "list": []})");
        QCOMPARE(adapter.get("a"), std::optional(QJsonValue("x")));
        QCOMPARE(adapter.get("zero"), std::optional(QJsonValue(0)));
        QCOMPARE(adapter.get("list"), std::optional(QJsonValue(QJsonArray())));
        QCOMPARE(adapter.get("n"), std::nullopt);
        QCOMPARE(adapter.get("missing"), std::nullopt);
    }

    void getDouble_data()
    {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<std::optional<double>>("expected");
        // The column holds std::optional<double>, and a bare std::nullopt would be stored under
        // another type, so the empty case needs a typed variable.
        const std::optional<double> none;
        // A cell is raw JSON, so text cells carry their own quotes inside the literal. The comma
        // is read as a decimal point: "12,5" gives 12.5.
        QTest::newRow("comma as decimal separator") << QByteArray(R"("12,5")") << std::optional(12.5);
        QTest::newRow("spaces around") << QByteArray(R"(" 7 ")") << std::optional(7.0);
        QTest::newRow("integer") << QByteArray("3") << std::optional(3.0);
        QTest::newRow("fraction") << QByteArray("-0.25") << std::optional(-0.25);
        // The comma rule also holds before an exponent: "-1,5e3" is -1.5 times 1000, which is
        // -1500.
        QTest::newRow("sign and exponent") << QByteArray(R"("-1,5e3")") << std::optional(-1500.0);
        QTest::newRow("plus sign, bare fraction") << QByteArray(R"("+.5")") << std::optional(0.5);
        QTest::newRow("trailing point") << QByteArray(R"("4.")") << std::optional(4.0);
        // Spaces are dropped at the ends only; one between digits makes the text unreadable as a
        // number.
        QTest::newRow("thousands separator") << QByteArray(R"("1 000")") << none;
        QTest::newRow("empty text") << QByteArray(R"("")") << none;
        // With the comma read as a point, this text has two points and is refused.
        QTest::newRow("two points") << QByteArray(R"("1,2.3")") << none;
        QTest::newRow("unit") << QByteArray(R"("12 kg")") << none;
        QTest::newRow("hexadecimal") << QByteArray(R"("0x10")") << none;
        QTest::newRow("boolean") << QByteArray("true") << none;
        QTest::newRow("list") << QByteArray("[1]") << none;
        QTest::newRow("object") << QByteArray(R"({"v": 1})") << none;
        QTest::newRow("null") << QByteArray("null") << none;
    }

    void getDouble()
    {
        QFETCH(QByteArray, cell);
        QFETCH(std::optional<double>, expected);
        // The cell is spliced into an object, for example {"cell": "12,5"}. The line below adds
        // that an absent key gives nullopt as well.
        QCOMPARE(adapterOver(R"({"cell": )" + cell + "}").getDouble("cell"), expected);
        QCOMPARE(adapterOver("{}").getDouble("cell"), std::nullopt);
    }

    // No range check: the registry screens filter what they cannot show.
    void getDoublePassesValuesBeyondRange()
    {
        // The values are texts because JSON numbers cannot spell infinity or NaN. 1e400 lies
        // beyond the largest double and 1e-400 below the smallest, so they become infinity and 0.
        const RegistryRowAdapter adapter =
            adapterOver(R"({"big": "1e400", "minus": "-Infinity", "nan": "NaN", "tiny": "1e-400"})");
        QCOMPARE(adapter.getDouble("big"), std::optional(std::numeric_limits<double>::infinity()));
        QCOMPARE(adapter.getDouble("minus"), std::optional(-std::numeric_limits<double>::infinity()));
        // NaN is not equal to itself, so comparing optionals would fail here even for the right
        // result.
        QVERIFY(std::isnan(adapter.getDouble("nan").value()));
        QCOMPARE(adapter.getDouble("tiny"), std::optional(0.0));
    }

    // Absent keys and values that are not lists give an empty list, but a list with one element of
    // the wrong type throws. Without a type argument, elements of any kind are accepted, so
    // "mixed" has 2.
    void getList()
    {
        const RegistryRowAdapter adapter =
            adapterOver(R"({"names": ["Анна", "Иван"], "text": "Анна", "staff": [{"id": "u1"}], "mixed": ["a", 1]})");
        QCOMPARE(adapter.getList<QString>("names"), QStringList({"Анна", "Иван"}));
        QCOMPARE(adapter.getList<QString>("text"), QStringList());
        QCOMPARE(adapter.getList<QString>("missing"), QStringList());
        QCOMPARE(adapter.getList<QJsonObject>("staff").value(0).value("id").toString(), u"u1");
        QCOMPARE(adapter.getList("mixed").size(), 2);
        QVERIFY_THROWS_EXCEPTION(JsonReadError, adapter.getList<QString>("mixed"));
    }

    // A row is one map: an edit made through any adapter is seen by the model, by a copy of
    // the model, by every other adapter over that row and in what the model writes.
    void editsAreSeenByEveryHolderOfTheRow()
    {
        RegistryModel registry = RegistryModel::fromJson(fixture());
        // Copying the model copies the pointers to its rows, not the rows themselves, which is why
        // the edits below show up in both.
        const RegistryModel copy = registry;
        const RegistryRowAdapter editor(registry.table.data.at(0));
        const RegistryRowAdapter reader(copy.table.data.at(0));

        // The adapter is const and still edits, since constness covers the adapter and not the row
        // it points to.
        editor.row()->insert("berry_utilized_area_m2", 100);
        (*editor.row())["berry_production_area_utilization"] = 83.33;

        QCOMPARE(reader.getDouble("berry_utilized_area_m2"), std::optional(100.0));
        QCOMPARE(registry.table.data.at(0)->value("berry_production_area_utilization").toDouble(), 83.33);
        const QJsonObject writtenRow = copy.toJson().value("table").toObject().value("data").toArray().at(0).toObject();
        QCOMPARE(writtenRow.value("berry_utilized_area_m2").toDouble(), 100.0);

        // The other row, and a fresh read of the same reply, are untouched.
        QCOMPARE(RegistryRowAdapter(registry.table.data.at(1)).getDouble("berry_utilized_area_m2"), std::nullopt);
        // Reading the fixture again builds new rows, so the first one still has the 96.5 from the
        // file and not the 100 set above.
        const RegistryModel reread = RegistryModel::fromJson(fixture());
        QCOMPARE(RegistryRowAdapter(reread.table.data.at(0)).getDouble("berry_utilized_area_m2"), std::optional(96.5));
    }

    // Would fail if empty() handed out one shared blank row, as the insert through the first
    // adapter would then appear in the second.
    void emptyAdaptersOwnSeparateRows()
    {
        const RegistryRowAdapter first = RegistryRowAdapter::empty();
        const RegistryRowAdapter second = RegistryRowAdapter::empty();
        first.row()->insert("berry_batch", "B-1");
        QCOMPARE(first.get("berry_batch"), std::optional(QJsonValue("B-1")));
        QCOMPARE(second.get("berry_batch"), std::nullopt);
        QVERIFY(second.row()->isEmpty());
    }
};

ZELVANE_TEST_MAIN(RegistryModelTest)

} // namespace registry_model_test

#include "registry_model_test.moc"
