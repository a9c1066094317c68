#pragma once

#include "common/data/backend_provider.h"
#include "platform/http/cancel_token.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Measurements on the SCADA service: the latest values of a section, the series of chosen
// indicators, and a value entered by hand. Every status up to 502 is a reply (a 401 never
// starts a token refresh); only transient failures are repeated (three attempts, waits of
// about 4 s and 8 s); every reply says how a failure is to be seen (errorType).
class MeasurementsProvider : public BackendProvider {
public:
    static RetryOptions defaultRetryOptions();

    explicit MeasurementsProvider(HttpClient &client, RetryOptions retryOptions = defaultRetryOptions());

    QCoro::Task<ProviderReply> getMeasurementsLast(const QString &sectionId) const;
    // A key may repeat (one parameter per element of a list).
    QCoro::Task<ProviderReply> getMeasurementsPlot(QList<std::pair<QString, QString>> query,
                                                   std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> sendIndicatorInput(QJsonObject body) const;
};
