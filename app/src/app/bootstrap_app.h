#pragma once

#include "app/app_bootstrap_result.h"

#include <QCoroTask>

#include <functional>

class Engine;

// The steps of start-up after the first frame is held back, in the order they run; each is
// awaited before the next begins. standard() gives the application's own; tests give theirs.
struct BootstrapSteps {
    // The default app of the analytics and messaging services, unless one exists already.
    std::function<QCoro::Task<>()> initializeCoreApp;
    std::function<QCoro::Task<>()> initializeTrackingConsent;
    std::function<QCoro::Task<>()> initializeAttribution;
    // Loads the access and refresh tokens into memory; before authToken runs.
    std::function<QCoro::Task<>()> loadTokens;
    // Reads the saved interface language; start-up uses nothing of it.
    std::function<QCoro::Task<>()> loadLanguage;
    std::function<std::optional<AppLocale>()> savedLocale;
    // The access token loaded by loadTokens; also keeps the session's copy of it.
    std::function<std::optional<QString>()> authToken;
    // The stored "finishedRegistration" flag; also keeps the session's copy of it.
    std::function<bool()> finishedRegistration;
    // Makes the locale the translation facility's current one.
    std::function<void(const AppLocale &)> setCurrentLocale;

    static BootstrapSteps standard();
};

// Prepares the platform services, consent, attribution, tokens and saved language, then
// completes with what the application object starts from. The first frame stays held back
// until the application object chooses its first page. Only a "duplicate-app" answer of the
// default-app initialisation is passed over; any other failure ends start-up here.
QCoro::Task<AppBootstrapResult> bootstrapApp(Engine &engine, BootstrapSteps steps = BootstrapSteps::standard());

// Initialises the default app of the analytics and messaging services when none exists;
// "duplicate-app" means another initialisation came first and is no failure.
QCoro::Task<> initializeDefaultCoreApp();
