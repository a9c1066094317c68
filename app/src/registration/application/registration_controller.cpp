/*
 * Keeps the form's texts, error flags and button state in step with its fields and carries a
 * submission through to the code page. The field callbacks copy the text and recompute canSubmit
 * through areFieldsNotEmpty; leaving the e-mail field also asks the backend whether the address is
 * free. trySubmit asks that again, validates the form and launches registrationRequest, which
 * opens the code page on success. isCheckingEmail and isSubmitting cover these two phases, so a
 * second tap during either is dropped. The coroutines that change members ask their alive guard
 * after an await first.
 */
#include "registration/application/registration_controller.h"

#include "analytics/analytics_events.h"
#include "analytics/registration_last_action_text.h"
#include "common/data/api_client.h"
#include "common/domain/auth/codes_repository.h"
#include "common/domain/auth/users_repository.h"
#include "common/utils/routes/route_names.h"
#include "login/application/auth_log.h"
#include "login/application/email_format.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "registration/data/code_page_arguments.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

const QString screenText = QStringLiteral("Экран: Регистрация админа");
const QString invalidEmailAction = QStringLiteral("Действие: Неверный формат емейла");

} // namespace

RegistrationController::RegistrationController() = default;
RegistrationController::~RegistrationController() = default;

void RegistrationController::onInit()
{
    const Navigator *navigator = Navigator::instance();
    const QString handed = navigator ? RouteEmail::from(navigator->arguments()) : QString();
    if (!handed.isEmpty()) {
        // emailText is assigned along with the field because registrationRequest sends emailText,
        // not the field's content.
        emailController.setText(handed);
        emailText = handed;
        if (isEmailContainsSpecialSymbols(handed))
            setServerMailError();
    }
}

void RegistrationController::onEmailChanged(const QString &)
{
    emailText = emailController.text();
    // An edit voids the last availability answer. Without this reset, an address once found taken
    // would keep the button disabled after the user typed a different one.
    isEmailAvailable = true;
    setValid();
}

void RegistrationController::onPhoneChanged(const QString &)
{
    phoneText = phoneController.text();
    setValid();
}

void RegistrationController::onUsernameChanged(const QString &)
{
    nameText = nameController.text();
    setValid();
}

void RegistrationController::setConsent(bool given)
{
    isConsentGiven = given;
    areFieldsNotEmpty();
}

void RegistrationController::setValid()
{
    areFieldsNotEmpty();
}

bool RegistrationController::areFieldsNotEmpty()
{
    // The order matters: isEmailValid changes the error flags and reports an analytics event, and
    // the short circuit keeps it from running while a field is still empty. The phone's format is
    // not part of this test, so "12a" leaves the button enabled and is refused by _validateForm
    // after the tap.
    const bool result = !nameController.text().isEmpty() && !emailController.text().isEmpty()
                        && !phoneController.text().isEmpty() && isEmailValid(emailController.text())
                        && isEmailAvailable.value() && isConsentGiven.value();
    canSubmit = result;
    return result;
}

bool RegistrationController::isEmailContainsSpecialSymbols(const QString &text)
{
    return EmailFormat::matches(text);
}

bool RegistrationController::isEmailValid(const QString &text)
{
    if (EmailFormat::isValid(text)) {
        setServerMailError();
        return true;
    }
    catchError();
    setServerMailError();
    // Raised after setServerMailError, which lowers the flag. The error shows only once the field
    // has lost the focus, so a half-typed address is not marked red while the user is still
    // typing.
    emailError = !isEmailFocused.value();
    AnalyticsRegistrationRepository::emailNonValidEvent(screenText + u' ' + invalidEmailAction);
    if (registrationLastActionText == invalidEmailAction)
        AnalyticsRegistrationRepository::emailNonValidEvent(screenText + u' ' + registrationLastActionText
                                                            + QStringLiteral(" - ") + emailController.text());
    return false;
}

void RegistrationController::setServerMailError()
{
    registrationLastActionText.clear();
    emailError = false;
}

void RegistrationController::catchError()
{
    // An edit during a running code request must not enable a second one.
    if (!_requestRunning)
        isSubmitting = false;
}

