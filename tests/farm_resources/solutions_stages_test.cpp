/*
 * Checks saving and deleting recipes and saving stages: which statuses each call accepts, what it
 * reports on failure, how it reacts to its cancel token and what it sends. All tests reach the
 * repositories through run, which passes the current farm's client and retry options to
 * runOperation. The table rows cover finished requests, whereas the cancellation test stops one in
 * flight. The models built by recipe and stage are used both for sending and for the expected
 * bodies, so the two cannot drift apart.
 */
#include "async_test.h"
#include "farm_fixture.h"
#include "test_main.h"
#include "../models/model_fixtures.h"
#include "../models/record_fixtures.h"

#include "common/domain/solutions/solutions_repository.h"
#include "common/domain/stages/stages_repository.h"

#include <QApplication>

namespace solutions_stages_test {

using namespace std::chrono_literals;

namespace {

const QString solutionsPath = QStringLiteral("/farm/api/v1/solutions");
// Built from solutionsPath, which must therefore stay above it.
const QString solutionPath = solutionsPath + u"/r1"_qs;
const QString stagePath = QStringLiteral("/farm/api/v1/stages/st1");

// A complete recipe reply with one field spoiled: "tanks" is the number 5. The rest stays valid,
// so a read error can be traced to this field.
const QByteArray badSolution = compactJson(with(jsonObject(solutionReply), QStringLiteral("tanks"), 5));
// Likewise a valid stage reply except for "duration_days", which holds text.
const QByteArray badStage = compactJson(with(jsonObject(stageReply), QStringLiteral("duration_days"), "three weeks"));

// Names the route to script; the ids "r1" and "st1" repeat the ones passed in runOperation.
Route routeOf(const QString &operation)
{
    static const QHash<QString, Route> routes{
        {"createSolution", {"POST", solutionsPath}},
        {"updateSolution", {"PUT", solutionPath}},
        {"deleteSolution", {"DELETE", solutionPath}},
        {"updateStage", {"PUT", stagePath}},
    };
    return routes.value(operation);
}

// Gives equal recipes on every call, which lets requestsSent compare the sent body with a second,
// separately built one.
CreateSolutionModel recipe()
{
    CreateSolutionModel model;
    model.stageId = u"st1"_qs;
    model.name = u"Bloom mix"_qs;
    return model;
}

StageModel stage()
{
    return StageModel::fromJson(jsonObject(stageReply));
}

// Calls the repository method that belongs to the name and reduces its result to text. A token
// left out means the call cannot be cancelled from the test.
QCoro::Task<QString> runOperation(QString operation, HttpClient *client, RetryOptions options,
                                  std::optional<CancelToken> token = {})
{
    const SolutionsRepository solutions{SolutionsProvider(*client, options)};
    // Creation is called without the token, which is why the cancellation table has no row for it.
    if (operation == u"createSolution")
        return outcomeOf(solutions.createSolution(recipe()));
    if (operation == u"updateSolution")
        return outcomeOf(solutions.updateSolution(u"r1"_qs, recipe(), token));
    if (operation == u"deleteSolution")
        return outcomeOf(solutions.deleteSolution(u"r1"_qs, token));
    // Every name other than the three recipe operations ends here as a stage save.
    const StagesRepository stages{StagesProvider(*client, options)};
    return outcomeOf(stages.updateStage(u"st1"_qs, stage(), token));
}

} // namespace

class SolutionsStagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FarmFixture> _farm;

    // Ties an operation to the farm of the current test; valid only after init has created it.
    QCoro::Task<QString> run(const QString &operation, std::optional<CancelToken> token = {})
    {
        return runOperation(operation, &_farm->client(), _farm->retryOptions(), std::move(token));
    }

private slots:
    // Runs before each test and each table row, so request counts start again with every row.
    void init() { _farm = std::make_unique<FarmFixture>(); }
    void cleanup() { _farm.reset(); }

