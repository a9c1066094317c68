#pragma once

#include "common/data/backend_provider.h"
#include "common/models/universal_file.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Task templates of a map's stages on the farm service. The replacement is repeated after
// every failure but a cancellation, the image upload after transport failures (its form
// built anew each time); creation and deletion send one request. No operation takes a
// cancel token.
class TaskTemplatesProvider : public BackendProvider {
public:
    explicit TaskTemplatesProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> createTemplate(QJsonObject body) const;
    QCoro::Task<ProviderReply> updateTemplate(QString id, QJsonObject body) const;
    QCoro::Task<ProviderReply> updateTemplateImages(QString id, QStringList keptUrls, QList<UniversalFile> newFiles) const;
    QCoro::Task<ProviderReply> deleteTemplate(QString id) const;
};
