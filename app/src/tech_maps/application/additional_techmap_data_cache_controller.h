#pragma once

#include "common/domain/additional_data/additional_company_data_repository.h"
#include "common/models/company_user_model.h"
#include "common/models/techmap_model.h"
#include "platform/async/retry.h"
#include "platform/async/shared_result.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>

// The short data (name, logo) of the companies that own the maps of a list, cached for the
// application's life: registered permanently at start, shared by every map list. One request
// per company at a time; a list's companies can be fetched in one request.
class AdditionalTechmapDataCacheController : public Controller {
    Q_OBJECT
public:
    explicit AdditionalTechmapDataCacheController(RetryOptions retryOptions = {});
    ~AdditionalTechmapDataCacheController() override;

    // The cache: company id → short data. Entries are added, never removed.
    QProperty<QHash<QString, AdditionalCompanyDataShort>> companies;

    // From the cache, or one request (shared by concurrent callers for the same id); none
    // for an empty id or a failed request, which caches nothing.
    QCoro::Task<std::optional<AdditionalCompanyDataShort>> fetchCompany(std::optional<QString> companyId);
    std::optional<AdditionalCompanyDataShort> getCachedCompany(const std::optional<QString> &companyId) const;
    // The owners of the maps ("company_id", else "original_company_id") not cached yet, in one
    // request; failures are silent.
    QCoro::Task<> preloadCompaniesFromTechmaps(QList<SimpleTechmapModel> maps);
    QCoro::Task<> preloadCompanies(QList<QString> companyIds);

private:
    using Lookup = SharedResult<std::optional<AdditionalCompanyDataShort>>;

    // Built per request on the backend client of the moment.
    AdditionalCompanyDataRepository _repository() const;

    RetryOptions _retryOptions;
    QHash<QString, std::shared_ptr<Lookup>> _inFlight;
};
