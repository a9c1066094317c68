/*
 * Checks the application's start-up from stored data to the first visible page. One group of tests
 * runs bootstrapApp() with scripted steps that write to a log, to pin the order of the steps and
 * what a failing core app does. Another group fills a temporary preferences file and an in-memory
 * keychain, runs the application's own steps, and hands the resulting locale, token and finished
 * flag to ShellFixture::start(), which shows the page. The remaining tests start the shell
 * directly and look at fallback routes, push state, theme and translations. Preferences, token
 * store, core app and computer locale are process-wide, so they are set before a start and put
 * back afterwards.
 */
#include "async_test.h"
#include "shell_fixture.h"
#include "temp_app_dir.h"
#include "test_main.h"

#include "app/bootstrap_app.h"
#include "common/application/fb_controller.h"
#include "common/session/app_session.h"
#include "common/session/preferences.h"
#include "common/data/in_memory_secret_store.h"
#include "common/data/token_storage.h"
#include "language_and_region/first_time_language/presentation/first_time_language_page.h"
#include "platform/services/core_app.h"
#include "platform/services/local_notifications_handler.h"
#include "platform/translations/translations.h"

#include <QApplication>

namespace startup_test {

using Mode = ControllerRegistration::Mode;

namespace {

AppLocale locale(const char *language, const char *country)
{
    return AppLocale(QString::fromLatin1(language), QString::fromLatin1(country));
}

// Start-up steps that write down which of them ran, in order.
BootstrapSteps recordingSteps(QStringList &log, Engine &engine, AppBootstrapResult values)
{
    // Makes one named asynchronous step. The log and the engine are captured by reference and must
    // outlive the steps. The inner lambda is a coroutine, whose captures live in the closure and
    // not in the coroutine frame, so the closure has to stay alive until the task ends; the
    // callers here run the task to its end while the steps still exist.
    const auto step = [&log, &engine](const char *name) {
        return [&log, &engine, name]() -> QCoro::Task<> {
            // The suffix appears only if the frame was released before this step ran. Since the
            // expected lists hold bare names, comparing the log checks the order and the held
            // frame together.
            log << QString::fromLatin1(name) + (engine.isFirstFrameHeld() ? "" : " (frame shown)");
            co_return;
        };
    };
    BootstrapSteps steps;
    steps.initializeCoreApp = step("core app");
    steps.initializeTrackingConsent = step("consent");
    steps.initializeAttribution = step("attribution");
    steps.loadTokens = step("tokens");
    steps.loadLanguage = step("language");
    // The values are captured by copy, so a caller may pass a temporary, as
    // defaultAppInitialisation() does with {}.
    steps.savedLocale = [&log, values] {
        log << "saved locale";
        return values.locale;
    };
    steps.authToken = [&log, values] {
        log << "token";
        return values.token;
    };
    steps.finishedRegistration = [&log, values] {
        log << "finished registration";
        return values.finishedRegistration;
    };
    // The log entry carries the locale's name, so a test sees both that the locale was set and
    // which one it was.
    steps.setCurrentLocale = [&log](const AppLocale &locale) { log << "current locale " + locale.name(); };
    return steps;
}

// A default app that already exists, or whose initialisation fails with a code.
class ScriptedCoreApp final : public CoreApp {
public:
    // An empty failure means that initialisation succeeds.
    ScriptedCoreApp(bool exists, QString failure)
        : _exists(exists)
        , _failure(std::move(failure))
    {
    }

    bool hasDefaultApp() const override { return _exists; }
    QCoro::Task<> initializeDefaultApp(CoreAppOptions) override
    {
        // Counted before the throw, so a failed attempt counts as well: the "duplicate-app" row
        // expects 1 although the call ends in an error.
        ++initialisations;
        if (!_failure.isEmpty())
            throw CoreAppError(_failure, QStringLiteral("scripted"));
        co_return;
    }

