#include "analytics/analytics_repository.h"

#include "common/application/tracking_consent_service.h"
#include "platform/async/launch.h"

Q_LOGGING_CATEGORY(lcAnalytics, "zelvane.analytics")

QCoro::Task<> AnalyticsProvider::sendEvent(QString text) const
{
    // Consent is read so the transport stays the one place that would honour it; with or
    // without it nothing leaves the application.
    const bool allowed = TrackingConsentService::analyticsAllowed();
    Q_UNUSED(allowed);
    Q_UNUSED(text);
    co_return;
}

void AnalyticsRepository::sendEvent(const QString &text)
{
    qCInfo(lcAnalytics).noquote() << QStringLiteral("AnalyticsRepository event ") + text;
    // Completes at once; nothing waits for it.
    launch(analyticsProvider().sendEvent(text), QStringLiteral("send an analytics event"));
}

const AnalyticsProvider &AnalyticsRepository::analyticsProvider()
{
    static const AnalyticsProvider provider;
    return provider;
}
