#pragma once

#include "common/data/backend_provider.h"
#include "platform/http/cancel_token.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Stages of a technological map on the farm service. The save sends one request; its
// cancellation is raised to the caller (HttpError of kind Cancelled), every other failure
// becomes the reply 500.
class StagesProvider : public BackendProvider {
public:
    explicit StagesProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> updateStage(QString id, QJsonObject patch,
                                           std::optional<CancelToken> cancelToken = {}) const;
};
