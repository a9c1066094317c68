#pragma once

#include "common/data/result.h"
#include "common/domain/stages/stages_provider.h"
#include "common/domain/stages/stage_failure.h"
#include "common/models/stage_model.h"

#include <QString>

#include <optional>

// Stages as records. The save sends the stage's editable fields as a patch and answers
// Success with the stage as saved, StageRequestCancelled when its token was cancelled,
// or another StageFailure; it never throws.
class StagesRepository {
public:
    explicit StagesRepository(StagesProvider provider);

    QCoro::Task<Result<StageModel, StageFailure>> updateStage(QString stageId, StageModel stage,
                                                              std::optional<CancelToken> cancelToken = {}) const;

private:
    StagesProvider _provider;
};
