/*
 * Exercises the seven registry calls against a scripted backend, from the request they send to the
 * outcome they report. An operation's name selects both its route in routeOf and its call in
 * runOperation, which turns the repository's result into a short text such as "Success r1". The
 * status table covers the answers, requestsSent the query and body, and two further tests the
 * debug message for an unreadable record and the use case for updating a row. A new fixture
 * surrounds each test and each table row, so scripted routes and recorded requests do not carry
 * over.
 */
#include "async_test.h"
#include "farm_fixture.h"
#include "test_main.h"

#include "common/domain/registry/update_registry_row_use_case.h"

#include <QApplication>
#include <QJsonArray>
#include <QRegularExpression>

namespace registry_test {

namespace {

const QString registriesPath = QStringLiteral("/farm/api/v1/registries");
// Depends on registriesPath being initialised first, which its position above ensures.
const QString registryPath = registriesPath + u"/r1"_qs;

// A bare record with few fields that still reads as a registry. Tests that need the wrapped form
// put {"registry": …} around it.
const QByteArray registryJson = R"({"id": "r1", "growing_area_id": "a1", "sector_type": "bed"})";
// The same record without "growing_area_id". That one missing field must turn an accepted status
// into RegistryInvalidResponse.
const QByteArray registryWithoutArea = R"({"id": "r1", "sector_type": "bed"})";

// Gives the method and path to script for an operation. The ids and the row index in the paths
// repeat the arguments used in runOperation.
Route routeOf(const QString &operation)
{
    // The deletion's path ends in a slash, "/farm/api/v1/registries/r1/rows/", and the row
    // update's in the index 0 that runOperation passes.
    static const QHash<QString, Route> routes{
        {"retrieveRegistry", {"GET", u"/farm/api/v1/growing-areas/a1/registry"_qs}},
        {"createRegistry", {"POST", registriesPath}},
        {"addRows", {"POST", registryPath + u"/rows"_qs}},
        {"deleteRows", {"DELETE", registryPath + u"/rows/"_qs}},
        {"updateSectorType", {"PUT", registryPath + u"/sector-type"_qs}},
        {"updateColumns", {"PUT", registryPath + u"/columns"_qs}},
        {"updateRow", {"PUT", registryPath + u"/rows/0"_qs}},
    };
    // A name missing from the table yields an empty method and path.
    return routes.value(operation);
}

// Passed to outcomeOf so that a success carries the id that was read: "Success r1" shows that the
// body was parsed, not just that the status was accepted.
QString idOf(const RegistryModel &registry)
{
    return registry.id;
}

// The id of the registry; "none" when the growing area has none yet.
QString idOrNone(const std::optional<RegistryModel> &registry)
{
    return registry ? registry->id : u"none"_qs;
}

// Makes the named call with fixed arguments and reduces its result to text. It contains no
// co_await and is thus an ordinary function that hands on the task of outcomeOf.
QCoro::Task<QString> runOperation(const QString &operation, const RegistryRepository &registry)
{
    const QString id = QStringLiteral("r1");
    if (operation == u"retrieveRegistry")
        return outcomeOf(registry.retrieveRegistry(u"a1"_qs), idOrNone);
    if (operation == u"createRegistry")
        return outcomeOf(registry.createRegistry(CreateRegistryModel{.growingAreaId = u"a1"_qs,
                                                                             .sectorType = u"bed"_qs,
                                                                             .sectorCount = 3,
                                                                             .registryColumns = {},
                                                                             .userColumns = {}}), idOf);
    if (operation == u"addRows")
        return outcomeOf(registry.addRows(AddRowsModel{2}, id), idOf);
    // No reader for the value is passed here, as a deletion returns no record; its success is the
    // bare word "Success".
    if (operation == u"deleteRows")
        return outcomeOf(registry.deleteRows(DeleteRowsModel{{1, 2}}, id));
    if (operation == u"updateSectorType")
        return outcomeOf(registry.updateSectorType(UpdateSectorTypeModel{u"row"_qs}, id), idOf);
    if (operation == u"updateColumns")
        return outcomeOf(registry.updateColumns(UpdateColumnsModel{{u"sys_a"_qs}, {u"Notes"_qs}}, id), idOf);
    // Any name not matched above ends here and updates row 0, so a new operation needs its branch
    // before this line.
    return outcomeOf(registry.updateRow(id, 0, UpdateRegistryRowModel{RegistryRow{{"Notes", "dry"}}}), idOf);
}

} // namespace

// Owns one fixture at a time through _farm. Qt Test pairs each slot with the slot of the same name
// plus "_data", and runs init and cleanup around every row of such a table.
class RegistryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FarmFixture> _farm;

