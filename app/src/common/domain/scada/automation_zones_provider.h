#pragma once

#include "common/data/backend_provider.h"
#include "platform/http/cancel_token.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Automation zones on the SCADA service: the zones of a growing area, and saving an
// indicator's targets and rates or the air circulation. One request per call. Every status
// up to 504 but 401 is a reply with its body (a 401 goes through ApiClient's refresh); a
// request that failed in the HTTP client (time-out, no connection, a status above 504, a
// refused refresh) is {0}; a cancelled one {499}.
class AutomationZonesProvider : public BackendProvider {
public:
    explicit AutomationZonesProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> updateIndicator(const QString &zoneId, QJsonObject body,
                                               std::optional<CancelToken> cancelToken,
                                               const QString &indicatorCode) const;
    QCoro::Task<ProviderReply> updateAirCirculation(const QString &zoneId, QJsonObject body,
                                                    std::optional<CancelToken> cancelToken) const;
    QCoro::Task<ProviderReply> retrieveAutomationZones(const QString &growingAreaId) const;

    // The status of a request that failed in the HTTP client.
    static constexpr int requestFailedStatus = 0;
};
