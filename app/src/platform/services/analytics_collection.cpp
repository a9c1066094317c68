/*
 * Instantiates the app-wide holder for the collection switch, whose setter stores the value and
 * completes without suspending.
 */
#include "platform/services/analytics_collection.h"

#include "platform/services/app_wide_service_impl.h"

template class AppWideService<AnalyticsCollection, RecordingAnalyticsCollection>;

AnalyticsCollection::~AnalyticsCollection() = default;

QCoro::Task<> RecordingAnalyticsCollection::setCollectionEnabled(bool enabled)
{
    _enabled = enabled;
    co_return;
}
