#pragma once

#include "common/data/backend_provider.h"

#include <QList>
#include <QString>

// The user's notification feed: the first 50 entries, and marking entries as read. One
// request per call; every failure becomes {500}.
class NotificationsProvider : public BackendProvider {
public:
    // Waits of 3 s × 2^n.
    static RetryOptions defaultRetryOptions();

    explicit NotificationsProvider(HttpClient &client, RetryOptions retryOptions = defaultRetryOptions());

    QCoro::Task<ProviderReply> getNotifications() const;
    QCoro::Task<ProviderReply> markNotificationsRead(const QList<QString> &feedIds) const;
};
