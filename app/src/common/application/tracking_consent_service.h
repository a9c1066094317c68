#pragma once

#include <QCoroTask>

#include <functional>

// The analytics consent flag and the analytics service's collection switch. The flag is on
// from start-up; nothing switches it off and no prompt is shown.
class TrackingConsentService {
public:
    TrackingConsentService() = delete;

    static QCoro::Task<> initialize();
    // Completes with true.
    static QCoro::Task<bool> ensureAnalyticsConsent();

    static bool analyticsAllowed();

    // The analytics service's collection switch. On this platform the inert default only
    // remembers the last position; errors of a real switch are ignored.
    using CollectionSwitch = std::function<QCoro::Task<>(bool enabled)>;
    static void setCollectionSwitch(CollectionSwitch collectionSwitch);
    static bool collectionEnabled();

private:
    static QCoro::Task<> _applyFirebaseCollectionState();
};
