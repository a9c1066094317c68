/*
 * Turns the start-up locale, token and registration flag into a running interface. build makes the
 * route table, the unknown route and the first page, then firstBuild prepares the window,
 * translations and initial binding and creates the navigator, which finally receives the routes
 * and opens the first page. The engine and registry pointers are set at the start of build, and
 * the later steps rely on them.
 */
#include "app/my_app.h"

#include "app/start_up_trace.h"
#include "app/toolkit_translations.h"
#include "binding.h"
#include "common/session/app_session.h"
#include "common/styles/app_theme.h"
#include "common/utils/routes/route_names.h"
#include "localisation/language.h"
#include "platform/controllers/controller_registry.h"
#include "platform/host/engine.h"
#include "platform/input/drag_scroll.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "routes.h"
#include "common/session/supported_locales.h"

#include <QApplication>
#include <QWidget>

MyApp::MyApp(std::optional<AppLocale> locale, std::optional<QString> token, bool finishedRegistration, QObject *parent)
    : QObject(parent)
    , _locale(std::move(locale))
    , _token(std::move(token))
    , _finishedRegistration(finishedRegistration)
{
}

MyApp::~MyApp() = default;

const QList<AppLocale> &MyApp::supportedLocales() const
{
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::supportedLocales();
}

bool MyApp::hasToken() const
{
    return _token && !_token->isEmpty();
}

RouteDefinition MyApp::unknownRouteFor(bool signedIn, ControllerRegistry &registry)
{
    using Mode = ControllerRegistration::Mode;
    const AppRoute route = signedIn ? AppRoute{RouteName::mainMenuPage, mainMenuPage(),
                                               {mainMenuController(Mode::Lazy)}}
                                    : AppRoute{RouteName::loginPage, loginPage()};
    return route.definition(registry);
}

PageSpec MyApp::_buildHome(const std::optional<AppLocale> &locale, bool finishedRegistration)
{
    if (_engine)
        _engine->releaseFirstFrame();
    // With a locale or the flag present, the main menu needs both a token and the flag: a locale
    // and a token without the flag still lead to the login page. The language page appears only
    // when both locale and flag are missing.
    if (locale || finishedRegistration)
        return hasToken() && finishedRegistration ? mainMenuPage() : loginPage();
    // Registered at once, before the initial binding; a rebuild keeps the one registered.
    firstTimeLanguagePageController(ControllerRegistration::Mode::AtOnce).apply(*_registry);
    return firstTimeLanguagePage();
}

void MyApp::build(Engine &engine, ControllerRegistry &registry)
{
    // Set before _buildHome and firstBuild, which read both members.
    _engine = &engine;
    _registry = &registry;
    QList<RouteDefinition> routes;
    for (const AppRoute &route : getRadavivuvuPages())
        routes.append(route.definition(registry));
    StartUpTrace::mark("route table");
    _unknownRoute = unknownRouteFor(_finishedRegistration && hasToken(), registry);
    _fallbackLocale = AppSession::getInitLocale();
    // The fallback must be read first, since it stands in for a missing start-up locale.
    // _buildHome below still gets the unresolved _locale, because _appLocale could not show that
    // none was found.
    _appLocale = _locale.value_or(_fallbackLocale);
    const PageSpec home = _buildHome(_locale, _finishedRegistration);

    // Creates _navigator, so it has to run before the three navigator calls below.
    firstBuild(engine);
    _navigator->setRoutes(routes);
    _navigator->setUnknownRoute(_unknownRoute);
    // This route carries no bindings of its own; the language page's controller was already
    // registered by _buildHome.
    const AppRoute first{RouteName::root, home, {}, RouteTransition::None};
    _navigator->toPage(first.definition(registry));
}

void MyApp::firstBuild(Engine &engine)
{
    QWidget *window = engine.view()->window();
    window->setWindowTitle(title);
    // One light theme, whatever the system's colour scheme.
    AppFonts::load();
    StartUpTrace::mark("fonts");
    QApplication::setPalette(AppTheme::_buildThemeMobile().palette());
    // Dragging scrolls as the wheel does, with every pointer kind; controls that take drags
    // keep them.
    _dragScroll = std::make_unique<DragScroll>();

    Translations &translations = Translations::instance();
    translations.setLocale(_appLocale.toQLocale());
    translations.setFallbackLocale(_fallbackLocale.toQLocale());
    Language().installInto(translations);
    _toolkitTranslations = std::make_unique<ToolkitTranslations>(translations);
    StartUpTrace::mark("translation tables");

    Binding::dependencies(*_registry);
    StartUpTrace::mark("initial binding");
    // Controllers created from here on are linked to the route current at their creation
    // and released with it.
    _navigator = std::make_unique<Navigator>(engine.view(), *_registry);
}
