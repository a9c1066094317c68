/*
 * Turns the raw input of the grouping step into a creation request and hands the repository's
 * result back, be it a registry or a failure.
 */
#include "household_registry/application/create_registry_use_case.h"

#include <algorithm>

CreateRegistryUseCase::CreateRegistryUseCase(RegistryRepository repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<Result<RegistryModel, RegistryFailure>> CreateRegistryUseCase::call(QString growingAreaId,
                                                                               QStringList registryColumns,
                                                                               int sectorCount, QString sectorType,
                                                                               QStringList userColumns) const
{
    // Trimming comes before the blank test, so a type of spaces alone also gets the default, and
    // the blanks around a real name are not sent. A count of -3 is sent as 0.
    const QString type = sectorType.trimmed();
    CreateRegistryModel model{.growingAreaId = std::move(growingAreaId),
                              .sectorType = type.isEmpty() ? QStringLiteral("sector") : type,
                              .sectorCount = std::max(0, sectorCount),
                              .registryColumns = std::move(registryColumns),
                              .userColumns = std::move(userColumns)};
    // The repository is copied into this frame: the step that awaits this call may be
    // removed while the request runs.
    const RegistryRepository repository = _repository;
    // The model is moved, as nothing here needs it after the request.
    co_return co_await repository.createRegistry(std::move(model));
}
