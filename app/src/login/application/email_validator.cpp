/*
 * Drives the e-mail sign-in form, from typing to the opening of the code page. sendCodeToEmail
 * checks the format, sets isLoading and starts linkRequest, which launches checkIsEmailRegistered,
 * which in turn launches loginRequest for a registered address. These steps are not awaited by the
 * one before, so whichever ends the submission clears isLoading. They work on _submittedEmail, so
 * typing meanwhile does not change the address in use. The controller can be destroyed during a
 * request, so the alive guard is asked before members are touched again.
 */
#include "login/application/email_validator.h"

#include "common/data/api_client.h"
#include "common/domain/auth/codes_repository.h"
#include "common/domain/auth/users_repository.h"
#include "common/utils/routes/route_names.h"
#include "login/application/auth_log.h"
#include "login/application/email_format.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "registration/data/code_page_arguments.h"

#include <QPointer>

EmailValidator::EmailValidator()
{
    ApiClient::instance();
}

EmailValidator::~EmailValidator() = default;

void EmailValidator::onInit()
{
    cleanError();
    // An address handed over in the route arguments fills the field. The flags are set along with
    // it, so the form can be submitted without any typing.
    if (const Navigator *navigator = Navigator::instance()) {
        const QString handed = RouteEmail::from(navigator->arguments());
        if (!handed.isEmpty()) {
            emailController.setText(handed);
            email = handed;
            cleanError();
            isEmailNotEmpty = true;
        }
    }
}

void EmailValidator::cleanError()
{
    isServerError = false;
    showEmailError = false;
    emailNotExists = false;
}

// Ends the loading state only; the error flags stay as the caller left them.
void EmailValidator::catchError()
{
    isLoading = false;
}

void EmailValidator::setServerError(bool value)
{
    isServerError = value;
    // A server error takes the place of the format error, but clearing it does not bring the
    // format error back.
    if (value)
        showEmailError = false;
}

bool EmailValidator::isEmailValid(const QString &text)
{
    if (EmailFormat::isValid(text)) {
        showEmailError = false;
        isServerError = false;
        return true;
    }
    isServerError = false;
    // While the field has the focus a bad address still returns false, but the error stays hidden
    // so that it does not appear in the middle of typing.
    showEmailError = !isEmailFocused.value();
    return false;
}

// Works through the flags alone and returns a null string for every text. Unlike isEmailValid, it
// leaves isServerError as it is when the address is valid.
QString EmailValidator::emailValidator(const QString &text)
{
    if (EmailFormat::isValid(text)) {
        showEmailError = false;
    } else {
        isServerError = false;
        showEmailError = !isEmailFocused.value();
    }
    return {};
}

void EmailValidator::onEmailChanged(const QString &text)
{
    email = text.trimmed();
    isServerError = false;
    emailNotExists = false;
    if (showEmailError.value() && EmailFormat::matches(email))
        showEmailError = false;
    isEmailNotEmpty = !emailController.text().isEmpty();
}

void EmailValidator::emailFocusNodeChanged(bool hasFocus)
{
    // The flag must change before the check below, because isEmailValid reads it to decide whether
    // the error may show.
    isEmailFocused = hasFocus;
    if (hasFocus)
        showEmailError = false;
    else
        isEmailValid(emailController.text());
}

void EmailValidator::sendCodeToEmail()
{
    // The button and the Enter key both lead here, so a second submission is refused while one
    // runs.
    if (isLoading.value())
        return;
    email = emailController.text().trimmed();
    cleanError();
    if (!isEmailValid(email)) {
        // isEmailValid leaves this flag off while the field has the focus, as it does when Enter
        // is pressed, so a refused submission sets it itself.
        showEmailError = true;
        catchError();
        return;
    }
    _submittedEmail = email;
    isLoading = true;
    launch(linkRequest(), QStringLiteral("send the sign-in code"));
}

QCoro::Task<> EmailValidator::linkRequest()
{
    // Not awaited: it ends the submission itself.
    launch(checkIsEmailRegistered(), QStringLiteral("check the e-mail"));
    co_return;
}

QCoro::Task<> EmailValidator::checkIsEmailRegistered()
{
    const auto alive = aliveGuard();
    const QString address = _submittedEmail;
    // Stays empty when the request throws, which keeps "no answer" apart from an answer that
    // reports a failure.
    std::optional<Result<bool, UserFailure>> answer;
    try {
        const UsersRepository repository{UsersProvider(ApiClient::instance().httpClient())};
        answer.emplace(co_await repository.isEmailAvailable(address));
    } catch (const std::exception &error) {
        qCWarning(lcSignIn) << "checkIsEmailRegistered failed:" << error.what();
    }
    // Must come before any flag is set: the object may have gone during the request, and then the
    // coroutine may use only its own locals.
    if (!alive())
        co_return;
    if (!answer || answer->isFailure()) {
        // Not knowing is not "not registered": the user may simply try again.
        setServerError(true);
        isLoading = false;
        co_return;
    }
    // Available means that no account uses the address, so true is the case where signing in is
    // impossible.
    if (answer->value()) {
        emailNotExists = true;
        isLoading = false;
        co_return;
    }
    // isLoading stays true across this hand-over, so no second submission can slip in between the
    // two requests.
    cleanError();
    launch(loginRequest(), QStringLiteral("request the sign-in code")); // it clears isLoading when it ends
}

QCoro::Task<> EmailValidator::loginRequest()
{
    const auto alive = aliveGuard();
    RegistrationUser user{.email = _submittedEmail, .name = {}, .phone = {}};
    setServerError(false);
    std::optional<Result<void, CodesFailure>> answer;
    try {
        const CodesRepository repository{CodesProvider(ApiClient::instance().httpClient())};
        // The request consumes this copy; the original user is still needed for the code page's
        // arguments.
        RegistrationUser request = user;
        answer.emplace(co_await repository.registration(std::move(request)));
    } catch (const std::exception &error) {
        qCWarning(lcSignIn) << "loginRequest failed:" << error.what();
    }
    if (!alive())
        co_return;
    // An exception and a reported failure both end in the server error; only a success opens the
    // code page.
    if (answer && answer->isSuccess()) {
        const CodePageArguments arguments{.buttonText = translate(QStringLiteral("login")),
                                          .user = user,
                                          .action = AuthPageAction::login};
        if (Navigator *navigator = Navigator::instance())
            navigator->toNamed(RouteName::codePage, arguments.toMap());
    } else {
        setServerError(true);
    }
    isLoading = false;
}

void EmailValidator::openRegistrationPage()
{
    const QString address = emailController.text().trimmed();
    // The form takes this page's place, so no page is left below it whose controller the
    // form's own link would have to delete.
    if (Navigator *navigator = Navigator::instance())
        navigator->offNamed(RouteName::registrationPage, RouteEmail::arguments(address));
}
