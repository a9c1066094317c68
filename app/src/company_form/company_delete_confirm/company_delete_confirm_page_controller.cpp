/*
 * Deletes a company with the code its owner types and paces the requests for another code. Typed
 * text goes from codeController through onCodeChanged to isCodeComplete, which gates trySubmit; an
 * accepted code leads back to the main menu, a refused one puts the helper line into its error
 * state. The countdown and the helper state work together: startRetryTimer restarts the first, and
 * its end sets the second to offer a new code. After each backend request the coroutine asks its
 * alive guard before touching a member, as the page may close during the wait.
 */
#include "company_form/company_delete_confirm/company_delete_confirm_page_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/company_page_arguments.h"
#include "common/utils/routes/route_names.h"
#include "company_form/company_hooks.h"
#include "company_form/company_settings/company_settings_log.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLocale>

// The countdown works on secondsLeft, which is declared before it and so is built first. The
// callback at its end replaces whatever helper state is shown, the first one included.
CompanyDeleteConfirmPageController::CompanyDeleteConfirmPageController(RetryOptions retryOptions)
    : _repositories(std::move(retryOptions))
    , _countdown(secondsLeft, [this] { setCheckSpamOrAskForNewCodeStateCodeState(); })
{
}

CompanyDeleteConfirmPageController::~CompanyDeleteConfirmPageController() = default;

void CompanyDeleteConfirmPageController::onInit()
{
    const Navigator *navigator = Navigator::instance();
    // Without readable arguments the entry stays empty, and deleteCompanyRequest then ends before
    // it sends anything.
    if (const auto arguments = CompanyPageArguments::read(navigator ? navigator->arguments() : QVariantMap()))
        meRoleEntry = arguments->meRoleEntry;
    if (const auto &email = CompanyHooks::installed().userEmail)
        userEmail = email();
    connect(&codeController, &TextEditingController::textChanged, this, [this](const QString &text) { onCodeChanged(text); });
    // The countdown runs from the opening of the page; building or resizing the page
    // leaves it alone, so the time the backend asks for is what the user sees.
    setFirstCodeState();
    startRetryTimer();
}

void CompanyDeleteConfirmPageController::onClose()
{
    FieldFocusController::onClose();
    _countdown.stop();
}

void CompanyDeleteConfirmPageController::setState(TextHelperState state)
{
    textHelperState = state;
}

void CompanyDeleteConfirmPageController::startRetryTimer()
{
    setDefaultObs();
    resetRetryTimer();
    // onInit and linkRequest set the first state beforehand, so for them this changes nothing;
    // from any other state the helper line turns to check-spam-and-wait.
    checkCodeStatusAndSetNewTimerMessage();
    _countdown.start();
}

void CompanyDeleteConfirmPageController::resetRetryTimer()
{
    // Stopped before the value goes back to 20, so that a countdown still running does not carry
    // on from the new value.
    _countdown.stop();
    secondsLeft = retrySeconds;
}

bool CompanyDeleteConfirmPageController::isRetryTimerRunning() const
{
    return _countdown.isRunning();
}

void CompanyDeleteConfirmPageController::checkCodeStatusAndSetNewTimerMessage()
{
    if (textHelperState.value() != TextHelperState::firstState)
        setCheckSpamAndWaitStateCodeState();
}

void CompanyDeleteConfirmPageController::checkCodeStatusAndCheckSpamOrAskForNewCodeStateCodeState()
{
    if (textHelperState.value() != TextHelperState::firstState)
        setCheckSpamOrAskForNewCodeStateCodeState();
}

void CompanyDeleteConfirmPageController::onCodeChanged(const QString &text)
{
    code = text;
    if (previousCodeLength > 0 && text.isEmpty()) {
        checkCodeStatusAndSetNewTimerMessage();
        checkCodeStatusAndCheckSpamOrAskForNewCodeStateCodeState();
    }
    // Stored after the comparison above, so the next call sees the length before its own change: a
    // step from 1 to 0 counts as clearing the field, an empty text after an empty one does not.
    previousCodeLength = int(text.size());
    // With a codeLength of 4, three characters leave this false and four make it true; a longer
    // text counts as complete too.
    isCodeComplete = text.size() >= codeLength;
}

