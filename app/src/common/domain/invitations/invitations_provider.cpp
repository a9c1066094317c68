/*
 * Describes the two invitation requests as constant operations and sends them through the perform
 * method of the base class. Each method only fills in the address, query and body, while the
 * operation table fixes the HTTP method and how the reply is treated.
 */
#include "common/domain/invitations/invitations_provider.h"

#include "common/data/url.h"

namespace {

struct InvitationsOperations {
    ProviderOperation createInvite{.name = "createInvite", .method = "POST"};
    // The real address is requested because the repository logs it.
    ProviderOperation acceptInvite{
        .name = "acceptInvite",
        .method = "POST",
        .body = BodyCheck::unchanged,
        .withRealUri = true,
    };
};

const InvitationsOperations &invitationsOperations()
{
    static const InvitationsOperations table;
    return table;
}

} // namespace

InvitationsProvider::InvitationsProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> InvitationsProvider::createInvite(QJsonObject body, const QString &companyId) const
{
    // The company travels in the query, not in the body.
    return perform(invitationsOperations().createInvite, ProviderRequest{.url = Url::invitations(),
                                                              .query = {{QStringLiteral("company_id"), companyId}},
                                                              .body = QJsonValue(body)});
}

QCoro::Task<ProviderReply> InvitationsProvider::acceptInvite(const QString &invitationId) const
{
    // The invitation id goes both into the address and into the query, and the body states the new
    // status.
    return perform(invitationsOperations().acceptInvite,
                   ProviderRequest{.url = Url::acceptInvitation(invitationId),
                                   .query = {{QStringLiteral("invitation_id"), invitationId}},
                                   .body = QJsonValue(QJsonObject{{QStringLiteral("status"), QStringLiteral("accepted")}})});
}
