#pragma once

#include "common/data/result.h"
#include "common/domain/additional_data/additional_users_provider.h"
#include "common/domain/auth/user_failure.h"
#include "common/models/company_user_model.h"

#include <QList>
#include <QString>

// Users looked up by id as a result; never throws. Only 200 is a success.
class AdditionalUsersRepository {
public:
    explicit AdditionalUsersRepository(AdditionalUsersProvider provider);

    QCoro::Task<Result<QList<AdditionalUserDataShort>, UserFailure>> getUsersByIds(QList<QString> userIds) const;

private:
    AdditionalUsersProvider _provider;
};
