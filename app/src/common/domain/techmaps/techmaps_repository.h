#pragma once

#include "common/data/result.h"
#include "common/domain/techmaps/techmaps_provider.h"
#include "common/models/techmap_model.h"
#include "common/domain/techmaps/techmap_failure.h"

#include <QList>
#include <QString>

#include <optional>

// Technological maps as records: each operation awaits its provider call and answers
// Success with the map or Failure with a TechmapFailure; it never throws. A cancelled
// request gives TechmapRequestCancelled "Request cancelled". A map body that cannot be
// read gives the operation's server-error kind.
class TechmapsRepository {
public:
    explicit TechmapsRepository(TechmapsProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, TechmapFailure>>;

    // Copies the map into the company; the value is the new copy.
    Outcome<TechmapModel> copyTechmap(QString techmapId, QString companyId,
                                      std::optional<CancelToken> cancelToken = {}) const;
    Outcome<TechmapModel> getTechmapDetails(QString techmapId) const;
    // One stage's recipes or task templates as the backend holds them now (the map is read
    // whole); none for a stage the map does not have.
    Outcome<QList<SolutionModel>> getStageSolutions(QString techmapId, QString stageId) const;
    Outcome<QList<TaskTemplateModel>> getStageTaskTemplates(QString techmapId, QString stageId) const;
    Outcome<TechmapModel> patchTechmapDetails(QString techmapId, std::optional<CancelToken> cancelToken,
                                              TechmapPatchModel patch) const;
    // The maps that fit a crop and variety (soil technology only).
    Outcome<QList<SimpleTechmapModel>> fetchTechmaps(std::optional<QString> companyId, std::optional<QString> cropId,
                                                     std::optional<QString> varietyId) const;

private:
    TechmapsProvider _provider;
};
