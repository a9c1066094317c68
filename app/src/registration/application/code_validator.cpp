/*
 * Takes the code the user types, sends it to register or log in, and after a login carries the
 * user on to the next page. Typing is filtered to digits and starts the submission by itself once
 * the code is complete; trySubmit lets one through at a time and _submit picks the request. The
 * countdown and the answers share textHelperState, which selects the help text. The coroutines ask
 * the alive guard after an await before they touch members again, since the controller may be gone
 * by then.
 */
#include "registration/application/code_validator.h"

#include "analytics/analytics_events.h"
#include "common/application/fb_controller.h"
#include "common/session/app_session.h"
#include "common/data/api_client.h"
#include "common/data/token_storage.h"
#include "common/domain/me/me_repository.h"
#include "common/models/device_kinds.h"
#include "common/utils/routes/route_names.h"
#include "login/application/auth_log.h"
#include "login/application/register_navigation_status.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "registration/application/main_menu_user_handover.h"
#include "registration/data/code_page_arguments.h"
#include "registration/purposes_for_registration/purposes_arguments.h"

#include <QPointer>

namespace {

void authLog(const QString &line)
{
    qCDebug(lcSignIn).noquote() << QStringLiteral("[auth] ") + line;
}

void completionLog(const QString &line)
{
    authLog(QStringLiteral("successLogin:") + line);
}

} // namespace

CodeValidator::CodeValidator()
    : _usersRepository(UsersProvider(ApiClient::instance().httpClient()))
    , _codesRepository(CodesProvider(ApiClient::instance().httpClient()))
{
}

CodeValidator::~CodeValidator() = default;

void CodeValidator::onInit()
{
    // Without a navigator or readable arguments the user, action and button text keep the values
    // they had.
    if (const Navigator *navigator = Navigator::instance()) {
        if (const auto arguments = CodePageArguments::fromMap(navigator->arguments())) {
            registrationUser = arguments->user;
            authPageAction = arguments->action;
            buttonText = arguments->buttonText;
        }
    }
    // Set before the timer starts, because startRetryTimer leaves the help text alone in
    // firstState and replaces it in the other states.
    setFirstCodeState();
    startRetryTimer();
    connect(&codeController, &TextEditingController::textChanged, this, &CodeValidator::_onTyped);
}

void CodeValidator::onClose()
{
    FieldFocusController::onClose();
    // A countdown still running would only end at 0; there is nobody left to show it.
    _retryTimer.reset();
}

void CodeValidator::setCodeFocused(bool focused)
{
    _codeFocused = focused;
}

void CodeValidator::startRetryTimer()
{
    // A new-code request that ends during a submission must not enable the button under it.
    if (!_submitting)
        setDefaultObs();
    resetRetryTimer();
    checkCodeStatusAndSetNewTimerMessage();
    _retryTimer = Clock::instance().startRepeating(std::chrono::seconds(1), [this] {
        // From 2, the first tick leaves 1 and returns; the second reaches 0, changes the help text
        // and ends the timer as the last act of its own callback.
        if (secondsLeft.value() > 0) {
            secondsLeft = secondsLeft.value() - 1;
            if (secondsLeft.value() > 0)
                return;
        }
        // Set without the test for firstState, so the end of the countdown replaces the first text
        // too.
        setCheckSpamOrAskForNewCodeStateCodeState();
        _retryTimer.reset();
    });
}

void CodeValidator::resetRetryTimer()
{
    _retryTimer.reset();
    secondsLeft = retrySeconds;
}

void CodeValidator::setDefaultObs()
{
    isLoading = false;
}

void CodeValidator::checkCodeStatusAndSetNewTimerMessage()
{
    if (textHelperState.value() != TextHelperState::firstState)
        setCheckSpamAndWaitStateCodeState();
}

void CodeValidator::checkCodeStatusAndCheckSpamOrAskForNewCodeStateCodeState()
{
    if (textHelperState.value() != TextHelperState::firstState)
        setCheckSpamOrAskForNewCodeStateCodeState();
}

// Assigning an equal value to a QProperty notifies nobody. A second wrong code sets errorState
// again and the observers must still hear of it, so they are notified by hand. The comparison has
// to come before the assignment, after which both would be equal.
void CodeValidator::_setHelperState(TextHelperState state)
{
    const bool same = textHelperState.value() == state;
    textHelperState = state;
    if (same)
        textHelperState.bindingData().notifyObservers(&textHelperState);
}

void CodeValidator::setFirstCodeState()
{
    _setHelperState(TextHelperState::firstState);
}

void CodeValidator::setCheckSpamAndWaitStateCodeState()
{
    _setHelperState(TextHelperState::checkSpamAndWaitState);
}

void CodeValidator::setCheckSpamOrAskForNewCodeStateCodeState()
{
    _setHelperState(TextHelperState::checkSpamOrAskForNewCodeState);
}

