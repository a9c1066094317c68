#pragma once

#include "common/data/result.h"
#include "common/domain/scada/section_daily_forecast_provider.h"
#include "common/domain/scada/weather_forecast_failure.h"
#include "common/models/weather_forecast.h"

#include <QList>
#include <QString>

// The daily forecast as a result; never throws. The backend's own error texts are not used.
class SectionDailyForecastRepository {
public:
    explicit SectionDailyForecastRepository(SectionDailyForecastProvider provider);

    // The days in the reply's order.
    QCoro::Task<Result<QList<DailyWeatherForecast>, WeatherForecastFailure>> retrieveDailyForecast(
        int forecastDays, QString sectionId) const;

private:
    SectionDailyForecastProvider _provider;
};
