/*
 * Builds the two entry screens of signing in: one with a lone start button, the other with the
 * logo, the slogan and the two ways in. A press on either button of the login page sends an
 * analytics event, then launches the controller's task. The controller's loading flags come back
 * through an Effect that sets the look of the buttons, while a second Effect supplies their
 * labels. The start screen opens the login page through the Navigator and takes its controller
 * from the registry when the page is built.
 */
#include "login/presentation/login_page.h"

#include "analytics/analytics_events.h"
#include "common/session/app_session.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/page_frames/page_wrapper.h"
#include "login/application/login_page_controller.h"
#include "login/presentation/widgets/start_text.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QSvgWidget>
#include <QVBoxLayout>

namespace {

// The three buttons share this object name, so a search by name on the login page matches two of
// them; the accessors of LoginPage tell them apart.
const QString buttonKey = QStringLiteral("BlackButtonStartPage");

QWidget *logo()
{
    auto *image = new QSvgWidget(QStringLiteral(":/assets/images/A_Logo.svg"));
    image->setFixedSize(72, 72);
    return image;
}

} // namespace

LoginPage::LoginPage(LoginPageController &controller, QWidget *parent)
    : SignInPage(parent)
    , _controller(controller)
{
    // Sent from the constructor, so it counts pages built, not times shown.
    AnalyticsStartPageRepository::send(AnalyticsStartPageRepository::startAppEvent);

    auto *content = new QWidget;
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 48, 0, 30);
    outer->setSpacing(0);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    // Only this column follows the side margin; the outer layout keeps 0 at its sides for the
    // login button below.
    followScreenPadding(column);
    outer->addLayout(column, 1);
    column->addWidget(logo(), 0, Qt::AlignHCenter);
    column->addSpacing(32);
    column->addWidget(new StartText);
    // The stretch takes the spare height, which holds the logo and slogan at the top and the
    // buttons at the bottom.
    column->addStretch(1);

    _register = new BlackButton({.onPressed =
                                     [this] {
                                         AnalyticsStartPageRepository::send(
                                             AnalyticsStartPageRepository::registrationClickEvent);
                                         launch(_controller.registerButtonClick(),
                                                QStringLiteral("registration click"));
                                     },
                                 .label = {}});
    _register->setObjectName(buttonKey);
    column->addWidget(_register);
    column->addWidget(new OrPanel);
    _login = new WhiteButtonConstrainted({.onPressed =
                                              [this] {
                                                  AnalyticsStartPageRepository::send(
                                                      AnalyticsStartPageRepository::loginClickEvent);
                                                  launch(_controller.loginButtonClick(),
                                                         QStringLiteral("login click"));
                                              },
                                          .label = {}});
    _login->setObjectName(buttonKey);
    // It keeps the screen's side margin itself.
    outer->addWidget(_login);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageWrapper(content, {.showBackButton = false, .height = 640}));

    // Created after both buttons because it writes to them; their labels are empty until it has
    // run.
    _texts = std::make_unique<Effect>(this, [this] {
        _register->setLabel(translate(QStringLiteral("registration")));
        _login->setLabel(translate(QStringLiteral("login")));
    });
    // Both flags are read in the effect itself, which is what makes it follow them. The queued
    // update gets copies, so it shows the state of this run even if a flag changes before it is
    // applied.
    _effect = std::make_unique<Effect>(this, [this] {
        const bool registering = _controller.isLoading.value();
        const bool signingIn = _controller.isLoadingWhite.value();
        applySoon([this, registering, signingIn] {
            _register->setLoading(registering);
            _login->setLoading(signingIn);
        });
    });
}

// Defined here because the header only forward-declares Effect, and unique_ptr needs the full type
// to delete it. The effects go before the base class deletes the child buttons they write to.
LoginPage::~LoginPage() = default;

StartPage::StartPage(ControllerRegistry &registry, QWidget *parent)
    : SignInPage(parent)
    , _registry(registry)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 40);
    followScreenPadding(column);
    column->addStretch(1);
    auto *start = new BlackButton({.onPressed =
                                       [this] {
                                           // Recorded before the navigation, so it holds even when
                                           // openLoginPage() returns without opening anything.
                                           AppSession::setHasOpenedApp();
                                           openLoginPage();
                                       },
                                   .label = translate(QStringLiteral("Start"))});
    start->setObjectName(buttonKey);
    column->addWidget(start);
}

void StartPage::openLoginPage()
{
    Navigator *navigator = Navigator::instance();
    const QString name = RouteName::loginPageByClass;
    // With the route already current, a repeated press does not open a second login page.
    if (!navigator || navigator->currentRoute() == name)
        return;
    // The builder captures this page and dereferences the registry's answer, so the page must
    // still exist and LoginPageController must be obtainable when the builder runs.
    navigator->toPage(RouteDefinition{.name = name,
                                      .page = [this] {
                                          return new LoginPage(*_registry.find<LoginPageController>());
                                      }});
}
