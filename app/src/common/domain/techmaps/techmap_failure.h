/*
 * Describes how a technological map operation can fail: one of three kinds together with a
 * message. The WireEnum specialization pairs each kind with its strings, and TechmapFailure hands
 * kind and message to ResourceFailure.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class TechmapFailureKind { serverError, invalidResponse, requestCancelled };

template<>
struct WireEnum<TechmapFailureKind>
{
    static constexpr const char *typeName = "TechmapFailure";
    // These strings are independent of the enumerators: serverError is listed as
    // "TechmapServerError", so renaming it in C++ leaves the text unchanged.
    static constexpr std::array entries = {
        EnumEntry<TechmapFailureKind>{TechmapFailureKind::serverError, "TechmapServerError", "TechmapServerError"},
        EnumEntry<TechmapFailureKind>{TechmapFailureKind::invalidResponse, "TechmapInvalidResponse", "TechmapInvalidResponse"},
        EnumEntry<TechmapFailureKind>{TechmapFailureKind::requestCancelled, "TechmapRequestCancelled", "TechmapRequestCancelled"},
    };
};

// Every kind carries a diagnostic message.
class TechmapFailure : public ResourceFailure<TechmapFailureKind>
{
public:
    TechmapFailure(Kind kind, QStringView message) : ResourceFailure(kind, message) {}

    // The messages the repositories use.
    static constexpr QStringView copyFailed = u"Ошибка при копировании техкарты";
    static constexpr QStringView getFailed = u"Ошибка при получении техкарты";
    static constexpr QStringView requestCancelledText = u"Request cancelled";
};