void CodeValidator::setErrorStateCodeState()
{
    _setHelperState(TextHelperState::errorState);
}

void CodeValidator::setServerErrorState()
{
    _setHelperState(TextHelperState::serverErrorState);
}

// Keeps the digits 0 to 9 up to codeLength, so "12a3" becomes "123". If that differs from the
// field, the field is rewritten and the nested run for the new text does the rest.
void CodeValidator::_onTyped(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // Compared by value, since QChar::isDigit would also accept the digits of other scripts.
        if (c >= u'0' && c <= u'9' && digits.size() < codeLength)
            digits.append(c);
    }
    if (digits != text) {
        codeController.setText(digits); // runs this listener again for the new value
        return;
    }
    // Stored before the launch, because the request reads the code from enteredCode.
    enteredCode = digits;
    isCodeComplete = digits.size() == codeLength;
    // Submits only on the step to a complete code. An extra digit in a full field is cut off and
    // arrives here with _lastTypedLength already at codeLength, so it sends nothing.
    if (isCodeComplete.value() && _lastTypedLength != codeLength)
        launch(trySubmit(), QStringLiteral("submit the code"));
    _lastTypedLength = int(digits.size());
}

void CodeValidator::onCodeChanged(const QString &text)
{
    // Reacts only when a filled field becomes empty. In firstState neither call changes the text;
    // otherwise both do, and the second one's text stays.
    if (_lastChangedLength > 0 && text.isEmpty()) {
        checkCodeStatusAndSetNewTimerMessage();
        checkCodeStatusAndCheckSpamOrAskForNewCodeStateCodeState();
    }
    _lastChangedLength = int(text.size());
    // Taken from enteredCode, which holds the filtered digits, and not from the raw text.
    isCodeComplete = enteredCode.value().size() == codeLength;
}

QCoro::Task<> CodeValidator::linkRequest()
{
    if (isRequestingCode.value())
        co_return;
    const auto alive = aliveGuard();
    isRequestingCode = true;
    AnalyticsCodeInputRepository::send(AnalyticsCodeInputRepository::askCodeAgainEvent);
    RegistrationUser user = registrationUser;
    const auto answer = co_await _codesRepository.registration(std::move(user));
    if (!alive())
        co_return;
    isRequestingCode = false;
    if (answer.isFailure()) {
        // The old code may still be valid; the error text offers the request again.
        setServerErrorState();
        co_return;
    }
    setFirstCodeState();
    startRetryTimer();
}

QCoro::Task<> CodeValidator::trySubmit()
{
    emit unfocusRequested();
    // The guard is _submitting and not isLoading, since after a successful registration isLoading
    // stays true with no submission running.
    if (!isCodeComplete.value() || _submitting)
        co_return;
    const auto alive = aliveGuard();
    _submitting = true;
    isLoading = true;
    co_await _submit();
    if (alive())
        _submitting = false;
}

// Registration has its own request. For a login the code is sent until it is accepted once; after
// that a press only repeats successLogin, for example when getMe failed, and does not send the
// used code again.
QCoro::Task<> CodeValidator::_submit()
{
    if (authPageAction == AuthPageAction::register_)
        co_await codeRegisterRequest();
    else if (_codeAccepted)
        co_await successLogin();
    else
        co_await loginRequest();
}

QCoro::Task<> CodeValidator::loginRequest()
{
    const auto alive = aliveGuard();
    authLog(QStringLiteral("loginRequest:start email=") + registrationUser.email);
    RegistrationUser user = registrationUser;
    QString code = enteredCode.value();
    const auto answer = co_await _usersRepository.login(std::move(user), std::move(code));
    if (!alive())
        co_return;
    authLog(QStringLiteral("loginRequest:result=")
            + (answer.isSuccess() ? QStringLiteral("Success<void, UserFailure>")
                                  : QStringLiteral("Failure<void, UserFailure>")));
    if (answer.isSuccess()) {
        authLog(QStringLiteral("loginRequest:success"));
        // Set before login(), so that a failure further on is retried from there.
        _codeAccepted = true;
        co_await login();
        co_return;
    }
    authLog(QStringLiteral("loginRequest:failure error=") + answer.failure().kindName());
    // Only invalidCredentials blames the code; the other kinds show the server error.
    if (answer.failure().is(UserFailureKind::invalidCredentials))
        setErrorStateCodeState();
    else
        setServerErrorState();
    isLoading = false;
}

QCoro::Task<> CodeValidator::login()
{
    authLog(QStringLiteral("login:start successLogin"));
    co_await successLogin();
}

