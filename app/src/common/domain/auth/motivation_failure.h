/*
 * Defines how sending the registration questionnaire can fail: a kind, its wire names and a text.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class MotivationFailureKind { invalidResponse, unauthorizedError, serverError };

// The wire names carry the prefix "Motivation", unlike the enumerators, so they can't be derived
// from them. A new kind needs an entry here too.
template<>
struct WireEnum<MotivationFailureKind>
{
    static constexpr const char *typeName = "MotivationFailure";
    static constexpr std::array entries = {
        EnumEntry<MotivationFailureKind>{MotivationFailureKind::invalidResponse, "MotivationInvalidResponse", "MotivationInvalidResponse"},
        EnumEntry<MotivationFailureKind>{MotivationFailureKind::unauthorizedError, "MotivationUnauthorizedError", "MotivationUnauthorizedError"},
        EnumEntry<MotivationFailureKind>{MotivationFailureKind::serverError, "MotivationServerError", "MotivationServerError"},
    };
};

// The failures of the registration questionnaire; every kind carries a text.
class MotivationFailure : public ResourceFailure<MotivationFailureKind>
{
public:
    // The text has no default, so a failure without one doesn't compile.
    MotivationFailure(Kind kind, QStringView message) : ResourceFailure(kind, message) {}

    // The texts the repositories use.
    static constexpr QStringView invalidFormat = u"Неверный формат данных";
    static constexpr QStringView unauthorizedText = u"Неавторизованный доступ";
    // There is no kind for a refusal: this text goes with serverError and is what sets a 403 apart
    // from postFailed.
    static constexpr QStringView forbiddenText = u"Доступ запрещён";
    static constexpr QStringView postFailed = u"Ошибка при отправке целей регистрации";
};
