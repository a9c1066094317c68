#pragma once

#include "common/domain/resource_failure.h"

enum class CompanyFailureKind { forbiddenAccess, invalidResponse, notFound, serverError };

template<>
struct WireEnum<CompanyFailureKind>
{
    static constexpr const char *typeName = "CompanyFailure";
    static constexpr std::array entries = {
        EnumEntry<CompanyFailureKind>{CompanyFailureKind::forbiddenAccess, "ForbiddenAccess", "ForbiddenAccess"},
        EnumEntry<CompanyFailureKind>{CompanyFailureKind::invalidResponse, "InvalidResponse", "InvalidResponse"},
        EnumEntry<CompanyFailureKind>{CompanyFailureKind::notFound, "NotFound", "NotFound"},
        EnumEntry<CompanyFailureKind>{CompanyFailureKind::serverError, "ServerError", "ServerError"},
    };
};

// The failures of companies, staff and company look-ups; no kind carries a text.
class CompanyFailure : public ResourceFailure<CompanyFailureKind>
{
public:
    explicit CompanyFailure(Kind kind) : ResourceFailure(kind) {}
};
