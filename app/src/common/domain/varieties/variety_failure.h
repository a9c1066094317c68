/*
 * Gives a failed variety search one of a fixed set of kinds, each with its wire name, together
 * with a message text. The repository's reply mapping pairs kind and message.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class VarietyFailureKind { serverError, invalidResponse, cancelled };

// A new kind needs its own entry in this table.
template<>
struct WireEnum<VarietyFailureKind>
{
    static constexpr const char *typeName = "VarietyFailure";
    static constexpr std::array entries = {
        EnumEntry<VarietyFailureKind>{VarietyFailureKind::serverError, "VarietyServerError", "VarietyServerError"},
        EnumEntry<VarietyFailureKind>{VarietyFailureKind::invalidResponse, "VarietyInvalidResponse", "VarietyInvalidResponse"},
        EnumEntry<VarietyFailureKind>{VarietyFailureKind::cancelled, "VarietyCancelled", "VarietyCancelled"},
    };
};

// Every kind carries a diagnostic message.
class VarietyFailure : public ResourceFailure<VarietyFailureKind>
{
public:
    VarietyFailure(Kind kind, QStringView message) : ResourceFailure(kind, message) {}

    // The messages the repositories use.
    static constexpr QStringView getFailed = u"Ошибка при получении сортов";
    // Used both for an unreadable reply and for a status the mapping has no case for.
    static constexpr QStringView invalidFormat = u"Неверный формат ответа от сервера";
    static constexpr QStringView cancelledText = u"Запрос отменён";
};
