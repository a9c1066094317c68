/*
 * Passes a row save straight to the repository; the default constructor delegates to the injecting
 * one, so both end with a ready repository.
 */
#include "common/domain/registry/update_registry_row_use_case.h"

#include "common/data/api_client.h"

UpdateRegistryRowUseCase::UpdateRegistryRowUseCase()
    : UpdateRegistryRowUseCase(RegistryRepository(RegistryProvider(ApiClient::instance().httpClient())))
{
}

UpdateRegistryRowUseCase::UpdateRegistryRowUseCase(RegistryRepository repository)
    : _repository(std::move(repository))
{
}

RegistryRepository::Outcome<RegistryModel> UpdateRegistryRowUseCase::call(QString registryId, int index,
                                                                          UpdateRegistryRowModel model) const
{
    // The task is returned without being awaited, so its outcome reaches the caller untouched.
    return _repository.updateRow(std::move(registryId), index, std::move(model));
}
