#pragma once

#include "common/domain/resource_failure.h"

enum class UserFailureKind { invalidCredentials, serverError };

template<>
struct WireEnum<UserFailureKind>
{
    static constexpr const char *typeName = "UserFailure";
    static constexpr std::array entries = {
        EnumEntry<UserFailureKind>{UserFailureKind::invalidCredentials, "InvalidCredentials", "InvalidCredentials"},
        EnumEntry<UserFailureKind>{UserFailureKind::serverError, "ServerError", "ServerError"},
    };
};

// The failures of sign-in, registration, the e-mail check and user look-ups; no kind carries a text.
class UserFailure : public ResourceFailure<UserFailureKind>
{
public:
    explicit UserFailure(Kind kind) : ResourceFailure(kind) {}
};
