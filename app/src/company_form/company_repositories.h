#pragma once

#include "common/data/api_client.h"
#include "common/domain/auth/codes_repository.h"
#include "common/domain/companies/companies_repository.h"
#include "platform/async/retry.h"

#include <utility>

// The repositories through which the company pages' controllers reach the backend: over the
// app's one HTTP client, with the retry options the controller was made with (tests give
// short ones).
class CompanyRepositories {
public:
    explicit CompanyRepositories(RetryOptions retryOptions = {})
        : _retryOptions(std::move(retryOptions))
    {
    }

    CompaniesRepository companies() const
    {
        return CompaniesRepository(CompaniesProvider(ApiClient::instance().httpClient(), _retryOptions));
    }
    CodesRepository codes() const
    {
        return CodesRepository(CodesProvider(ApiClient::instance().httpClient(), _retryOptions));
    }

private:
    RetryOptions _retryOptions;
};
