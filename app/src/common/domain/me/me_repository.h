#pragma once

#include "common/data/result.h"
#include "common/domain/me/me_failure.h"
#include "common/domain/me/me_provider.h"
#include "common/models/company_user_model.h"
#include "common/models/universal_file.h"

#include <QString>

#include <optional>

// The signed-in user as results; never throws.
class MeRepository {
public:
    explicit MeRepository(MeProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, MeFailure>>;

    // ForbiddenAccess at once, without a request, when no token is held: there is no
    // session.
    Outcome<Me> getMe() const;
    Outcome<Me> putMe(RegistrationUser user) const;
    // A picture over 5 MiB is sent as a smaller copy. After the upload the new avatar's
    // address is removed from the image cache; a cache that cannot remove it is logged and
    // does not fail the upload.
    Outcome<Me> uploadAvatar(std::optional<UniversalFile> file) const;
    Outcome<void> changeEmail(RegistrationUser user, QString code) const;
    Outcome<void> changePassword(RegistrationUser user, QString code) const;
    // A cancelled request is ServerError "cancelled".
    Outcome<void> leaveCompany(QString companyId, std::optional<CancelToken> cancelToken = {}) const;

private:
    MeProvider _provider;
};
