/*
 * Keeps the default app as a set of recorded options: fromBuildSettings() reads them from the
 * build's constants, and initializeDefaultApp() stores them once for the process-wide instance.
 */
#include "platform/services/core_app.h"

#include "platform/services/app_wide_service_impl.h"

#include "build_settings.h"

template class AppWideService<CoreApp, LocalCoreApp>;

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

QCoro::Task<> LocalCoreApp::initializeDefaultApp(CoreAppOptions options)
{
    // A second call leaves the first options untouched. Thrown inside a coroutine, the error
    // reaches the caller when the task is awaited.
    if (_options)
        throw CoreAppError(QStringLiteral("duplicate-app"), QStringLiteral("The default app exists already."));
    _options = std::move(options);
    co_return;
}
