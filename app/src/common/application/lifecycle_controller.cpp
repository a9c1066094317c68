/*
 * Turns changes of the window system's application state into analytics events.
 * applicationStateChanged maps each report, drops repeats and passes the rest to
 * didChangeAppLifecycleState, which sends a close event on paused and, on the code page only, an
 * open event on resumed. The close event reduces the current route to a known name, looks up its
 * text and sends nothing when there is none. For the start page the text comes from the saved
 * registration steps, read at that moment.
 */
#include "common/application/lifecycle_controller.h"

#include "analytics/registration_last_action_text.h"
#include "common/session/app_session.h"
#include "common/session/registration_shared_prefs.h"
#include "common/session/sign_in_flow_values.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <array>
#include <exception>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcLifecycle, "zelvane.lifecycle")

// Route names that may carry more after them, in the order they are tried.
const std::array<QString, 8> wizardRoutes{
    RouteName::fillSizes,          RouteName::typeOfWarmhousePage,
    RouteName::shelvingPage,       RouteName::waterContainerPage,
    RouteName::theCO2GeneratorPage, RouteName::selectTechMapPage,
    RouteName::chooseStepTechMapPage, RouteName::changeStepTechMapPage,
};

// Routes whose close text is fixed.
const std::array<std::pair<QString, QString>, 11> fixedCloseTexts{{
    {RouteName::fillSizes, QStringLiteral("Размер теплицы")},
    {RouteName::typeOfWarmhousePage, QStringLiteral("Тип теплицы")},
    {RouteName::shelvingPage, QStringLiteral("Наличие стеллажей")},
    {RouteName::waterContainerPage, QStringLiteral("Количество поливочных емкостей")},
    {RouteName::theCO2GeneratorPage, QStringLiteral("Генератор CO2")},
    {RouteName::selectTechMapPage, QStringLiteral("Выбор технологической карты")},
    {RouteName::chooseStepTechMapPage, QStringLiteral("Выбор этапа выращивания")},
    {RouteName::changeStepTechMapPage, QStringLiteral("Выбор этапа выращивания редактирование")},
    {RouteName::connectionViaZigBeePage, QStringLiteral("Экран: Экран поиска датчика")},
    {RouteName::connectionPage, QStringLiteral("Экран: Экран перепроверки данных датчика")},
    {RouteName::connectControlBoxPage, QStringLiteral("Экран подключения блока управления")},
}};

// The action is appended with no separator, so any space or punctuation must already be part of
// it.
QString codePageText(const QString &action)
{
    return QStringLiteral("Регистрация данных пользователя ввод кода") + action;
}

} // namespace

void LifecycleController::onInit()
{
    // Never disconnected: the controller lives as long as the application.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this,
                &LifecycleController::applicationStateChanged);
}

void LifecycleController::applicationStateChanged(Qt::ApplicationState state)
{
    const AppLifecycleState mapped = appLifecycleStateFor(state);
    // The state starts as resumed, so a first report that maps to resumed is dropped and start-up
    // itself sends no open event.
    if (mapped == _state)
        return;
    _state = mapped;
    didChangeAppLifecycleState(mapped);
}

void LifecycleController::didChangeAppLifecycleState(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::paused:
        launch(applicationIsCloseEvent(), QStringLiteral("send the close event")); // nothing waits for it
        break;
    case AppLifecycleState::resumed:
        // The route is compared whole here, without transformCurrentRoute, so a code page name
        // with anything after it sends no open event.
        if (currentRouteName() == RouteName::codePage)
            _repository.openApp(codePageText(registrationLastActionText));
        break;
    case AppLifecycleState::inactive:
    case AppLifecycleState::hidden:
    case AppLifecycleState::detached:
        break;
    }
}

// The first entry of wizardRoutes found anywhere in the name wins, so the array's order decides
// when two entries would match. A fillSizes route followed by arguments becomes plain fillSizes,
// which the exact comparisons in closeEventText can then find. Routes outside the array, such as
// connectionPage, come back unchanged and match only without additions.
QString LifecycleController::transformCurrentRoute(const QString &routeName)
{
    for (const QString &route : wizardRoutes) {
        if (routeName.contains(route))
            return route;
    }
    return routeName;
}

QCoro::Task<> LifecycleController::applicationIsCloseEvent()
{
    // Taken before the first suspension: the controller may be destroyed while the text is being
    // built, and _repository must not be touched after that.
    const auto alive = aliveGuard();
    // Read before waiting, so the event names the page the user left even if navigation moves on
    // meanwhile.
    const QString route = transformCurrentRoute(currentRouteName());
    std::optional<QString> text;
    try {
        text = co_await closeEventText(route);
    } catch (const std::exception &error) {
        // Nobody waits for this event: a failing read ends it here.
        qCWarning(lcLifecycle) << "The close event could not be built:" << error.what();
        co_return;
    }
    if (!alive() || !text)
        co_return;
    _repository.closeApp(*text);
}

// Takes the name by value, because the coroutine may outlive the caller's string. The comparisons
// are exact, so the name must have passed through transformCurrentRoute first; only the start page
// needs to read stored steps.
QCoro::Task<std::optional<QString>> LifecycleController::closeEventText(QString routeName)
{
    if (routeName == u'/')
        co_return co_await startPageText();
    if (routeName == RouteName::loginPage || routeName == RouteName::onboardingPage)
        co_return QStringLiteral("Онбординг экран ") + QString::number(onboardingPageNumber);
    if (routeName == RouteName::registrationPage)
        co_return QStringLiteral("Регистрация данных пользователя") + registrationLastActionText;
    if (routeName == RouteName::codePage)
        co_return codePageText(codePageActionText);
    for (const auto &[route, text] : fixedCloseTexts) {
        if (routeName == route)
            co_return text;
    }
    if (routeName == RouteName::wifiLoginAndPasswordInputPage)
        co_return QStringLiteral("Экран ввода пароля от сети");
    co_return std::nullopt;
}

// Walks the steps from the last to the first, so the furthest finished step decides and the text
// names the one that follows it. With the type done and nothing later, the answer is the shelving
// step, "Наличие стеллажей". With no step done, an amount of 0 gives the choice of the amount and
// an amount of 2 gives the size, "Размер теплицы".
QCoro::Task<QString> LifecycleController::startPageText()
{
    // Each step is read only when the ones before it did not decide.
    if (!AppSession::getAuthTokenMain())
        co_return QStringLiteral("Стартовая страница");
    const RegistrationSharedPrefs steps;
    if (steps.getTechmapSelected())
        co_return QStringLiteral("Подтверждение культуры, сорта и технологической карты");
    if (steps.getWarmhouseCO2Done())
        co_return QStringLiteral("Поиск и выбор культуры и сорта");
    if (steps.getWarmhouseTubCountDone())
        co_return QStringLiteral("Генератор CO2");
    if (steps.getRadavivuvUtillageCountDone())
        co_return QStringLiteral("Количество поливочных емкостей");
    if (steps.getWarmhouseTypeDone())
        co_return QStringLiteral("Наличие стеллажей");
    if (steps.getWarmhouseDone())
        co_return QStringLiteral("Тип теплицы");
    if (steps.getWarmhouseAmount() < 1)
        co_return QStringLiteral("Выбор количества теплиц");
    co_return QStringLiteral("Размер теплицы");
}

QString LifecycleController::currentRouteName()
{
    // Without a navigator the name is empty, which is not the start page's "/", so it does not
    // lead to startPageText.
    const Navigator *navigator = Navigator::instance();
    return navigator ? navigator->currentRoute() : QString();
}
