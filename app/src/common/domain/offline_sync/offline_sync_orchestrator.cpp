/*
 * Builds the process-wide holder of the offline sync objects and looks up the HTTP client they
 * would use.
 */
#include "common/domain/offline_sync/offline_sync_orchestrator.h"

#include "common/data/api_client.h"

OfflineSyncProvider::OfflineSyncProvider(RetryOptions retryOptions)
    : _retryOptions(std::move(retryOptions))
{
}

HttpClient &OfflineSyncProvider::httpClient() const
{
    return ApiClient::instance().httpClient();
}

OfflineSyncRepository::OfflineSyncRepository(OfflineSyncProvider provider)
    : _provider(std::move(provider))
{
}

OfflineSyncOrchestrator::OfflineSyncOrchestrator()
    : _syncRepository(OfflineSyncProvider(RetryOptions{}))
{
}

OfflineSyncOrchestrator &OfflineSyncOrchestrator::instance()
{
    // Constructed once at the first call, even if several threads arrive together.
    static OfflineSyncOrchestrator orchestrator;
    return orchestrator;
}
