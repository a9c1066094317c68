/*
 * Defines the failure kinds of sensor calls, the names they are written under, and the failure
 * class that carries a kind.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class SensorBackendFailureKind { forbidden, notFound, invalidResponse, serverError };

template<>
struct WireEnum<SensorBackendFailureKind>
{
    static constexpr const char *typeName = "SensorBackendFailure";
    // The table is written by hand, so a new enumerator needs its own row here; nothing in this
    // header checks that the two agree.
    static constexpr std::array entries = {
        EnumEntry<SensorBackendFailureKind>{SensorBackendFailureKind::forbidden, "SensorBackendForbidden", "SensorBackendForbidden"},
        EnumEntry<SensorBackendFailureKind>{SensorBackendFailureKind::notFound, "SensorBackendNotFound", "SensorBackendNotFound"},
        EnumEntry<SensorBackendFailureKind>{SensorBackendFailureKind::invalidResponse, "SensorBackendInvalidResponse", "SensorBackendInvalidResponse"},
        EnumEntry<SensorBackendFailureKind>{SensorBackendFailureKind::serverError, "SensorBackendServerError", "SensorBackendServerError"},
    };
};

// The failures of sensors on the backend; no kind carries a text.
class SensorBackendFailure : public ResourceFailure<SensorBackendFailureKind>
{
public:
    // Only the kind is passed to the base, in contrast to failures that also hand it a message.
    explicit SensorBackendFailure(Kind kind) : ResourceFailure(kind) {}
};
