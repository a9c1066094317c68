#pragma once

#include <QCoroTask>

// The analytics consent flag and the analytics service's collection switch
// (AnalyticsCollection of the platform layer). The flag is on from start-up; nothing
// switches it off and no prompt is shown.
class TrackingConsentService {
public:
    TrackingConsentService() = delete;

    static QCoro::Task<> initialize();
    // Completes with true.
    static QCoro::Task<bool> ensureAnalyticsConsent();

    static bool analyticsAllowed();

private:
    static QCoro::Task<> _applyFirebaseCollectionState();
};
