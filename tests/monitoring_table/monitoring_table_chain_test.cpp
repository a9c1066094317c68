/*
 * Drives the monitoring table's repository and provider over HTTP against a scripted backend, and
 * checks both what is sent and which outcome comes back. A test scripts an answer for a route,
 * builds a repository whose retries run on a manual clock, runs an operation, and reads the
 * requests the backend recorded. Operations are picked by short names, which have to agree between
 * the route lookup, the runner and the data rows. Outcomes are compared as text, the failure's
 * type followed by its message. The week in use is held as Monday to Sunday, while the wire
 * carries the day after Sunday as its end.
 */
#include "async_test.h"
#include "backend_fixture.h"
#include "monitoring_fixtures.h"
#include "reply_table.h"
#include "test_main.h"

#include "common/data/url.h"
#include "inner_page/monitoring_table/domain/monitoring_table_repository.h"
#include "platform/async/manual_clock.h"

#include <QApplication>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace monitoring_table_chain_test {

using namespace monitoring_fixtures;
using namespace std::chrono_literals;

namespace {

const QString tablesPath = QStringLiteral("/farm/api/v1/monitoring-tables");
const QString readPath = QStringLiteral("/farm/api/v1/sections/s1/monitoring-table");
const QString tablePath = tablesPath + u"/t1"_qs;
const QString valuePath = tablePath + u"/parameters/leaf_length_cm/entries/2025-03-04"_qs;
const QString keyDatePath = tablePath + u"/key-dates/sowing_date"_qs;
const QString entryPath = valuePath + u"/images"_qs;
const QString refreshPath = QStringLiteral("/auth/api/v1/users/refresh");

const QDate monday(2025, 3, 3);
const QDate sunday(2025, 3, 9);

// Raw bytes rather than an object, because statusTable feeds this body through the same column as
// bodies that are no table at all, such as "null" or "[]".
QByteArray tableJson()
{
    return QJsonDocument(table("2025-03-03", "2025-03-10", {"leaf_length_cm"})).toJson(QJsonDocument::Compact);
}

// The names are the ones run() understands. A name missing here gives a default-made Route, while
// run() takes a name it doesn't know for the entry, so a new operation has to be added in both
// places.
Route routeOf(const QString &operation)
{
    static const QHash<QString, Route> routes{
        {"read", {"GET", readPath}},         {"value", {"POST", valuePath}},   {"keyDate", {"POST", keyDatePath}},
        {"create", {"POST", tablesPath}},    {"parameters", {"PUT", tablePath}}, {"entry", {"POST", entryPath}},
    };
    return routes.value(operation);
}

// Both ends are days of the week itself. In a request the end moves one day on: 9 March here is
// sent as to_date 2025-03-10.
MonitoringRange week()
{
    return {monday, sunday};
}

} // namespace

class MonitoringTableChainTest : public BackendTestCase {
    Q_OBJECT

public:
    MonitoringTableChainTest()
        : BackendTestCase(true)
    {
    }

private:
    // A member, not a local, because the retry options hold its address and a running task may
    // still use it after repository() has returned.
    ManualClock _clock;

    // Keeps the provider's own retry rules, so the request counts in the rows test those, and
    // replaces just the sources of time and chance. With the random number fixed at 0.5, a wait
    // derived from it is the same in each run.
    MonitoringTableRepository repository()
    {
        RetryOptions options = MonitoringTableProvider::defaultRetryOptions();
        options.clock = &_clock;
        options.random = [] { return 0.5; };
        return MonitoringTableRepository(MonitoringTableProvider(_fixture->api().httpClient(), options));
    }

    FakeBackend &backend() { return _fixture->backend; }

