/*
 * Looks up companies by id and keeps what it finds in one observable hash. Single lookups go
 * through _inFlight, where concurrent callers for an id await the same request; preloading filters
 * out known ids and sends the rest as one batch that does not touch _inFlight. Each coroutine
 * takes an alive guard before it waits and checks it before using members again, since the
 * controller may be gone by then.
 */
#include "tech_maps/application/additional_techmap_data_cache_controller.h"

#include "common/data/api_client.h"

AdditionalTechmapDataCacheController::AdditionalTechmapDataCacheController(RetryOptions retryOptions)
    : _retryOptions(std::move(retryOptions))
{
}

AdditionalCompanyDataRepository AdditionalTechmapDataCacheController::_repository() const
{
    return AdditionalCompanyDataRepository(AdditionalCompanyDataProvider(ApiClient::instance().httpClient(), _retryOptions));
}

AdditionalTechmapDataCacheController::~AdditionalTechmapDataCacheController() = default;

std::optional<AdditionalCompanyDataShort>
AdditionalTechmapDataCacheController::getCachedCompany(const std::optional<QString> &companyId) const
{
    if (!companyId || companyId->isEmpty())
        return std::nullopt;
    // The local copy keeps the hash alive for as long as the iterator points into it.
    const auto cached = companies.value();
    const auto found = cached.constFind(*companyId);
    return found == cached.cend() ? std::nullopt : std::optional(*found);
}

QCoro::Task<std::optional<AdditionalCompanyDataShort>>
AdditionalTechmapDataCacheController::fetchCompany(std::optional<QString> companyId)
{
    if (!companyId || companyId->isEmpty())
        co_return std::nullopt;
    if (std::optional<AdditionalCompanyDataShort> cached = getCachedCompany(companyId))
        co_return cached;
    const QString id = *companyId;
    // An id without a running request yields a null pointer. The local shared pointer keeps the
    // lookup alive after its entry leaves the map.
    std::shared_ptr<Lookup> lookup = _inFlight.value(id);
    if (!lookup) {
        lookup = std::make_shared<Lookup>();
        _inFlight.insert(id, lookup);
    }
    const auto alive = aliveGuard();
    const AdditionalCompanyDataRepository repository = _repository();
    // Captures the repository and id by value, not the controller, so the request can finish
    // without it.
    auto operation = [repository, id]() -> QCoro::Task<std::optional<AdditionalCompanyDataShort>> {
        const QList<QString> ids{id};
        auto pending = repository.getCompaniesByIds(ids);
        const auto result = co_await std::move(pending);
        if (result.isFailure() || result.value().isEmpty())
            co_return std::nullopt;
        co_return result.value().first();
    };
    auto running = lookup->run(operation);
    const std::optional<AdditionalCompanyDataShort> found = co_await std::move(running);
    if (!alive())
        co_return found;
    // Several callers may resume from one lookup. The comparison stops a late one from removing a
    // newer lookup started for the same id.
    if (_inFlight.value(id) == lookup)
        _inFlight.remove(id);
    if (found) {
        // Under the id asked for, whatever id the entry carries.
        auto cached = companies.value();
        // The property is changed by assigning a whole new hash, which is what tells its
        // observers.
        cached.insert(id, *found);
        companies = cached;
    }
    co_return found;
}

QCoro::Task<> AdditionalTechmapDataCacheController::preloadCompaniesFromTechmaps(QList<SimpleTechmapModel> maps)
{
    QList<QString> ids;
    for (const SimpleTechmapModel &map : maps) {
        // An empty "company_id" is as good as none: the map's original company shows.
        const QString id = map.companyId && !map.companyId->isEmpty() ? *map.companyId : map.originalCompanyId;
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    if (ids.isEmpty())
        co_return;
    auto preloading = preloadCompanies(std::move(ids));
    co_await std::move(preloading);
}

QCoro::Task<> AdditionalTechmapDataCacheController::preloadCompanies(QList<QString> companyIds)
{
    QList<QString> missing;
    const auto cached = companies.value();
    for (const QString &id : companyIds) {
        // Repeats are dropped too: with A cached, the ids A, B, B make a request for B alone.
        if (!cached.contains(id) && !missing.contains(id))
            missing.append(id);
    }
    if (missing.isEmpty())
        co_return;
    const auto alive = aliveGuard();
    auto pending = _repository().getCompaniesByIds(missing);
    const auto result = co_await std::move(pending);
    if (!alive() || result.isFailure())
        co_return;
    // Entries go under the id each company carries. The hash is read again on every pass, so a
    // change made by an observer of the previous assignment is kept. An id absent from the reply
    // stays uncached and is asked for again next time.
    for (const AdditionalCompanyDataShort &company : result.value()) {
        auto updated = companies.value();
        updated.insert(company.id, company);
        companies = updated;
    }
}
