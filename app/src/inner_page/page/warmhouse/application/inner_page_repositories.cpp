/*
 * Builds a repository anew on each call, over a provider that uses the application's shared HTTP
 * client, and returns it by value, so the caller owns it and can keep it in a coroutine across a
 * wait.
 */
#include "inner_page/page/warmhouse/application/inner_page_repositories.h"

#include "common/data/api_client.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/domain/scada/control_unit_backend_repository.h"
#include "common/domain/scada/measurements_repository.h"
#include "common/domain/scada/sensors_repository.h"

GrowingAreasRepository InnerPageRepositories::growingAreas() const
{
    return GrowingAreasRepository(GrowingAreasProvider(ApiClient::instance().httpClient(), retryOptions.value_or(RetryOptions{})));
}

MeasurementsRepository InnerPageRepositories::measurements() const
{
    // Measurements and sensors fall back to their provider's own retry defaults, growing areas and
    // control units to plain RetryOptions.
    return MeasurementsRepository(MeasurementsProvider(ApiClient::instance().httpClient(),
                                                       retryOptions.value_or(MeasurementsProvider::defaultRetryOptions())));
}

SensorsRepository InnerPageRepositories::sensors() const
{
    return SensorsRepository(
        SensorsProvider(ApiClient::instance().httpClient(), retryOptions.value_or(SensorsProvider::defaultRetryOptions())));
}

ControlUnitBackendRepository InnerPageRepositories::controlUnits() const
{
    return ControlUnitBackendRepository(
        ControlUnitBackendProvider(ApiClient::instance().httpClient(), retryOptions.value_or(RetryOptions{})));
}
