/*
 * Converts one day's forecast between JSON and DailyWeatherForecast; odd condition or temperature
 * values fall back to unknown or absent, so one bad reading does not lose the day.
 */
#include "common/models/weather_forecast.h"

#include "common/models/json_read.h"
#include "common/models/json_time.h"

namespace {

std::optional<double> temperature(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (JsonRead::isAbsent(value))
        return std::nullopt;
    // Reached by values that are neither a JSON number nor absent, such as a text with a decimal
    // comma.
    return JsonRead::parseDecimalWithComma(JsonRead::textForm(value));
}

} // namespace

WeatherCondition WeatherConditionX::fromApi(const QJsonValue &value)
{
    // The wire lookup is exact and case-sensitive, so " Light_Rain " must become "light_rain" here
    // to match.
    const QString text = JsonRead::textOrEmpty(value).trimmed().toLower();
    return enumFromWire<WeatherCondition>(text).value_or(WeatherCondition::unknown);
}

DailyWeatherForecast DailyWeatherForecast::fromJson(const QJsonObject &json)
{
    return {JsonTime::asWritten(JsonRead::textOrEmpty(json.value(QStringLiteral("date"))), QStringLiteral("date")),
            WeatherConditionX::fromApi(json.value(QStringLiteral("condition"))),
            temperature(json.value(QStringLiteral("temperature_min"))),
            temperature(json.value(QStringLiteral("temperature_max")))};
}

QJsonObject DailyWeatherForecast::toJson() const
{
    // Only the day is written, so any time of day in date is dropped.
    return {{QStringLiteral("date"), date.format(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("condition"), enumWire(condition)},
            {QStringLiteral("temperature_min"), jsonOrNull(temperatureMin)},
            {QStringLiteral("temperature_max"), jsonOrNull(temperatureMax)}};
}
