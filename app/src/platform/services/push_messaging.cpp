#include "platform/services/push_messaging.h"

#include "platform/services/service_slot.h"

namespace {
ServiceSlot<PushMessaging, InactivePushMessaging> &pushMessagingSlot()
{
    static ServiceSlot<PushMessaging, InactivePushMessaging> slot;
    return slot;
}
} // namespace

PushMessaging::~PushMessaging() = default;

PushMessaging &PushMessaging::instance()
{
    return pushMessagingSlot().get();
}

void PushMessaging::install(std::unique_ptr<PushMessaging> pushMessaging)
{
    pushMessagingSlot().install(std::move(pushMessaging));
}

QCoro::Task<> InactivePushMessaging::subscribeToTopic(QString)
{
    co_return;
}

QCoro::Task<> InactivePushMessaging::unsubscribeFromTopic(QString)
{
    co_return;
}