    int initialisations = 0;

private:
    bool _exists;
    QString _failure;
};

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each of its data rows, so
// a row never sees the preferences or tokens of the row before it. A slot whose name ends in _data
// fills the table for the slot of the same name without that ending.
class StartupTest : public QObject {
    Q_OBJECT
private:
    // Holds the preferences file, so it must live for as long as Preferences points into it.
    std::unique_ptr<TempAppDir> _dir;
    // Shared with TokenStorage, so entries a test adds after init() are seen by the start-up that
    // follows.
    std::shared_ptr<InMemorySecretStore> _keychain;

    // What the preferences and the keychain hold when the program starts.
    void prepare(const QStringList &savedLanguageAndCountry, std::optional<bool> finished,
                 std::optional<QString> storedToken, const AppLocale &computer)
    {
        // No value leaves the key absent, while an empty string is stored as an entry. The two
        // stay distinct up to the bootstrap result, though both lead to the login page.
        if (storedToken)
            _keychain->setEntry(TokenStorage::accessTokenKey, *storedToken);
        // The list holds nothing, a language, or a language and a country. With {"fr"} only the
        // language key is written, which gives the half-saved state of the "only the language
        // saved" row.
        if (!savedLanguageAndCountry.isEmpty())
            Preferences::setString(AppSession::selectedLanguageKey, savedLanguageAndCountry.value(0));
        if (savedLanguageAndCountry.size() > 1)
            Preferences::setString(AppSession::selectedCountryKey, savedLanguageAndCountry.value(1));
        // Without a value the key is never written, which a start must read as not finished.
        if (finished)
            Preferences::setBool(AppSession::finishedRegistrationKey, *finished);
        // Stands in for the locale of the machine, so the rows don't depend on where the tests
        // run.
        AppLocale::setComputerLocaleForTesting(computer);
    }

private slots:
    void init()
    {
        // The directory comes first because the path of the preferences file is built from it.
        _dir = std::make_unique<TempAppDir>();
        Preferences::useFile(_dir->path() + QStringLiteral("/preferences.ini"));
        _keychain = std::make_shared<InMemorySecretStore>();
        TokenStorage::useSecretStore(_keychain);
        // As the application's wiring points it (wiring_test shows that it does).
        AppSession::setAccessTokenSource([] { return TokenStorage::token(); });
    }

    void cleanup()
    {
        // Undoes what init(), prepare() and the tests installed globally. The preferences are
        // pointed away from the file before the directory that holds it is destroyed.
        CoreApp::install(nullptr);
        TokenStorage::useSecretStore(std::make_shared<InMemorySecretStore>());
        AppSession::setAccessTokenSource({});
        AppLocale::setComputerLocaleForTesting(std::nullopt);
        Preferences::useFile({});
        _dir.reset();
    }

    void stepsRunInOrderWithTheFrameHeld_data()
    {
        QTest::addColumn<std::optional<AppLocale>>("found");
        QTest::newRow("locale found") << std::optional(locale("ru", "KZ"));
        QTest::newRow("no locale") << std::optional<AppLocale>();
    }

    void stepsRunInOrderWithTheFrameHeld()
    {
        QFETCH(std::optional<AppLocale>, found);
        Engine engine;
        QStringList log;
        // The token and the true flag differ from the defaults of an empty result, so the checks
        // below can't pass unless the values really came through the steps.
        const AppBootstrapResult values{found, QStringLiteral("access"), true};
        const AppBootstrapResult result = runTask(bootstrapApp(engine, recordingSteps(log, engine, values)));
        QStringList expected{"core app", "consent",      "attribution", "tokens",
                             "language", "saved locale", "token",       "finished registration"};
        // The current locale is set last and only when one was found; in the "no locale" row the
        // log must end with "finished registration".
        if (found)
            expected << "current locale " + found->name();
        QCOMPARE(log, expected);
        QCOMPARE(result.locale, found);
        QCOMPARE(result.token, std::optional<QString>(QStringLiteral("access")));
        QVERIFY(result.finishedRegistration);
        // Start-up itself never shows anything: the application object releases the frame.
        QVERIFY(engine.isFirstFrameHeld());
    }

