#pragma once

#include <QString>

// Sends the two analytics events of the application's lifecycle.
class AnalyticsLifecycleProvider {
public:
    // "Открытие приложения: " followed by the text, without a log line of its own.
    void sendOpenAppEvent(const QString &text) const;
    // Logs "sendAppCloseEvent", then sends "Закрытие приложения: " followed by the text.
    void sendAppCloseEvent(const QString &text) const;
};

class AnalyticsLifecycleRepository {
public:
    void openApp(const QString &text) const { _provider.sendOpenAppEvent(text); }
    void closeApp(const QString &text) const { _provider.sendAppCloseEvent(text); }

private:
    AnalyticsLifecycleProvider _provider;
};