bool RegistrationController::isPhoneContainsSpecialSymbols(const QString &text)
{
    // An optional plus followed by digits only. The empty text and a lone "+" match too, which is
    // why isPhoneValid also asks for two characters: "+" and "7" fail there, "+7" and "12" pass.
    static const QRegularExpression pattern(QStringLiteral(R"(\A\+?[0-9]*\z)"));
    return pattern.match(text).hasMatch();
}

bool RegistrationController::isPhoneValid(const QString &text)
{
    const bool valid = text.size() >= 2 && isPhoneContainsSpecialSymbols(text);
    phoneError = !valid;
    return valid;
}

void RegistrationController::setServerPhoneError(bool value)
{
    phoneError = value;
}

void RegistrationController::setServerError(bool value)
{
    serverError = value;
}

QCoro::Task<std::optional<bool>> RegistrationController::_askAvailability(QString email)
{
    // A refused answer and an exception both end as nullopt, so callers can tell "taken" (false)
    // from "unknown" and never block an address because the request failed.
    try {
        const UsersRepository repository{UsersProvider(ApiClient::instance().httpClient())};
        const auto answer = co_await repository.isEmailAvailable(std::move(email));
        if (answer.isSuccess())
            co_return answer.value();
    } catch (const std::exception &error) {
        qCWarning(lcSignIn) << "isEmailAvailable failed:" << error.what();
    }
    co_return std::nullopt;
}

QCoro::Task<> RegistrationController::emailFocusNodeChanged(bool hasFocus)
{
    isEmailFocused = hasFocus;
    if (hasFocus) {
        emailError = false;
        co_return;
    }
    const QString email = emailController.text().trimmed();
    // Leaving the field empty or with a malformed address costs no request; isEmailValid has
    // already set the error flag for the malformed one.
    if (!email.isEmpty() && isEmailValid(email)) {
        const auto alive = aliveGuard();
        const std::optional<bool> available = co_await _askAvailability(email);
        if (!alive())
            co_return;
        // An answer the backend could not give says nothing about the address.
        if (available)
            isEmailAvailable = *available;
        // Both ways: a missing answer shows the strip, and a received one, even "taken", removes a
        // strip left by an earlier failure.
        setServerError(!available);
    }
    // canSubmit does not follow isEmailAvailable by itself, so it is recomputed here after the
    // answer has been stored.
    areFieldsNotEmpty();
}

void RegistrationController::_mechanicalChangeEvent(const QString &action)
{
    // The first focus of the phone or the name field is not reported. Going to the phone and then
    // to the name sends nothing for the phone and an event for the name.
    if (!isFirstFieldFocus) {
        const QString screen = screenText + u' ' + registrationLastActionText;
        AnalyticsRegistrationRepository::sendMechanicalChangeFieldEvent(screen, action);
        if (registrationLastActionText == invalidEmailAction)
            AnalyticsRegistrationRepository::sendMechanicalChangeFieldEvent(
                screen + QStringLiteral(" - ") + emailController.text(), action);
    }
    isFirstFieldFocus = false;
}

void RegistrationController::phoneFocusNodeChanged(bool hasFocus)
{
    _phoneFocused = hasFocus;
    if (hasFocus)
        _mechanicalChangeEvent(QStringLiteral("Действие: Механический переход на номер телефона"));
}

void RegistrationController::usernameFocusNodeChanged(bool hasFocus)
{
    _nameFocused = hasFocus;
    if (hasFocus)
        _mechanicalChangeEvent(QStringLiteral("Действие: Механический переход на имя"));
}

