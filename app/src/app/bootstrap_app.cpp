#include "app/bootstrap_app.h"

#include "platform/host/engine.h"
#include "platform/services/analytics_collection.h"
#include "platform/services/core_app.h"
#include "platform/translations/translations.h"

QCoro::Task<> initializeDefaultCoreApp()
{
    CoreApp &coreApp = CoreApp::instance();
    if (coreApp.hasDefaultApp())
        co_return;
    try {
        CoreAppOptions options = CoreAppOptions::fromBuildSettings();
        co_await coreApp.initializeDefaultApp(std::move(options));
    } catch (const CoreAppError &error) {
        if (error.code() != QLatin1String("duplicate-app"))
            throw;
    }
}

BootstrapSteps BootstrapSteps::standard()
{
    BootstrapSteps steps;
    steps.initializeCoreApp = [] { return initializeDefaultCoreApp(); };
    // Stand-in for TrackingConsentService::initialize: consent is on and the collection
    // switch follows it.
    steps.initializeTrackingConsent = [] { return AnalyticsCollection::instance().setCollectionEnabled(true); };
    // Stand-in for RegistrationAttributionService::initialize.
    steps.initializeAttribution = []() -> QCoro::Task<> { co_return; };
    // Stand-in for TokenStorage::init: no token is loaded yet.
    steps.loadTokens = []() -> QCoro::Task<> { co_return; };
    // Stand-in for AppLanguageManager::loadFromPrefs.
    steps.loadLanguage = []() -> QCoro::Task<> { co_return; };
    // Stand-in for AppSession::getSavedLocale: nothing is saved yet, so the computer's
    // locale when its language is one of the six.
    steps.savedLocale = []() -> std::optional<QLocale> {
        static const QStringList languages{"en", "es", "ru", "pt", "id", "fr"};
        const QLocale computer = QLocale::system();
        if (languages.contains(computer.name().section(u'_', 0, 0)))
            return computer;
        return std::nullopt;
    };
    // Stand-in for AppSession::getAuthTokenMain.
    steps.authToken = []() -> std::optional<QString> { return std::nullopt; };
    // Stand-in for AppSession::checkFinishedRegistration.
    steps.finishedRegistration = [] { return false; };
    steps.setCurrentLocale = [](const QLocale &locale) { Translations::instance().setLocale(locale); };
    return steps;
}

QCoro::Task<AppBootstrapResult> bootstrapApp(Engine &engine, BootstrapSteps steps)
{
    engine.holdFirstFrame();
    co_await steps.initializeCoreApp();
    co_await steps.initializeTrackingConsent();
    co_await steps.initializeAttribution();
    co_await steps.loadTokens();
    co_await steps.loadLanguage();
    AppBootstrapResult result;
    result.locale = steps.savedLocale();
    result.token = steps.authToken();
    result.finishedRegistration = steps.finishedRegistration();
    if (result.locale)
        steps.setCurrentLocale(*result.locale);
    co_return result;
}
