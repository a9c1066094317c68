#include "platform/services/analytics_collection.h"

#include "platform/services/service_slot.h"

namespace {
ServiceSlot<AnalyticsCollection, RecordingAnalyticsCollection> &analyticsCollectionSlot()
{
    static ServiceSlot<AnalyticsCollection, RecordingAnalyticsCollection> slot;
    return slot;
}
} // namespace

AnalyticsCollection::~AnalyticsCollection() = default;

AnalyticsCollection &AnalyticsCollection::instance()
{
    return analyticsCollectionSlot().get();
}

void AnalyticsCollection::install(std::unique_ptr<AnalyticsCollection> collection)
{
    analyticsCollectionSlot().install(std::move(collection));
}

QCoro::Task<> RecordingAnalyticsCollection::setCollectionEnabled(bool enabled)
{
    _enabled = enabled;
    co_return;
}
