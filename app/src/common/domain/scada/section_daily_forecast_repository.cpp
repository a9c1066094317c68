#include "common/domain/scada/section_daily_forecast_repository.h"

#include "common/domain/support/domain_log.h"
#include "common/domain/support/json_map.h"
#include "common/domain/support/response_log.h"

#include <QJsonArray>

namespace {

using Kind = WeatherForecastFailureKind;
using Days = QList<DailyWeatherForecast>;

Result<Days, WeatherForecastFailure> failed(Kind kind)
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
    const ProviderReply reply = co_await _provider.retrieveDailyForecast(forecastDays, sectionId);
    switch (reply.statusCode) {
    case 200:
        if (reply.result && reply.result->isArray()) {
            try {
                co_return Success<Days>{JsonMap::listOf(reply.result->toArray(), &DailyWeatherForecast::fromJson)};
            } catch (const std::exception &error) {
                ResponseLog::line(lcScada(), QStringLiteral("retrieveDailyForecast read failed: ")
                                                 + QString::fromUtf8(error.what()));
            }
        }
        co_return failed(Kind::invalidResponse);
    case 401:
        co_return failed(Kind::unauthorizedError);
    case 400:
    case 404:
    case 422:
        co_return failed(Kind::invalidResponse);
    default:
        break;
    }
    if (reply.errorType == QStringLiteral("network"))
        co_return failed(Kind::networkError);
    co_return failed(Kind::serverError);
}
