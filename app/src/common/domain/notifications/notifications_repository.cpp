/*
 * Awaits the provider's reply and converts it with a status mapping built for that call: the feed
 * becomes a list of models, marking as read becomes a success without a value.
 */
#include "common/domain/notifications/notifications_repository.h"

#include "common/data/reply_mapping.h"
#include "common/domain/support/domain_log.h"
#include "common/domain/support/json_map.h"
#include "common/domain/support/response_log.h"
#include "common/models/json_read_error.h"

#include <QJsonArray>

namespace {

QList<NotificationModel> readFeed(const QJsonValue &body)
{
    // An empty array is a valid feed and gives an empty list. Any other JSON type is thrown as a
    // fault, which resultOf turns into the invalidResponse failure.
    if (!body.isArray())
        throw JsonReadError(QStringLiteral("The feed is not a list"));
    return JsonMap::listOf(body.toArray(), &NotificationModel::fromJson);
}

void notificationsLogReadFault(const QString &fault)
{
    ResponseLog::line(lcNotifications(), QStringLiteral("getNotifications read failed: ") + fault);
}

} // namespace

NotificationsRepository::NotificationsRepository(NotificationsProvider provider)
    : _provider(std::move(provider))
{
}

auto NotificationsRepository::getNotifications() const -> Outcome<QList<NotificationModel>>
{
    ProviderReply reply = co_await _provider.getNotifications();
    // An empty body is no feed at all: a server error, not an unreadable one.
    if (reply.result && reply.result->isNull())
        reply.result.reset();
    // With status 200, [] succeeds, {} is invalidResponse, and a null body, removed above, is a
    // serverError with loadFailed.
    const ReplyMapping<NotificationFailure> mapping{
        .successStatuses = {200},
        .invalidResponse = NotificationFailure(NotificationFailureKind::invalidResponse),
        .otherwise = NotificationFailure(NotificationFailureKind::serverError, NotificationFailure::loadFailed),
    };
    co_return resultOf<QList<NotificationModel>>(reply, mapping, &readFeed, &notificationsLogReadFault);
}

// The ids are taken by value, so the coroutine keeps its own copy while the provider only borrows
// the list.
auto NotificationsRepository::markNotificationsRead(QList<QString> feedIds) const -> Outcome<void>
{
    const ProviderReply reply = co_await _provider.markNotificationsRead(feedIds);
    // A result is not required, so no reader is passed and a 200 without a body succeeds.
    const ReplyMapping<NotificationFailure> mapping{
        .successStatuses = {200},
        .resultRequired = false,
        .otherwise = NotificationFailure(NotificationFailureKind::serverError, NotificationFailure::markFailed),
    };
    co_return resultOf(reply, mapping);
}
