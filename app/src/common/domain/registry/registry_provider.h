#pragma once

#include "common/data/backend_provider.h"

#include <QJsonObject>
#include <QString>

// The household registry of a growing area on the farm service. One request per call:
// every operation turns its failures into replies and hands the body on as decoded.
// None takes a cancel token.
class RegistryProvider : public BackendProvider {
public:
    explicit RegistryProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> retrieveRegistry(QString growingAreaId) const;
    QCoro::Task<ProviderReply> createRegistry(QJsonObject body) const;
    QCoro::Task<ProviderReply> addRows(QJsonObject body, QString registryId) const;
    QCoro::Task<ProviderReply> deleteRows(QJsonObject body, QString registryId) const;
    QCoro::Task<ProviderReply> updateSectorType(QJsonObject body, QString registryId) const;
    QCoro::Task<ProviderReply> updateColumns(QJsonObject body, QString registryId) const;
    QCoro::Task<ProviderReply> updateRow(QString registryId, int index, QJsonObject body) const;
};
