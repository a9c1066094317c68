#include "common/domain/invitations/invitations_provider.h"

#include "common/data/url.h"

namespace {

struct Operations {
    ProviderOperation createInvite{.name = "createInvite", .method = "POST"};
    ProviderOperation acceptInvite{
        .name = "acceptInvite",
        .method = "POST",
        .body = BodyCheck::unchanged,
        .withRealUri = true,
    };
};

const Operations &operations()
{
    static const Operations table;
    return table;
}

} // namespace

InvitationsProvider::InvitationsProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> InvitationsProvider::createInvite(QJsonObject body, const QString &companyId) const
{
    return perform(operations().createInvite, ProviderRequest{.url = Url::invitations(),
                                                              .query = {{QStringLiteral("company_id"), companyId}},
                                                              .body = QJsonValue(body)});
}

QCoro::Task<ProviderReply> InvitationsProvider::acceptInvite(const QString &invitationId) const
{
    return perform(operations().acceptInvite,
                   ProviderRequest{.url = Url::acceptInvitation(invitationId),
                                   .query = {{QStringLiteral("invitation_id"), invitationId}},
                                   .body = QJsonValue(QJsonObject{{QStringLiteral("status"), QStringLiteral("accepted")}})});
}
