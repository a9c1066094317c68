/*
 * Describes why saving a stage failed, as one of three kinds with a text. Cancellation has a kind
 * of its own here, so callers can recognise it without comparing messages. The public constructor
 * accepts any pairing of kind and message, so the code that builds a failure has to match the two.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class StageFailureKind { serverError, invalidResponse, requestCancelled };

template<>
struct WireEnum<StageFailureKind>
{
    static constexpr const char *typeName = "StageFailure";
    static constexpr std::array entries = {
        EnumEntry<StageFailureKind>{StageFailureKind::serverError, "StageServerError", "StageServerError"},
        EnumEntry<StageFailureKind>{StageFailureKind::invalidResponse, "StageInvalidResponse", "StageInvalidResponse"},
        EnumEntry<StageFailureKind>{StageFailureKind::requestCancelled, "StageRequestCancelled", "StageRequestCancelled"},
    };
};

// Every kind carries a diagnostic message.
class StageFailure : public ResourceFailure<StageFailureKind>
{
public:
    StageFailure(Kind kind, QStringView message) : ResourceFailure(kind, message) {}

    // The messages the repositories use.
    static constexpr QStringView updateFailed = u"Ошибка при обновлении этапа";
    static constexpr QStringView invalidFormat = u"Неверный формат данных";
    static constexpr QStringView requestCancelledText = u"RequestCancelled";
};
