#pragma once

#include "widget_helpers.h"

#include "app/my_app.h"
#include "common/connectivity/connectivity_monitor.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/placeholder_page.h"
#include "platform/controllers/controller_registry.h"
#include "platform/host/engine.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "routes.h"

#include <QWidget>

#include <memory>
#include <optional>

// The machine's connection as a test decides it: Wi-Fi and the internet reachable unless told
// otherwise.
class TestConnection final : public ConnectivityMonitor {
public:
    bool reachable = true;
    QList<ConnectionKind> kinds{ConnectionKind::wifi};
    QList<ConnectionKind> connectionKinds() const override { return kinds; }
    QCoro::Task<bool> isInternetReachable() override { co_return reachable; }
};

// A shown engine view with the application object built in it, on a registry of its own.
struct ShellFixture {
    ControllerRegistry registry;
    Engine engine;
    std::unique_ptr<MyApp> app;

    ShellFixture()
    {
        // What the application's wiring points the size helper at.
        CustomSizeSelection::setNavigatorContext(engine.view());
        widget_helpers::showOffscreen(*engine.view(), QSize(1024, 768));
    }

    ~ShellFixture()
    {
        CustomSizeSelection::setNavigatorContext(nullptr);
        app.reset();
        registry.clear();
        widget_helpers::settle();
    }

    void start(std::optional<AppLocale> locale, std::optional<QString> token, bool finishedRegistration)
    {
        engine.holdFirstFrame();
        app = std::make_unique<MyApp>(std::move(locale), std::move(token), finishedRegistration);
        app->build(engine, registry);
        // The navigator's view was added to the shown engine view; it shows on the next turn.
        widget_helpers::settle();
    }

    // Started signed in, on the main menu.
    void startSignedIn() { start(AppLocale(QStringLiteral("en"), QStringLiteral("US")), QStringLiteral("token"), true); }

    // The application's navigator, reached the one way the application reaches it.
    Navigator &navigator() { return *Navigator::instance(); }

    // The page on top, built or a placeholder: the last shown page of the navigator's view.
    QWidget *topPage()
    {
        QWidget *top = nullptr;
        for (QObject *child : navigator().view()->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            if (widget && widget->isVisible() && !qobject_cast<OverlayEntry *>(widget))
                top = widget;
        }
        return top;
    }

    // A placeholder's page name, or a built page's class name.
    static QString pageNameOf(const QWidget *page)
    {
        if (!page)
            return {};
        if (auto *placeholder = qobject_cast<const PlaceholderPage *>(page))
            return placeholder->pageName();
        return QString::fromLatin1(page->metaObject()->className());
    }

    QString currentPageName() { return pageNameOf(topPage()); }

    // The placeholder page on top (the one opened last among those shown).
    PlaceholderPage *currentPage() const
    {
        const auto pages = engine.view()->findChildren<PlaceholderPage *>();
        for (auto it = pages.crbegin(); it != pages.crend(); ++it) {
            if ((*it)->isVisible())
                return *it;
        }
        return nullptr;
    }

    // The page shown on top: a placeholder's page name, else the class of the built page.
    QString currentPageName() const
    {
        if (PlaceholderPage *page = currentPage())
            return page->pageName();
        const auto *view = engine.view()->findChild<QWidget *>(QStringLiteral("navigatorView"));
        const auto pages = view ? view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly) : QList<QWidget *>();
        for (auto it = pages.crbegin(); it != pages.crend(); ++it) {
            if ((*it)->isVisible())
                return QString::fromLatin1((*it)->metaObject()->className());
        }
        return {};
    }
};

inline const AppRoute &routeNamed(const QString &name)
{
    for (const AppRoute &route : getRadavivuvuPages()) {
        if (route.name == name)
            return route;
    }
    qFatal("no route %s", qPrintable(name));
}
