/*
 * Supplies a handler that drops each message and completes at once; the factory's caller owns it.
 */
#include "platform/services/local_notifications_handler.h"

LocalNotificationsHandler::~LocalNotificationsHandler() = default;

QCoro::Task<> NoopLocalNotificationsHandler::showBackgroundNotification(PushMessage)
{
    co_return;
}

std::unique_ptr<LocalNotificationsHandler> createLocalNotificationsHandler()
{
    return std::make_unique<NoopLocalNotificationsHandler>();
}
