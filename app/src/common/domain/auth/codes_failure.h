/*
 * Defines how one-time code requests can fail: a kind, its wire names and an optional text.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class CodesFailureKind { forbiddenAccess, invalidResponse, serverError };

// A new kind needs an entry here as well as in the enum. The specialisation must stand before any
// code that would instantiate WireEnum for this enum.
template<>
struct WireEnum<CodesFailureKind>
{
    static constexpr const char *typeName = "CodesFailure";
    static constexpr std::array entries = {
        EnumEntry<CodesFailureKind>{CodesFailureKind::forbiddenAccess, "ForbiddenAccess", "ForbiddenAccess"},
        EnumEntry<CodesFailureKind>{CodesFailureKind::invalidResponse, "InvalidResponse", "InvalidResponse"},
        EnumEntry<CodesFailureKind>{CodesFailureKind::serverError, "ServerError", "ServerError"},
    };
};

// The failures of one-time code requests; only ServerError carries a text.
class CodesFailure : public ResourceFailure<CodesFailureKind>
{
public:
    // The text defaults to empty, so kinds without one are built from the kind alone.
    explicit CodesFailure(Kind kind, QStringView message = {}) : ResourceFailure(kind, message) {}

    // The texts the repositories use.
    static constexpr QStringView registrationFailed = u"Не удалось отправить регистрационный код";
    static constexpr QStringView changePasswordFailed = u"Не удалось отправить код для смены пароля";
    static constexpr QStringView companyDeletionFailed = u"Не удалось запросить удаление компании";
    // Goes with ServerError when a company deletion is cancelled; as the kind is the same as for a
    // real server failure, the text alone tells them apart.
    static constexpr QStringView cancelled = u"cancelled";
};
