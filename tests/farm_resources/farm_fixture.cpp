/*
 * Points the process-wide backend URL, secret store, API client and clock at test ones, so two
 * fixtures alive together would overwrite each other's setup.
 */
#include "farm_fixture.h"

#include "common/data/api_client.h"
#include "common/data/in_memory_secret_store.h"
#include "common/data/token_storage.h"
#include "platform/async/clock.h"

FarmFixture::FarmFixture()
{
    qputenv("ZELVANE_BACKEND_URL", backend.baseUrl().toUtf8());
    TokenStorage::useSecretStore(std::make_shared<InMemorySecretStore>());
    ApiClient::install(std::make_unique<ApiClient>());
    Clock::setInstance(&clock);
}

FarmFixture::~FarmFixture()
{
    // Drops the global pointer while the clock still exists; members are destroyed after this
    // body.
    Clock::setInstance(nullptr);
    ApiClient::install(nullptr);
    qunsetenv("ZELVANE_BACKEND_URL");
}

HttpClient &FarmFixture::client() const
{
    return ApiClient::instance().httpClient();
}

RetryOptions FarmFixture::retryOptions()
{
    // Shares the fixture's clock, and the constant 0.5 replaces random draws so runs repeat.
    return RetryOptions{.clock = &clock, .random = [] { return 0.5; }};
}
