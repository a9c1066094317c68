#pragma once

#include "common/models/registration_attribution_model.h"

#include <QCoroTask>
#include <QVariantMap>

#include <functional>
#include <optional>

// Collects marketing attribution whenever it arrives, keeps it in the preferences as small
// JSON texts, and builds the record sent with a registration. Stored attribution outlives
// restarts and sign-outs; the anonymous install id is made once per installation.
class RegistrationAttributionService {
public:
    RegistrationAttributionService() = delete;

    static inline const QString firstTouchKey = QStringLiteral("registrationFirstTouchAttribution");
    static inline const QString lastTouchKey = QStringLiteral("registrationLastTouchAttribution");
    static inline const QString clickIdsKey = QStringLiteral("registrationClickIdsAttribution");
    static inline const QString afSubsKey = QStringLiteral("registrationAfSubsAttribution");
    static inline const QString anonymousIdKey = QStringLiteral("zvAnonymousId");

    // Once per process: installs the attribution listener and captures what is there.
    static QCoro::Task<> initialize();
    static QCoro::Task<> captureCurrentAttribution();
    // Absent when the record would be empty or anything fails on the way.
    static QCoro::Task<std::optional<RegistrationAttributionModel>> buildRegistrationAttribution();

    // Stores one incoming attribution map (the listener's job).
    static QCoro::Task<> _storeIncomingAttribution(QVariantMap incoming);

    using AttributionListener = std::function<QCoro::Task<>(QVariantMap)>;
    // The listener an attribution service would call; empty before initialize().
    static AttributionListener attributionListener();

    // Forgets the once-per-process flags and the listener. For tests.
    static void resetForTesting();
};
