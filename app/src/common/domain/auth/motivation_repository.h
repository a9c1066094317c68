#pragma once

#include "common/data/result.h"
#include "common/domain/auth/motivation_failure.h"
#include "common/domain/auth/motivation_provider.h"

#include <QJsonObject>

// The registration questionnaire as a result; never throws. Only 201 is a success.
class MotivationRepository {
public:
    explicit MotivationRepository(MotivationProvider provider);

    QCoro::Task<Result<void, MotivationFailure>> postGoals(QJsonObject body) const;

private:
    MotivationProvider _provider;
};