    void statusTable_data()
    {
        addStatusColumns();

        const QString createFailed = QStringLiteral("SolutionServerError Ошибка при создании раствора");
        const QString updateFailed = QStringLiteral("SolutionServerError Ошибка при обновлении раствора");
        QTest::newRow("create 201") << "createSolution" << 201 << solutionReply << "Success" << 1;
        // The body is one that cannot be read, yet the outcome is the general failure and not
        // SolutionInvalidResponse. This shows that creation checks for 201 before it reads the
        // body.
        QTest::newRow("create 200, not read") << "createSolution" << 200 << badSolution << createFailed << 1;
        // The same body under the accepted status does get read, and gives the other error.
        QTest::newRow("create 201 tanks of the wrong type") << "createSolution" << 201 << badSolution
                                                            << "SolutionInvalidResponse" << 1;
        QTest::newRow("create 201 not json") << "createSolution" << 201 << notJson << "SolutionInvalidResponse" << 1;
        QTest::newRow("create 400") << "createSolution" << 400 << QByteArray("{}") << createFailed << 1;
        // One request is expected. The row is run through any retry waits, so a repeated creation
        // would show up in the count; repeating it could create a second recipe.
        QTest::newRow("create 503, not repeated") << "createSolution" << 503 << QByteArray("{}") << createFailed << 1;

        QTest::newRow("update 200") << "updateSolution" << 200 << solutionReply << "Success" << 1;
        // Updating succeeds with 200 and not with 201, the reverse of creation.
        QTest::newRow("update 201") << "updateSolution" << 201 << solutionReply << updateFailed << 1;
        QTest::newRow("update 503 with its body") << "updateSolution" << 503 << QByteArray(R"({"detail": "busy"})")
                                                  << updateFailed << 1;
        QTest::newRow("update 505 refused") << "updateSolution" << 505 << QByteArray("{}") << updateFailed << 1;
        QTest::newRow("update 200 truncated") << "updateSolution" << 200 << truncatedJson << "SolutionInvalidResponse" << 1;

        QTest::newRow("delete 204") << "deleteSolution" << 204 << QByteArray() << "Success" << 1;
        // Only 204 confirms a deletion.
        QTest::newRow("delete 200") << "deleteSolution" << 200 << QByteArray("{}")
                                    << "SolutionServerError Ошибка при удалении раствора" << 1;

        const QString stageFailed = QStringLiteral("StageServerError Ошибка при обновлении этапа");
        const QString stageInvalid = QStringLiteral("StageInvalidResponse Неверный формат данных");
        QTest::newRow("stage 200") << "updateStage" << 200 << stageReply << "Success" << 1;
        QTest::newRow("stage 201") << "updateStage" << 201 << stageReply << stageFailed << 1;
        QTest::newRow("stage 500 accepted, then refused") << "updateStage" << 500 << QByteArray("{}") << stageFailed << 1;
        QTest::newRow("stage 502, not repeated") << "updateStage" << 502 << QByteArray("{}") << stageFailed << 1;
        QTest::newRow("stage 200 duration of the wrong type") << "updateStage" << 200 << badStage << stageInvalid << 1;
        QTest::newRow("stage 200 not json") << "updateStage" << 200 << notJson << stageInvalid << 1;
        // A list is valid JSON but no stage, and is reported as the general failure, while the
        // text that is not JSON in the row above gives stageInvalid.
        QTest::newRow("stage 200 a list") << "updateStage" << 200 << QByteArray("[]") << stageFailed << 1;
    }

    void statusTable()
    {
        checkStatusTableRow(*_farm, routeOf, [&](const QString &operation) { return run(operation); });
    }

    // A recipe save or deletion stopped by its token reports "cancelled", a stage save its
    // own cancelled kind; neither is repeated.
    void cancellation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("update recipe") << "updateSolution" << "SolutionServerError cancelled";
        QTest::newRow("delete recipe") << "deleteSolution" << "SolutionServerError cancelled";
        QTest::newRow("save stage") << "updateStage" << "StageRequestCancelled RequestCancelled";
    }

    // The order matters: script a slow answer, start the call, wait until the request has arrived,
    // cancel, then check the outcome.
    void cancellation()
    {
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        const Route route = routeOf(operation);
        // The 5 s delay keeps the answer away, so that the request is still open when the token is
        // cancelled.
        _farm->backend.on(route.method, route.path, FakeReply::json(200, QJsonObject()).delayed(5s));
        CancelToken token;
        Started<QString> started(run(operation, token));
        // Without this wait the token could be cancelled before anything was sent, and the test
        // would no longer cover a request in flight.
        QVERIFY(QTest::qWaitFor([&] { return !_farm->backend.requests().isEmpty(); }));

        token.cancel(QStringLiteral("newer save"));

        QVERIFY(started.wait());
        QCOMPARE(started.value(), expected);
        // No timer may be left on the manual clock: a pending one would mean that a repeat had
        // been scheduled after the cancellation.
        QCOMPARE(_farm->clock.pendingTimerCount(), 0);
        // The request seen before the cancellation stays the only one.
        QCOMPARE(_farm->backend.requests().size(), 1);
    }

    void requestsSent()
    {
        // All three routes are scripted first with the status their call accepts, so that each
        // call ends after a single request.
        _farm->backend.on("PUT", stagePath, FakeReply::raw(200, stageReply, "application/json"));
        _farm->backend.on("PUT", solutionPath, FakeReply::raw(200, solutionReply, "application/json"));
        _farm->backend.on("DELETE", solutionPath, FakeReply::empty(204));

        runTask(run(QStringLiteral("updateStage")));
        runTask(run(QStringLiteral("updateSolution")));
        runTask(run(QStringLiteral("deleteSolution")));

        const RecordedRequest stageSave = _farm->backend.requestsTo("PUT", stagePath).first();
        QCOMPARE(stageSave.queryValue(u"stage_id"_qs), u"st1"_qs);
        // A stage save sends the form made by toPatch, while the recipe below is sent as its
        // toJson.
        QCOMPARE(stageSave.json(), QJsonValue(stage().toPatch()));
        const RecordedRequest recipeSave = _farm->backend.requestsTo("PUT", solutionPath).first();
        QCOMPARE(recipeSave.queryValue(u"solution_id"_qs), u"r1"_qs);
        QCOMPARE(recipeSave.json(), QJsonValue(recipe().toJson()));
        QCOMPARE(_farm->backend.requestsTo("DELETE", solutionPath).first().queryValue(u"solution_id"_qs), u"r1"_qs);
    }
};

ZELVANE_TEST_MAIN(SolutionsStagesTest)

} // namespace solutions_stages_test

#include "solutions_stages_test.moc"
