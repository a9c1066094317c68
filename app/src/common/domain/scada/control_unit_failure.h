/*
 * Defines the ways in which a control unit operation can fail, the wire names of those kinds and
 * the fixed texts shown with them. The repository picks a kind from the reply's status and adds a
 * text where the kind is serverError.
 */
#pragma once

#include "common/domain/resource_failure.h"

// A new kind needs an entry in WireEnum below as well; nothing in this enum enforces that.
enum class ControlUnitFailureKind { forbiddenAccess, invalidResponse, notFound, serverError, controlUnitExists };

// Stands ahead of the class because an explicit specialization has to be declared before the first
// use that would instantiate the general template.
template<>
struct WireEnum<ControlUnitFailureKind>
{
    static constexpr const char *typeName = "ControlUnitFailure";
    // The array size is deduced from the list, so an entry can be added without changing a count.
    static constexpr std::array entries = {
        EnumEntry<ControlUnitFailureKind>{ControlUnitFailureKind::forbiddenAccess, "ForbiddenAccess", "ForbiddenAccess"},
        EnumEntry<ControlUnitFailureKind>{ControlUnitFailureKind::invalidResponse, "InvalidResponse", "InvalidResponse"},
        EnumEntry<ControlUnitFailureKind>{ControlUnitFailureKind::notFound, "NotFound", "NotFound"},
        EnumEntry<ControlUnitFailureKind>{ControlUnitFailureKind::serverError, "ServerError", "ServerError"},
        EnumEntry<ControlUnitFailureKind>{ControlUnitFailureKind::controlUnitExists, "ControlUnitExists", "ControlUnitExists"},
    };
};

// The failures of control units on the backend; only ServerError carries a text, the operation's fixed one.
class ControlUnitFailure : public ResourceFailure<ControlUnitFailureKind>
{
public:
    // The message may be omitted, since the kinds other than serverError speak for themselves.
    explicit ControlUnitFailure(Kind kind, QStringView message = {}) : ResourceFailure(kind, message) {}

    // The texts the repositories use.
    static constexpr QStringView getFailed = u"Не удалось получить блок управления";
    static constexpr QStringView setFailed = u"Не удалось привязать блок управления";
    static constexpr QStringView channelsFailed = u"Не удалось получить доступные каналы";
    static constexpr QStringView createFailed = u"Не удалось создать блок управления";
    static constexpr QStringView listFailed = u"Не удалось получить список блоков управления";
    static constexpr QStringView zonesFailed = u"Не удалось получить доступные зоны";
    static constexpr QStringView sensorsFailed = u"Не удалось получить доступные датчики";
    static constexpr QStringView unsetFailed = u"Не удалось отвязать блок управления";
    // Used when unsetControlUnit is answered with 499; it shares the serverError kind with real
    // failures, so only the text differs.
    static constexpr QStringView requestCancelled = u"Request cancelled";
};
