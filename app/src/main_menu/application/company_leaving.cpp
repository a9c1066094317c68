/*
 * Runs the leave request as one coroutine and puts its outcome on the screen. The backend call,
 * the token refresh and the role reload follow one another, and after each wait the owner is
 * checked before a member is touched. Success and failure both close the dialog and end in a mark;
 * the success path then shows the areas of the company selected next. The selection is changed
 * directly here only when the roles did not reload.
 */
#include "main_menu/application/company_leaving.h"

#include "common/data/api_client.h"
#include "common/domain/me/me_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "main_menu/application/company_selection.h"
#include "main_menu/main_menu_log.h"
#include "platform/controllers/controller.h"
#include "platform/overlay/overlay_entry.h"

CompanyLeaving::CompanyLeaving(const Controller &owner, CompanySelection &selection, RetryOptions retryOptions,
                               CompanyLeavingSteps steps)
    : _owner(owner)
    , _selection(selection)
    , _retryOptions(std::move(retryOptions))
    , _steps(std::move(steps))
{
}

void CompanyLeaving::setDialog(OverlayEntry *dialog)
{
    _dialog = dialog;
}

void CompanyLeaving::cancel(const QString &reason)
{
    if (_cancelToken)
        _cancelToken->cancel(reason);
}

void CompanyLeaving::_closeDialog()
{
    // The pointer is weak and typed as QObject, so it is cast back here; a dialog destroyed in the
    // meantime reads as null and nothing is closed.
    if (auto *dialog = qobject_cast<OverlayEntry *>(_dialog.data()))
        dialog->close();
    _dialog.clear();
}

void CompanyLeaving::_failed()
{
    isPopUpRequest = false;
    _closeDialog();
    _steps.stopLoading();
    showAnimatedContainer(false);
}

QCoro::Task<> CompanyLeaving::request(MeRoleEntry entry)
{
    const auto alive = _owner.aliveGuard(); // the owner holds this object
    cancel(QStringLiteral("Restart leave company request"));
    const CancelToken token;
    _cancelToken = token;
    isPopUpRequest = true;
    const QString leftId = companyIdOrEmpty(entry);
    const QString selectedId = _selection.selectedCompanyId();
    // Leaving "7" while "7" is selected passes no preference; leaving "9" while "7" is selected
    // asks the reload to keep "7".
    const std::optional<QString> preferred = selectedId == leftId ? std::nullopt : std::optional<QString>(selectedId);
    try {
        const MeRepository repository(MeProvider(ApiClient::instance().httpClient(), _retryOptions));
        QString companyId = leftId;
        const auto result = co_await repository.leaveCompany(std::move(companyId), token);
        if (!alive())
            co_return;
        if (result.isSuccess()) {
            co_await ApiClient::instance().refreshNow();
            if (!alive())
                co_return;
            QSet<QString> excluded{leftId};
            std::optional<QString> keep = preferred;
            const bool reloaded = co_await _steps.reloadRoles(std::move(excluded), std::move(keep));
            if (!alive())
                co_return;
            isPopUpRequest = false;
            _closeDialog();
            _steps.leavePage();
            showAnimatedContainer(true);
            // Comes before showSelectedCompany(), which has to find the next company already
            // selected.
            if (!reloaded)
                _selection.forgetLeftCompany(entry);
            co_await _steps.showSelectedCompany();
            if (!alive())
                co_return;
        } else if (!(result.failure().is(MeFailureKind::serverError)
                     && result.failure().message() == MeFailure::cancelled)) {
            // A cancelled request arrives as a serverError with the message MeFailure::cancelled;
            // it skips this branch, so no failure mark appears.
            _failed();
        }
    } catch (const std::exception &error) {
        qCWarning(lcMainMenu) << "Leaving the company failed:" << error.what();
        // The exception may surface after a wait during which the owner was closed, so the members
        // are checked for here too.
        if (alive())
            _failed();
    }
    if (!alive())
        co_return;
    _cancelToken.reset();
    isPopUpRequest = false;
}
