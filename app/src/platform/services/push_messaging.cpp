/*
 * Instantiates the AppWideService base for push messaging and defines inert topic calls that
 * finish at once without effect.
 */
#include "platform/services/push_messaging.h"

#include "platform/services/app_wide_service_impl.h"

template class AppWideService<PushMessaging, InactivePushMessaging>;

PushMessaging::~PushMessaging() = default;

QCoro::Task<> InactivePushMessaging::subscribeToTopic(QString)
{
    co_return;
}

QCoro::Task<> InactivePushMessaging::unsubscribeFromTopic(QString)
{
    co_return;
}
