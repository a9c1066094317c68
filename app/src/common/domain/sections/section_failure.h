/*
 * Defines the two failure kinds of section calls and the messages that go with them. The caller
 * picks the message, so one kind can stand for several situations.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class SectionFailureKind { serverError, invalidResponse };

template<>
struct WireEnum<SectionFailureKind>
{
    static constexpr const char *typeName = "SectionFailure";
    static constexpr std::array entries = {
        EnumEntry<SectionFailureKind>{SectionFailureKind::serverError, "SectionServerError", "SectionServerError"},
        EnumEntry<SectionFailureKind>{SectionFailureKind::invalidResponse, "SectionInvalidResponse", "SectionInvalidResponse"},
    };
};

// Every kind carries a diagnostic message.
class SectionFailure : public ResourceFailure<SectionFailureKind>
{
public:
    SectionFailure(Kind kind, QStringView message) : ResourceFailure(kind, message) {}

    // The messages the repositories use.
    static constexpr QStringView updateFailed = u"Ошибка при обновлении секции";
    static constexpr QStringView copyTechmapFailed = u"Ошибка при копировании техкарты из секции";
    // Cancellation has no kind of its own: it travels as serverError, and only this message tells
    // it from a real server failure.
    static constexpr QStringView cancelled = u"cancelled";
    // Paired with invalidResponse by the sections repository.
    static constexpr QStringView invalidFormat = u"Неверный формат данных";
};
