/*
 * Keeps the push message state in function-local statics: one flag that bindings can observe and
 * one notifications handler.
 */
#include "common/application/fb_controller.h"

#include "platform/services/local_notifications_handler.h"

#include <memory>

QProperty<bool> &FbController::openFromNotify()
{
    static QProperty<bool> value(false);
    return value;
}

QCoro::Task<> FbController::initFB()
{
    co_return;
}

void FbController::clickMessageFirebaseMessagingBackgroundHandler()
{
    openFromNotify() = true;
}

LocalNotificationsHandler &FbController::localNotificationsHandler()
{
    // Kept until the process exits, so the reference handed out stays valid between calls.
    static const std::unique_ptr<LocalNotificationsHandler> handler = createLocalNotificationsHandler();
    return *handler;
}

QCoro::Task<> firebaseMessagingBackgroundHandler(PushMessage message)
{
    Q_UNUSED(message);
    co_return;
}
