/*
 * Defines the failure kinds of the daily forecast, their written names and the class that pairs
 * each kind with a user-readable text. The text is chosen from the kind at construction, so
 * callers give the kind alone.
 */
#pragma once

#include "common/domain/resource_failure.h"

enum class WeatherForecastFailureKind { invalidResponse, unauthorizedError, networkError, serverError };

template<>
struct WireEnum<WeatherForecastFailureKind>
{
    static constexpr const char *typeName = "WeatherForecastFailure";
    // A new kind needs a row here and a case in textOf.
    static constexpr std::array entries = {
        EnumEntry<WeatherForecastFailureKind>{WeatherForecastFailureKind::invalidResponse, "WeatherForecastInvalidResponse", "WeatherForecastInvalidResponse"},
        EnumEntry<WeatherForecastFailureKind>{WeatherForecastFailureKind::unauthorizedError, "WeatherForecastUnauthorizedError", "WeatherForecastUnauthorizedError"},
        EnumEntry<WeatherForecastFailureKind>{WeatherForecastFailureKind::networkError, "WeatherForecastNetworkError", "WeatherForecastNetworkError"},
        EnumEntry<WeatherForecastFailureKind>{WeatherForecastFailureKind::serverError, "WeatherForecastServerError", "WeatherForecastServerError"},
    };
};

// The failures of the daily forecast; each kind carries its own fixed text.
class WeatherForecastFailure : public ResourceFailure<WeatherForecastFailureKind>
{
public:
    // For example, networkError is stored with the text "Проблема с соединением". The views point
    // at string literals, so they never dangle.
    explicit WeatherForecastFailure(Kind kind) : ResourceFailure(kind, textOf(kind)) {}

private:
    static QStringView textOf(Kind kind)
    {
        // There is no default case, which lets compilers that check enum switches warn when a kind
        // has no text.
        switch (kind) {
        case Kind::invalidResponse:
            return u"Неверный формат данных";
        case Kind::unauthorizedError:
            return u"Неавторизованный доступ";
        case Kind::networkError:
            return u"Проблема с соединением";
        case Kind::serverError:
            return u"Ошибка при получении прогноза погоды";
        }
        // Reached only by a value outside the enumerators; it gives an empty view.
        return {};
    }

public:
    // This class adds no fields, so equality is decided by the base class's comparison.
    bool operator==(const WeatherForecastFailure &) const = default;
};
