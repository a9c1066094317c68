#pragma once

#include "common/data/backend_provider.h"
#include "platform/http/cancel_token.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Technological maps on the farm service. One request per call; a cancellation is raised
// to the caller (HttpError of kind Cancelled), every other failure becomes the reply 500.
class TechmapsProvider : public BackendProvider {
public:
    explicit TechmapsProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> copyTechmap(QString id, QString companyId,
                                           std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> getTechmapDetails(QString id) const;
    QCoro::Task<ProviderReply> patchTechmap(QString id, QJsonObject body,
                                            std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> fetchTechmaps(QList<std::pair<QString, QString>> query) const;
};
