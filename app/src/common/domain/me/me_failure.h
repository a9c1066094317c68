/*
 * Defines how operations on the signed-in user can fail, the wire names of those failures and the
 * message texts that go with them. A failure pairs one kind with an optional text.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class MeFailureKind { forbiddenAccess, invalidResponse, serverError };

template<>
struct WireEnum<MeFailureKind>
{
    static constexpr const char *typeName = "MeFailure";
    // Each kind must have its entry here, so extend this list together with the enum.
    static constexpr std::array entries = {
        EnumEntry<MeFailureKind>{MeFailureKind::forbiddenAccess, "ForbiddenAccess", "ForbiddenAccess"},
        EnumEntry<MeFailureKind>{MeFailureKind::invalidResponse, "InvalidResponse", "InvalidResponse"},
        EnumEntry<MeFailureKind>{MeFailureKind::serverError, "ServerError", "ServerError"},
    };
};

// The failures of the signed-in user; only ServerError carries a text.
class MeFailure : public ResourceFailure<MeFailureKind>
{
public:
    // The text defaults to empty and is accepted with any kind; keeping it to ServerError is left
    // to the callers.
    explicit MeFailure(Kind kind, QStringView message = {}) : ResourceFailure(kind, message) {}

    // The texts the repositories use.
    static constexpr QStringView serverErrorText = u"Ошибка сервера";
    // These are views of string literals, which live as long as the program, so passing them
    // around copies nothing.
    static constexpr QStringView getFailed = u"Ошибка при получении данных о пользователе";
    static constexpr QStringView updateFailed = u"Не удалось обновить профиль";
    static constexpr QStringView avatarFailed = u"Не удалось загрузить аватар";
    static constexpr QStringView changeEmailFailed = u"Не удалось изменить email";
    static constexpr QStringView changePasswordFailed = u"Не удалось изменить пароль";
    static constexpr QStringView leaveFailed = u"Не удалось выйти из компании";
    // A marker word rather than a message sentence like the others.
    static constexpr QStringView cancelled = u"cancelled";
};
