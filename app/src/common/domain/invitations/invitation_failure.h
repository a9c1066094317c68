/*
 * Defines the two ways an invitation operation can fail and the names under which each kind is
 * written.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class InvitationFailureKind { invalidResponse, serverError };

template<>
struct WireEnum<InvitationFailureKind>
{
    static constexpr const char *typeName = "InvitationFailure";
    // A new kind needs an entry here as well as in the enum, since the names are looked up from
    // this list.
    static constexpr std::array entries = {
        EnumEntry<InvitationFailureKind>{InvitationFailureKind::invalidResponse, "InvalidResponse", "InvalidResponse"},
        EnumEntry<InvitationFailureKind>{InvitationFailureKind::serverError, "ServerError", "ServerError"},
    };
};

// The failures of invitations; no kind carries a text.
class InvitationFailure : public ResourceFailure<InvitationFailureKind>
{
public:
    explicit InvitationFailure(Kind kind) : ResourceFailure(kind) {}
};
