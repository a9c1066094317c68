#include "async_test.h"
#include "farm_fixture.h"
#include "test_main.h"

#include "common/domain/registry/update_registry_row_use_case.h"

#include <QApplication>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

const QString registriesPath = QStringLiteral("/farm/api/v1/registries");
const QString registryPath = registriesPath + u"/r1"_qs;

const QByteArray registryJson = R"({"id": "r1", "growing_area_id": "a1", "sector_type": "bed"})";
const QByteArray registryWithoutArea = R"({"id": "r1", "sector_type": "bed"})";

Route routeOf(const QString &operation)
{
    static const QHash<QString, Route> routes{
        {"retrieveRegistry", {"GET", u"/farm/api/v1/growing-areas/a1/registry"_qs}},
        {"createRegistry", {"POST", registriesPath}},
        {"addRows", {"POST", registryPath + u"/rows"_qs}},
        {"deleteRows", {"DELETE", registryPath + u"/rows/"_qs}},
        {"updateSectorType", {"PUT", registryPath + u"/sector-type"_qs}},
        {"updateColumns", {"PUT", registryPath + u"/columns"_qs}},
        {"updateRow", {"PUT", registryPath + u"/rows/0"_qs}},
    };
    return routes.value(operation);
}

// "Success <registry id>", "Success none" for no registry, "Success" without a value, or
// the failure.
template<typename T>
QString described(const Result<T, RegistryFailure> &result)
{
    if constexpr (std::is_same_v<T, RegistryModel>)
        return result.isSuccess() ? outcome(result) + u' ' + result.value().id : outcome(result);
    else if constexpr (std::is_same_v<T, std::optional<RegistryModel>>)
        return result.isSuccess() ? outcome(result) + u' ' + (result.value() ? result.value()->id : u"none"_qs)
                                  : outcome(result);
    else
        return outcome(result);
}

template<typename T>
QCoro::Task<QString> describedWhenDone(QCoro::Task<Result<T, RegistryFailure>> pending)
{
    const auto result = co_await std::move(pending);
    co_return described(result);
}

QCoro::Task<QString> runOperation(const QString &operation, const RegistryRepository &registry)
{
    const QString id = QStringLiteral("r1");
    if (operation == u"retrieveRegistry")
        return describedWhenDone(registry.retrieveRegistry(u"a1"_qs));
    if (operation == u"createRegistry")
        return describedWhenDone(registry.createRegistry(CreateRegistryModel{.growingAreaId = u"a1"_qs,
                                                                             .sectorType = u"bed"_qs,
                                                                             .sectorCount = 3,
                                                                             .registryColumns = {},
                                                                             .userColumns = {}}));
    if (operation == u"addRows")
        return describedWhenDone(registry.addRows(AddRowsModel{2}, id));
    if (operation == u"deleteRows")
        return describedWhenDone(registry.deleteRows(DeleteRowsModel{{1, 2}}, id));
    if (operation == u"updateSectorType")
        return describedWhenDone(registry.updateSectorType(UpdateSectorTypeModel{u"row"_qs}, id));
    if (operation == u"updateColumns")
        return describedWhenDone(registry.updateColumns(UpdateColumnsModel{{u"sys_a"_qs}, {u"Notes"_qs}}, id));
    return describedWhenDone(registry.updateRow(id, 0, UpdateRegistryRowModel{RegistryRow{{"Notes", "dry"}}}));
}

} // namespace

class RegistryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FarmFixture> _farm;

    RegistryRepository repository() { return RegistryRepository(RegistryProvider(_farm->client(), _farm->retryOptions())); }