QCoro::Task<bool> RegistrationController::_checkEmailAvailabilityBeforeSubmit()
{
    const QString email = emailController.text().trimmed();
    if (!isEmailValid(email)) {
        areFieldsNotEmpty();
        co_return false;
    }
    const auto alive = aliveGuard();
    // Set before the await, so that a tap arriving while the backend is being asked returns at the
    // top of trySubmit.
    isCheckingEmail = true;
    const std::optional<bool> available = co_await _askAvailability(email);
    if (!alive())
        co_return false;
    if (available)
        isEmailAvailable = *available;
    // A check that failed shows the failure strip and leaves the button enabled, so the
    // user can simply try again; "already registered" shows only when the backend said so.
    setServerError(!available);
    isCheckingEmail = false;
    areFieldsNotEmpty();
    // An unknown answer counts as "no" for this submission only; isEmailAvailable keeps its
    // earlier value, so the button can stay enabled.
    co_return available.value_or(false);
}

bool RegistrationController::_validateForm()
{
    // Evaluated left to right, so phoneError is updated only once the e-mail, the consent and the
    // filled fields have passed.
    return areFieldsNotEmpty() && isEmailValid(emailController.text()) && isPhoneValid(phoneController.text())
           && isEmailAvailable.value() && isConsentGiven.value();
}

QCoro::Task<> RegistrationController::trySubmit()
{
    emit unfocusRequested();
    if (isSubmitting.value() || isCheckingEmail.value())
        co_return;
    const auto alive = aliveGuard();
    const bool available = co_await _checkEmailAvailabilityBeforeSubmit();
    // The fields stay readable from their controllers during the await, so the form is validated
    // after it: an edit or a withdrawn consent made meanwhile stops the submission here.
    if (!alive() || !available || !_validateForm())
        co_return;
    // Raised before the launch, leaving no gap for a second tap; registrationRequest lowers it
    // when it finishes.
    isSubmitting = true;
    AnalyticsRegistrationRepository::sendRegistrationButtonClickEvent(screenText + u' ' + registrationLastActionText);
    launch(registrationRequest(), QStringLiteral("request the registration code"));
}

QCoro::Task<> RegistrationController::registrationRequest()
{
    const auto alive = aliveGuard();
    // One snapshot serves both the request and the code page, so edits made while the backend
    // answers cannot make the two differ. The request gets its own copy because that one is moved
    // away.
    const RegistrationUser user{.email = emailText.value(), .name = nameText, .phone = phoneText};
    setServerError(false);
    codeRequestStartedAt = Clock::instance().now();
    _requestRunning = true;
    try {
        const CodesRepository repository{CodesProvider(ApiClient::instance().httpClient())};
        RegistrationUser request = user;
        const auto answer = co_await repository.registration(std::move(request));
        if (!alive())
            co_return;
        if (answer.isSuccess()) {
            sendRegistrationAnalyticReport();
            const CodePageArguments arguments{.buttonText = translate(QStringLiteral("registration")),
                                              .user = user,
                                              .action = AuthPageAction::register_};
            if (Navigator *navigator = Navigator::instance())
                navigator->toNamed(RouteName::codePage, arguments.toMap());
        } else {
            setServerError(true);
        }
    } catch (const std::exception &error) {
        if (!alive())
            co_return;
        qCWarning(lcSignIn) << "registrationRequest failed:" << error.what();
    }
    // Reached after an answer as well as after an exception, so the form can be submitted again in
    // both cases. While this flag is up, catchError leaves isSubmitting alone.
    _requestRunning = false;
    isSubmitting = false;
}

void RegistrationController::sendRegistrationAnalyticReport()
{
    if (!codeRequestStartedAt)
        return;
    // Milliseconds from the start of the code request to its successful answer: a start at
    // 12:00:00.000 and an answer at 12:00:01.250 report "1250".
    const qint64 elapsed = codeRequestStartedAt->msecsTo(Clock::instance().now());
    AnalyticsRegistrationRepository::registrationTimeEvent(QString::number(elapsed));
}

void RegistrationController::userExistsErrorTextClick()
{
    AnalyticsRegistrationRepository::send(AnalyticsRegistrationRepository::loginLabelClickEvent);
    const QString email = emailController.text().trimmed();
    // The sign-in page takes this page's place, so it starts afresh with the address and no
    // page is left below it whose controller would have to be deleted.
    if (Navigator *navigator = Navigator::instance())
        navigator->offNamed(RouteName::emailInputLoginPage, RouteEmail::arguments(email));
}
