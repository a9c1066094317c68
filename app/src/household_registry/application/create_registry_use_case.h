#pragma once

#include "common/domain/registry/registry_repository.h"

#include <QString>
#include <QStringList>

// Creates the registry of a growing area from the chosen columns and the grouping.
class CreateRegistryUseCase {
public:
    explicit CreateRegistryUseCase(RegistryRepository repository);

    // A blank sector type becomes "sector", a negative count 0; the column lists go in the
    // order they were chosen.
    QCoro::Task<Result<RegistryModel, RegistryFailure>> call(QString growingAreaId, QStringList registryColumns,
                                                             int sectorCount, QString sectorType,
                                                             QStringList userColumns) const;

private:
    RegistryRepository _repository;
};
