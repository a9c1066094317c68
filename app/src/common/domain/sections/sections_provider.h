#pragma once

#include "common/data/backend_provider.h"
#include "platform/http/cancel_token.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Sections of a growing area on the farm service. One request per call: every operation
// turns its failures into replies.
class SectionsProvider : public BackendProvider {
public:
    explicit SectionsProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> updateSection(const QString &id, QJsonObject body,
                                             std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> copyTechmapFromSection(const QString &id,
                                                      std::optional<CancelToken> cancelToken = {}) const;
    QCoro::Task<ProviderReply> createSection(QJsonObject body) const;
    QCoro::Task<ProviderReply> deleteSection(const QString &id) const;
};
