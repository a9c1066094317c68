#pragma once

#include "platform/services/app_wide_service.h"

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class InactivePushMessaging;

// A message of the push service.
struct PushMessage {
    QString messageId;
    QString title;
    QString body;
    QVariantMap data;
};

// The push service: topics and the handler for messages that arrive in the background.
class PushMessaging : public AppWideService<PushMessaging, InactivePushMessaging> {
public:
    using BackgroundMessageHandler = std::function<QCoro::Task<>(PushMessage)>;

    virtual ~PushMessaging();

    virtual bool isSupported() const = 0;
    virtual QCoro::Task<> subscribeToTopic(QString topic) = 0;
    virtual QCoro::Task<> unsubscribeFromTopic(QString topic) = 0;
    virtual void setBackgroundMessageHandler(BackgroundMessageHandler handler) = 0;
};

// Push messaging is not available on this desktop platform: nothing is subscribed, no
// handler is kept, and so no message ever arrives.
class InactivePushMessaging final : public PushMessaging {
public:
    bool isSupported() const override { return false; }
    QCoro::Task<> subscribeToTopic(QString topic) override;
    QCoro::Task<> unsubscribeFromTopic(QString topic) override;
    void setBackgroundMessageHandler(BackgroundMessageHandler) override {}
};
