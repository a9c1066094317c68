/*
 * Checks how techmap calls turn HTTP replies into results, and what those calls send, against a
 * fake backend. An operation name ties a table row together: routeOf maps it to the method and
 * path the backend answers on, and runOperation maps it to the repository call whose result
 * becomes one line of text. That text, an error type with its message or "Success", is what the
 * rows compare. The remaining tests look at the requests the backend recorded: their query, their
 * JSON body and their number after a cancellation. The backend, the client and the clock come from
 * one fixture, so a reply has to be registered before the call that needs it.
 */
#include "async_test.h"
#include "farm_fixture.h"
#include "test_main.h"
#include "../models/model_fixtures.h"
#include "../models/record_fixtures.h"

#include "common/domain/techmaps/techmaps_repository.h"

#include <QApplication>

namespace techmaps_test {

using namespace std::chrono_literals;

namespace {

// The id m1 is part of the path, so calls that should reach this route must pass m1 as well;
// copyPath then becomes /farm/api/v1/techmaps/m1/copy.
const QString mapPath = QStringLiteral("/farm/api/v1/techmaps/m1");
const QString copyPath = mapPath + u"/copy"_qs;
const QString selectionPath = QStringLiteral("/farm/api/v1/techmaps/selection");

const QByteArray mapJson = techmapWithStageReply();
// The one stage cannot be read: its duration is no number.
const QByteArray mapWithBadStage = QByteArray(techmapReply).replace("%STAGE%", R"({"id": "st1", "duration_days": "x"})");
// An entry of the selection list, which has no stages, unlike the full map above. Its name
// matters: the row "map without name" expects an entry holding just an id to fail.
const QByteArray listedMap = R"({"id": "m1", "name": "Tomato plan", "original_company_id": "c0", "is_published": true,
                                 "variety": {"id": "v1", "is_generic": false, "features": []}})";

// Keys must be spelled as in runOperation and in the rows. An unknown name raises no error here:
// QHash::value returns a default-constructed Route.
Route routeOf(const QString &operation)
{
    static const QHash<QString, Route> routes{
        {"copyTechmap", {"POST", copyPath}},
        {"getTechmapDetails", {"GET", mapPath}},
        {"patchTechmapDetails", {"PUT", mapPath}},
        {"fetchTechmaps", {"GET", selectionPath}},
    };
    return routes.value(operation);
}

// Builds the same model on each call, so requestsSent can send one and compare the recorded body
// with the JSON of another. The forecast is left empty on purpose of the case: a patch with one
// optional value unset.
TechmapPatchModel patch()
{
    return TechmapPatchModel{.name = u"Renamed"_qs, .yieldForecast = std::nullopt, .yieldMeasure = u"kg_m"_qs};
}