    void defaultAppInitialisation_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("initialisations");
        QTest::addColumn<bool>("startsUp");
        QTest::newRow("none yet") << false << QString() << 1 << true;
        // An existing app must be noticed before any attempt is made, hence zero initialisations.
        QTest::newRow("exists already") << true << QString() << 0 << true;
        // This code means that the app is already there, so it counts as success; another code, as
        // in the next row, stops the start.
        QTest::newRow("duplicate-app") << false << QStringLiteral("duplicate-app") << 1 << true;
        QTest::newRow("other failure") << false << QStringLiteral("invalid-api-key") << 1 << false;
    }

    void defaultAppInitialisation()
    {
        QFETCH(bool, exists);
        QFETCH(QString, failure);
        QFETCH(int, initialisations);
        QFETCH(bool, startsUp);
        auto coreApp = std::make_unique<ScriptedCoreApp>(exists, failure);
        // Taken before the move empties the unique_ptr; the test reads the count through it while
        // the app is installed.
        ScriptedCoreApp *scripted = coreApp.get();
        CoreApp::install(std::move(coreApp));

        Engine engine;
        QStringList log;
        BootstrapSteps steps = recordingSteps(log, engine, {});
        // Puts the real core app step in place of the recording one. "core app" is therefore never
        // logged, and anything in the log comes from a later step.
        steps.initializeCoreApp = [] { return initializeDefaultCoreApp(); };
        bool failed = false;
        try {
            runTask(bootstrapApp(engine, steps));
        } catch (const CoreAppError &error) {
            // Only the row that must not start up may get here. For "duplicate-app" a thrown error
            // would set the flag and fail the comparison with startsUp below.
            failed = true;
            QCOMPARE(error.code(), failure);
        }
        QCOMPARE(scripted->initialisations, initialisations);
        QCOMPARE(!failed, startsUp);
        // A failed start-up goes no further, and no frame is ever released.
        QCOMPARE(log.isEmpty(), !startsUp);
        QVERIFY(engine.isFirstFrameHeld());
    }

    // The wrapper can be called twice without an error, while calling the core app directly a
    // second time throws. This shows that the tolerance sits in initializeDefaultCoreApp() and not
    // in the core app.
    void theLocalDefaultAppAnswersDuplicateAfterTheFirst()
    {
        runTask(initializeDefaultCoreApp());
        QVERIFY(CoreApp::instance().hasDefaultApp());
        runTask(initializeDefaultCoreApp());
        CoreAppOptions options;
        QVERIFY_THROWS_EXCEPTION(CoreAppError, runTask(CoreApp::instance().initializeDefaultApp(options)));
    }

