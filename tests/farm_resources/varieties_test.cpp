/*
 * Checks the variety search against a fake backend: which replies count as a page, what query a
 * page sends, and which search a cancellation stops. The search coroutine reduces a result to
 * text, the outcome followed by the titles, so that the order and completeness of a page can be
 * compared as one string. The cancellation test runs two searches at once and tells them apart by
 * their query text, which also sets how long the backend delays each reply.
 */
#include "async_test.h"
#include "farm_fixture.h"
#include "test_main.h"

#include "common/domain/varieties/varieties_repository.h"

#include <QApplication>

namespace varieties_test {

using namespace std::chrono_literals;

namespace {

const QString varietiesPath = QStringLiteral("/farm/api/v1/varieties");
const Route searchRoute{"GET", varietiesPath};

// Takes its arguments by value because a coroutine may resume after the caller's temporaries are
// gone. Each title is added after a blank, so Roma and Alpha give "Success Roma Alpha"; an empty
// page gives plain "Success", and a failure adds no titles.
QCoro::Task<QString> search(VarietiesRepository repository, QString text, int offset = 0)
{
    auto pending = repository.getVarieties(text, offset);
    const auto result = co_await std::move(pending);
    QString titles;
    if (result.isSuccess()) {
        for (const VarietyModel &variety : result.value())
            titles += u' ' + variety.title;
    }
    co_return outcome(result) + titles;
}

} // namespace

class VarietiesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FarmFixture> _farm;

    VarietiesRepository repository() { return VarietiesRepository(VarietiesProvider(_farm->client(), _farm->retryOptions())); }

private slots:
    void init() { _farm = std::make_unique<FarmFixture>(); }
    void cleanup() { _farm.reset(); }

    // A reply that is no page of varieties is the invalid response; a page with a variety
    // that cannot be read is the server error, and never a part of the page.
    void statusTable_data()
    {
        addStatusColumns();

        const QString invalid = QStringLiteral("VarietyInvalidResponse Неверный формат ответа от сервера");
        const QString failed = QStringLiteral("VarietyServerError Ошибка при получении сортов");
        // The ids and titles are both out of alphabetical order, so sorting by either would give
        // "Success Alpha Roma" and fail. The second variety has no crop_id and must still be read.
        QTest::newRow("200 in the backend's order") << "getVarieties"
            << 200 << QByteArray(R"([{"id": "v2", "title": "Roma", "crop_id": "c1"}, {"id": "v1", "title": "Alpha"}])")
            << "Success Roma Alpha" << 1;
        QTest::newRow("200 empty") << "getVarieties" << 200 << QByteArray("[]") << "Success" << 1;
        QTest::newRow("200 an object") << "getVarieties" << 200 << QByteArray(R"({"varieties": []})") << invalid << 1;
        // The first variety is readable, yet the expected text has no Roma in it.
        QTest::newRow("200 a variety without title") << "getVarieties"
            << 200 << QByteArray(R"([{"id": "v2", "title": "Roma"}, {"id": "v1"}])") << failed << 1;
        QTest::newRow("200 title of the wrong type") << "getVarieties" << 200 << QByteArray(R"([{"id": "v1", "title": 7}])") << failed << 1;
        QTest::newRow("200 not json") << "getVarieties" << 200 << notJson << invalid << 1;
        QTest::newRow("200 truncated") << "getVarieties" << 200 << QByteArray("[{\"id\": \"v1\", \"ti") << invalid << 1;
        // With 200 this body is the empty page, so the status decides here.
        QTest::newRow("404") << "getVarieties" << 404 << QByteArray("[]") << invalid << 1;
        QTest::newRow("503, not repeated") << "getVarieties" << 503 << QByteArray("[]") << invalid << 1;
    }

    void statusTable()
    {
        // All rows use one route and one search, so both lambdas ignore the operation name.
        checkStatusTableRow(*_farm, [](const QString &) { return searchRoute; },
                            [&](const QString &) { return search(repository(), u"ro"_qs); });
    }

    void queryOfAPage()
    {
        _farm->backend.on("GET", varietiesPath, FakeReply::raw(200, "[]", "application/json"));

        // The blank and the plus sign check the encoding: a plus sent as it is could be read back
        // as a blank. The offset 40 is passed on unchanged, while the limit of 20 is not given by
        // the test.
        runTask(search(repository(), u"to ma+to"_qs, 40));

        QCOMPARE(_farm->backend.requests().first().query,
                 (QList<std::pair<QString, QString>>{{"search_query", "to ma+to"}, {"limit", "20"}, {"offset", "40"}}));
    }

    void cancelBeforeAnySearchDoesNothing()
    {
        // No search has run on this repository, so cancelFetch has nothing to stop and must
        // neither fail nor send a request.
        const VarietiesRepository varieties = repository();
        varieties.cancelFetch();
        QVERIFY(_farm->backend.requests().isEmpty());
    }

    // cancelFetch stops the search that started last, which answers VarietyCancelled, so
    // the search page can drop it; an earlier search goes on.
    void cancelStopsTheLatestSearch()
    {
        // The search for "ro" is answered after 300 ms, so it can finish soon after the
        // cancellation; the other waits 5 s and is still open when cancelled.
        _farm->backend.on("GET", varietiesPath, [](const RecordedRequest &request) {
            const bool older = request.queryValue(QStringLiteral("search_query")) == u"ro";
            return FakeReply::raw(200, R"([{"id": "v1", "title": "Roma"}])", "application/json").delayed(older ? 300ms : 5s);
        });
        // One object serves both searches and the cancellation. The searches work on copies of it,
        // so the copies must share the record of the latest search with it.
        const VarietiesRepository varieties = repository();
        Started<QString> older(search(varieties, u"ro"_qs));
        Started<QString> newer(search(varieties, u"rom"_qs));
        // Both requests must be out first, or the cancellation might come before the newer search
        // had reached the backend.
        QVERIFY(QTest::qWaitFor([&] { return _farm->backend.requests().size() == 2; }));

        varieties.cancelFetch();

        QVERIFY(QTest::qWaitFor([&] { return older.done() && newer.done(); }));
        QCOMPARE(newer.value(), QStringLiteral("VarietyCancelled Запрос отменён"));
        QCOMPARE(older.value(), QStringLiteral("Success Roma"));
    }
};

ZELVANE_TEST_MAIN(VarietiesTest)

} // namespace varieties_test

#include "varieties_test.moc"
