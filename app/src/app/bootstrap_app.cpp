/*
 * Runs the start-up steps one after another and gathers the values the application object starts
 * from. The steps arrive as a set of callables: standard() binds them to the application's
 * services, and bootstrapApp calls them without knowing what is behind them. The awaited steps
 * come first and the plain reads last, because authToken reads what loadTokens put into memory. An
 * exception from a step passes through bootstrapApp, so the steps after it do not run.
 */
#include "app/bootstrap_app.h"

#include "common/session/app_session.h"
#include "common/application/tracking_consent_service.h"
#include "common/data/token_storage.h"
#include "localisation/app_language_manager.h"
#include "platform/host/engine.h"
#include "platform/services/core_app.h"
#include "platform/translations/translations.h"
#include "registration_session_recovery/registration_attribution_service.h"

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
    steps.initializeTrackingConsent = [] { return TrackingConsentService::initialize(); };
    steps.initializeAttribution = [] { return RegistrationAttributionService::initialize(); };
    steps.loadTokens = [] { return TokenStorage::init(); };
    // Start-up uses nothing of its outcome.
    steps.loadLanguage = [] { return AppLanguageManager::instance().loadFromPrefs(); };
    steps.savedLocale = [] { return AppSession::getSavedLocale(); };
    steps.authToken = [] { return AppSession::getAuthTokenMain(); };
    steps.finishedRegistration = [] { return AppSession::checkFinishedRegistration(); };
    steps.setCurrentLocale = [](const AppLocale &locale) { Translations::instance().setLocale(locale.toQLocale()); };
    return steps;
}

// The steps are taken by value and live in the coroutine's frame across every wait; engine is only
// a reference and must outlive the task.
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
    // Without a saved locale the translations keep the one they already have.
    if (result.locale)
        steps.setCurrentLocale(*result.locale);
    co_return result;
}
