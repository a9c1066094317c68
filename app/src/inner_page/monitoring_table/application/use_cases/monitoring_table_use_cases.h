/*
 * Declares the operations on a monitoring table as small classes with one call method, plus the
 * daily forecast of a section. The monitoring ones share a base that holds the repository and
 * inherit its constructors, so each can be built from retry options or from a ready repository.
 */
#pragma once

#include "common/domain/scada/section_daily_forecast_repository.h"
#include "inner_page/monitoring_table/domain/monitoring_table_repository.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The monitoring calls the controller makes, one class per call, each over its own
// repository and provider on ApiClient's client (the creation may share one).
class MonitoringUseCaseBase {
public:
    // Without options the provider's default retries apply.
    explicit MonitoringUseCaseBase(std::optional<RetryOptions> retryOptions = std::nullopt);
    // Takes a ready repository, so the caller decides which provider and client stand behind it.
    explicit MonitoringUseCaseBase(MonitoringTableRepository repository) : _repository(std::move(repository)) {}

    // The reference is valid only as long as this use case lives.
    const MonitoringTableRepository &repository() const { return _repository; }

protected:
    // Held by value and open to the derived classes, whose call methods use it directly.
    MonitoringTableRepository _repository;
};

// Reads the table for a span of days; the sector is optional and the section is not.
class GetMonitoringTableUseCase : public MonitoringUseCaseBase {
public:
    using MonitoringUseCaseBase::MonitoringUseCaseBase;
    MonitoringTableRepository::Outcome call(QDate from, QString sectionId, std::optional<QString> sectorId, QDate to) const;
};

// Writes one parameter's value for one day. The manual flag decides whether the request names a
// source.
class UpdateMonitoringTableParameterValueUseCase : public MonitoringUseCaseBase {
public:
    using MonitoringUseCaseBase::MonitoringUseCaseBase;
    MonitoringTableRepository::Outcome call(QDate day, MonitoringRange range, bool manual, QString tableId,
                                            QString parameter, QString value) const;
};

// Sets the date stored under one key of an existing table.
class UpdateMonitoringTableKeyDateUseCase : public MonitoringUseCaseBase {
public:
    using MonitoringUseCaseBase::MonitoringUseCaseBase;
    MonitoringTableRepository::Outcome call(MonitoringRange range, QString tableId, QString key, QDate date) const;
};

// Needs no table id, unlike the updates, since the table does not exist yet.
class CreateMonitoringTableUseCase : public MonitoringUseCaseBase {
public:
    using MonitoringUseCaseBase::MonitoringUseCaseBase;
    MonitoringTableRepository::Outcome call(QString sectionId, QStringList parameters, QStringList keyDates,
                                            std::optional<QString> sectorId) const;
};

// Sends both lists, parameters and key dates, for an existing table.
class UpdateMonitoringTableParametersUseCase : public MonitoringUseCaseBase {
public:
    using MonitoringUseCaseBase::MonitoringUseCaseBase;
    MonitoringTableRepository::Outcome call(QString tableId, QStringList parameters, QStringList keyDates,
                                            MonitoringRange range) const;
};

// Writes the entry of one parameter and day, and is the one call here that accepts a cancel token.
class UpdateMonitoringTableParameterEntryUseCase : public MonitoringUseCaseBase {
public:
    using MonitoringUseCaseBase::MonitoringUseCaseBase;
    MonitoringTableRepository::Outcome call(QString tableId, QString parameter, QDate day,
                                            UpdateMonitoringTableParameterEntryRequest request,
                                            std::optional<CancelToken> cancelToken) const;
};

// Stands outside the common base because its repository is of another type.
class GetSectionDailyForecastUseCase {
public:
    explicit GetSectionDailyForecastUseCase(std::optional<RetryOptions> retryOptions = std::nullopt);
    // Failures come back as a value in the result, typed for the forecast rather than for
    // monitoring.
    QCoro::Task<Result<QList<DailyWeatherForecast>, WeatherForecastFailure>> call(int days, QString sectionId) const;

private:
    SectionDailyForecastRepository _repository;
};
