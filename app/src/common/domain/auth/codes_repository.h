#pragma once

#include "common/data/result.h"
#include "common/domain/auth/codes_failure.h"
#include "common/domain/auth/codes_provider.h"
#include "common/models/company_user_model.h"

#include <QJsonObject>

#include <optional>

// One-time code requests as results; never throws. Only 201 means that a code was sent.
class CodesRepository {
public:
    explicit CodesRepository(CodesProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, CodesFailure>>;

    // Sign-in passes an empty name and phone.
    Outcome<void> registration(RegistrationUser user) const;
    Outcome<void> changeEmail(RegistrationUser user) const;
    // Callers send {"email"}.
    Outcome<void> changePassword(QJsonObject body) const;
    // Callers send {"company_id"}; a cancelled request is ServerError "cancelled".
    Outcome<void> companyDeletion(QJsonObject body, std::optional<CancelToken> cancelToken = {}) const;

private:
    CodesProvider _provider;
};