// Turns an operation name into the repository call and its result into text. The token reaches
// copy and patch; the read and the list are called without it. A name that matches none of the
// three comparisons falls through to the list call, so a misspelt row would run fetchTechmaps.
QCoro::Task<QString> runOperation(QString operation, TechmapsRepository repository,
                                  std::optional<CancelToken> token = {})
{
    if (operation == u"copyTechmap")
        return outcomeOf(repository.copyTechmap(u"m1"_qs, u"c9"_qs, token));
    if (operation == u"getTechmapDetails")
        return outcomeOf(repository.getTechmapDetails(u"m1"_qs));
    if (operation == u"patchTechmapDetails")
        return outcomeOf(repository.patchTechmapDetails(u"m1"_qs, token, patch()));
    // The list's text gets its size added, so a reply with one map reads "Success 1" and an empty
    // list "Success 0", which keeps an empty list apart from a lost entry.
    return outcomeOf(repository.fetchTechmaps(u"c1"_qs, u"cr1"_qs, u"v1"_qs), [](const auto &list) { return QString::number(list.size()); });
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, which supplies its rows.
class TechmapsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FarmFixture> _farm;

    // Makes a new repository on each call, bound to the current fixture's client and retry
    // options, so it may be called only between init and cleanup.
    TechmapsRepository repository() { return TechmapsRepository(TechmapsProvider(_farm->client(), _farm->retryOptions())); }

private slots:
    // Qt Test calls init and cleanup around each test function and each data row, so the recorded
    // requests start at none and a count of 1 belongs to that row alone.
    void init() { _farm = std::make_unique<FarmFixture>(); }
    void cleanup() { _farm.reset(); }

    // A map that cannot be read is the operation's server error; only the selection list
    // tells an answer without its list apart (invalid response).
    void statusTable_data()
    {
        // The columns have to exist before the first row. A row then gives the operation, the
        // status, the body, the expected text and a count.
        addStatusColumns();

        const QString copyFailed = QStringLiteral("TechmapServerError Ошибка при копировании техкарты");
        const QString getFailed = QStringLiteral("TechmapServerError Ошибка при получении техкарты");
        const QString patchFailed = QStringLiteral("TechmapServerError Ошибка при обновлении техкарты");
        const QString listFailed = QStringLiteral("TechmapServerError Ошибка при получении техкарт");
        const QString invalidFormat = QStringLiteral("TechmapInvalidResponse Неверный формат ответа от сервера");

        QTest::newRow("copy 201") << "copyTechmap" << 201 << mapJson << "Success" << 1;
        // The body is the same readable map as in the row above, so the status alone makes the
        // difference: a copy is expected to answer 201, not 200.
        QTest::newRow("copy 200") << "copyTechmap" << 200 << mapJson << copyFailed << 1;
        QTest::newRow("copy 201 bad stage") << "copyTechmap" << 201 << mapWithBadStage << copyFailed << 1;
        QTest::newRow("copy 201 not json") << "copyTechmap" << 201 << notJson << copyFailed << 1;
        QTest::newRow("copy 503, not repeated") << "copyTechmap" << 503 << QByteArray("{}") << copyFailed << 1;

        QTest::newRow("read 200") << "getTechmapDetails" << 200 << mapJson << "Success" << 1;
        QTest::newRow("read 404") << "getTechmapDetails" << 404 << QByteArray("{}") << getFailed << 1;
        QTest::newRow("read 200 bad stage") << "getTechmapDetails" << 200 << mapWithBadStage << getFailed << 1;
        QTest::newRow("read 200 truncated") << "getTechmapDetails" << 200 << truncatedJson << getFailed << 1;
        QTest::newRow("read 200 empty") << "getTechmapDetails" << 200 << QByteArray() << getFailed << 1;

        QTest::newRow("patch 200") << "patchTechmapDetails" << 200 << mapJson << "Success" << 1;
        // The reverse of the copy: here 200 is the success and 201 with a readable map is a
        // failure.
        QTest::newRow("patch 201") << "patchTechmapDetails" << 201 << mapJson << patchFailed << 1;
        QTest::newRow("patch 200 bad stage") << "patchTechmapDetails" << 200 << mapWithBadStage << patchFailed << 1;

        QTest::newRow("list 200") << "fetchTechmaps" << 200 << "{\"techmaps\": [" + listedMap + "]}" << "Success 1" << 1;
        QTest::newRow("list 200 empty") << "fetchTechmaps" << 200 << QByteArray(R"({"techmaps": []})") << "Success 0" << 1;
        // A missing key and a null one give the same result, the invalid format. An object under
        // the key, two rows on, is the list's server error instead.
        QTest::newRow("list 200 without techmaps") << "fetchTechmaps" << 200 << QByteArray("{}") << invalidFormat << 1;
        QTest::newRow("list 200 techmaps null") << "fetchTechmaps" << 200 << QByteArray(R"({"techmaps": null})")
                                                << invalidFormat << 1;
        QTest::newRow("list 200 techmaps an object") << "fetchTechmaps" << 200 << QByteArray(R"({"techmaps": {}})")
                                                     << listFailed << 1;
        // The entry has an id but no name. The whole list fails; the entry is not skipped to give
        // "Success 0".
        QTest::newRow("list 200 map without name") << "fetchTechmaps" << 200
                                                   << QByteArray(R"({"techmaps": [{"id": "m1"}]})") << listFailed << 1;
        QTest::newRow("list 200 not json") << "fetchTechmaps" << 200 << notJson << invalidFormat << 1;
        // The body would be a good empty list with 200, so this row shows that the status is
        // looked at and not just the body.
        QTest::newRow("list 404") << "fetchTechmaps" << 404 << QByteArray(R"({"techmaps": []})") << invalidFormat << 1;
        QTest::newRow("list 500") << "fetchTechmaps" << 500 << QByteArray("{}") << invalidFormat << 1;
    }

    void statusTable()
    {
        checkStatusTableRow(*_farm, routeOf, [&](const QString &operation) { return runOperation(operation, repository()); });
    }

    void cancellation_data()
    {
        // Just the two operations to which runOperation hands the token.
        QTest::addColumn<QString>("operation");
        QTest::newRow("copy") << "copyTechmap";
        QTest::newRow("patch") << "patchTechmapDetails";
    }

    // The cancellation reaches the repository as a raised failure: one request, no retry.
    void cancellation()
    {
        QFETCH(QString, operation);
        const Route route = routeOf(operation);
        // The five seconds keep the reply outstanding while the token is cancelled. Its 201 is
        // used for the patch too, although a patch succeeds with 200, because the reply is not
        // meant to be read.
        _farm->backend.on(route.method, route.path, FakeReply::raw(201, mapJson, "application/json").delayed(5s));
        CancelToken token;
        Started<QString> started(runOperation(operation, repository(), token));
        // Waits until the request has arrived. Cancelling earlier could end the operation before
        // anything was sent, and the count of one request below would not hold.
        QVERIFY(QTest::qWaitFor([&] { return !_farm->backend.requests().isEmpty(); }));

        // runOperation received the token by value, so the test relies on copies sharing their
        // cancelled state.
        token.cancel(QStringLiteral("page closed"));

        QVERIFY(started.wait());
        // The expected text carries a general message; the reason "page closed" does not appear in
        // it.
        QCOMPARE(started.value(), QStringLiteral("TechmapRequestCancelled Request cancelled"));
        // A repeat that was still waiting for its delay would show up as a pending timer, even
        // though no second request had been sent yet.
        QCOMPARE(_farm->clock.pendingTimerCount(), 0);
        QCOMPARE(_farm->backend.requests().size(), 1);
    }

    void selectionQuery_data()
    {
        using Query = QList<std::pair<QString, QString>>;
        QTest::addColumn<std::optional<QString>>("company");
        QTest::addColumn<std::optional<QString>>("crop");
        QTest::addColumn<Query>("query");
        // Pairs are compared as a list, so their order counts: crop, variety, company, technology.
        // The technology is expected although the test passes none.
        QTest::newRow("all given") << std::optional<QString>("c1") << std::optional<QString>("cr1")
                                   << Query{{"crop_id", "cr1"}, {"variety_id", "v1"}, {"company_id", "c1"}, {"technology", "soil"}};
        // Empty optionals must leave their parameters out altogether; sending crop_id with an
        // empty value would fail the comparison.
        QTest::newRow("variety only") << std::optional<QString>() << std::optional<QString>()
                                      << Query{{"variety_id", "v1"}, {"technology", "soil"}};
    }

    void selectionQuery()
    {
        using Query = QList<std::pair<QString, QString>>;
        QFETCH(std::optional<QString>, company);
        QFETCH(std::optional<QString>, crop);
        // The alias is needed here: QFETCH is a macro, and the comma inside the pair's type would
        // be taken as a separator between its arguments.
        QFETCH(Query, query);
        _farm->backend.on("GET", selectionPath, FakeReply::raw(200, R"({"techmaps": []})", "application/json"));

        runTask(repository().fetchTechmaps(company, crop, u"v1"_qs));

        QCOMPARE(_farm->backend.requests().first().query, query);
    }

    // The map's id travels twice, in the path and as techmap_id in the query, while the target
    // company c9 of a copy goes in the JSON body.
    void requestsSent()
    {
        _farm->backend.on("POST", copyPath, FakeReply::raw(201, mapJson, "application/json"));
        _farm->backend.on("PUT", mapPath, FakeReply::raw(200, mapJson, "application/json"));

        const auto copied = runTask(repository().copyTechmap(u"m1"_qs, u"c9"_qs));
        runTask(repository().patchTechmapDetails(u"m1"_qs, std::nullopt, patch()));

        // Checked before value() is read, so a failed copy stops the test here.
        QVERIFY(copied.isSuccess());
        QCOMPARE(copied.value().id, u"m1"_qs);
        const RecordedRequest copy = _farm->backend.requestsTo("POST", copyPath).first();
        QCOMPARE(copy.queryValue(u"techmap_id"_qs), u"m1"_qs);
        QCOMPARE(copy.json(), QJsonValue(QJsonObject{{"company_id", "c9"}}));
        const RecordedRequest patched = _farm->backend.requestsTo("PUT", mapPath).first();
        QCOMPARE(patched.queryValue(u"techmap_id"_qs), u"m1"_qs);
        QCOMPARE(patched.json(), QJsonValue(patch().toJson()));
    }
};

ZELVANE_TEST_MAIN(TechmapsTest)

} // namespace techmaps_test

#include "techmaps_test.moc"
