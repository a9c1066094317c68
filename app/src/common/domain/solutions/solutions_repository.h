#pragma once

#include "common/data/result.h"
#include "common/domain/solutions/solutions_provider.h"
#include "common/domain/solutions/solution_failure.h"
#include "common/models/solution_model.h"

#include <QString>

#include <optional>

// Solution recipes as records: each operation awaits its provider call and answers
// Success with the recipe or Failure with a SolutionFailure; it never throws. A cancelled
// replacement or deletion gives the server-error kind with the message "cancelled".
class SolutionsRepository {
public:
    explicit SolutionsRepository(SolutionsProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, SolutionFailure>>;

    Outcome<SolutionModel> createSolution(CreateSolutionModel model) const;
    Outcome<SolutionModel> updateSolution(QString solutionId, CreateSolutionModel model,
                                          std::optional<CancelToken> cancelToken = {}) const;
    Outcome<void> deleteSolution(QString solutionId, std::optional<CancelToken> cancelToken = {}) const;

private:
    SolutionsProvider _provider;
};
