#pragma once

#include "common/data/backend_provider.h"

#include <QJsonObject>
#include <QString>

// Invitations on the auth service: creating one for a role, and accepting one. One request
// per call; every failure becomes {500}. No pop-up on 403.
class InvitationsProvider : public BackendProvider {
public:
    explicit InvitationsProvider(HttpClient &client, RetryOptions retryOptions = {});

    QCoro::Task<ProviderReply> createInvite(QJsonObject body, const QString &companyId) const;
    // The reply carries the address that answered.
    QCoro::Task<ProviderReply> acceptInvite(const QString &invitationId) const;
};
