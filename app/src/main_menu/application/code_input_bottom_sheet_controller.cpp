/*
 * Runs the entry of a confirmation code, from the typed text to the server's answer. onInit()
 * settles the action and the e-mail, starts the countdown and connects the text listener. The
 * listener cleans the text and, once the code is full, launches trySubmit(), which picks the
 * request for the action and ends in _confirm(). Success closes the pages of the flow, failure
 * changes the hint; linkRequest() asks for another code and starts the countdown over. The code,
 * the hint, the seconds left and the loading flag are properties this controller keeps up to date.
 */
#include "main_menu/application/code_input_bottom_sheet_controller.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/domain/auth/codes_repository.h"
#include "common/domain/me/me_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/text/text_editing_controller.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/main_menu_log.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"

#include <QDateTime>
#include <QJsonObject>

namespace {

std::optional<AuthPageAction> actionFrom(const QVariant &value)
{
    // The exact type is required because canConvert also accepts plain numbers, which could become
    // an action nobody passed. A missing argument is an invalid QVariant and gives nullopt.
    if (value.canConvert<AuthPageAction>() && value.metaType() == QMetaType::fromType<AuthPageAction>())
        return value.value<AuthPageAction>();
    return std::nullopt;
}

} // namespace

// Leaves action and address empty, so that onInit() takes them from the route's arguments.
CodeInputBottomSheetController::CodeInputBottomSheetController(RetryOptions retryOptions)
    : CodeInputBottomSheetController(std::nullopt, std::nullopt, std::move(retryOptions))
{
}

CodeInputBottomSheetController::CodeInputBottomSheetController(std::optional<AuthPageAction> action,
                                                               std::optional<QString> address,
                                                               RetryOptions retryOptions)
    : authPageAction(action)
    , email(std::move(address))
    , _retryOptions(std::move(retryOptions))
    , _textController(new TextEditingController(this))
{
}

CodeInputBottomSheetController::~CodeInputBottomSheetController() = default;

// Values given to the constructor win; the route's arguments only fill what is still empty.
void CodeInputBottomSheetController::onInit()
{
    if (Navigator *navigator = Navigator::instance()) {
        const QVariantMap arguments = navigator->arguments();
        if (!authPageAction)
            authPageAction = actionFrom(arguments.value(QStringLiteral("authPageAction")));
        // Without the check a missing argument would become an empty string, and linkRequest()
        // could no longer tell that there is no e-mail.
        if (!email && arguments.contains(QStringLiteral("email")))
            email = arguments.value(QStringLiteral("email")).toString();
    }
    user = RegistrationUser{email.value_or(QString()), QString(), QString()};
    // Set before the timer starts, because startRetryTimer() looks at the hint state to decide
    // whether to change it.
    setFirstCodeState();
    startRetryTimer();
    connect(_textController, &TextEditingController::textChanged, this, [this] { _onTextChanged(); });
}

void CodeInputBottomSheetController::onClose()
{
    _retryTimer.reset();
}

// Gives the index of the cell to mark, or -1 without focus. With a codeLength of 6, no digits give
// 0, four digits give 4, and a full code stays on the last cell, 5.
int CodeInputBottomSheetController::visualActiveIndex() const
{
    if (!isFocused.value())
        return -1;
    const int digits = int(code.value().size());
    return digits >= codeLength ? codeLength - 1 : digits;
}

// The old timer is dropped before a new one is made, so only one countdown runs at a time.
void CodeInputBottomSheetController::startRetryTimer()
{
    setDefaultObs();
    resetRetryTimer();
    checkCodeStatusAndSetNewTimerMessage();
    // The timer's callback checks this guard, so a tick after the controller's end does nothing.
    QPointer guard(this);
    _retryTimer = Clock::instance().startRepeating(std::chrono::seconds(1), [guard] {
        if (!guard)
            return;
        // From 2 the first tick leaves 1 and returns; the second leaves 0 and goes on to change
        // the hint and stop the timer.
        if (guard->secondsLeft.value() > 0) {
            guard->secondsLeft = guard->secondsLeft.value() - 1;
            if (guard->secondsLeft.value() > 0)
                return;
        }
        guard->setCheckSpamOrAskForNewCodeStateCodeState();
        // Kept last, so that the callback uses nothing more once its own timer is dropped.
        guard->_retryTimer.reset();
    });
}

