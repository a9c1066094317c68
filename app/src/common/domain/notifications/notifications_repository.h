#pragma once

#include "common/data/result.h"
#include "common/domain/notifications/notification_failure.h"
#include "common/domain/notifications/notifications_provider.h"
#include "common/models/notification_model.h"

#include <QList>
#include <QString>

// The notification feed as results; never throws.
class NotificationsRepository {
public:
    explicit NotificationsRepository(NotificationsProvider provider);

    template<typename T>
    using Outcome = QCoro::Task<Result<T, NotificationFailure>>;

    // The entries in the backend's order; one unreadable entry fails the whole feed.
    Outcome<QList<NotificationModel>> getNotifications() const;
    // Only 200 is a success.
    Outcome<void> markNotificationsRead(QList<QString> feedIds) const;

private:
    NotificationsProvider _provider;
};
