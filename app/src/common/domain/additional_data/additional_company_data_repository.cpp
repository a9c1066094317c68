/*
 * Awaits the provider's reply and turns it into a list of companies or a CompanyFailure, with the
 * status table deciding which.
 */
#include "common/domain/additional_data/additional_company_data_repository.h"

#include "common/data/reply_mapping.h"

AdditionalCompanyDataRepository::AdditionalCompanyDataRepository(AdditionalCompanyDataProvider provider)
    : _provider(std::move(provider))
{
}

auto AdditionalCompanyDataRepository::getCompaniesByIds(QList<QString> companyIds) const
    -> QCoro::Task<Result<QList<AdditionalCompanyDataShort>, CompanyFailure>>
{
    const ProviderReply reply = co_await _provider.getCompaniesByIds(companyIds);
    const CompanyFailure serverError(CompanyFailureKind::serverError);
    // The provider also lets 201 through as a reply, but here it falls to otherwise and becomes
    // serverError, as do 403 and the 500 answered at once; 401 alone gets invalidResponse.
    const ReplyMapping<CompanyFailure> mapping{
        .successStatuses = {200},
        .invalidResponse = serverError,
        .statusFailures = {{401, CompanyFailure(CompanyFailureKind::invalidResponse)}},
        .otherwise = serverError,
    };
    co_return resultOf<QList<AdditionalCompanyDataShort>>(reply, mapping, &AdditionalCompanyDataShort::listFromJson);
}
