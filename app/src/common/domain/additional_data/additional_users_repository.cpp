/*
 * Awaits the provider's reply and turns it into a list of users or a UserFailure, with the status
 * table deciding which.
 */
#include "common/domain/additional_data/additional_users_repository.h"

#include "common/data/reply_mapping.h"

AdditionalUsersRepository::AdditionalUsersRepository(AdditionalUsersProvider provider)
    : _provider(std::move(provider))
{
}

// The ids are taken by value because a coroutine keeps its own copy of them while it waits; a
// reference could dangle by then.
auto AdditionalUsersRepository::getUsersByIds(QList<QString> userIds) const
    -> QCoro::Task<Result<QList<AdditionalUserDataShort>, UserFailure>>
{
    const ProviderReply reply = co_await _provider.getUsersByIds(userIds);
    const UserFailure serverError(UserFailureKind::serverError);
    // The family has no kind for an unreadable reply: that is a server error here.
    const ReplyMapping<UserFailure> mapping{
        .successStatuses = {200},
        .invalidResponse = serverError,
        .statusFailures = {{401, UserFailure(UserFailureKind::invalidCredentials)}},
        .otherwise = serverError,
    };
    // A 200 whose body listFromJson can't use ends as serverError too, so callers can't tell it
    // from a 500.
    co_return resultOf<QList<AdditionalUserDataShort>>(reply, mapping, &AdditionalUserDataShort::listFromJson);
}
