#include "common/application/tracking_consent_service.h"

namespace {

struct ConsentState {
    bool analyticsAllowed = true;
    bool collectionEnabled = false;
    TrackingConsentService::CollectionSwitch collectionSwitch;
};

ConsentState &state()
{
    static ConsentState value;
    return value;
}

} // namespace

QCoro::Task<> TrackingConsentService::initialize()
{
    state().analyticsAllowed = true;
    co_await _applyFirebaseCollectionState();
}

QCoro::Task<bool> TrackingConsentService::ensureAnalyticsConsent()
{
    co_await initialize();
    co_return true;
}

bool TrackingConsentService::analyticsAllowed()
{
    return state().analyticsAllowed;
}

void TrackingConsentService::setCollectionSwitch(CollectionSwitch collectionSwitch)
{
    state().collectionSwitch = std::move(collectionSwitch);
}

bool TrackingConsentService::collectionEnabled()
{
    return state().collectionEnabled;
}

QCoro::Task<> TrackingConsentService::_applyFirebaseCollectionState()
{
    const bool enabled = state().analyticsAllowed;
    state().collectionEnabled = enabled;
    if (!state().collectionSwitch)
        co_return;
    try {
        auto switchCall = state().collectionSwitch;
        co_await switchCall(enabled);
    } catch (...) {
        // The switch is best effort: analytics never stops the application.
    }
}
