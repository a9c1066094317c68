/*
 * Ties each failure kind of the automation zones to its name and pairs a kind with a text.
 * ResourceFailure stores both values and looks the name up through the WireEnum table, so a new
 * kind needs an entry there too.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class AutomationZoneFailureKind { invalidResponse, networkError, requestCancelled, unauthorizedError, serverError };

// An explicit specialisation must be declared before anything instantiates WireEnum for this enum.
template<>
struct WireEnum<AutomationZoneFailureKind>
{
    static constexpr const char *typeName = "AutomationZoneFailure";
    static constexpr std::array entries = {
        EnumEntry<AutomationZoneFailureKind>{AutomationZoneFailureKind::invalidResponse, "AutomationZoneInvalidResponse", "AutomationZoneInvalidResponse"},
        EnumEntry<AutomationZoneFailureKind>{AutomationZoneFailureKind::networkError, "AutomationZoneNetworkError", "AutomationZoneNetworkError"},
        EnumEntry<AutomationZoneFailureKind>{AutomationZoneFailureKind::requestCancelled, "AutomationZoneRequestCancelled", "AutomationZoneRequestCancelled"},
        EnumEntry<AutomationZoneFailureKind>{AutomationZoneFailureKind::unauthorizedError, "AutomationZoneUnauthorizedError", "AutomationZoneUnauthorizedError"},
        EnumEntry<AutomationZoneFailureKind>{AutomationZoneFailureKind::serverError, "AutomationZoneServerError", "AutomationZoneServerError"},
    };
};

// The failures of automation zones; every kind carries the text of its kind and operation.
class AutomationZoneFailure : public ResourceFailure<AutomationZoneFailureKind>
{
public:
    // The base copies the text into a QString, so the view need only stay valid during the call.
    AutomationZoneFailure(Kind kind, QStringView message) : ResourceFailure(kind, message) {}

public:
    // Equality covers the base's fields, so both kind and text must match.
    bool operator==(const AutomationZoneFailure &) const = default;
};
