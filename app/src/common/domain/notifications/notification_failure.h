/*
 * Gives the notification calls their error type: two kinds of failure, the wire name of each, and
 * the texts that go with a server error.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class NotificationFailureKind { invalidResponse, serverError };

// Ties each kind to its names as text. A new enumerator needs an entry here as well, or it has no
// name.
template<>
struct WireEnum<NotificationFailureKind>
{
    static constexpr const char *typeName = "NotificationFailure";
    static constexpr std::array entries = {
        EnumEntry<NotificationFailureKind>{NotificationFailureKind::invalidResponse, "NotificationInvalidResponse", "NotificationInvalidResponse"},
        EnumEntry<NotificationFailureKind>{NotificationFailureKind::serverError, "NotificationServerError", "NotificationServerError"},
    };
};

// The failures of the notification feed; only NotificationServerError carries a text.
class NotificationFailure : public ResourceFailure<NotificationFailureKind>
{
public:
    // The message may be left out, as the repository does for invalidResponse.
    explicit NotificationFailure(Kind kind, QStringView message = {}) : ResourceFailure(kind, message) {}

    // The texts the repositories use.
    static constexpr QStringView loadFailed = u"Ошибка при загрузке уведомлений";
    static constexpr QStringView markFailed = u"Ошибка при обновлении уведомлений";
};