    // The whole start: prepared preferences and token store, the application's own steps,
    // then the application object in a shown view.
    void firstPage_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<AppLocale>("computer");
        QTest::addColumn<std::optional<bool>>("finished");
        QTest::addColumn<std::optional<QString>>("token");
        // The expected results start here: the page shown under "/", the route that stands in for
        // unknown names, and the two locale names.
        QTest::addColumn<QString>("firstPage");
        QTest::addColumn<QString>("unknownRoute");
        QTest::addColumn<QString>("appLocale");
        QTest::addColumn<QString>("fallbackLocale");
        const QStringList english{"en", "US"};
        const std::optional<QString> token(QStringLiteral("access"));
        const std::optional<QString> noToken;
        const AppLocale italian = locale("it", "IT");
        // The saved en_US wins over the Italian computer.
        QTest::newRow("finished, token") << english << italian << std::optional(true) << token << "MainMenuPage"
                                         << "/mainMenuPage" << "en_US" << "en_US";
        QTest::newRow("finished, no token") << english << italian << std::optional(true) << noToken << "LoginPage"
                                            << "/loginPage" << "en_US" << "en_US";
        QTest::newRow("finished, empty token") << english << italian << std::optional(true)
                                               << std::optional(QString()) << "LoginPage" << "/loginPage" << "en_US"
                                               << "en_US";
        // An unfinished registration leads to the login page even with a token. The saved ru_KZ is
        // kept as it is, although the supported list has only ru_RU.
        QTest::newRow("saved locale, not finished") << QStringList{"ru", "KZ"} << italian << std::optional(false)
                                                    << token << "LoginPage" << "/loginPage" << "ru_KZ" << "en_US";
        // Italian is not among the supported languages, so no locale is found: the language page
        // opens and the texts are in en_US. The route for unknown names is still the login page.
        QTest::newRow("nothing found, flag never stored") << QStringList{} << italian << std::optional<bool>() << token
                                                          << "FirstTimeLanguagePage" << "/loginPage" << "en_US"
                                                          << "en_US";
        // French is supported, yet the result is en_US: a language saved without its country is
        // not used, and the German computer offers no match either.
        QTest::newRow("only the language saved") << QStringList{"fr"} << locale("de", "DE") << std::optional(false)
                                                 << noToken << "FirstTimeLanguagePage" << "/loginPage" << "en_US"
                                                 << "en_US";
        // A finished registration with a token goes straight to the main menu; the missing locale
        // doesn't bring up the language page.
        QTest::newRow("nothing found, finished") << QStringList{} << italian << std::optional(true) << token
                                                 << "MainMenuPage" << "/mainMenuPage" << "en_US" << "en_US";
        // The computer's locale matches by language alone, so es_MX stays the application's locale
        // and es_ES becomes the fallback. As a locale was found, the language page is skipped.
        QTest::newRow("computer Spanish of Mexico") << QStringList{} << locale("es", "MX") << std::optional(false)
                                                    << noToken << "LoginPage" << "/loginPage" << "es_MX" << "es_ES";
        // The old code "in" is turned into "id" before matching, so in_ID comes out as id_ID.
        QTest::newRow("computer older Indonesian code") << QStringList{} << locale("in", "ID") << std::optional(false)
                                                        << noToken << "LoginPage" << "/loginPage" << "id_ID"
                                                        << "id_ID";
    }

    void firstPage()
    {
        QFETCH(QStringList, saved);
        QFETCH(AppLocale, computer);
        QFETCH(std::optional<bool>, finished);
        QFETCH(std::optional<QString>, token);
        QFETCH(QString, firstPage);
        QFETCH(QString, unknownRoute);
        QFETCH(QString, appLocale);
        QFETCH(QString, fallbackLocale);
        prepare(saved, finished, token, computer);

        ShellFixture shell;
        const AppBootstrapResult result = runTask(bootstrapApp(shell.engine));
        // Compares the optionals themselves, so a missing token and an empty one are told apart
        // here. The session token on the next line is a plain string, where both read as empty.
        QCOMPARE(result.token, token);
        QCOMPARE(AppSession::sessionAuthToken(), token.value_or(QString()));
        QCOMPARE(result.finishedRegistration, finished.value_or(false));
        QCOMPARE(AppSession::sessionRegistrationFinished(), finished.value_or(false));
        shell.start(result.locale, result.token, result.finishedRegistration);

        // The bootstrap leaves the frame held, so it is start() that has released it by now.
        QVERIFY(!shell.engine.isFirstFrameHeld());
        // The first page is the content of "/" and not a navigation to its own route, so the stack
        // has one entry whichever page is shown.
        QCOMPARE(shell.navigator().currentRoute(), QStringLiteral("/"));
        QCOMPARE(shell.navigator().stack(), QStringList({"/"}));
        QCOMPARE(shell.currentPageName(), firstPage);
        if (PlaceholderPage *page = shell.currentPage())
            QCOMPARE(page->routeName(), QStringLiteral("/"));
        QCOMPARE(shell.app->unknownRoute().name, unknownRoute);
        QCOMPARE(shell.app->locale().name(), appLocale);
        QCOMPARE(shell.app->fallbackLocale().name(), fallbackLocale);
        QCOMPARE(Translations::localeKey(Translations::instance().locale()), appLocale);
        // The tables are installed (so far English and Russian ship).
        if (appLocale.startsWith(QLatin1String("ru")))
            QCOMPARE(translate(QStringLiteral("save")), QString::fromUtf8("Сохранить"));
        else if (appLocale.startsWith(QLatin1String("en")))
            QCOMPARE(translate(QStringLiteral("save")), QStringLiteral("Save"));

        // The language page's controller is registered at once, before any route existed, so
        // the first page leaving the stack keeps it.
        const auto languageController = firstTimeLanguagePageController(Mode::AtOnce);
        // The controller may exist only if the language page came first. The same expectation is
        // checked again after the stack is replaced, once settle() has run, so a delayed release
        // would show up too.
        const bool languagePage = firstPage == QLatin1String("FirstTimeLanguagePage");
        QCOMPARE(languageController.isCreated(shell.registry), languagePage);
        shell.navigator().offAllNamed(QStringLiteral("/startPage"));
        widget_helpers::settle();
        QCOMPARE(languageController.isCreated(shell.registry), languagePage);
    }

