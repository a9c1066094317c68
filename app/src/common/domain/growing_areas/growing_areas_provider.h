#pragma once

#include "common/data/backend_provider.h"
#include "platform/http/cancel_token.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Growing areas on the farm service, and their meteo indicators on the SCADA service. One
// request per call: every operation turns its failures into replies.
class GrowingAreasProvider : public BackendProvider {
public:
    explicit GrowingAreasProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> createGrowingArea(QJsonObject body) const;
    QCoro::Task<ProviderReply> updateGrowingArea(const QString &id, QJsonObject body) const;
    QCoro::Task<ProviderReply> getGrowingArea(const QString &id) const;
    QCoro::Task<ProviderReply> getSections(const QString &id) const;
    QCoro::Task<ProviderReply> getGrowingAreaMeteoIndicators(const QString &id) const;
    QCoro::Task<ProviderReply> getGrowingAreas(const QString &companyId,
                                               std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> deleteGrowingArea(const QString &id) const;
    QCoro::Task<ProviderReply> updateGrowingAreaMeteoIndicators(const QString &id, QJsonObject body,
                                                                std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> requestConsultation(const QString &id) const;
};
