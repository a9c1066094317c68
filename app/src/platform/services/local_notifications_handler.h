#pragma once

#include "platform/services/push_messaging.h"

#include <QCoroTask>

#include <memory>

// Shows a push message that arrived in the background as a local notification.
class LocalNotificationsHandler {
public:
    virtual ~LocalNotificationsHandler();

    virtual QCoro::Task<> showBackgroundNotification(PushMessage message) = 0;
};

// This platform shows no local notifications: every operation completes at once.
class NoopLocalNotificationsHandler final : public LocalNotificationsHandler {
public:
    QCoro::Task<> showBackgroundNotification(PushMessage message) override;
};

// The handler of this platform.
std::unique_ptr<LocalNotificationsHandler> createLocalNotificationsHandler();
