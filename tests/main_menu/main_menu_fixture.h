#pragma once

#include "test_main.h"

#include "backend_fixture.h"
#include "async_test.h"
#include "result_overlays.h"
#include "widget_helpers.h"

#include "common/session/app_session.h"
#include "common/connectivity/connectivity_monitor.h"
#include "common/response_dialogs/result_box.h"
#include "common/utils/custom_size_selection.h"
#include "company_form/application/logout/log_out.h"
#include "localisation/language.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/application/main_menu_no_access.h"
#include "platform/translations/translations.h"
#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <memory>

// A Wi-Fi connection that reaches the internet unless told otherwise.
class FakeMonitor final : public ConnectivityMonitor {
    Q_OBJECT
public:
    bool reachable = true;
    QList<ConnectionKind> kinds{ConnectionKind::wifi};
    QList<ConnectionKind> connectionKinds() const override { return kinds; }
    QCoro::Task<bool> isInternetReachable() override { co_return reachable; }
};

// A click in the middle of a shown widget.
inline void tap(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    widget_helpers::settle();
}

// Body builders of the backend's replies.
inline QJsonObject roleJson(const QString &type, const QString &companyId, const QString &companyName = {})
{
    QJsonObject role{{QStringLiteral("type"), type}};
    if (!companyId.isNull())
        role.insert(QStringLiteral("company"),
                    QJsonObject{{QStringLiteral("id"), companyId},
                                {QStringLiteral("name"), companyName.isEmpty() ? QStringLiteral("Company ") + companyId : companyName},
                                {QStringLiteral("logo_url"), QJsonValue::Null}});
    return role;
}

inline QJsonObject meJson(const QJsonArray &roles)
{
    return {{QStringLiteral("me"),
             QJsonObject{{QStringLiteral("id"), QStringLiteral("u1")},
                         {QStringLiteral("email"), QStringLiteral("grower@example.com")},
                         {QStringLiteral("name"), QStringLiteral("Ann")}}},
            {QStringLiteral("roles"), roles}};
}

inline QJsonObject areasJson(const QStringList &ids)
{
    QJsonArray list;
    for (const QString &id : ids)
        list.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("Area ") + id}});
    return {{QStringLiteral("growing_areas"), list}};
}

inline QString areasPath(const QString &companyId)
{
    return QStringLiteral("/farm/api/v1/companies/") + companyId + QStringLiteral("/growing-areas");
}

inline const QString mePath = QStringLiteral("/auth/api/v1/me");

// One window with a navigator on the application's registry, a backend on 127.0.0.1 with
// ApiClient signed in, a manual clock, a reachable connection and a session end that only
// counts and shows the login page.
struct MainMenuFixture {
    explicit MainMenuFixture(bool signedIn = true, QSize window = QSize(1280, 800))
    {
        Clock::setInstance(&clock);
        ConnectivityMonitor::setShared(&monitor);
        if (signedIn) {
            backend.signIn(secret("access"), secret("refresh"));
            AppSession::setSessionAuthToken(secret("access"));
        }
        LogOutSteps steps;
        steps.isSignedIn = [] { return true; };
        steps.clearLocalTables = []() -> QCoro::Task<> { co_return; };
        steps.releaseMainMenuController = [this]() -> QCoro::Task<> {
            ++sessionEnds;
            registry().remove<MainMenuController>({}, Removal::Forced);
            co_return;
        };
        steps.currentRouteName = [this] { return navigator.currentRoute(); };
        steps.replaceStackWith = [this](QString route) { navigator.offAllNamed(route); };
        LogOut::install(std::make_unique<LogOut>(std::move(steps)));
        MainMenuNoAccess::install(registry());
        CustomSizeSelection::setNavigatorContext(&host);
        QList<RouteDefinition> routes;
        for (const char *name : {"/mainMenuPage", "/loginPage", "/innerPage", "/companyFormPage", "/codeInputPage",
                                 "/warmhouseName", "/notificationPage", "/taskForDayPage", "/addCompanyPage"})
            routes.append({.name = QString::fromLatin1(name), .page = [] { return new QWidget; },
                           .transition = RouteTransition::None});
        navigator.setRoutes(routes);
        navigator.toPage({.name = QStringLiteral("/"), .page = [] { return new QWidget; },
                          .transition = RouteTransition::None});
        widget_helpers::showOffscreen(host, window);
    }

    ~MainMenuFixture()
    {
        // Replies still on their way finish before their client goes.
        QTest::qWait(100);
        registry().clear();
        widget_helpers::settle();
        LogOut::install(nullptr);
        AppSession::setSessionAuthToken(QString());
        CustomSizeSelection::setNavigatorContext(nullptr);
        ConnectivityMonitor::setShared(nullptr);
        Clock::setInstance(nullptr);
    }

    static ControllerRegistry &registry() { return ControllerRegistry::instance(); }

    // Registers the main menu (its start loads the user and the growing areas) and waits
    // until that first load has finished.
    MainMenuController *startMainMenu()
    {
        RetryOptions once;
        once.maxAttempts = 1;
        auto *controller = putAppWide(std::make_unique<MainMenuController>(once));
        waitUntil([controller] { return !controller->isLoading.value(); });
        return controller;
    }

    // Registered as the initial binding does it: before any route, so no route releases it.
    template<typename T>
    static T *putAppWide(std::unique_ptr<T> controller)
    {
        const quint64 route = registry().currentRoute();
        registry().setCurrentRoute(0);
        T *put = registry().put(std::move(controller));
        registry().setCurrentRoute(route);
        return put;
    }

    // The English texts, as the application shows them.
    static void useEnglish()
    {
        static bool installed = false;
        if (!installed)
            Language().installInto(Translations::instance());
        installed = true;
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs = zelvane_tests::patientWaitMs)
    {
        const bool met = QTest::qWaitFor(condition, timeoutMs);
        widget_helpers::settle();
        return met;
    }

    // Moves the manual clock and lets the network answer what the timers started.
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        widget_helpers::settle();
    }

    int requestsTo(const QByteArray &method, const QString &path) const
    {
        return int(backend.backend.requestsTo(method, path).size());
    }

    // Result overlays now shown (success and failure alike).
    int resultOverlays() const { return visibleResultOverlays(host); }

    BackendFixture backend;
    ManualClock clock;
    FakeMonitor monitor;
    QWidget host;
    Navigator navigator{&host, registry()};
    int sessionEnds = 0;
};
