/*
 * Pairs one of two failure kinds with a message for the recipe operations. The constructor from a
 * kind is private, so the two factories decide which kind goes with a text: serverError takes the
 * caller's, invalidResponse gets an empty one. The WireEnum specialization ties each kind to its
 * texts.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class SolutionFailureKind { serverError, invalidResponse };

template<>
struct WireEnum<SolutionFailureKind>
{
    static constexpr const char *typeName = "SolutionFailure";
    static constexpr std::array entries = {
        EnumEntry<SolutionFailureKind>{SolutionFailureKind::serverError, "SolutionServerError", "SolutionServerError"},
        EnumEntry<SolutionFailureKind>{SolutionFailureKind::invalidResponse, "SolutionInvalidResponse", "SolutionInvalidResponse"},
    };
};

// Only the server error carries a message; the invalid response carries none.
class SolutionFailure : public ResourceFailure<SolutionFailureKind>
{
public:
    static SolutionFailure serverError(QStringView message) { return SolutionFailure(Kind::serverError, message); }
    static SolutionFailure invalidResponse() { return SolutionFailure(Kind::invalidResponse, {}); }

    // The messages the repositories use.
    static constexpr QStringView createFailed = u"Ошибка при создании раствора";
    static constexpr QStringView updateFailed = u"Ошибка при обновлении раствора";
    // Travels under the serverError kind, so only this text tells a cancelled request from a
    // failed one.
    static constexpr QStringView cancelled = u"cancelled";

private:
    SolutionFailure(Kind kind, QStringView message) : ResourceFailure(kind, message) {}
};