    // Earlier versions kept the access token under "authToken", some in the preferences in
    // clear text: it still signs the user in, and leaves the preferences for the keychain.
    void olderTokenKey_data()
    {
        QTest::addColumn<bool>("inPreferences");
        QTest::newRow("keychain") << false;
        QTest::newRow("preferences") << true;
    }

    void olderTokenKey()
    {
        QFETCH(bool, inPreferences);
        // No token is stored under the current key, so only the older entry written below can sign
        // the user in.
        prepare({"en", "US"}, true, std::nullopt, locale("en", "US"));
        if (inPreferences)
            Preferences::setString(TokenStorage::legacyAccessTokenKey, QStringLiteral("older"));
        else
            _keychain->setEntry(TokenStorage::legacyAccessTokenKey, QStringLiteral("older"));
        ShellFixture shell;
        const AppBootstrapResult result = runTask(bootstrapApp(shell.engine));
        QCOMPARE(result.token, std::optional(QStringLiteral("older")));
        // Tells something only in the "preferences" row, where the key was written; in the
        // "keychain" row it was never there.
        QVERIFY(!Preferences::contains(TokenStorage::legacyAccessTokenKey));
        shell.start(result.locale, result.token, result.finishedRegistration);
        QCOMPARE(shell.currentPageName(), QStringLiteral("MainMenuPage"));
    }

    void firstPageScreenshot()
    {
        ShellFixture shell;
        shell.start(locale("en", "US"), std::nullopt, false);
        QVERIFY(!widget_helpers::grabPng(*shell.engine.view(), QStringLiteral("app_shell_first_page")).isEmpty());
    }

