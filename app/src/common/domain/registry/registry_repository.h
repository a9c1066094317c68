#pragma once

#include "common/data/result.h"
#include "common/domain/registry/registry_provider.h"
#include "common/models/registry/registry_model.h"
#include "common/models/registry/registry_request_bodies.h"
#include "common/domain/registry/registry_failure.h"

#include <QString>

#include <optional>

// The household registry as records: each operation awaits its provider call and answers
// Success with the registry as the backend now holds it, or Failure with a
// RegistryFailure; it never throws. A registry body that cannot be read gives
// RegistryInvalidResponse and is logged.
class RegistryRepository {
public:
    explicit RegistryRepository(RegistryProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, RegistryFailure>>;

    // No value when the growing area has no registry yet (a 200 without one).
    Outcome<std::optional<RegistryModel>> retrieveRegistry(QString growingAreaId) const;
    Outcome<RegistryModel> createRegistry(CreateRegistryModel model) const;
    Outcome<RegistryModel> addRows(AddRowsModel model, QString registryId) const;
    Outcome<void> deleteRows(DeleteRowsModel model, QString registryId) const;
    Outcome<RegistryModel> updateSectorType(UpdateSectorTypeModel model, QString registryId) const;
    Outcome<RegistryModel> updateColumns(UpdateColumnsModel model, QString registryId) const;
    // Replaces the values of the row with that index.
    Outcome<RegistryModel> updateRow(QString registryId, int index, UpdateRegistryRowModel model) const;

private:
    RegistryProvider _provider;
};
