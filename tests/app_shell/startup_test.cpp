#include "async_test.h"
#include "shell_fixture.h"
#include "test_main.h"

#include "app/bootstrap_app.h"
#include "app/missing_controllers.h"
#include "platform/services/core_app.h"
#include "platform/translations/translations.h"

#include <QApplication>

using Mode = ControllerRegistration::Mode;

namespace {

// Start-up steps that write down which of them ran, in order.
BootstrapSteps recordingSteps(QStringList &log, Engine &engine, AppBootstrapResult values)
{
    const auto step = [&log, &engine](const char *name) {
        return [&log, &engine, name]() -> QCoro::Task<> {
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
    steps.setCurrentLocale = [&log](const QLocale &locale) { log << "current locale " + locale.name(); };
    return steps;
}

// A default app that already exists, or whose initialisation fails with a code.
class ScriptedCoreApp final : public CoreApp {
public:
    ScriptedCoreApp(bool exists, QString failure)
        : _exists(exists)
        , _failure(std::move(failure))
    {
    }

    bool hasDefaultApp() const override { return _exists; }
    QCoro::Task<> initializeDefaultApp(CoreAppOptions) override
    {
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

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CoreApp::install(nullptr); }

    void stepsRunInOrderWithTheFrameHeld_data()
    {
        QTest::addColumn<std::optional<QLocale>>("locale");
        QTest::addColumn<QString>("lastStep");
        QTest::newRow("locale found") << std::optional(QLocale(QStringLiteral("ru_KZ"))) << "current locale ru_KZ";
        QTest::newRow("no locale") << std::optional<QLocale>() << "finished registration";
    }

    void stepsRunInOrderWithTheFrameHeld()
    {
        QFETCH(std::optional<QLocale>, locale);
        QFETCH(QString, lastStep);
        Engine engine;
        QStringList log;
        const AppBootstrapResult values{locale, QStringLiteral("access"), true};
        const AppBootstrapResult result = runTask(bootstrapApp(engine, recordingSteps(log, engine, values)));
        QStringList expected{"core app",     "consent", "attribution",          "tokens",
                             "language",     "saved locale", "token", "finished registration"};
        if (locale)
            expected << lastStep;
        QCOMPARE(log, expected);
        QCOMPARE(result.locale, locale);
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
        QTest::newRow("exists already") << true << QString() << 0 << true;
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
        ScriptedCoreApp *scripted = coreApp.get();
        CoreApp::install(std::move(coreApp));

        Engine engine;
        QStringList log;
        BootstrapSteps steps = recordingSteps(log, engine, {});
        steps.initializeCoreApp = [] { return initializeDefaultCoreApp(); };
        bool failed = false;
        try {
            runTask(bootstrapApp(engine, steps));
        } catch (const CoreAppError &error) {
            failed = true;
            QCOMPARE(error.code(), failure);
        }
        QCOMPARE(scripted->initialisations, initialisations);
        QCOMPARE(!failed, startsUp);
        // A failed start-up goes no further, and no frame is ever released.
        QCOMPARE(log.isEmpty(), !startsUp);
        QVERIFY(engine.isFirstFrameHeld());
    }

    void theLocalDefaultAppAnswersDuplicateOnce()
    {
        runTask(initializeDefaultCoreApp());
        QVERIFY(CoreApp::instance().hasDefaultApp());
        runTask(initializeDefaultCoreApp());
        CoreAppOptions options;
        QVERIFY_THROWS_EXCEPTION(CoreAppError, runTask(CoreApp::instance().initializeDefaultApp(options)));
    }

    void firstPage_data()
    {
        QTest::addColumn<std::optional<QLocale>>("locale");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<QString>("firstPage");
        QTest::addColumn<QString>("unknownRoute");
        const std::optional<QLocale> english(QLocale(QStringLiteral("en_US")));
        const std::optional<QLocale> none;
        const std::optional<QString> token(QStringLiteral("access"));
        const std::optional<QString> empty(QString{});
        const std::optional<QString> absent;
        QTest::newRow("finished, token") << english << true << token << "MainMenuPage" << "/mainMenuPage";
        QTest::newRow("finished, token, no locale") << none << true << token << "MainMenuPage" << "/mainMenuPage";
        QTest::newRow("finished, no token") << english << true << absent << "LoginPage" << "/loginPage";
        QTest::newRow("finished, empty token") << english << true << empty << "LoginPage" << "/loginPage";
        QTest::newRow("locale, not finished") << english << false << token << "LoginPage" << "/loginPage";
        QTest::newRow("no locale, not finished") << none << false << absent << "FirstTimeLanguagePage" << "/loginPage";
        QTest::newRow("no locale, not finished, token") << none << false << token << "FirstTimeLanguagePage"
                                                        << "/loginPage";
    }

    void firstPage()
    {
        QFETCH(std::optional<QLocale>, locale);
        QFETCH(bool, finished);
        QFETCH(std::optional<QString>, token);
        QFETCH(QString, firstPage);
        QFETCH(QString, unknownRoute);
        ShellFixture shell;
        shell.start(locale, token, finished);

        QVERIFY(!shell.engine.isFirstFrameHeld());
        QCOMPARE(shell.navigator().currentRoute(), QStringLiteral("/"));
        QCOMPARE(shell.navigator().stack(), QStringList({"/"}));
        PlaceholderPage *page = shell.currentPage();
        QVERIFY(page);
        QCOMPARE(page->pageName(), firstPage);
        QCOMPARE(page->routeName(), QStringLiteral("/"));
        QCOMPARE(shell.app->unknownRoute().name, unknownRoute);
        const auto languageController = firstTimeLanguagePageController(Mode::AtOnce);
        QCOMPARE(languageController.isCreated(shell.registry), firstPage == QLatin1String("FirstTimeLanguagePage"));
        // Registered before any route existed: the first page leaving the stack keeps it.
        shell.navigator().offAllNamed(QStringLiteral("/startPage"));
        widget_helpers::settle();
        QCOMPARE(languageController.isCreated(shell.registry), firstPage == QLatin1String("FirstTimeLanguagePage"));
    }

    void firstPageScreenshot()
    {
        ShellFixture shell;
        shell.start(QLocale(QStringLiteral("en_US")), std::nullopt, false);
        QVERIFY(!widget_helpers::grabPng(*shell.engine.view(), QStringLiteral("app_shell_first_page")).isEmpty());
    }

    // A name the table lacks opens the page fixed at start under that page's own name, with
    // the arguments of the navigation.
    void unregisteredNameOpensTheFixedPage_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("pageName");
        QTest::newRow("signed in") << true << "/mainMenuPage" << "MainMenuPage";
        QTest::newRow("signed out") << false << "/loginPage" << "LoginPage";
    }

    void unregisteredNameOpensTheFixedPage()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, route);
        QFETCH(QString, pageName);
        ShellFixture shell;
        shell.start(QLocale(QStringLiteral("en_US")), QStringLiteral("access"), signedIn);
        const QVariantMap arguments{{QStringLiteral("invite"), QStringLiteral("abc")}};
        shell.navigator().toNamed(QStringLiteral("/noSuchPage"), arguments);
        QCOMPARE(shell.navigator().currentRoute(), route);
        QCOMPARE(shell.navigator().arguments(), arguments);
        QCOMPARE(shell.currentPage()->pageName(), pageName);
        // Names are compared exactly.
        shell.navigator().toNamed(QStringLiteral("/LoginPage"));
        QCOMPARE(shell.navigator().currentRoute(), route);
    }

