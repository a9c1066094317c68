#pragma once

#include "common/data/backend_provider.h"
#include "platform/http/cancel_token.h"

#include <QString>

#include <optional>

struct CreateControlUnitRequest;

// Control units on the SCADA service. Most operations go through one wrapper (_execute):
// every status up to 502 is a reply except 401 (that one goes to the token refresh), 403 also
// shows the no-access pop-up, 500 to 502 give {500}, a failed request gives its status (or
// 500), body and error text; one request per call. Reading the unit of a growing area and
// registering a new unit repeat unexpected statuses and failed requests, three attempts in
// all.
class ControlUnitBackendProvider : public BackendProvider {
public:
    explicit ControlUnitBackendProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> getControlUnitByGrowingArea(const QString &growingAreaId) const;
    QCoro::Task<ProviderReply> setControlUnit(const QString &zoneId, const QString &growingAreaId,
                                              const QString &mac) const;
    QCoro::Task<ProviderReply> retrieveAvailableChannels(const QString &growingAreaId) const;
    QCoro::Task<ProviderReply> createControlUnit(const CreateControlUnitRequest &request) const;
    QCoro::Task<ProviderReply> listControlUnits(const QString &companyId) const;
    QCoro::Task<ProviderReply> retrieveAvailableZones(const QString &mac) const;
    QCoro::Task<ProviderReply> retrieveAvailableSensors(const QString &growingAreaId) const;
    QCoro::Task<ProviderReply> unsetControlUnit(std::optional<CancelToken> cancelToken,
                                                const QString &growingAreaId) const;
};
