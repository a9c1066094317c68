/*
 * Names the ways a call to the control unit's own interface can fail and ties each kind to its
 * text through WireEnum. A new kind belongs in both the enum and the table.
 */
#pragma once

#include "common/domain/resource_failure.h"

// The repository uses forbiddenAccess for 403, invalidResponse for a 200 whose body cannot be
// read, and serverError for the rest.
enum class LocalClientFailureKind { forbiddenAccess, invalidResponse, serverError };

template<>
struct WireEnum<LocalClientFailureKind>
{
    static constexpr const char *typeName = "LocalClientFailure";
    static constexpr std::array entries = {
        EnumEntry<LocalClientFailureKind>{LocalClientFailureKind::forbiddenAccess, "ForbiddenAccess", "ForbiddenAccess"},
        EnumEntry<LocalClientFailureKind>{LocalClientFailureKind::invalidResponse, "InvalidResponse", "InvalidResponse"},
        EnumEntry<LocalClientFailureKind>{LocalClientFailureKind::serverError, "ServerError", "ServerError"},
    };
};

// The failures of the control unit's own interface; no kind carries a text.
class LocalClientFailure : public ResourceFailure<LocalClientFailureKind>
{
public:
    explicit LocalClientFailure(Kind kind) : ResourceFailure(kind) {}
};
