/*
 * Puts a fixed Russian phrase for opening or closing before the caller's text and sends it through
 * an analytics provider created for that single call.
 */
#include "common/application/analytics_lifecycle_repository.h"

#include "analytics/analytics_feature_provider.h"

void AnalyticsLifecycleProvider::sendOpenAppEvent(const QString &text) const
{
    AnalyticsFeatureProvider(std::nullopt).sendEvent(QStringLiteral("Открытие приложения: ") + text);
}

void AnalyticsLifecycleProvider::sendAppCloseEvent(const QString &text) const
{
    AnalyticsFeatureProvider(std::nullopt)
        .sendEvent(QStringLiteral("Закрытие приложения: ") + text, QStringLiteral("sendAppCloseEvent"));
}
