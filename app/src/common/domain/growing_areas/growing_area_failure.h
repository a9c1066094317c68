/*
 * Defines how operations on growing areas can fail: a set of kinds, the text that stands for each,
 * and a failure class that joins a kind with a message. The message is a required constructor
 * argument, and the class offers the usual ones as constants.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class GrowingAreaFailureKind { serverError, invalidResponse, requestCancelled, networkError, unauthorizedError };

template<>
struct WireEnum<GrowingAreaFailureKind>
{
    static constexpr const char *typeName = "GrowingAreaFailure";
    // The array's size is deduced from its elements, so a new kind needs only a new entry and no
    // count.
    static constexpr std::array entries = {
        EnumEntry<GrowingAreaFailureKind>{GrowingAreaFailureKind::serverError, "GrowingAreaServerError", "GrowingAreaServerError"},
        EnumEntry<GrowingAreaFailureKind>{GrowingAreaFailureKind::invalidResponse, "GrowingAreaInvalidResponse", "GrowingAreaInvalidResponse"},
        EnumEntry<GrowingAreaFailureKind>{GrowingAreaFailureKind::requestCancelled, "GrowingAreaRequestCancelled", "GrowingAreaRequestCancelled"},
        EnumEntry<GrowingAreaFailureKind>{GrowingAreaFailureKind::networkError, "GrowingAreaNetworkError", "GrowingAreaNetworkError"},
        EnumEntry<GrowingAreaFailureKind>{GrowingAreaFailureKind::unauthorizedError, "GrowingAreaUnauthorizedError", "GrowingAreaUnauthorizedError"},
    };
};

// Every kind carries a diagnostic message.
class GrowingAreaFailure : public ResourceFailure<GrowingAreaFailureKind>
{
public:
    // The message comes in as a view. The constants below view string literals, which last as long
    // as the program; a view of a temporary QString is valid only until the end of the calling
    // expression.
    GrowingAreaFailure(Kind kind, QStringView message) : ResourceFailure(kind, message) {}

    // The messages the repositories use.
    static constexpr QStringView createFailed = u"Ошибка при создании зоны выращивания";
    static constexpr QStringView updateFailed = u"Ошибка при обновлении зоны выращивания";
    static constexpr QStringView getFailed = u"Ошибка при получении зоны выращивания";
    static constexpr QStringView getSectionsFailed = u"Ошибка при получении секций";
    static constexpr QStringView getMeteoIndicatorsFailed = u"Ошибка при получении метео-индикаторов зоны выращивания";
    static constexpr QStringView invalidFormat = u"Неверный формат данных";
    // This and the next constant are fixed tokens, not sentences for display. They are spelled
    // differently, "RequestCancel" and "request_cancelled", so a comparison with one does not
    // match the other.
    static constexpr QStringView requestCancel = u"RequestCancel";
    static constexpr QStringView requestCancelledCode = u"request_cancelled";
};
