/*
 * Checks that company look-ups made for rows of tech maps share requests and cached answers, using
 * a fake backend that records what it is asked. A new fixture and cache controller are set up
 * before each test and taken down after it, so no cached company passes from one test to the next.
 * Where a request is expected, the reply is scripted first; runTask then drives the look-up or
 * preload to its end, and the test counts requests or reads the cache.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "test_main.h"

#include "tech_maps/application/additional_techmap_data_cache_controller.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

#include <vector>

namespace company_cache_test {

namespace {

const QString companiesPath = QStringLiteral("/auth/api/v1/companies");

// The list stays wrapped under "companies" even when one company is asked for, so a single look-up
// has to read a list too.
QJsonObject companies(const QJsonArray &list)
{
    return {{QStringLiteral("companies"), list}};
}

QJsonObject company(const QString &id, const QString &name)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("logo_url"), QJsonValue::Null}};
}

// Sets the two ids the preload chooses between. companyId is optional, so a test can tell no id
// (nullopt) from an empty one (QString()).
SimpleTechmapModel listed(const std::optional<QString> &companyId, const QString &originalCompanyId)
{
    SimpleTechmapModel map;
    map.id = QStringLiteral("m");
    map.companyId = companyId;
    map.originalCompanyId = originalCompanyId;
    return map;
}

QCoro::Task<int> fetchTen(AdditionalTechmapDataCacheController *cache)
{
    // All ten look-ups are started before the first is awaited. Awaiting inside the first loop
    // would let the first answer reach the cache before the second call, and calls made during a
    // running request would go untested.
    std::vector<QCoro::Task<std::optional<AdditionalCompanyDataShort>>> running;
    for (int i = 0; i < 10; ++i)
        running.push_back(cache->fetchCompany(QStringLiteral("c1")));
    int found = 0;
    for (auto &task : running)
        found += (co_await std::move(task)).has_value() ? 1 : 0;
    co_return found;
}

} // namespace

class CompanyCacheTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TechMapsFixture> _fx;
    // Owned by the registry, which receives the unique_ptr in init; it may be used until cleanup
    // removes the controller.
    AdditionalTechmapDataCacheController *_cache = nullptr;
    FakeBackend &backend() { return _fx->backend.backend; }

private slots:
    void init()
    {
        _fx = std::make_unique<TechMapsFixture>();
        _fx->backend.signIn(secret("access"), secret("refresh"));
        _cache = ControllerRegistry::instance().put(
            std::make_unique<AdditionalTechmapDataCacheController>(TechMapsFixture::retry()), {.permanent = true});
    }
    void cleanup()
    {
        // The controller goes before the fixture whose backend it talks to. It was registered as
        // permanent, hence the forced removal.
        ControllerRegistry::instance().remove<AdditionalTechmapDataCacheController>({}, Removal::Forced);
        _fx.reset();
    }

    // Ten rows of one company's maps, built together: one request; later rows read the cache.
    void rowsOfOneCompanyShareOneRequest()
    {
        backend().on("GET", companiesPath, reply(200, companies({company(QStringLiteral("c1"), QStringLiteral("Green"))})));
        QCOMPARE(runTask(fetchTen(_cache)), 10);
        QCOMPARE(backend().requestsTo("GET", companiesPath).size(), 1);
        QCOMPARE(_cache->getCachedCompany(QStringLiteral("c1"))->name, std::optional<QString>(QStringLiteral("Green")));
        QVERIFY(runTask(_cache->fetchCompany(QStringLiteral("c1"))).has_value());
        QCOMPARE(backend().requestsTo("GET", companiesPath).size(), 1);
    }

    void emptyIdsAskNothing()
    {
        QVERIFY(!runTask(_cache->fetchCompany(QString())));
        QVERIFY(!runTask(_cache->fetchCompany(std::nullopt)));
        runTask(_cache->preloadCompaniesFromTechmaps({listed(std::nullopt, QString())}));
        // Counts requests to all paths, so the sign-in in init must not send one either.
        QCOMPARE(backend().requests().size(), 0);
    }

    // A failure caches nothing, so the next row asks again.
    void failedLookUpCachesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("500") << 500;
        QTest::newRow("404") << 404;
    }

    void failedLookUpCachesNothing()
    {
        QFETCH(int, status);
        backend().on("GET", companiesPath, reply(status, QJsonObject{}));
        QVERIFY(!runTask(_cache->fetchCompany(QStringLiteral("c1"))));
        runTask(_cache->preloadCompanies({QStringLiteral("c2")}));
        QVERIFY(_cache->companies.value().isEmpty());
        QVERIFY(!runTask(_cache->fetchCompany(QStringLiteral("c1"))));
        // The three requests are c1, the preload of c2, and c1 again. Had the first failure been
        // remembered, the count would be 2; had a 500 been retried within one look-up, it would be
        // higher.
        QCOMPARE(backend().requestsTo("GET", companiesPath).size(), 3);
    }

    // A single look-up stores under the id asked for; a preload under each entry's own id.
    void whereAnswersAreStored()
    {
        backend().on("GET", companiesPath, reply(200, companies({company(QStringLiteral("other"), QStringLiteral("Other"))})));
        QVERIFY(runTask(_cache->fetchCompany(QStringLiteral("asked"))));
        QVERIFY(_cache->getCachedCompany(QStringLiteral("asked")));

        backend().on("GET", companiesPath,
                     reply(200, companies({company(QStringLiteral("c5"), QStringLiteral("Five")),
                                              company(QStringLiteral("c6"), QStringLiteral("Six")),
                                              company(QStringLiteral("c7"), QStringLiteral("Seven"))})));
        // An empty "company_id" counts as none: the original company is preloaded.
        runTask(_cache->preloadCompaniesFromTechmaps({listed(QStringLiteral("c5"), QStringLiteral("c0")),
                                                      listed(std::nullopt, QStringLiteral("c6")),
                                                      listed(QString(), QStringLiteral("c7")),
                                                      listed(QStringLiteral("c5"), QStringLiteral("c0")),
                                                      listed(QStringLiteral("asked"), QString())}));
        // The single look-up above used the same path, so the preload is the last request, not the
        // first.
        const auto preload = backend().requestsTo("GET", companiesPath).last();
        // Joining the values makes the check independent of whether the ids travel in one query
        // value or in several.
        QStringList asked;
        for (const auto &[key, value] : preload.query)
            asked.append(value);
        QVERIFY(asked.join(u',').contains(QStringLiteral("c5")));
        QVERIFY(asked.join(u',').contains(QStringLiteral("c6")));
        QVERIFY(asked.join(u',').contains(QStringLiteral("c7")));
        // "asked" was cached by the single look-up, so the preload leaves it out.
        QVERIFY(!asked.join(u',').contains(QStringLiteral("asked")));
        QVERIFY(_cache->getCachedCompany(QStringLiteral("c5")));
        QVERIFY(_cache->getCachedCompany(QStringLiteral("c6")));
        QVERIFY(!_cache->getCachedCompany(QStringLiteral("other")));
    }
};

ZELVANE_TEST_MAIN(CompanyCacheTest)

} // namespace company_cache_test

#include "company_cache_test.moc"