void CodeInputBottomSheetController::resetRetryTimer()
{
    _retryTimer.reset();
    secondsLeft = retrySeconds;
}

void CodeInputBottomSheetController::checkCodeStatusAndSetNewTimerMessage()
{
    if (hintState.value() != TextHelperState::firstState)
        setCheckSpamAndWaitStateCodeState();
}

void CodeInputBottomSheetController::_onTextChanged()
{
    const QString text = _textController->text();
    QString cleaned;
    for (const QChar c : text) {
        // Compared with the ASCII range on purpose of the result: QChar::isDigit would also let
        // through digits of other scripts.
        if (c >= u'0' && c <= u'9')
            cleaned += c;
    }
    cleaned.truncate(codeLength);
    // An error hint stays while the full code stands. Removing a digit clears it and starts the
    // countdown again.
    if (cleaned.size() < codeLength) {
        const TextHelperState state = hintState.value();
        if (state == TextHelperState::errorState || state == TextHelperState::serverErrorState) {
            setFirstCodeState();
            startRetryTimer();
        }
        setDefaultObs();
    }
    if (cleaned != text) {
        // Setting the cleaned text calls this listener again with it.
        _textController->setText(cleaned);
        // For "12a3" the nested call has already stored "123" and its length, so going on here
        // would only repeat that work.
        return;
    }
    code = cleaned;
    isCodeComplete = cleaned.size() == codeLength;
    // Submits only on the step to a full code. With a codeLength of 6, going from 5 to 6 digits or
    // pasting all 6 submits, while a change from one full code to another does not.
    const bool submit = isCodeComplete.value() && previousLength != codeLength;
    // Stored before the launch, since the task runs at once up to its first suspension and a text
    // change from there has to see the new length.
    previousLength = int(cleaned.size());
    if (submit)
        launch(trySubmit(), QStringLiteral("code confirmation"));
}

void CodeInputBottomSheetController::setFocused(bool focused)
{
    isFocused = focused;
}

void CodeInputBottomSheetController::focusAndShowKeyboard()
{
    // The view's hidden input takes the focus with its cursor at the end of its text.
    emit focusRequested();
}

QCoro::Task<> CodeInputBottomSheetController::trySubmit()
{
    if (!authPageAction)
        co_return;
    // Emitted before the checks below, so the input loses the focus even when nothing is sent.
    emit unfocusRequested();
    // One confirmation at a time: a code retyped while one is checked waits for its answer.
    if (!isCodeComplete.value() || _requestRunning)
        co_return;
    // The loading flag is raised only in the branches that send a request, because _confirm() is
    // what lowers it.
    switch (*authPageAction) {
    case AuthPageAction::changeEmail:
        isLoading = true;
        co_await codeChangeEmailRequest();
        break;
    case AuthPageAction::deleteCompany:
        // The company deletion has its own page; nothing here confirms it, so nothing
        // may look busy.
        qCInfo(lcMainMenu) << "A deletion code is not confirmed on this page";
        break;
    case AuthPageAction::register_:
    case AuthPageAction::changePassword:
    case AuthPageAction::login:
        isLoading = true;
        co_await codeChangePasswordRequest();
        break;
    }
}

QCoro::Task<> CodeInputBottomSheetController::codeChangePasswordRequest()
{
    co_await _confirm(false);
}

QCoro::Task<> CodeInputBottomSheetController::codeChangeEmailRequest()
{
    co_await _confirm(true);
}