    // Builds a new repository on the current farm's client and manual clock, so it may be called
    // only between init and cleanup.
    RegistryRepository repository() { return RegistryRepository(RegistryProvider(_farm->client(), _farm->retryOptions())); }

private slots:
    void init() { _farm = std::make_unique<FarmFixture>(); }
    // Releases the farm before the next init. Otherwise make_unique would build the new farm while
    // the old one still existed, and two would be alive at once.
    void cleanup() { _farm.reset(); }

    void statusTable_data()
    {
        // The body column holds QByteArray. A bare string literal is streamed as QString, which
        // suits the operation and expected columns, but literal bodies have to be wrapped
        // explicitly.
        addStatusColumns();

        // Stands for a body that arrived with an accepted status but could not be read as a
        // registry; a refused status gives RegistryServerError with the operation's own message
        // instead.
        const QString invalid = QStringLiteral("RegistryInvalidResponse Некорректный ответ сервера");
        const QString retrieveFailed = QStringLiteral("RegistryServerError Ошибка при получении регистра");
        QTest::newRow("retrieve 200") << "retrieveRegistry" << 200 << "{\"registry\": " + registryJson + '}' << "Success r1" << 1;
        // A null "registry" and, in the next row, a missing one both mean that the area has no
        // registry yet. They count as success and give "none" through idOrNone.
        QTest::newRow("retrieve 200 registry null") << "retrieveRegistry" << 200 << QByteArray(R"({"registry": null})")
                                                    << "Success none" << 1;
        QTest::newRow("retrieve 200 no registry") << "retrieveRegistry" << 200 << QByteArray("{}") << "Success none" << 1;
        // The top level must be an object: a list is unreadable, unlike the empty object above,
        // which is a valid "none".
        QTest::newRow("retrieve 200 a list") << "retrieveRegistry" << 200 << QByteArray("[]") << invalid << 1;
        QTest::newRow("retrieve 200 not json") << "retrieveRegistry" << 200 << notJson << invalid << 1;
        // An empty body counts as a failed retrieval and not as an unreadable one, so the outcome
        // differs from the row before.
        QTest::newRow("retrieve 200 without body") << "retrieveRegistry" << 200 << QByteArray() << retrieveFailed << 1;
        QTest::newRow("retrieve 200 registry without area")
            << "retrieveRegistry" << 200 << "{\"registry\": " + registryWithoutArea + '}' << invalid << 1;
        // The 404 has a message of its own, while a 500 falls back to the general one.
        QTest::newRow("retrieve 404 names itself") << "retrieveRegistry" << 404 << QByteArray("{}")
                                                   << "RegistryServerError Регистр не найден (404)" << 1;
        QTest::newRow("retrieve 500") << "retrieveRegistry" << 500 << QByteArray("{}") << retrieveFailed << 1;

        // Creation accepts 200 and 201 alike and reads the record bare, without the "registry"
        // wrapper that retrieval expects.
        QTest::newRow("create 200") << "createRegistry" << 200 << registryJson << "Success r1" << 1;
        QTest::newRow("create 201") << "createRegistry" << 201 << registryJson << "Success r1" << 1;
        QTest::newRow("create 201 without area") << "createRegistry" << 201 << registryWithoutArea << invalid << 1;
        QTest::newRow("create 400") << "createRegistry" << 400 << QByteArray("{}")
                                    << "RegistryServerError Ошибка при создании регистра" << 1;

        QTest::newRow("add rows 201") << "addRows" << 201 << registryJson << "Success r1" << 1;
        QTest::newRow("add rows 502") << "addRows" << 502 << QByteArray("{}")
                                      << "RegistryServerError Ошибка при добавлении строк" << 1;
        QTest::newRow("add rows 201 truncated") << "addRows" << 201 << truncatedJson << invalid << 1;

        QTest::newRow("delete rows 204") << "deleteRows" << 204 << QByteArray() << "Success" << 1;
        // Deletion accepts 204 only; a 200 is reported as a failure even though its body is valid
        // JSON.
        QTest::newRow("delete rows 200") << "deleteRows" << 200 << QByteArray("{}")
                                         << "RegistryServerError Ошибка при удалении строк" << 1;

        QTest::newRow("sector type bare") << "updateSectorType" << 200 << registryJson << "Success r1" << 1;
        // Besides the bare record of the row above, the sector type update also reads one wrapped
        // in "registry".
        QTest::newRow("sector type wrapped") << "updateSectorType" << 201 << "{\"registry\": " + registryJson + '}'
                                             << "Success r1" << 1;
        QTest::newRow("sector type 201 without area") << "updateSectorType" << 201 << registryWithoutArea << invalid << 1;
        QTest::newRow("sector type 404") << "updateSectorType" << 404 << QByteArray("{}")
                                         << "RegistryServerError Ошибка при обновлении типа сектора" << 1;

        QTest::newRow("columns 200") << "updateColumns" << 200 << registryJson << "Success r1" << 1;
        QTest::newRow("columns 404") << "updateColumns" << 404 << QByteArray("{}")
                                     << "RegistryServerError Ошибка при добавлении колонки" << 1;

        const QString rowFailed = QStringLiteral("RegistryServerError Ошибка при обновлении строки");
        QTest::newRow("row 200") << "updateRow" << 200 << registryJson << "Success r1" << 1;
        // Unlike creation, the row update takes 200 as its only success: the same readable record
        // sent with 201 is a failure.
        QTest::newRow("row 201") << "updateRow" << 201 << registryJson << rowFailed << 1;
        // A refused row gets a message that differs from rowFailed, so the user can tell it from a
        // server fault such as the 500 below.
        QTest::newRow("row 400 refused") << "updateRow" << 400 << QByteArray(R"({"row": "bad"})")
                                         << "RegistryServerError Строка отклонена сервером" << 1;
        QTest::newRow("row 500") << "updateRow" << 500 << QByteArray("{}") << rowFailed << 1;
        QTest::newRow("row 200 without area") << "updateRow" << 200 << registryWithoutArea << invalid << 1;
        QTest::newRow("row 200 a list") << "updateRow" << 200 << QByteArray("[]") << invalid << 1;
    }

