/*
 * Turns the provider's forecast reply into a list of days or a typed failure. The HTTP status
 * decides first; the reply's error type is looked at only when no status case has answered.
 * Reading errors are caught here and become a failure, so callers handle results and not
 * exceptions.
 */
#include "common/domain/scada/section_daily_forecast_repository.h"

#include "common/domain/support/domain_log.h"
#include "common/domain/support/json_map.h"
#include "common/domain/support/response_log.h"

#include <QJsonArray>

namespace {

using Days = QList<DailyWeatherForecast>;

Result<Days, WeatherForecastFailure> sectionDailyForecastFailed(WeatherForecastFailureKind kind)
{
    return Failure<WeatherForecastFailure>{WeatherForecastFailure(kind)};
}

} // namespace

SectionDailyForecastRepository::SectionDailyForecastRepository(SectionDailyForecastProvider provider)
    : _provider(std::move(provider))
{
}

auto SectionDailyForecastRepository::retrieveDailyForecast(int forecastDays, QString sectionId) const
    -> QCoro::Task<Result<Days, WeatherForecastFailure>>
{
    // sectionId is taken by value so that it lives in the coroutine frame while the provider,
    // which receives it by reference, is awaited.
    const ProviderReply reply = co_await _provider.retrieveDailyForecast(forecastDays, sectionId);
    switch (reply.statusCode) {
    case 200:
        // A 200 without a body, or with a body that is not an array, skips this block and ends as
        // invalidResponse below.
        if (reply.result && reply.result->isArray()) {
            try {
                co_return Success<Days>{JsonMap::listOf(reply.result->toArray(), &DailyWeatherForecast::fromJson)};
            } catch (const std::exception &error) {
                // The reader's error text goes to the log only. Control then leaves the try block
                // and reaches the same invalidResponse as a body of the wrong shape.
                ResponseLog::line(lcScada(), QStringLiteral("retrieveDailyForecast read failed: ")
                                                 + QString::fromUtf8(error.what()));
            }
        }
        co_return sectionDailyForecastFailed(WeatherForecastFailureKind::invalidResponse);
    case 401:
        co_return sectionDailyForecastFailed(WeatherForecastFailureKind::unauthorizedError);
    case 400:
    case 404:
    case 422:
        co_return sectionDailyForecastFailed(WeatherForecastFailureKind::invalidResponse);
    default:
        break;
    }
    // Statuses such as 403 or 500 arrive here, and only the "network" mark tells a lost connection
    // from a server error.
    if (reply.errorType == QStringLiteral("network"))
        co_return sectionDailyForecastFailed(WeatherForecastFailureKind::networkError);
    co_return sectionDailyForecastFailed(WeatherForecastFailureKind::serverError);
}