QString CompanyDeleteConfirmPageController::formatSeconds(int seconds)
{
    // The minutes stay unpadded and the seconds get two digits: 65 splits into 1 and 5 and gives
    // "1:05".
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return QString::number(minutes) + u':' + (rest < 10 ? QStringLiteral("0") : QString()) + QString::number(rest);
}

QCoro::Task<> CompanyDeleteConfirmPageController::trySubmit()
{
    emit unfocusRequested();
    if (!isCodeComplete.value() || isLoading.value())
        co_return;
    // Set before the request starts, so a second press during the wait ends at the check above.
    // deleteCompanyRequest takes it back on each path where the controller is still alive.
    isLoading = true;
    co_await deleteCompanyRequest();
}

QCoro::Task<> CompanyDeleteConfirmPageController::deleteCompanyRequest()
{
    const auto alive = aliveGuard();
    if (!meRoleEntry.companyBase) {
        isLoading = false;
        co_return;
    }
    // The code itself never reaches the log.
    qCInfo(lcCompanySettings).noquote() << QStringLiteral("login start ")
                                               + QLocale().toString(Clock::instance().now().toLocalTime().time(), QStringLiteral("HH:mm:ss"));
    DeleteCompanyMapper mapper{.companyId = meRoleEntry.companyBase->id, .companyDeletionCode = code.value()};
    // A named local lives in the coroutine frame, so the repository exists until the awaited
    // request is over.
    const CompaniesRepository repository = _repositories.companies();
    const auto result = co_await repository.deleteCompany(std::move(mapper));
    if (!alive())
        co_return;
    if (result.isSuccess()) {
        qCInfo(lcCompanySettings) << "Success";
        isLoading = false;
        // The route may close in here, which is why isLoading is cleared before it and nothing but
        // the return follows.
        co_await successDelete();
        co_return;
    }
    isLoading = false;
    // Only the backend's refusal means the code was wrong; a server fault or no answer at
    // all says nothing about the code, and the user may simply try again.
    if (result.failure().kind() == CompanyFailureKind::refused) {
        setServerErrorState();
        co_return;
    }
    qCWarning(lcCompanySettings) << "deleteCompany failed:" << result.failure().kindName();
    showAnimatedContainer(false);
}

QCoro::Task<> CompanyDeleteConfirmPageController::successDelete()
{
    // Nothing of this object is touched from here on: the main menu's update can close the
    // route (and this controller) at once when the last company went.
    const MeRoleEntry entry = meRoleEntry;
    // The hook gets the copied entry and is launched, not awaited, so the navigation below does
    // not wait for the main menu's update.
    if (const auto &deleted = CompanyHooks::installed().companyDeleted)
        launch(deleted(entry), QStringLiteral("remove the deleted company"));
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        co_return;
    navigator->until([](const QString &name) { return name == RouteName::mainMenuPage; });
    // If the main menu was not in the stack, until() cannot have stopped on it; any route other
    // than the menu or the root is then replaced by a fresh main menu.
    const QString current = navigator->currentRoute();
    if (current != RouteName::mainMenuPage && current != QStringLiteral("/"))
        navigator->offAllNamed(RouteName::mainMenuPage);
}

QCoro::Task<> CompanyDeleteConfirmPageController::linkRequest()
{
    const auto alive = aliveGuard();
    if (meRoleEntry.companyBase) {
        QJsonObject body{{QStringLiteral("company_id"), meRoleEntry.companyBase->id}};
        const CodesRepository repository = _repositories.codes();
        const auto result = co_await repository.companyDeletion(std::move(body));
        if (!alive())
            co_return;
        if (result.isFailure()) {
            qCWarning(lcCompanySettings) << "companyDeletion failed:" << result.failure().kindName();
            showAnimatedContainer(false);
        }
    }
    // The first state has to come before startRetryTimer, which would otherwise turn an error or a
    // request-again text into check-spam-and-wait.
    setFirstCodeState();
    startRetryTimer();
}
