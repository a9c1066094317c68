/*
 * Asks the auth service for user records by id with the shared look-up settings unchanged, so a
 * 500 gets no early answer here as it does in the company look-up.
 */
#include "common/domain/additional_data/additional_users_provider.h"

#include "common/data/url.h"
#include "common/domain/additional_data/lookup_operation.h"

namespace {

const ProviderOperation &getUsersByIdsOperation()
{
    // Built on the first call and kept until exit, so the returned reference stays valid while a
    // request is suspended.
    static const ProviderOperation operation = lookupOperation("getUsersByIds", "Retrying getUsersByIds due to: ");
    return operation;
}

} // namespace

AdditionalUsersProvider::AdditionalUsersProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> AdditionalUsersProvider::getUsersByIds(const QList<QString> &userIds) const
{
    return perform(getUsersByIdsOperation(),
                   ProviderRequest{.url = Url::users(), .query = repeatedKey(QStringLiteral("user_ids"), userIds)});
}
