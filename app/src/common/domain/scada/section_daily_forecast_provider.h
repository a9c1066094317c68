#pragma once

#include "common/data/backend_provider.h"

#include <QString>

// The daily weather forecast of a section on the SCADA service. Every status up to 502 is
// a reply except 401, which goes to the token refresh first; a 500 to 502 reply and every failed request
// are repeated, three attempts with waits of about 4 s and 8 s; then the reply tells a
// failure without any reply ("network") from one with a reply ("server").
class SectionDailyForecastProvider : public BackendProvider {
public:
    static RetryOptions defaultRetryOptions();

    explicit SectionDailyForecastProvider(HttpClient &client, RetryOptions retryOptions = defaultRetryOptions());

    QCoro::Task<ProviderReply> retrieveDailyForecast(int forecastDays, const QString &sectionId) const;
};
