#include "platform/services/core_app.h"

#include "platform/services/service_slot.h"

#include "build_settings.h"

namespace {
ServiceSlot<CoreApp, LocalCoreApp> &coreAppSlot()
{
    static ServiceSlot<CoreApp, LocalCoreApp> slot;
    return slot;
}
} // namespace

CoreAppOptions CoreAppOptions::fromBuildSettings()
{
    return {
        .apiKey = QString::fromUtf8(build::firebaseApiKey),
        .appId = QString::fromUtf8(build::firebaseAppId),
        .messagingSenderId = QString::fromUtf8(build::firebaseMessagingSenderId),
        .projectId = QString::fromUtf8(build::firebaseProjectId),
        .storageBucket = QString::fromUtf8(build::firebaseStorageBucket),
        .bundleId = QString::fromUtf8(build::firebaseBundleId),
    };
}

CoreAppError::CoreAppError(const QString &code, const QString &message)
    : std::runtime_error(message.toStdString())
    , _code(code)
{
}

CoreApp::~CoreApp() = default;

CoreApp &CoreApp::instance()
{
    return coreAppSlot().get();
}

void CoreApp::install(std::unique_ptr<CoreApp> coreApp)
{
    coreAppSlot().install(std::move(coreApp));
}

QCoro::Task<> LocalCoreApp::initializeDefaultApp(CoreAppOptions options)
{
    if (_options)
        throw CoreAppError(QStringLiteral("duplicate-app"), QStringLiteral("The default app exists already."));
    _options = std::move(options);
    co_return;
}
