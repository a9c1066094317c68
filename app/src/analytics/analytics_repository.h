#pragma once

#include <QCoroTask>
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcAnalytics)

// The transport of product-analytics events. It reads the consent flag and sends nothing:
// events exist only as lines of the developer log.
class AnalyticsProvider {
public:
    QCoro::Task<> sendEvent(QString text) const;
};

// The central sink of every product-analytics event.
class AnalyticsRepository {
public:
    AnalyticsRepository() = delete;

    // Logs "AnalyticsRepository event " + text and hands the text to the provider without
    // waiting for it.
    static void sendEvent(const QString &text);
    static const AnalyticsProvider &analyticsProvider();
};
