/*
 * Defines the failures of reading measurements and of sending a value by hand, with their wire
 * names and the fixed texts used when a reply brings none of its own. The measurements repository
 * chooses the kind by status and error type.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class IndicatorInputFailureKind { invalidResponse, unauthorized, networkError, serverError };

template<>
struct WireEnum<IndicatorInputFailureKind>
{
    static constexpr const char *typeName = "IndicatorInputFailure";
    // One entry for each of the four kinds; the wire names carry the IndicatorInput prefix, which
    // the enumerators lack.
    static constexpr std::array entries = {
        EnumEntry<IndicatorInputFailureKind>{IndicatorInputFailureKind::invalidResponse, "IndicatorInputInvalidResponse", "IndicatorInputInvalidResponse"},
        EnumEntry<IndicatorInputFailureKind>{IndicatorInputFailureKind::unauthorized, "IndicatorInputUnauthorized", "IndicatorInputUnauthorized"},
        EnumEntry<IndicatorInputFailureKind>{IndicatorInputFailureKind::networkError, "IndicatorInputNetworkError", "IndicatorInputNetworkError"},
        EnumEntry<IndicatorInputFailureKind>{IndicatorInputFailureKind::serverError, "IndicatorInputServerError", "IndicatorInputServerError"},
    };
};

// The failures of measurements and of values entered by hand; every kind carries a text (error()), the backend's own where it gave one.
class IndicatorInputFailure : public ResourceFailure<IndicatorInputFailureKind>
{
public:
    // The message has no default, so a failure cannot be built without deciding on its text.
    IndicatorInputFailure(Kind kind, QStringView message) : ResourceFailure(kind, message) {}

    // The texts the repositories use.
    static constexpr QStringView unreadableReply = u"Неверный формат ответа";
    // A fallback for reads only: a 400 to a manually entered value falls back to unreadableReply.
    static constexpr QStringView badRequest = u"Неверный запрос";
    static constexpr QStringView unauthorizedText = u"Неавторизованный доступ";
    static constexpr QStringView notFoundText = u"Данные не найдены";
    static constexpr QStringView connectionProblem = u"Проблема с соединением";
    static constexpr QStringView serverErrorText = u"Ошибка сервера";
    // Marks a cancelled plot request, which has the kind serverError and is told apart by this
    // text.
    static constexpr QStringView cancelled = u"cancelled";
};