    // After the session end the signed-in fallback brings a new main-menu controller of its
    // own, released with its route.
    void signedInFallbackRegistersTheMainMenuController()
    {
        ShellFixture shell;
        shell.startSignedIn();
        const auto mainMenu = mainMenuController(Mode::Lazy);
        mainMenu.remove(shell.registry);
        shell.navigator().offAllNamed(QStringLiteral("/unknown"));
        QPointer<Controller> controller = mainMenu.find(shell.registry);
        QVERIFY(controller);
        shell.navigator().offAllNamed(QStringLiteral("/startPage"));
        widget_helpers::settle();
        QVERIFY(!controller);
    }

    void localesAndTitle()
    {
        ShellFixture shell;
        shell.start(QLocale(QStringLiteral("es_MX")), std::nullopt, false);
        QCOMPARE(shell.app->locale(), QLocale(QStringLiteral("es_MX")));
        QCOMPARE(Translations::instance().locale(), QLocale(QStringLiteral("es_MX")));
        QCOMPARE(shell.engine.view()->window()->windowTitle(), QStringLiteral("Zelvane"));

        ShellFixture withoutLocale;
        withoutLocale.start(std::nullopt, std::nullopt, true);
        QCOMPARE(withoutLocale.app->locale(), withoutLocale.app->fallbackLocale());
    }
};

ZELVANE_TEST_MAIN(StartupTest)
#include "startup_test.moc"
