/*
 * Tests how the application's state and the current route turn into analytics events for closing
 * and opening the app. The static helpers for states, routes and texts are checked directly with
 * data tables. The other tests put a LifecycleController in a registry, show a page under a chosen
 * route name, and then trigger the controller by a call or by emitting the application's state
 * signal. Events are read back from the captured log, so init must install the capture before a
 * test body runs, and cleanup undoes the shared settings afterwards.
 */
#include "async_test.h"
#include "log_capture.h"
#include "temp_app_dir.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "analytics/registration_last_action_text.h"
#include "common/session/app_session.h"
#include "common/session/preferences.h"

#include "common/application/lifecycle_controller.h"
#include "common/session/sign_in_flow_values.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include <QApplication>
#include <QLabel>

namespace lifecycle_test {

namespace {

// Marks the log lines that carry an analytics event. The expected values in the tests hold only
// the text that follows it.
const QString eventPrefix = QStringLiteral("AnalyticsRepository event ");

// A window whose navigator shows one page under the given name.
struct Screen {
    QWidget host;
    ControllerRegistry registry;
    // Declared last because it is built from the host and the registry; members are destroyed in
    // reverse order, so it also goes first.
    Navigator navigator{&host, registry};

    // Replaces the route table with this single route and then opens it, so the name must be
    // registered before offAllNamed asks for it. Calling it again moves the same navigator to
    // another name, with no transition in between.
    void show(const QString &routeName)
    {
        navigator.setRoutes({{.name = routeName, .page = [] { return new QLabel; }, .transition = RouteTransition::None}});
        navigator.offAllNamed(routeName);
    }
};

} // namespace

class LifecycleTest : public QObject {
    Q_OBJECT
private:
    // Held by pointer so that init and cleanup can build and destroy it around every test function
    // and data row.
    std::unique_ptr<TempAppDir> _dir;
    std::unique_ptr<LogCapture> _log;

    // The analytics events logged since the test began (or since the last clearEvents).
    QStringList events() const { return _log->linesAfter(eventPrefix); }
    // Empties the whole captured log, not just the event lines.
    void clearEvents() { _log->clear(); }

private slots:
    // Qt Test calls this before each data row as well, so every row starts with its own
    // preferences file and an empty log.
    void init()
    {
        _dir = std::make_unique<TempAppDir>();
        Preferences::useFile(_dir->path() + QStringLiteral("/preferences.ini"));
        _log = std::make_unique<LogCapture>();
    }

    // The preferences file is released before the directory that holds it. Clearing the token
    // source keeps one row's signed-in state from reaching the next.
    void cleanup()
    {
        _log.reset();
        AppSession::setAccessTokenSource({});
        Preferences::useFile({});
        _dir.reset();
    }

    // Everything except the active state counts as paused, even a window that has merely lost
    // focus.
    void windowStates_data()
    {
        QTest::addColumn<Qt::ApplicationState>("state");
        QTest::addColumn<AppLifecycleState>("lifecycle");
        QTest::newRow("active") << Qt::ApplicationActive << AppLifecycleState::resumed;
        QTest::newRow("inactive") << Qt::ApplicationInactive << AppLifecycleState::paused;
        QTest::newRow("hidden") << Qt::ApplicationHidden << AppLifecycleState::paused;
        QTest::newRow("suspended") << Qt::ApplicationSuspended << AppLifecycleState::paused;
    }

    void windowStates()
    {
        QFETCH(Qt::ApplicationState, state);
        QFETCH(AppLifecycleState, lifecycle);
        QCOMPARE(appLifecycleStateFor(state), lifecycle);
    }

    void transformsWizardRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("transformed");
        // The query part is cut off, so a wizard page opened with arguments is still recognised by
        // its plain route name.
        QTest::newRow("with arguments") << "/fillSizes?id=3" << "/fillSizes";
        QTest::newRow("exact") << "/changeStepTechMapPage" << "/changeStepTechMapPage";
        QTest::newRow("other") << "/mainMenuPage" << "/mainMenuPage";
        QTest::newRow("root") << "/" << "/";
    }