    // Every registry call sends one request, whatever the answer.
    void statusTable()
    {
        // The repository is created inside the lambda, that is, after the row's route has been
        // named and on the farm that init made for this row.
        checkStatusTableRow(*_farm, routeOf, [&](const QString &operation) { return runOperation(operation, repository()); });
    }

    void requestsSent_data()
    {
        using Query = QList<std::pair<QString, QString>>;
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Query>("query");
        QTest::addColumn<QJsonValue>("body");
        // Undefined is the expected value for a request without a JSON body, as in this GET. The
        // area id is expected in the query although the path contains it too.
        QTest::newRow("retrieve") << "retrieveRegistry" << Query{{"growing_area_id", "a1"}} << QJsonValue(QJsonValue::Undefined);
        // The only row without query parameters, since a new registry has no id yet. The empty
        // column lists must still be sent, as empty arrays.
        QTest::newRow("create") << "createRegistry" << Query{}
                                << QJsonValue(QJsonObject{{"growing_area_id", "a1"}, {"sector_type", "bed"}, {"sector_count", 3},
                                                          {"registry_columns", QJsonArray()}, {"user_columns", QJsonArray()}});
        QTest::newRow("add rows") << "addRows" << Query{{"registry_id", "r1"}} << QJsonValue(QJsonObject{{"count", 2}});
        QTest::newRow("delete rows") << "deleteRows" << Query{{"registry_id", "r1"}}
                                     << QJsonValue(QJsonObject{{"indices", QJsonArray{1, 2}}});
        QTest::newRow("sector type") << "updateSectorType" << Query{{"registry_id", "r1"}}
                                     << QJsonValue(QJsonObject{{"sector_type", "row"}});
        QTest::newRow("columns") << "updateColumns" << Query{{"registry_id", "r1"}}
                                 << QJsonValue(QJsonObject{{"registry_columns", QJsonArray{"sys_a"}},
                                                           {"user_columns", QJsonArray{"Notes"}}});
        // The index appears as the text "0" in the query and as the last path segment. The pairs
        // are compared as a list, so their order counts: registry_id first, then index.
        QTest::newRow("row 0") << "updateRow" << Query{{"registry_id", "r1"}, {"index", "0"}}
                               << QJsonValue(QJsonObject{{"row", QJsonObject{{"Notes", "dry"}}}});
    }