private slots:
    void init() { _farm = std::make_unique<FarmFixture>(); }
    void cleanup() { _farm.reset(); }

    void statusTable_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");

        const QString invalid = QStringLiteral("RegistryInvalidResponse Некорректный ответ сервера");
        const QString retrieveFailed = QStringLiteral("RegistryServerError Ошибка при получении регистра");
        QTest::newRow("retrieve 200") << "retrieveRegistry" << 200 << "{\"registry\": " + registryJson + '}' << "Success r1";
        QTest::newRow("retrieve 200 registry null") << "retrieveRegistry" << 200 << QByteArray(R"({"registry": null})")
                                                    << "Success none";
        QTest::newRow("retrieve 200 no registry") << "retrieveRegistry" << 200 << QByteArray("{}") << "Success none";
        QTest::newRow("retrieve 200 a list") << "retrieveRegistry" << 200 << QByteArray("[]") << invalid;
        QTest::newRow("retrieve 200 not json") << "retrieveRegistry" << 200 << notJson << invalid;
        QTest::newRow("retrieve 200 without body") << "retrieveRegistry" << 200 << QByteArray() << retrieveFailed;
        QTest::newRow("retrieve 200 registry without area")
            << "retrieveRegistry" << 200 << "{\"registry\": " + registryWithoutArea + '}' << invalid;
        QTest::newRow("retrieve 404 is no empty registry") << "retrieveRegistry" << 404 << QByteArray("{}") << retrieveFailed;
        QTest::newRow("retrieve 500") << "retrieveRegistry" << 500 << QByteArray("{}") << retrieveFailed;

        QTest::newRow("create 200") << "createRegistry" << 200 << registryJson << "Success r1";
        QTest::newRow("create 201") << "createRegistry" << 201 << registryJson << "Success r1";
        QTest::newRow("create 201 without area") << "createRegistry" << 201 << registryWithoutArea << invalid;
        QTest::newRow("create 400") << "createRegistry" << 400 << QByteArray("{}")
                                    << "RegistryServerError Ошибка при создании регистра";

        QTest::newRow("add rows 201") << "addRows" << 201 << registryJson << "Success r1";
        QTest::newRow("add rows 502") << "addRows" << 502 << QByteArray("{}")
                                      << "RegistryServerError Ошибка при добавлении строк";
        QTest::newRow("add rows 201 truncated") << "addRows" << 201 << truncatedJson << invalid;

        QTest::newRow("delete rows 204") << "deleteRows" << 204 << QByteArray() << "Success";
        QTest::newRow("delete rows 200") << "deleteRows" << 200 << QByteArray("{}")
                                         << "RegistryServerError Ошибка при удалении строк";

        QTest::newRow("sector type bare") << "updateSectorType" << 200 << registryJson << "Success r1";
        QTest::newRow("sector type wrapped") << "updateSectorType" << 201 << "{\"registry\": " + registryJson + '}'
                                             << "Success r1";
        QTest::newRow("sector type 201 without area") << "updateSectorType" << 201 << registryWithoutArea << invalid;
        QTest::newRow("sector type 404") << "updateSectorType" << 404 << QByteArray("{}")
                                         << "RegistryServerError Ошибка при обновлении типа сектора";

        QTest::newRow("columns 200") << "updateColumns" << 200 << registryJson << "Success r1";
        QTest::newRow("columns 404") << "updateColumns" << 404 << QByteArray("{}")
                                     << "RegistryServerError Ошибка при добавлении колонки";

        const QString rowFailed = QStringLiteral("RegistryServerError Ошибка при обновлении строки");
        QTest::newRow("row 200") << "updateRow" << 200 << registryJson << "Success r1";
        QTest::newRow("row 201") << "updateRow" << 201 << registryJson << rowFailed;
        QTest::newRow("row 400 refused") << "updateRow" << 400 << QByteArray(R"({"row": "bad"})") << rowFailed;
        QTest::newRow("row 200 without area") << "updateRow" << 200 << registryWithoutArea << invalid;
        QTest::newRow("row 200 a list") << "updateRow" << 200 << QByteArray("[]") << invalid;
    }

    // Every registry call sends one request, whatever the answer.
    void statusTable()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        checkStatusRow(*_farm, routeOf(operation), status, body, [&] { return runOperation(operation, repository()); },
                       expected, 1);
    }

    void requestsSent_data()
    {
        using Query = QList<std::pair<QString, QString>>;
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Query>("query");
        QTest::addColumn<QJsonValue>("body");
        QTest::newRow("retrieve") << "retrieveRegistry" << Query{{"growing_area_id", "a1"}} << QJsonValue(QJsonValue::Undefined);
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
        QTest::newRow("row 0") << "updateRow" << Query{{"registry_id", "r1"}, {"index", "0"}}
                               << QJsonValue(QJsonObject{{"row", QJsonObject{{"Notes", "dry"}}}});
    }

    // The path (the row index as a decimal segment, the deletion's closing slash), the
    // query and the body each call sends.
    void requestsSent()
    {
        using Query = QList<std::pair<QString, QString>>;
        QFETCH(QString, operation);
        QFETCH(Query, query);
        QFETCH(QJsonValue, body);
        const Route route = routeOf(operation);
        _farm->backend.on(route.method, route.path, FakeReply::empty(404));

        runTask(runOperation(operation, repository()));

        const QList<RecordedRequest> sent = _farm->backend.requestsTo(route.method, route.path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query, query);
        QCOMPARE(sent.first().json(), body);
    }

    void unreadableRegistryIsLogged()
    {
        _farm->backend.on("PUT", registryPath + u"/rows/0"_qs, FakeReply::raw(200, registryWithoutArea, "application/json"));

        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^RegistryModel.fromJson error "));
        QCOMPARE(runTask(runOperation(u"updateRow"_qs, repository())),
                 QStringLiteral("RegistryInvalidResponse Некорректный ответ сервера"));
    }

    // The use case hands the repository's result on unchanged, over the shared client.
    void useCaseUpdatesTheRow()
    {
        _farm->backend.on("PUT", registryPath + u"/rows/4"_qs, FakeReply::raw(200, registryJson, "application/json"));

        const auto result = runTask(UpdateRegistryRowUseCase().call(u"r1"_qs, 4, UpdateRegistryRowModel{RegistryRow{{"Notes", "wet"}}}));

        QCOMPARE(described(result), QStringLiteral("Success r1"));
        QCOMPARE(_farm->backend.requests().first().queryValue(u"index"_qs), u"4"_qs);
    }
};

ZELVANE_TEST_MAIN(RegistryTest)
#include "registry_test.moc"
