#pragma once

#include "common/domain/registry/registry_repository.h"

// Replaces the values of one registry row: the register-data tab of the monitoring
// table's dialog saves a row through it.
class UpdateRegistryRowUseCase {
public:
    // Over a registry provider on the shared client of ApiClient with the default retry
    // options.
    UpdateRegistryRowUseCase();
    explicit UpdateRegistryRowUseCase(RegistryRepository repository);

    // The result of RegistryRepository::updateRow, unchanged.
    RegistryRepository::Outcome<RegistryModel> call(QString registryId, int index, UpdateRegistryRowModel model) const;

private:
    RegistryRepository _repository;
};