// Sends the code and handles the answer for both kinds of request. The running flag is set before
// the first suspension, so a second trySubmit() sees it.
QCoro::Task<> CodeInputBottomSheetController::_confirm(bool changeEmail)
{
    const auto alive = aliveGuard();
    _requestRunning = true;
    qCInfo(lcMainMenu).noquote() << (changeEmail ? "Change e-mail request started at " : "Change password request started at ")
                                        + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    const MeRepository repository(MeProvider(ApiClient::instance().httpClient(), _retryOptions));
    // Copies, so edits made while the answer is awaited do not alter what was sent.
    RegistrationUser sent = user;
    QString typed = code.value();
    auto pending = changeEmail ? repository.changeEmail(std::move(sent), std::move(typed))
                               : repository.changePassword(std::move(sent), std::move(typed));
    const auto result = co_await std::move(pending);
    // The controller may be gone after the wait; no member may be touched before this check.
    if (!alive())
        co_return;
    _requestRunning = false;
    isLoading = false;
    if (result.isSuccess()) {
        if (changeEmail)
            updateUserData(user.email);
        // The counts include the code's own page. The notice follows the pops, so that it is not
        // closed in place of a page.
        _popRoutes(changeEmail ? 4 : 3);
        showAnimatedContainer(true);
        co_return;
    }
    qCInfo(lcMainMenu).noquote() << u"error "_qs + result.failure().kindName();
    showAnimatedContainer(false);
    // Only forbiddenAccess is shown as an error of the code itself; the other kinds of failure
    // count as server errors.
    if (result.failure().is(MeFailureKind::forbiddenAccess))
        setErrorStateCodeState();
    else
        setServerErrorState();
}

// Closes up to count routes. With a count of 4 and three routes, the code page on top, closePage()
// leaves two, one back() leaves the first, and the loop stops after two.
void CodeInputBottomSheetController::_popRoutes(int count)
{
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        return;
    // The code's own page goes first, with a notice of an earlier try still over it, so that
    // the notice does not take the place of one of the pages below.
    int popped = navigator->closePage(RouteName::codeInputPage) ? 1 : 0;
    // Never below the first route: a page opened with fewer routes under it stays shown.
    for (; popped < count && navigator->stack().size() > 1; ++popped)
        navigator->back();
}

// Shows the new address in the main menu at once; without a registered menu there is nothing to
// update.
void CodeInputBottomSheetController::updateUserData(const QString &newEmail)
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    if (registry.isRegistered<MainMenuController>())
        registry.find<MainMenuController>()->userEmail = newEmail;
}

QCoro::Task<> CodeInputBottomSheetController::linkRequest()
{
    const auto alive = aliveGuard();
    if (!authPageAction || !email)
        co_return;
    AnalyticsCodeInputRepository::send(AnalyticsCodeInputRepository::askCodeAgainEvent);
    const CodesRepository repository(CodesProvider(ApiClient::instance().httpClient(), _retryOptions));
    RegistrationUser codeUser{*email, QString(), QString()};
    switch (*authPageAction) {
    case AuthPageAction::register_:
    case AuthPageAction::login:
        co_await repository.registration(std::move(codeUser));
        break;
    case AuthPageAction::changePassword: {
        // This request takes a JSON body with the e-mail alone, where the others take a
        // RegistrationUser.
        QJsonObject body{{QStringLiteral("email"), *email}};
        co_await repository.changePassword(std::move(body));
        break;
    }
    case AuthPageAction::changeEmail:
        co_await repository.changeEmail(std::move(codeUser));
        break;
    case AuthPageAction::deleteCompany:
        // No code is requested for this action, so the hint and the countdown stay as they are.
        co_return;
    }
    if (!alive())
        co_return;
    // The same order as in onInit(): the hint state first, then the timer that reads it.
    setFirstCodeState();
    startRetryTimer();
}