    // The path (the row index as a decimal segment, the deletion's closing slash), the
    // query and the body each call sends.
    void requestsSent()
    {
        using Query = QList<std::pair<QString, QString>>;
        QFETCH(QString, operation);
        // The alias is needed here: written out, the comma in std::pair<QString, QString> would
        // split the macro's arguments.
        QFETCH(Query, query);
        QFETCH(QJsonValue, body);
        const Route route = routeOf(operation);
        // One answer serves all the operations, because only the request matters here. The outcome
        // is ignored below.
        _farm->backend.on(route.method, route.path, FakeReply::empty(404));

        runTask(runOperation(operation, repository()));

        const QList<RecordedRequest> sent = _farm->backend.requestsTo(route.method, route.path);
        // Proves the method and path, as only requests to that route are selected. A mismatch
        // leaves the slot, so first() below is not called on an empty list.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query, query);
        QCOMPARE(sent.first().json(), body);
    }

    // An unreadable record must leave a debug message besides its error outcome; statusTable
    // checks the outcome alone.
    void unreadableRegistryIsLogged()
    {
        _farm->backend.on("PUT", registryPath + u"/rows/0"_qs, FakeReply::raw(200, registryWithoutArea, "application/json"));

        // Has to come before the call that logs. Qt Test fails the test if no matching message
        // arrives, so this line is a check as well as a filter. The pattern fixes only the
        // beginning of the text.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^RegistryModel.fromJson error "));
        QCOMPARE(runTask(runOperation(u"updateRow"_qs, repository())),
                 QStringLiteral("RegistryInvalidResponse Некорректный ответ сервера"));
    }

    // The use case hands the repository's result on unchanged, over the shared client.
    void useCaseUpdatesTheRow()
    {
        // Row 4 instead of the 0 used elsewhere shows that the index is taken from the argument.
        _farm->backend.on("PUT", registryPath + u"/rows/4"_qs, FakeReply::raw(200, registryJson, "application/json"));

        // The result itself is kept here, not the text made by outcomeOf, so its state and value
        // can be checked separately.
        const auto result = runTask(UpdateRegistryRowUseCase().call(u"r1"_qs, 4, UpdateRegistryRowModel{RegistryRow{{"Notes", "wet"}}}));

        // Comes before value() is read, since a failed result has no registry to compare.
        QVERIFY(result.isSuccess());
        QCOMPARE(result.value().id, u"r1"_qs);
        QCOMPARE(_farm->backend.requests().first().queryValue(u"index"_qs), u"4"_qs);
    }
};

// Supplies the program's entry point for this test class.
ZELVANE_TEST_MAIN(RegistryTest)

} // namespace registry_test

#include "registry_test.moc"
