#pragma once

#include "common/domain/resource_failure.h"

// refused: the backend answered and turned the request down (a 4xx other than those with a
// kind of their own), as opposed to a server fault or no answer at all.
enum class CompanyFailureKind { forbiddenAccess, invalidResponse, notFound, serverError, refused };

template<>
struct WireEnum<CompanyFailureKind>
{
    static constexpr const char *typeName = "CompanyFailure";
    static constexpr std::array entries = {
        EnumEntry<CompanyFailureKind>{CompanyFailureKind::forbiddenAccess, "ForbiddenAccess", "ForbiddenAccess"},
        EnumEntry<CompanyFailureKind>{CompanyFailureKind::invalidResponse, "InvalidResponse", "InvalidResponse"},
        EnumEntry<CompanyFailureKind>{CompanyFailureKind::notFound, "NotFound", "NotFound"},
        EnumEntry<CompanyFailureKind>{CompanyFailureKind::serverError, "ServerError", "ServerError"},
        EnumEntry<CompanyFailureKind>{CompanyFailureKind::refused, "Refused", "Refused"},
    };
};

// The failures of companies, staff and company look-ups; no kind carries a text.
class CompanyFailure : public ResourceFailure<CompanyFailureKind>
{
public:
    explicit CompanyFailure(Kind kind) : ResourceFailure(kind) {}
};
