#pragma once

#include "common/data/backend_provider.h"

#include <QList>
#include <QString>

struct CreateSensorBatchItem;

// Sensors on the SCADA service. Every operation sends one request: every status up to 502
// is a reply except 401, which goes to the token refresh and is sent again; 500 to 502 give
// {500}, a failed request (a 401 still refused after the refresh included) gives its status
// (or 500), body and error text. No pop-up on 403.
class SensorsProvider : public BackendProvider {
public:
    // Waits of 2 s × 2^n: the retry options of this provider (no operation repeats).
    static RetryOptions defaultRetryOptions();

    explicit SensorsProvider(HttpClient &client, RetryOptions retryOptions = defaultRetryOptions());

    QCoro::Task<ProviderReply> retrieveSensorsSection(const QString &indicator, const QString &sectionId) const;
    QCoro::Task<ProviderReply> retrieveSensorsGrowingArea(const QString &growingAreaId, const QString &indicator) const;
    QCoro::Task<ProviderReply> createSensorsBatch(const QList<CreateSensorBatchItem> &items,
                                                  const QString &sectionId) const;
    QCoro::Task<ProviderReply> deleteSensor(const QString &sensorId) const;
};
