/*
 * Holds one process-wide consent flag and passes it on to the analytics collection switch.
 */
#include "common/application/tracking_consent_service.h"

#include "platform/services/analytics_collection.h"

namespace {

bool &analyticsAllowedFlag()
{
    static bool allowed = true;
    return allowed;
}

} // namespace

QCoro::Task<> TrackingConsentService::initialize()
{
    // Set before the switch is applied, because _applyFirebaseCollectionState reads the flag
    // rather than taking a value. A failing switch leaves the flag as it is.
    analyticsAllowedFlag() = true;
    co_await _applyFirebaseCollectionState();
}

QCoro::Task<bool> TrackingConsentService::ensureAnalyticsConsent()
{
    co_await initialize();
    co_return true;
}

bool TrackingConsentService::analyticsAllowed()
{
    return analyticsAllowedFlag();
}

QCoro::Task<> TrackingConsentService::_applyFirebaseCollectionState()
{
    try {
        co_await AnalyticsCollection::instance().setCollectionEnabled(analyticsAllowedFlag());
    } catch (...) {
        // The switch is best effort: analytics never stops the application.
    }
}
