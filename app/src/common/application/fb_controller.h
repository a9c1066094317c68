#pragma once

#include "platform/services/push_messaging.h"

#include <QCoroTask>
#include <QProperty>

class LocalNotificationsHandler;

// The state of push messages. Push messaging is not available on this desktop platform, so
// nothing ever arrives: initialisation completes at once and the application is never
// opened from a notification.
class FbController {
public:
    FbController() = delete;

    // True once the application was opened from a notification; only
    // clickMessageFirebaseMessagingBackgroundHandler sets it.
    static QProperty<bool> &openFromNotify();

    static QCoro::Task<> initFB();
    static void clickMessageFirebaseMessagingBackgroundHandler();

    // The handler that would show a message received in the background, made on first use.
    static LocalNotificationsHandler &localNotificationsHandler();
};

// What would handle a push message received in the background. It is not registered with
// the push service (there is none here) and returns at once.
QCoro::Task<> firebaseMessagingBackgroundHandler(PushMessage message);
