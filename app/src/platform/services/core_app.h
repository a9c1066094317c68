#pragma once

#include "platform/services/app_wide_service.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class LocalCoreApp;

// The options the default app of the analytics and messaging services is initialised with.
struct CoreAppOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString storageBucket;
    QString bundleId;

    // The options given to the build.
    static CoreAppOptions fromBuildSettings();
};

// A failure of the service, with its code ("duplicate-app" when the default app exists).
class CoreAppError : public std::runtime_error {
public:
    CoreAppError(const QString &code, const QString &message);

    const QString &code() const { return _code; }

private:
    QString _code;
};

// The default app of the analytics and messaging services.
class CoreApp : public AppWideService<CoreApp, LocalCoreApp> {
public:
    virtual ~CoreApp();

    virtual bool hasDefaultApp() const = 0;
    // Fails with CoreAppError "duplicate-app" when the default app exists already.
    virtual QCoro::Task<> initializeDefaultApp(CoreAppOptions options) = 0;
};

// Nothing connects to the services from this platform: initialising only records the
// options, so the default app exists from then on.
class LocalCoreApp final : public CoreApp {
public:
    bool hasDefaultApp() const override { return _options.has_value(); }
    QCoro::Task<> initializeDefaultApp(CoreAppOptions options) override;

    const std::optional<CoreAppOptions> &defaultAppOptions() const { return _options; }

private:
    std::optional<CoreAppOptions> _options;
};