// Finishes a login in a fixed order: session token, permissions, initFB, getMe, main menu,
// navigation. It can run again after a failure, since _submit comes back here once the code is
// accepted. A std::exception ends in the catch below, so trySubmit still gets to clear
// _submitting.
QCoro::Task<> CodeValidator::successLogin()
{
    const auto alive = aliveGuard();
    try {
        completionLog(QStringLiteral("before TokenStorage.init"));
        co_await TokenStorage::init();
        // The controller may have been destroyed during the await; the same test follows the other
        // awaits here.
        if (!alive())
            co_return;
        // A missing token becomes an empty string; the log line gets its length and not its text.
        const QString token = TokenStorage::token().value_or(QString());
        completionLog(QStringLiteral("token_loaded hasToken=%1 tokenLength=%2")
                          .arg(TokenStorage::token().has_value() ? QStringLiteral("true") : QStringLiteral("false"))
                          .arg(token.size()));
        AppSession::setSessionAuthToken(token);

        completionLog(QStringLiteral("before notificationPermission"));
        co_await DevicePermissionController::notificationPermission();
        if (!alive())
            co_return;
        completionLog(QStringLiteral("after notificationPermission"));
        completionLog(QStringLiteral("before locationPermission"));
        co_await DevicePermissionController::locationPermission();
        if (!alive())
            co_return;
        completionLog(QStringLiteral("after locationPermission"));
        completionLog(QStringLiteral("before FbController.initFB"));
        co_await FbController::initFB();
        if (!alive())
            co_return;
        completionLog(QStringLiteral("after FbController.initFB"));
        // Push topics do not exist on this platform; the subscription has nothing to do.
        completionLog(QStringLiteral("before fcmSubscribe"));
        completionLog(QStringLiteral("after fcmSubscribe"));

        completionLog(QStringLiteral("before getMe"));
        const MeRepository meRepository{MeProvider(ApiClient::instance().httpClient())};
        const auto answer = co_await meRepository.getMe();
        if (!alive())
            co_return;
        completionLog(QStringLiteral("getMe result=")
                      + (answer.isSuccess() ? QStringLiteral("Success<Me, MeFailure>")
                                            : QStringLiteral("Failure<Me, MeFailure>")));
        if (answer.isSuccess()) {
            // Refers into answer, which lives in the coroutine's frame, so it holds across the
            // await below; the menu is handed a copy.
            const Me &me = answer.value();
            completionLog(QStringLiteral("getMe success roles=%1 email=%2").arg(me.roles.size()).arg(me.email));
            if (MainMenuUserSink *mainMenu = MainMenuUserHandover::registered()) {
                completionLog(QStringLiteral("before setUserData"));
                Me handed = me;
                co_await mainMenu->setUserData(std::move(handed));
                if (!alive())
                    co_return;
                completionLog(QStringLiteral("after setUserData"));
                mainMenu->ensureSelectedCompanyRole();
                mainMenu->markNeedsRefreshOnNextPageOpen();
            }
            Navigator *navigator = Navigator::instance();
            // A user with at least one role goes to the main menu; one without goes to the company
            // page, with the e-mail from getMe as its argument.
            if (!me.roles.isEmpty()) {
                completionLog(QStringLiteral("navigate mainMenuPage"));
                isLoading = false;
                if (navigator)
                    navigator->offAllNamed(RouteName::mainMenuPage);
            } else {
                completionLog(QStringLiteral("navigate companyPage"));
                isLoading = false;
                if (navigator)
                    navigator->offAllNamed(RouteName::companyPage, RouteEmail::arguments(me.email));
            }
        } else {
            completionLog(QStringLiteral("getMe failure error=") + answer.failure().kindName());
            setServerErrorState();
            isLoading = false;
        }
        // Reached after a failed getMe as well; it is launched on its own and not awaited.
        launch(RegisterNavigationStatus::setOnboardingFinished(), QStringLiteral("mark the onboarding finished"));
        isLoading = false;
        completionLog(QStringLiteral("done"));
    } catch (const std::exception &error) {
        // isLoading is a member, so it is written only while the controller lives.
        if (alive()) {
            completionLog(QStringLiteral("exception ") + QString::fromUtf8(error.what()));
            isLoading = false;
        }
    }
}

QCoro::Task<> CodeValidator::codeRegisterRequest()
{
    const auto alive = aliveGuard();
    // The request gets copies, because registrationUser is still passed on to the questionnaire
    // after a success.
    RegistrationUser user = registrationUser;
    QString code = enteredCode.value();
    const auto answer = co_await _usersRepository.registerUser(std::move(user), std::move(code));
    if (!alive())
        co_return;
    if (answer.isSuccess()) {
        // isLoading stays: the code is spent, and the page lies under the questionnaire.
        if (Navigator *navigator = Navigator::instance())
            navigator->toNamed(RouteName::purposesForRegistrationReasonsPage,
                               PurposesArguments{.user = registrationUser}.toMap());
        co_return;
    }
    if (answer.failure().is(UserFailureKind::invalidCredentials)) {
        authLog(QStringLiteral("error"));
        setErrorStateCodeState();
    } else {
        setServerErrorState();
    }
    isLoading = false;
}
