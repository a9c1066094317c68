#pragma once

#include "app/app_pages.h"
#include "common/session/app_locale.h"
#include "platform/navigation/route_definition.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ControllerRegistry;
class DragScroll;
class Engine;
class Navigator;
class ToolkitTranslations;

// The root of the user interface, made once from what start-up found. Its settings — the
// page for unregistered route names included — are fixed from those values for the whole
// run; signing in or out later changes none of them.
class MyApp : public QObject {
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Zelvane");

    MyApp(std::optional<AppLocale> locale, std::optional<QString> token, bool finishedRegistration,
          QObject *parent = nullptr);
    ~MyApp() override;

    // Sets the application up in the engine's view and shows the first page as the route
    // "/"; called once. The first frame is released when the first page is chosen.
    void build(Engine &engine, ControllerRegistry &registry);

    // A token counts only when it is not the empty text.
    bool hasToken() const;
    AppLocale locale() const { return _appLocale; }
    AppLocale fallbackLocale() const { return _fallbackLocale; }
    const QList<AppLocale> &supportedLocales() const;
    const RouteDefinition &unknownRoute() const { return _unknownRoute; }

private:
    // The first page for the start-up locale (as found, not as resolved) and flag; releases
    // the first frame.
    PageSpec _buildHome(const std::optional<AppLocale> &locale, bool finishedRegistration);
    // The page for route names the table lacks: the main menu when registration was finished
    // and a token was present, else the login page.
    static RouteDefinition unknownRouteFor(bool signedIn, ControllerRegistry &registry);
    void firstBuild(Engine &engine);

    const std::optional<AppLocale> _locale;
    const std::optional<QString> _token;
    const bool _finishedRegistration;

    Engine *_engine = nullptr;
    ControllerRegistry *_registry = nullptr;
    AppLocale _appLocale;
    AppLocale _fallbackLocale;
    RouteDefinition _unknownRoute;
    std::unique_ptr<ToolkitTranslations> _toolkitTranslations;
    std::unique_ptr<DragScroll> _dragScroll;
    std::unique_ptr<Navigator> _navigator;
};
