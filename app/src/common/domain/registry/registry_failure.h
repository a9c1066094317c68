#pragma once

#include "common/domain/resource_failure.h"

enum class RegistryFailureKind { serverError, invalidResponse };

template<>
struct WireEnum<RegistryFailureKind>
{
    static constexpr const char *typeName = "RegistryFailure";
    static constexpr std::array entries = {
        EnumEntry<RegistryFailureKind>{RegistryFailureKind::serverError, "RegistryServerError", "RegistryServerError"},
        EnumEntry<RegistryFailureKind>{RegistryFailureKind::invalidResponse, "RegistryInvalidResponse", "RegistryInvalidResponse"},
    };
};

// Every kind carries a diagnostic message.
class RegistryFailure : public ResourceFailure<RegistryFailureKind>
{
public:
    RegistryFailure(Kind kind, QStringView message) : ResourceFailure(kind, message) {}

    // The messages the repositories use.
    static constexpr QStringView updateRowFailed = u"Ошибка при обновлении строки";
    static constexpr QStringView incorrectResponse = u"Некорректный ответ сервера";
    static constexpr QStringView updateRowRefused = u"Строка отклонена сервером";

    // The backend refused the row save (a 4xx answer): sending the same row again cannot help,
    // unlike a transport failure or a server fault.
    bool isRefusal() const { return message() == updateRowRefused; }
};
