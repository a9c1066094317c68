/*
 * Describes the two feed requests as data and hands them to BackendProvider::perform, which does
 * the sending. Both use the same address and differ in method, query and body.
 */
#include "common/domain/notifications/notifications_provider.h"

#include "common/data/url.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

struct NotificationsOperations {
    ProviderOperation getNotifications{
        .name = "getNotifications",
        .body = BodyCheck::unchanged,
        .retryLine = "Retrying getNotifications due to: ",
    };
    // Only the status matters for this call, which fits the repository: it asks for a 200 and
    // needs no result.
    ProviderOperation markNotificationsRead{
        .name = "markNotificationsRead",
        .method = "PUT",
        .body = BodyCheck::statusOnly,
        .retryLine = "Retrying markNotificationsRead due to: ",
    };
};

const NotificationsOperations &notificationsOperations()
{
    // Static, so an operation taken from the table stays valid while a request is still pending.
    static const NotificationsOperations table;
    return table;
}

} // namespace

RetryOptions NotificationsProvider::defaultRetryOptions()
{
    RetryOptions options;
    // Only the delay factor is changed; the other options keep their RetryOptions defaults.
    options.delayFactor = std::chrono::milliseconds(3000);
    return options;
}

NotificationsProvider::NotificationsProvider(HttpClient &client, RetryOptions retryOptions)
    : BackendProvider(client, std::move(retryOptions))
{
}

QCoro::Task<ProviderReply> NotificationsProvider::getNotifications() const
{
    // The window is fixed: with 60 entries in the feed, the last 10 are not fetched.
    return perform(notificationsOperations().getNotifications,
                   ProviderRequest{.url = Url::notificationsFeeds(),
                                   .query = {{QStringLiteral("limit"), QStringLiteral("50")},
                                             {QStringLiteral("offset"), QStringLiteral("0")}}});
}

QCoro::Task<ProviderReply> NotificationsProvider::markNotificationsRead(const QList<QString> &feedIds) const
{
    // An empty list is still sent, as an empty "feed_ids" array.
    const QJsonObject body{{QStringLiteral("feed_ids"), QJsonArray::fromStringList(feedIds)}};
    return perform(notificationsOperations().markNotificationsRead,
                   ProviderRequest{.url = Url::notificationsFeeds(), .body = QJsonValue(body)});
}