    void transformsWizardRoutes()
    {
        QFETCH(QString, route);
        QFETCH(QString, transformed);
        QCOMPARE(LifecycleController::transformCurrentRoute(route), transformed);
    }

    void closeTexts_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<std::optional<QString>>("text");
        const auto text = [](const char *utf8) { return std::optional(QString::fromUtf8(utf8)); };
        // No token source is set in this test, so the root route takes the signed-out path and the
        // stored first-run flags play no part.
        QTest::newRow("start without token") << "/" << text("Стартовая страница");
        // The 2 in this text is the onboardingPageNumber that the test body sets; the login and
        // onboarding routes share the text.
        QTest::newRow("login") << "/loginPage" << text("Онбординг экран 2");
        QTest::newRow("onboarding") << "/onboardingPage" << text("Онбординг экран 2");
        // The last action is appended straight after the page text with no separator, which is why
        // the two words run together in the expected string.
        QTest::newRow("registration") << "/registrationPage"
                                      << text("Регистрация данных пользователяДействие: Неверный формат емейла");
        QTest::newRow("code") << "/codePage" << text("Регистрация данных пользователя ввод кодаДействие: код");
        QTest::newRow("sizes") << "/fillSizes" << text("Размер теплицы");
        QTest::newRow("type") << "/typeOfWarmhousePage" << text("Тип теплицы");
        QTest::newRow("shelving") << "/shelvingPage" << text("Наличие стеллажей");
        QTest::newRow("tanks") << "/waterContainerPage" << text("Количество поливочных емкостей");
        QTest::newRow("co2") << "/theCO2GeneratorPage" << text("Генератор CO2");
        QTest::newRow("map") << "/selectTechMapPage" << text("Выбор технологической карты");
        QTest::newRow("stage") << "/chooseStepTechMapPage" << text("Выбор этапа выращивания");
        QTest::newRow("stage edit") << "/changeStepTechMapPage" << text("Выбор этапа выращивания редактирование");
        QTest::newRow("zigbee") << "/connectionViaZigBeePage" << text("Экран: Экран поиска датчика");
        QTest::newRow("sensor data") << "/connectionPage" << text("Экран: Экран перепроверки данных датчика");
        QTest::newRow("control box") << "/connectControlBoxPage" << text("Экран подключения блока управления");
        QTest::newRow("wifi password") << "/wifiLoginAndPasswordInputPage" << text("Экран ввода пароля от сети");
        // An empty optional means that the route has no close text. The row for "/LoginPage" gives
        // the same result because route names are matched with their letter case.
        QTest::newRow("main menu") << "/mainMenuPage" << std::optional<QString>();
        QTest::newRow("letter case") << "/LoginPage" << std::optional<QString>();
    }

    void closeTexts()
    {
        QFETCH(QString, route);
        QFETCH(std::optional<QString>, text);
        onboardingPageNumber = 2;
        codePageActionText = QString::fromUtf8("Действие: код");
        registrationLastActionText = QString::fromUtf8("Действие: Неверный формат емейла");
        const std::optional<QString> built = runTask(LifecycleController::closeEventText(route));
        // The globals are reset before the comparison because a failing QCOMPARE returns at once
        // and would leave them set for later tests.
        onboardingPageNumber = 0;
        codePageActionText.clear();
        registrationLastActionText.clear();
        QCOMPARE(built, text);
    }

    // On the first page the text names the first-run step the stored flags reached; a flag
    // is read only when the ones before it did not decide.
    void startPageTexts_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<std::optional<QString>>("text");
        const auto text = [](const char *utf8) { return std::optional(QString::fromUtf8(utf8)); };
        // Without a token the stored flags are ignored: even a selected map yields the start page
        // text.
        QTest::newRow("signed out") << false << QVariantMap{{"techmap_selected", true}} << text("Стартовая страница");
        QTest::newRow("fresh installation") << true << QVariantMap{} << text("Выбор количества теплиц");
        QTest::newRow("amount chosen") << true << QVariantMap{{"warmhouse_amount", 2}} << text("Размер теплицы");
        QTest::newRow("sizes done") << true << QVariantMap{{"warmhouse_done", true}} << text("Тип теплицы");
        QTest::newRow("type done") << true << QVariantMap{{"warmhouse_done", true}, {"warmhouse_type_done", true}}
                                   << text("Наличие стеллажей");
        // The furthest flag decides alone. Here the two earlier flags are missing, yet the text is
        // already that of the step after shelving.
        QTest::newRow("shelving done") << true << QVariantMap{{"warmhouse_stillage_count_done", true}}
                                       << text("Количество поливочных емкостей");
        QTest::newRow("tanks done") << true << QVariantMap{{"warmhouse_tub_count_done", true}}
                                    << text("Генератор CO2");
        QTest::newRow("co2 done") << true << QVariantMap{{"warmhouse_use_co2_gen_done", true}}
                                  << text("Поиск и выбор культуры и сорта");
        // The selected map decides first, so the string stored under warmhouse_done is not
        // reached. In the next row nothing decides before it, and the unreadable value means no
        // event at all.
        QTest::newRow("map chosen, later flag unreadable")
            << true << QVariantMap{{"techmap_selected", true}, {"warmhouse_done", "yes"}}
            << text("Подтверждение культуры, сорта и технологической карты");
        QTest::newRow("unreadable flag") << true << QVariantMap{{"warmhouse_done", "yes"}} << std::optional<QString>();
    }

    void startPageTexts()
    {
        QFETCH(bool, signedIn);
        QFETCH(QVariantMap, stored);
        QFETCH(std::optional<QString>, text);
        // Each value is stored under its own type: true goes through setBool, 2 through setInt,
        // and "yes" through setString, which creates the flag that cannot be read as a bool.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            if (it->typeId() == QMetaType::Bool)
                Preferences::setBool(it.key(), it->toBool());
            else if (it->typeId() == QMetaType::Int)
                Preferences::setInt(it.key(), it->toInt());
            else
                Preferences::setString(it.key(), it->toString());
        }
        // The flag is captured by value because the source stays installed after this function
        // returns, until cleanup clears it.
        AppSession::setAccessTokenSource([signedIn] {
            return signedIn ? std::optional(QStringLiteral("access")) : std::nullopt;
        });
        Screen screen;
        // The registry takes ownership; the returned pointer is only borrowed and is valid while
        // screen lives.
        auto *controller = screen.registry.put(std::make_unique<LifecycleController>());
        screen.show(QStringLiteral("/"));
        runTask(controller->applicationIsCloseEvent());
        // A row without text expects an empty list, so an event with an empty text would fail as
        // well.
        const QStringList expected = text ? QStringList{QString::fromUtf8("Закрытие приложения: ") + *text} : QStringList{};
        QCOMPARE(events(), expected);
    }

    // The controller follows the application's state: one close event per time in the
    // background, one open event per return to the code page, nothing elsewhere.
    void followsTheApplicationState()
    {
        Screen screen;
        screen.registry.put(std::make_unique<LifecycleController>());
        screen.show(QStringLiteral("/fillSizes"));
        // Emitting the signal by hand reaches the controller without changing the real application
        // state. Both signals here map to paused, so the second must not add another close event.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qApp->applicationStateChanged(Qt::ApplicationHidden);
        // The close text is built by an asynchronous task, so pending work has to run before the
        // events are read.
        widget_helpers::settle();
        QCOMPARE(events(), QStringList{QString::fromUtf8("Закрытие приложения: Размер теплицы")});

        clearEvents();
        // Sent while "/fillSizes" is still shown and after the log was cleared, so the emptiness
        // check below also proves that returning to this page logs no open event.
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        screen.show(QStringLiteral("/mainMenuPage"));
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        widget_helpers::settle();
        QVERIFY(events().isEmpty());

        screen.show(QStringLiteral("/codePage"));
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        widget_helpers::settle();
        // The close event comes first, then the open event. The text ends without an action
        // because codePageActionText is empty here, unlike in closeTexts.
        QCOMPARE(events(), QStringList({QString::fromUtf8("Закрытие приложения: Регистрация данных пользователя ввод кода"),
                                        QString::fromUtf8("Открытие приложения: Регистрация данных пользователя ввод кода")}));
    }
};

ZELVANE_TEST_MAIN(LifecycleTest)

} // namespace lifecycle_test

#include "lifecycle_test.moc"