    // A name the table lacks opens the page fixed at start under that page's own name, with
    // the arguments of the navigation.
    void unregisteredNameOpensTheFixedPage_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("pageName");
        // Both rows start with the same token, so it is the finished flag alone that decides which
        // page is fixed.
        QTest::newRow("signed in") << true << "/mainMenuPage" << "MainMenuPage";
        QTest::newRow("signed out") << false << "/loginPage" << "LoginPage";
    }

    void unregisteredNameOpensTheFixedPage()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, route);
        QFETCH(QString, pageName);
        ShellFixture shell;
        shell.start(locale("en", "US"), QStringLiteral("access"), signedIn);
        // Signing in or out later changes nothing of it.
        AppSession::setSessionAuthToken(signedIn ? QString() : QStringLiteral("later"));
        const QVariantMap arguments{{QStringLiteral("invite"), QStringLiteral("abc")}};
        shell.navigator().toNamed(QStringLiteral("/noSuchPage"), arguments);
        // The route carries the fallback page's own name and not "/noSuchPage".
        QCOMPARE(shell.navigator().currentRoute(), route);
        QCOMPARE(shell.navigator().arguments(), arguments);
        QCOMPARE(shell.currentPageName(), pageName);
        // Names are compared exactly.
        shell.navigator().toNamed(QStringLiteral("/LoginPage"));
        // The "signed in" row gives the proof: a match that ignored case would open /loginPage,
        // but the route stays /mainMenuPage. In the "signed out" row both outcomes have the same
        // name.
        QCOMPARE(shell.navigator().currentRoute(), route);
        // The session token is global and cleanup() has no line for it, so it is emptied here.
        AppSession::setSessionAuthToken({});
    }

    // After the session end the signed-in fallback brings a new main-menu controller of its
    // own, released with its route.
    void signedInFallbackRegistersTheMainMenuController()
    {
        ShellFixture shell;
        shell.startSignedIn();
        const auto mainMenu = mainMenuController(Mode::Lazy);
        // Removes the controller of the signed-in start, so the one found after the navigation can
        // only come from the fallback page.
        mainMenu.remove(shell.registry);
        shell.navigator().offAllNamed(QStringLiteral("/unknown"));
        // A QPointer turns null when its object is destroyed, so the last check can see the
        // release without touching a dead object.
        QPointer<Controller> controller = mainMenu.find(shell.registry);
        QVERIFY(controller);
        shell.navigator().offAllNamed(QStringLiteral("/startPage"));
        widget_helpers::settle();
        QVERIFY(!controller);
    }

    // Push messages never arrive here: nothing waits, and the application is never opened
    // from a notification unless that handler runs.
    void pushStateStaysInert()
    {
        runTask(FbController::initFB());
        QCOMPARE(FbController::openFromNotify().value(), false);
        runTask(firebaseMessagingBackgroundHandler(PushMessage{}));
        runTask(FbController::localNotificationsHandler().showBackgroundNotification(PushMessage{}));
        // Two calls must give the same object, so the handler's state is shared between its users.
        QCOMPARE(&FbController::localNotificationsHandler(), &FbController::localNotificationsHandler());
        QCOMPARE(FbController::openFromNotify().value(), false);
        FbController::clickMessageFirebaseMessagingBackgroundHandler();
        QCOMPARE(FbController::openFromNotify().value(), true);
        // openFromNotify() returns a reference to shared state, so the flag is put back for the
        // tests that follow.
        FbController::openFromNotify() = false;
    }

    void titleThemeAndLocales()
    {
        ShellFixture shell;
        shell.startSignedIn();
        QCOMPARE(shell.engine.view()->window()->windowTitle(), QStringLiteral("Zelvane"));
        // The number reads as alpha, red, green, blue: an opaque, nearly white FDFDFD.
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xFFFDFDFDu));
        QStringList names;
        for (const AppLocale &supported : shell.app->supportedLocales())
            names << supported.name();
        // Compares the order too, so adding or moving a supported locale means changing this list.
        QCOMPARE(names, QStringList({"en_US", "es_ES", "ru_RU", "pt_BR", "id_ID", "fr_FR"}));
    }

    // The toolkit's own controls speak the application's language and follow its changes.
    void toolkitTextsFollowTheLocale()
    {
        ShellFixture shell;
        shell.start(locale("ru", "RU"), std::nullopt, false);
        // "QPlatformTheme" is the context under which Qt looks up the texts of its standard
        // buttons.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
        Translations::instance().setLocale(QLocale(QStringLiteral("fr_FR")));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        // translate() returns the source text when no translator has an entry, so this also shows
        // that the French texts no longer apply.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }
};

ZELVANE_TEST_MAIN(StartupTest)

} // namespace startup_test

#include "startup_test.moc"
