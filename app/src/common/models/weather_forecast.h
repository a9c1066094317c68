/*
 * Models one day's weather as a date, a condition and two optional temperatures. The WireEnum
 * table ties each condition to its backend string, and both directions go through it: fromApi
 * looks a string up, and toJson writes the string of the value held.
 * DailyWeatherForecast::fromJson uses WeatherConditionX::fromApi for the condition, so an unlisted
 * text becomes unknown instead of failing the record.
 */
#pragma once

#include "common/converters/date_time.h"
#include "common/models/wire_enum.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The sky condition of a forecast day.
enum class WeatherCondition {
    // Keep this order equal to the order of the table below: enumIndex counts table entries,
    // giving clearSunny 0 and unknown 21.
    clearSunny, partlyCloudy, overcast, fog, rimeFog,
    lightDrizzle, drizzle, heavyDrizzle, lightFreezingDrizzle, heavyFreezingDrizzle,
    lightRain, rain, heavyRain, lightFreezingRain, heavyFreezingRain,
    lightSnow, snow, heavySnow, snowGrains, thunderstorm,
    hailThunderstorm, unknown
};

// The primary WireEnum template is only declared, so the enum helpers compile for WeatherCondition
// only where this specialisation is visible. A value added to the enum needs an entry here too, or
// enumWire returns an empty string for it.
template<>
struct WireEnum<WeatherCondition>
{
    static constexpr const char *typeName = "WeatherCondition";
    // Wire strings must stay in lower case, because fromApi lower-cases its input before the exact
    // comparison; an entry with a capital letter could not match.
    static constexpr std::array entries = {
        EnumEntry<WeatherCondition>{WeatherCondition::clearSunny, "clearSunny", "clear_sunny"},
        EnumEntry<WeatherCondition>{WeatherCondition::partlyCloudy, "partlyCloudy", "partly_cloudy"},
        EnumEntry<WeatherCondition>{WeatherCondition::overcast, "overcast", "overcast"},
        EnumEntry<WeatherCondition>{WeatherCondition::fog, "fog", "fog"},
        EnumEntry<WeatherCondition>{WeatherCondition::rimeFog, "rimeFog", "rime_fog"},
        EnumEntry<WeatherCondition>{WeatherCondition::lightDrizzle, "lightDrizzle", "light_drizzle"},
        EnumEntry<WeatherCondition>{WeatherCondition::drizzle, "drizzle", "drizzle"},
        EnumEntry<WeatherCondition>{WeatherCondition::heavyDrizzle, "heavyDrizzle", "heavy_drizzle"},
        EnumEntry<WeatherCondition>{WeatherCondition::lightFreezingDrizzle, "lightFreezingDrizzle", "light_freezing_drizzle"},
        EnumEntry<WeatherCondition>{WeatherCondition::heavyFreezingDrizzle, "heavyFreezingDrizzle", "heavy_freezing_drizzle"},
        EnumEntry<WeatherCondition>{WeatherCondition::lightRain, "lightRain", "light_rain"},
        EnumEntry<WeatherCondition>{WeatherCondition::rain, "rain", "rain"},
        EnumEntry<WeatherCondition>{WeatherCondition::heavyRain, "heavyRain", "heavy_rain"},
        EnumEntry<WeatherCondition>{WeatherCondition::lightFreezingRain, "lightFreezingRain", "light_freezing_rain"},
        EnumEntry<WeatherCondition>{WeatherCondition::heavyFreezingRain, "heavyFreezingRain", "heavy_freezing_rain"},
        EnumEntry<WeatherCondition>{WeatherCondition::lightSnow, "lightSnow", "light_snow"},
        EnumEntry<WeatherCondition>{WeatherCondition::snow, "snow", "snow"},
        EnumEntry<WeatherCondition>{WeatherCondition::heavySnow, "heavySnow", "heavy_snow"},
        EnumEntry<WeatherCondition>{WeatherCondition::snowGrains, "snowGrains", "snow_grains"},
        EnumEntry<WeatherCondition>{WeatherCondition::thunderstorm, "thunderstorm", "thunderstorm"},
        EnumEntry<WeatherCondition>{WeatherCondition::hailThunderstorm, "hailThunderstorm", "hail_thunderstorm"},
        EnumEntry<WeatherCondition>{WeatherCondition::unknown, "unknown", "unknown"},
    };
};

struct WeatherConditionX
{
    // Any value by its text form, trimmed and lower-cased; unknown for anything unlisted.
    static WeatherCondition fromApi(const QJsonValue &value);

    bool operator==(const WeatherConditionX &) const = default;
};

// The forecast of one day at a section's location.
struct DailyWeatherForecast
{
    DateTime date; // as written
    WeatherCondition condition = WeatherCondition::unknown;
    // Absent is distinct from 0, which is a real temperature. fromJson fills the members by
    // position, and the two temperatures share a type, so swapping their declarations would
    // compile and exchange minimum and maximum.
    std::optional<double> temperatureMin;
    std::optional<double> temperatureMax;

    // Fails only on a missing or malformed "date".
    static DailyWeatherForecast fromJson(const QJsonObject &json);
    // "date" as the date part only (YYYY-MM-DD).
    QJsonObject toJson() const;

    // Compares member by member: two absent temperatures are equal, while absent and 0 differ.
    bool operator==(const DailyWeatherForecast &) const = default;
};
