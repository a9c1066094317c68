#pragma once

#include "common/data/backend_provider.h"
#include "platform/http/cancel_token.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Nutrient solution recipes of a map's stages on the farm service. One request per call:
// every operation turns its failures into replies; a cancelled replacement or deletion
// answers 499 marked "cancelled".
class SolutionsProvider : public BackendProvider {
public:
    explicit SolutionsProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> createSolution(QJsonObject body) const;
    QCoro::Task<ProviderReply> updateSolution(QString id, QJsonObject body,
                                              std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> deleteSolution(QString id, std::optional<CancelToken> cancelToken = {}) const;
};
