/*
 * Passes each monitoring call on to a repository, packing loose arguments into the request types
 * the repository expects. The constructors build the chain from ApiClient's shared HTTP client
 * through a provider to the repository. The calls add no error handling or waiting of their own:
 * they return what the repository returns.
 */
#include "inner_page/monitoring_table/application/use_cases/monitoring_table_use_cases.h"

#include "common/data/api_client.h"

namespace {

// Absent options mean the provider's own defaults; given options replace them as a whole and are
// not merged.
MonitoringTableProvider monitoringProviderWith(const std::optional<RetryOptions> &options)
{
    return MonitoringTableProvider(ApiClient::instance().httpClient(),
                                   options.value_or(MonitoringTableProvider::defaultRetryOptions()));
}

} // namespace

// The provider is handed to the repository, which the derived use cases then call through the
// protected member.
MonitoringUseCaseBase::MonitoringUseCaseBase(std::optional<RetryOptions> retryOptions)
    : _repository(monitoringProviderWith(retryOptions))
{
}

// The dates and ids are passed in the order the repository takes them, with an absent sector left
// absent.
MonitoringTableRepository::Outcome GetMonitoringTableUseCase::call(QDate from, QString sectionId,
                                                                   std::optional<QString> sectorId, QDate to) const
{
    return _repository.retrieveMonitoringTable(from, std::move(sectionId), std::move(sectorId), to);
}

MonitoringTableRepository::Outcome UpdateMonitoringTableParameterValueUseCase::call(QDate day, MonitoringRange range,
                                                                                    bool manual, QString tableId,
                                                                                    QString parameter,
                                                                                    QString value) const
{
    // The source type is set only for a manual entry; otherwise it stays empty and no other source
    // is named.
    UpdateMonitoringTableParameterValueRequest request{
        .value = std::move(value),
        .range = range,
        .sourceType = manual ? std::optional<QString>(QStringLiteral("manual")) : std::nullopt};
    return _repository.updateMonitoringTableParameterValue(day, std::move(tableId), std::move(parameter),
                                                           std::move(request));
}

// The range travels in the request beside the new date, while the table id and the key stay
// separate arguments.
MonitoringTableRepository::Outcome UpdateMonitoringTableKeyDateUseCase::call(MonitoringRange range, QString tableId,
                                                                             QString key, QDate date) const
{
    return _repository.updateMonitoringTableKeyDate(std::move(tableId), std::move(key),
                                                    UpdateMonitoringTableKeyDateRequest{date, range});
}

// The arguments are moved into the request in its member order, so the sector comes last. Three of
// them are lists or ids of equal types, and swapping two would still compile.
MonitoringTableRepository::Outcome CreateMonitoringTableUseCase::call(QString sectionId, QStringList parameters,
                                                                      QStringList keyDates,
                                                                      std::optional<QString> sectorId) const
{
    return _repository.createMonitoringTable(
        CreateMonitoringTableRequest{std::move(sectionId), std::move(parameters), std::move(keyDates), std::move(sectorId)});
}

// Parameters and key dates go together in one request with the range; the table id stays outside
// it.
MonitoringTableRepository::Outcome UpdateMonitoringTableParametersUseCase::call(QString tableId, QStringList parameters,
                                                                                QStringList keyDates,
                                                                                MonitoringRange range) const
{
    return _repository.updateMonitoringTableParameters(
        std::move(tableId), UpdateMonitoringTableParametersRequest{std::move(parameters), std::move(keyDates), range});
}

// The caller builds this request itself, and the cancel token is passed on so that an upload can
// be stopped.
MonitoringTableRepository::Outcome UpdateMonitoringTableParameterEntryUseCase::call(
    QString tableId, QString parameter, QDate day, UpdateMonitoringTableParameterEntryRequest request,
    std::optional<CancelToken> cancelToken) const
{
    return _repository.updateMonitoringTableParameterEntry(std::move(tableId), std::move(parameter), day,
                                                           std::move(request), std::move(cancelToken));
}

// Builds the same chain as the monitoring calls, but with the forecast provider and that
// provider's own retry defaults.
GetSectionDailyForecastUseCase::GetSectionDailyForecastUseCase(std::optional<RetryOptions> retryOptions)
    : _repository(SectionDailyForecastProvider(ApiClient::instance().httpClient(),
                                               retryOptions.value_or(SectionDailyForecastProvider::defaultRetryOptions())))
{
}

// Hands back the repository's task as it is, so the caller awaits it and reads either the
// forecasts or the failure.
QCoro::Task<Result<QList<DailyWeatherForecast>, WeatherForecastFailure>>
GetSectionDailyForecastUseCase::call(int days, QString sectionId) const
{
    return _repository.retrieveDailyForecast(days, std::move(sectionId));
}
