#pragma once

#include "common/data/result.h"
#include "common/domain/auth/user_failure.h"
#include "common/domain/auth/users_provider.h"
#include "common/models/company_user_model.h"

#include <QString>

// Sign-in, registration and the e-mail check as results; never throws. A successful
// sign-in or registration stores the tokens of the reply; one without a usable access
// token stores nothing and is a ServerError.
class UsersRepository {
public:
    explicit UsersRepository(UsersProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, UserFailure>>;

    Outcome<void> login(RegistrationUser user, QString otp) const;
    // Registration ("register" is a word of the language). Sends the install attribution
    // when there is one.
    Outcome<void> registerUser(RegistrationUser user, QString otp) const;
    // Only 201 with a boolean "is_available" is an answer.
    Outcome<bool> isEmailAvailable(QString email) const;

private:
    UsersProvider _provider;
};
