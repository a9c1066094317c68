/*
 * Builds one declarative ClassifiedCall for a section's daily forecast and hands it to the shared
 * runner, which sends it, repeats it and sorts its failures. The retry options given at
 * construction are kept by the base class and passed on with each call.
 */
#include "common/domain/scada/section_daily_forecast_provider.h"

#include "common/data/url.h"
#include "common/domain/scada/classified_call.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/response_log.h"

RetryOptions SectionDailyForecastProvider::defaultRetryOptions()
{
    // Only the base factor is replaced; the other options keep their defaults. Doubling from 2000
    // ms gives the waits of about 4 s (2000 × 2) and 8 s (2000 × 4).
    RetryOptions options;
    options.delayFactor = std::chrono::milliseconds(2000);
    return options;
}

SectionDailyForecastProvider::SectionDailyForecastProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> SectionDailyForecastProvider::retrieveDailyForecast(int forecastDays,
                                                                               const QString &sectionId) const
{
    // The URL and query are built before the task is returned, so this body needs sectionId no
    // longer than the call itself.
    return ClassifiedCall::run(
        &client(), retryOptions(),
        ClassifiedCall{.url = Url::sectionDailyForecast(sectionId),
                       .query = {{QStringLiteral("forecast_days"), QString::number(forecastDays)}},
                       .repeat = ClassifiedCall::Repeat::everyFailure,
                       .name = QStringLiteral("retrieveDailyForecast"),
                       .retryName = QStringLiteral("daily forecast"),
                       .logResponse = [](const QString &name, int status, const QString &body) {
                           ResponseLog::line(lcScada(), name + QStringLiteral(" response.statusCode ") + QString::number(status));
                           ResponseLog::line(lcScada(), name + QStringLiteral(" response.data ") + body);
                       }});
}