    // A plain function that hands back the task of outcomeOf, not a coroutine. The local
    // repository is therefore destroyed on return, while the task may still wait for its reply, so
    // an operation has to carry what it needs in its own task.
    QCoro::Task<QString> run(QString operation, std::optional<CancelToken> token = std::nullopt)
    {
        const MonitoringTableRepository chain = repository();
        if (operation == u"read")
            return outcomeOf(chain.retrieveMonitoringTable(monday, u"s1"_qs, std::nullopt, sunday));
        if (operation == u"value")
            return outcomeOf(chain.updateMonitoringTableParameterValue(
                QDate(2025, 3, 4), u"t1"_qs, u"leaf_length_cm"_qs,
                UpdateMonitoringTableParameterValueRequest{u"12"_qs, week(), std::nullopt}));
        if (operation == u"keyDate")
            return outcomeOf(chain.updateMonitoringTableKeyDate(u"t1"_qs, u"sowing_date"_qs,
                                                                UpdateMonitoringTableKeyDateRequest{monday, week()}));
        if (operation == u"create")
            return outcomeOf(chain.createMonitoringTable(
                CreateMonitoringTableRequest{u"s1"_qs, {u"leaf_length_cm"_qs}, {u"sowing_date"_qs}, std::nullopt}));
        if (operation == u"parameters")
            return outcomeOf(chain.updateMonitoringTableParameters(
                u"t1"_qs, UpdateMonitoringTableParametersRequest{{u"leaf_length_cm"_qs}, {}, week()}));
        // Reached by "entry" and by any name not matched above. This is the one operation that
        // passes the cancel token on; for the others a token given to run() has no effect.
        UpdateMonitoringTableParameterEntryRequest request;
        request.comment = QStringLiteral("ok");
        request.range = week();
        return outcomeOf(chain.updateMonitoringTableParameterEntry(u"t1"_qs, u"leaf_length_cm"_qs, QDate(2025, 3, 4),
                                                                   request, std::move(token)));
    }

private slots:
    // A row gives the operation, the scripted status and body, the outcome's text and the number
    // of requests the backend has to see. That last number tells a failure reported at once from
    // one reported after retries.
    void statusTable_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests");
        const QByteArray table = tableJson();
        QTest::newRow("read 200") << "read" << 200 << table << "Success" << 1;
        QTest::newRow("read 201") << "read" << 201 << table << "Success" << 1;
        // The same body means different things by operation: on a read, null says there is no
        // table yet and has an outcome of its own, while after a value update it counts as a
        // server error.
        QTest::newRow("read null body is not found")
            << "read" << 200 << QByteArray("null") << "MonitoringTableNotFound Таблица мониторинга не найдена" << 1;
        QTest::newRow("read a list")
            << "read" << 200 << QByteArray("[]") << "MonitoringTableInvalidResponse Некорректный ответ сервера" << 1;
        QTest::newRow("read not json")
            << "read" << 200 << notJson << "MonitoringTableInvalidResponse Некорректный ответ сервера" << 1;
        // Well-formed JSON is not enough: an object without the week's dates is refused as
        // unreadable, like a list or text that is not JSON.
        QTest::newRow("read without dates")
            << "read" << 200 << QByteArray(R"({"id": "t1"})") << "MonitoringTableInvalidResponse Некорректный ответ сервера" << 1;
        QTest::newRow("read 404")
            << "read" << 404 << QByteArray("{}") << "MonitoringTableServerError Ошибка при получении таблицы мониторинга" << 1;
        QTest::newRow("read 503 sent once")
            << "read" << 503 << QByteArray("{}") << "MonitoringTableServerError Ошибка при получении таблицы мониторинга" << 1;
        QTest::newRow("value 201") << "value" << 201 << table << "Success" << 1;
        QTest::newRow("value null body is a server error")
            << "value" << 200 << QByteArray("null")
            << "MonitoringTableServerError Ошибка при обновлении значения таблицы мониторинга" << 1;
        QTest::newRow("value 502 sent once")
            << "value" << 502 << QByteArray("{}")
            << "MonitoringTableServerError Ошибка при обновлении значения таблицы мониторинга" << 1;
        QTest::newRow("key date 422")
            << "keyDate" << 422 << QByteArray("{}") << "MonitoringTableServerError Ошибка при обновлении даты таблицы мониторинга" << 1;
        QTest::newRow("create 201") << "create" << 201 << table << "Success" << 1;
        // A failing server may have made the table or stored the entry: not sent again.
        QTest::newRow("create 502 once")
            << "create" << 502 << QByteArray("{}") << "MonitoringTableServerError Ошибка при создании таблицы мониторинга" << 1;
        QTest::newRow("create 400 not repeated")
            << "create" << 400 << QByteArray("{}") << "MonitoringTableServerError Ошибка при создании таблицы мониторинга" << 1;
        // The one operation in these rows that is sent again. It is a PUT, which HTTP defines as
        // idempotent, so repeating it leaves the same settings behind; the POSTs above and below
        // stop after one request.
        QTest::newRow("parameters 502 three times")
            << "parameters" << 502 << QByteArray("{}")
            << "MonitoringTableServerError Ошибка при обновлении параметров таблицы мониторинга" << 3;
        QTest::newRow("entry 200") << "entry" << 200 << table << "Success" << 1;
        QTest::newRow("entry 503 once")
            << "entry" << 503 << QByteArray("{}")
            << "MonitoringTableServerError Ошибка при обновлении фотофиксации таблицы мониторинга" << 1;
    }

    void statusTable()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        // One answer is scripted even where three requests are expected, as in the row for the 502
        // on the parameters.
        const ReplyRow row{.route = routeOf(operation), .answers = {scripted(status, body)}, .expected = expected,
                           .requests = requests};
        // The call is wrapped in a lambda so that nothing is sent before checkReplyRow runs it.
        // runOnClock gets the same clock as the retry options, so the pauses between attempts
        // belong to manual time.
        checkReplyRow(backend(), row, [&] { return runOnClock(run(operation), _clock).value; });
    }

    // A 401 on the read and on the creation goes through the token refresh and is sent again.
    void unauthorisedIsRefreshed_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("read") << "read";
        QTest::newRow("create") << "create";
        QTest::newRow("value") << "value";
    }

    void unauthorisedIsRefreshed()
    {
        QFETCH(QString, operation);
        const Route route = routeOf(operation);
        // The answers are used in order: the first request gets the 401 and the repeated one gets
        // the table.
        backend().on(route.method, route.path, QList<FakeReply>{FakeReply::json(401, QJsonObject()),
                                                                FakeReply::json(200, table("2025-03-03", "2025-03-10", {}))});
        backend().on("POST", refreshPath, FakeReply::json(201, QJsonObject{{"access_token", secret("new-access")}}));
        QCOMPARE(runOnClock(run(operation), _clock).value, u"Success"_qs);
        int sent = 0;
        // The refresh is recorded as a request too, so the count is limited to the operation's own
        // path: one refused and one repeated make 2.
        for (const RecordedRequest &request : backend().requests())
            sent += request.path == route.path ? 1 : 0;
        QCOMPARE(sent, 2);
        // A refresh that worked must not end the session.
        QCOMPARE(_fixture->sessionEnds, 0);
    }

    // The "to" column is the last day shown, and the expected to_date is the day after it: 4
    // January 2026 becomes 2026-01-05, with the year carried over. An empty sector id is left out
    // of the query just like a missing one.
    void readQuery_data()
    {
        QTest::addColumn<std::optional<QString>>("sector");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no sector") << std::optional<QString>() << monday << sunday
                                   << "from_date=2025-03-03&to_date=2025-03-10";
        QTest::newRow("empty sector") << std::optional<QString>(u""_qs) << monday << sunday
                                      << "from_date=2025-03-03&to_date=2025-03-10";
        QTest::newRow("sector") << std::optional<QString>(u"sc1"_qs) << monday << sunday
                                << "from_date=2025-03-03&to_date=2025-03-10&sector_id=sc1";
        QTest::newRow("over the new year") << std::optional<QString>() << QDate(2025, 12, 29) << QDate(2026, 1, 4)
                                           << "from_date=2025-12-29&to_date=2026-01-05";
        // The day the clocks go forward in much of Europe: a calendar day, not 86,400 s.
        QTest::newRow("over a clock change") << std::optional<QString>() << QDate(2025, 3, 24) << QDate(2025, 3, 30)
                                             << "from_date=2025-03-24&to_date=2025-03-31";
    }

    void readQuery()
    {
        QFETCH(std::optional<QString>, sector);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, expected);
        // The table served is the one of 3 March for each row, whatever dates were asked for,
        // because this test looks at the request and drops the outcome.
        backend().on("GET", readPath, FakeReply::json(200, table("2025-03-03", "2025-03-10", {})));
        const MonitoringTableRepository chain = repository();
        runTask(outcomeOf(chain.retrieveMonitoringTable(from, u"s1"_qs, sector, to)));
        QCOMPARE(backend().requests().size(), 1);
        QStringList pairs;
        // Joined in the order sent, so the comparison also fixes the order of the parameters:
        // from_date, to_date, then sector_id.
        for (const auto &[key, value] : backend().requests().first().query)
            pairs.append(key + u'=' + value);
        QCOMPARE(pairs.join(u'&'), expected);
    }

    void writeBodies()
    {
        const QString custom = QStringLiteral("custom_parameters__Brix level");
        // The space in a grower's own parameter name must become %20 in the URL. The backend
        // records the path decoded, which is why the route below is scripted with the plain space.
        QVERIFY(Url::monitoringTableEntryByDay(u"t1"_qs, custom, u"2025-03-04"_qs).endsWith(
            u"/parameters/custom_parameters__Brix%20level/entries/2025-03-04"_qs));
        const QString customPath = tablePath + u"/parameters/"_qs + custom + u"/entries/2025-03-04"_qs;
        backend().on("POST", customPath, FakeReply::json(200, table("2025-03-03", "2025-03-10", {})));
        const MonitoringTableRepository chain = repository();
        runTask(outcomeOf(chain.updateMonitoringTableParameterValue(
            QDate(2025, 3, 4), u"t1"_qs, custom, UpdateMonitoringTableParameterValueRequest{u"7"_qs, week(), std::nullopt})));
        runTask(outcomeOf(chain.updateMonitoringTableParameterValue(
            QDate(2025, 3, 4), u"t1"_qs, custom,
            UpdateMonitoringTableParameterValueRequest{u""_qs, week(), u"manual"_qs})));
        QCOMPARE(backend().requests().size(), 2);
        QCOMPARE(backend().requests()[0].path, customPath);
        // The whole object is compared, so a source_type key sent although none was given would
        // fail here. The second request does give one and has to carry it.
        QCOMPARE(backend().requests()[0].json().toObject(),
                 (QJsonObject{{"value", "7"}, {"from_date", "2025-03-03"}, {"to_date", "2025-03-10"}}));
        QCOMPARE(backend().requests()[1].json().toObject().value(u"source_type").toString(), u"manual"_qs);
        QCOMPARE(backend().requests()[1].json().toObject().value(u"value").toString(), u""_qs);

        // An empty sector id is dropped from the creation body, as it is from the read's query;
        // the request after it shows that a real one is kept.
        const QJsonObject create =
            CreateMonitoringTableRequest{u"s1"_qs, {u"a"_qs}, {}, u""_qs}.toJson();
        QVERIFY(!create.contains(u"sector_id"));
        const CreateMonitoringTableRequest withSector{u"s1"_qs, {}, {}, u"sc1"_qs};
        QCOMPARE(withSector.toJson().value(u"sector_id").toString(), u"sc1"_qs);
        // The key date lies outside the week it is sent with: 2 January 2025 goes out unchanged,
        // and only the week's end moves on, from 4 to 5 January 2026.
        const UpdateMonitoringTableKeyDateRequest overNewYear{QDate(2025, 1, 2), {QDate(2025, 12, 29), QDate(2026, 1, 4)}};
        QCOMPARE(overNewYear.toJson(),
                 (QJsonObject{{"value", "2025-01-02"}, {"from_date", "2025-12-29"}, {"to_date", "2026-01-05"}}));
    }

    void entryForm()
    {
        backend().on("POST", entryPath, FakeReply::json(200, table("2025-03-03", "2025-03-10", {})));
        // The directory and its file are deleted when this goes out of scope, so the uploads have
        // to finish inside this test; runTask waits for both.
        QTemporaryDir dir;
        QFile picture(dir.filePath(u"leaf.jpg"_qs));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write("jpeg");
        picture.close();
        const MonitoringTableRepository chain = repository();
        UpdateMonitoringTableParameterEntryRequest bare;
        bare.comment = QStringLiteral("ok");
        bare.range = week();
        runTask(outcomeOf(chain.updateMonitoringTableParameterEntry(u"t1"_qs, u"leaf_length_cm"_qs, QDate(2025, 3, 4), bare)));
        UpdateMonitoringTableParameterEntryRequest full = bare;
        full.keptImageUrls = {u"https://cdn/a.jpg"_qs};
        full.newImages = {UniversalFile::fromMobile(picture.fileName())};
        runTask(outcomeOf(chain.updateMonitoringTableParameterEntry(u"t1"_qs, u"leaf_length_cm"_qs, QDate(2025, 3, 4), full)));
        QCOMPARE(backend().requests().size(), 2);
        // Writes a file part as name:filename and any other part as its name alone, so one string
        // shows the parts, their order and which of them are files, for example
        // "new_images:leaf.jpg".
        const auto names = [](const QList<MultipartPart> &parts) {
            QStringList list;
            for (const MultipartPart &part : parts)
                list.append(QString::fromLatin1(part.name) + (part.isFile() ? u":"_qs + QString::fromLatin1(part.fileName) : QString()));
            return list.join(u',');
        };
        // Without kept or new images the form has no image parts at all, rather than empty ones.
        QCOMPARE(names(backend().requests()[0].multipartParts()), u"comment,from_date,to_date"_qs);
        QCOMPARE(names(backend().requests()[1].multipartParts()),
                 u"comment,from_date,to_date,image_urls,new_images:leaf.jpg"_qs);
        // Index 2 is to_date by the order just checked; the form carries the same exclusive end as
        // the JSON bodies.
        QCOMPARE(backend().requests()[1].multipartParts()[2].body, QByteArray("2025-03-10"));
    }

    void cancelledEntry()
    {
        // The two seconds keep the reply away long enough for the cancel to meet a request that is
        // still open.
        backend().on("POST", entryPath, FakeReply::json(200, table("2025-03-03", "2025-03-10", {})).delayed(2s));
        CancelToken token;
        const Started<QString> running(run(u"entry"_qs, token));
        // Cancelling before the backend has recorded the request would test a call that was never
        // sent, so the test first waits for it to arrive.
        QVERIFY(QTest::qWaitFor([&] { return backend().requests().size() == 1; }, zelvane_tests::patientWaitMs));
        token.cancel(QStringLiteral("dialog closed"));
        QVERIFY(QTest::qWaitFor([&] { return running.done(); }, zelvane_tests::patientWaitMs));
        QCOMPARE(running.value(), u"MonitoringTableCancelled Запрос был отменен"_qs);
        // Still one request: a cancelled upload is not taken for a failure worth repeating.
        QCOMPARE(backend().requests().size(), 1);
    }
};

ZELVANE_TEST_MAIN(MonitoringTableChainTest)

} // namespace monitoring_table_chain_test

#include "monitoring_table_chain_test.moc"
