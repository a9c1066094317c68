#include "common/application/analytics_lifecycle_repository.h"

#include "common/application/lifecycle_stand_ins.h"

void AnalyticsLifecycleProvider::sendOpenAppEvent(const QString &text) const
{
    lifecycle_stand_ins::sendEvent(QStringLiteral("Открытие приложения: ") + text, std::nullopt);
}

void AnalyticsLifecycleProvider::sendAppCloseEvent(const QString &text) const
{
    lifecycle_stand_ins::sendEvent(QStringLiteral("Закрытие приложения: ") + text,
                                   QStringLiteral("sendAppCloseEvent"));
}
