/*
 * Loads one company for editing, saves its logo and name, and requests the code that starts its
 * deletion. onInit fills the form from the role entry at once, and fetchCompany replaces that with
 * the backend's data when online. trySubmit copies all a save needs into a CompanySave, and
 * runSave works from that copy, going back to the controller just while it is alive. A deletion
 * starts in deleteCompany, whose dialog calls deleteCompanyRequest or cancelDeleteCompanyRequest;
 * both work on one cancel token, so that a newer request or a cancel silences the older one.
 */
#include "company_form/company_settings/company_form_controller.h"

#include "common/connectivity/network_status_getter.h"
#include "common/domain/auth/codes_repository.h"
#include "common/pop_ups/offline/no_internet_connection_pop_up.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/company_page_arguments.h"
#include "common/utils/routes/route_names.h"
#include "company_form/company_hooks.h"
#include "company_form/company_settings/company_settings_log.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"

#include <QJsonObject>

namespace {

// Everything a save needs, by value: it runs on after the page (and its controller) left.
struct CompanySave {
    CompaniesRepository repository;
    // Used only after controllerAlive has answered true, since the save may outlast the page.
    QPointer<CompanyFormController> controller;
    AliveGuard controllerAlive;
    // The page's route when the save started.
    QString route;
    // Handed to the companySaved hook at the end, so the main menu can be updated without the
    // controller.
    MeRoleEntry entry;
    QString companyId;
    // Empty when no logo is selected; the upload is then skipped and only the name is sent.
    std::optional<UniversalFile> logo;
    RegistrationCompany body;
    // The company was never read from the backend (opened offline, or its read failed): its
    // e-mail is not known, and the body must not carry an empty one in its place.
    bool emailUnknown = false;
};

// Ends the loading state; a save that stored everything closes the page, unless the user has
// left it already or typed another name while it ran (which waits for the next press). A
// failed one leaves the page with what was typed, for the next press.
void finish(const CompanySave &save, bool stored)
{
    if (!save.controllerAlive())
        return;
    // The state is settled before closePage, which may take the controller away with its page.
    save.controller->isLoading = false;
    save.controller->saveFailed = !stored;
    // Both sides are trimmed names. If "Green Farm" was sent, a field now holding "Green Farm "
    // still closes the page, while "Green Farms" keeps it open.
    if (!stored || save.controller->nameController.text().trimmed() != save.body.name)
        return;
    // Closes the route noted at the start and not whatever is on top now; the route is empty when
    // there was no navigator at that time.
    if (Navigator *navigator = Navigator::instance(); navigator && !save.route.isEmpty())
        navigator->closePage(save.route);
}

// Takes the save by value, so the coroutine frame owns it until the end. The steps run one after
// another: the e-mail if it is unknown, the logo if one was picked, then the name.
QCoro::Task<> runSave(CompanySave save)
{
    try {
        if (save.emailUnknown) {
            auto read = save.repository.getCompany(save.companyId);
            const auto company = co_await std::move(read);
            // Ends before anything is sent, because an update without the known e-mail would
            // overwrite the stored one.
            if (company.isFailure()) {
                qCWarning(lcCompanySettings) << "company not saved: it could not be read first:" << company.failure().kindName();
                finish(save, false);
                showAnimatedContainer(false);
                co_return;
            }
            save.body.email = company.value().email;
        }
        // Holds the latest company the backend returned: first the logo upload's answer, then the
        // update's in its place. If the upload succeeds and the update fails, it keeps the
        // upload's answer, so the new logo still reaches the form and the main menu although the
        // save counts as failed.
        std::optional<CompanyBase> stored;
        bool logoFailed = false;
        if (save.logo) {
            qCInfo(lcCompanySettings) << "patchCompanyLogo";
            auto upload = save.repository.uploadCompanyLogo(save.logo, save.companyId);
            const auto uploaded = co_await std::move(upload);
            if (uploaded.isSuccess())
                stored = uploaded.value();
            else
                logoFailed = true; // the new name is still sent
        }
        RegistrationCompany body = save.body;
        auto put = save.repository.updateCompany(std::move(body), save.companyId);
        const auto updated = co_await std::move(put);
        if (updated.isSuccess())
            stored = updated.value();
        finish(save, updated.isSuccess() && !logoFailed);
        if (stored) {
            // Asked again here, because finish may just have closed the page.
            if (save.controllerAlive()) {
                // The stored company goes in before the selection is cleared, so the logo tile
                // finds the new data when it turns from the picked picture to the server's.
                save.controller->company = stored;
                // After a failed upload the picked file stays selected, and the next press sends
                // it again.
                if (!logoFailed) {
                    save.controller->pickedLogo.reset();
                    save.controller->setImageSelected(false);
                }
            }
            // Runs also when the page is gone, since it needs nothing but the stored company and
            // the copied entry.
            if (const auto &saved = CompanyHooks::installed().companySaved)
                saved(*stored, save.entry);
        }
        if (updated.isFailure())
            qCWarning(lcCompanySettings) << "updateCompany failed:" << updated.failure().kindName();
        showAnimatedContainer(updated.isSuccess() && !logoFailed);
    } catch (const std::exception &error) {
        qCWarning(lcCompanySettings) << "company save failed:" << error.what();
        // Without this an exception would leave the page in its loading state.
        if (save.controllerAlive()) {
            save.controller->isLoading = false;
            save.controller->saveFailed = true;
        }
    }
}

} // namespace

CompanyFormController::CompanyFormController(RetryOptions retryOptions)
    : _repositories(std::move(retryOptions))
{
}

CompanyFormController::~CompanyFormController() = default;

void CompanyFormController::onInit()
{
    const Navigator *navigator = Navigator::instance();
    if (const auto arguments = CompanyPageArguments::read(navigator ? navigator->arguments() : QVariantMap()))
        meRoleEntry = arguments->meRoleEntry;
    // An entry without a company gives an empty id, and the check at the end of this method then
    // skips the read.
    const CompanyShortBase shortCompany = meRoleEntry.companyBase.value_or(CompanyShortBase{});
    companyId = shortCompany.id;
    company = CompanyBase{.id = shortCompany.id, .name = shortCompany.name, .email = {}, .logoUrl = shortCompany.logoUrl,
                          .isPrivateGardener = false, .roles = {}};
    // Has to match the text put into the field on the next line; fetchCompany compares the two to
    // tell a filled-in name from a typed one.
    _filledName = shortCompany.name;
    onOrganisationNameChanged(shortCompany.name, true);
    // When the read is skipped or fails, _companyRead stays false, and trySubmit marks the e-mail
    // as unknown for the save.
    if (NetworkStatusGetter::isOnline().value() && !companyId.value().isEmpty())
        launch(fetchCompany(), QStringLiteral("load the company"));
}

void CompanyFormController::onClose()
{
    if (_deleteRequestToken)
        _deleteRequestToken->cancel(QStringLiteral("Controller disposed"));
    // The dialog watches deleteRequestInProgress of this controller through its busy binding, so
    // it should not stay open after the controller closes.
    if (auto *dialog = _deleteDialog.data())
        dialog->close();
}

bool CompanyFormController::isOwner() const
{
    // Without an installed hook nobody counts as owner, and the form stays read-only.
    const auto &owner = CompanyHooks::installed().isOwner;
    return owner && owner(meRoleEntry);
}

QCoro::Task<> CompanyFormController::fetchCompany()
{
    const auto alive = aliveGuard();
    isLoading = true;
    const CompaniesRepository companies = _repositories.companies();
    QString id = companyId.value();
    const auto result = co_await companies.getCompany(std::move(id));
    if (!alive())
        co_return;
    if (result.isSuccess()) {
        // Set on success alone. After a failure the short data from the role entry stays in place,
        // and a save reads the company first.
        _companyRead = true;
        company = result.value();
        // What the user has begun to type while the company was read stays as typed.
        if (nameController.text() == _filledName) {
            // Updated together with the field, so that a later read again recognises the name as
            // filled in by the form.
            _filledName = result.value().name;
            onOrganisationNameChanged(result.value().name, true);
        }
    }
    isLoading = false;
}

void CompanyFormController::onOrganisationNameChanged(const QString &text, bool updateController)
{
    // Typing calls this with updateController false; the text is then ignored and just the
    // validity is worked out from nameController.
    if (updateController && nameController.text() != text)
        nameController.setText(text);
    // A name of blanks only is no name: the backend would store an empty-looking company.
    setValid(!nameController.text().trimmed().isEmpty());
}

void CompanyFormController::pickLogo(const UniversalFile &file)
{
    if (!isOwner())
        return;
    // The file is stored before the flag is raised: pickedLogo is a plain member that notifies
    // nobody, and whoever reacts to isImageSelected reads it at once.
    pickedLogo = file;
    setImageSelected(true);
}

bool CompanyFormController::hasUnsavedChanges() const
{
    const QString stored = company.value() ? company.value()->name : QString();
    // The typed name is trimmed before it is compared: with "Green Farm" stored, "Green Farm " is
    // no change. A selected logo counts as a change even if the name is the same.
    return nameController.text().trimmed() != stored || (isImageSelected.value() && pickedLogo.has_value());
}

QCoro::Task<> CompanyFormController::trySubmit()
{
    emit unfocusRequested();
    // Save shows for every role, but only the owner may change the company.
    if (!isOwner() || !isValid.value())
        co_return;
    if (!NetworkStatusGetter::isOnline().value()) {
        // A wide page reads this when the user leaves, so the attempt counts as a failed save
        // although nothing was sent.
        saveFailed = true;
        showKitDialog([] { return new NoInternetConnectionPopUp; });
        co_return;
    }
    const std::optional<CompanyBase> current = company.value();
    if (!current)
        co_return;
    // Taken back in finish or in the catch branch of runSave, not here.
    isLoading = true;
    const Navigator *navigator = Navigator::instance();
    CompanySave save{
        .repository = _repositories.companies(),
        .controller = this,
        .controllerAlive = aliveGuard(),
        .route = navigator ? navigator->currentRoute() : QString(),
        .entry = meRoleEntry,
        .companyId = companyId.value(),
        .logo = isImageSelected.value() ? pickedLogo : std::nullopt,
        .body = RegistrationCompany{.name = nameController.text().trimmed(), .email = current->email},
        .emailUnknown = !_companyRead,
    };
    // Nothing of this object is touched once the save runs: it may be gone before it ends.
    co_await runSave(std::move(save));
}

void CompanyFormController::deleteCompany(const MeRoleEntry &entry)
{
    const auto &show = CompanyHooks::installed().showDeleteCompanyDialog;
    if (!show)
        return;
    // The dialog's callbacks may run after this controller is gone, so they hold a guarded pointer
    // and their own copy of the entry.
    QPointer<CompanyFormController> self(this);
    CompanyHooks::DeleteDialog actions{
        .confirm =
            [self, entry] {
                // A closed controller may still exist for a while; it must not start a request
                // whose answer nobody handles.
                if (self && !self->isClosed())
                    launch(self->deleteCompanyRequest(entry), QStringLiteral("request the deletion code"));
            },
        .cancel =
            [self] {
                if (self)
                    self->cancelDeleteCompanyRequest();
            },
        .busy = QBindable<bool>(&deleteRequestInProgress),
    };
    _deleteDialog = show(entry, std::move(actions));
}

QCoro::Task<> CompanyFormController::deleteCompanyRequest(MeRoleEntry entry)
{
    const auto alive = aliveGuard();
    if (!entry.companyBase)
        co_return;
    // At most one request stays current: the earlier one finds its token cancelled when it resumes
    // and leaves the shared state alone.
    if (_deleteRequestToken)
        _deleteRequestToken->cancel(QStringLiteral("Restart delete company request"));
    // This local copy shares its cancelled state with the member, which a newer request may have
    // replaced by the time the answer arrives.
    const CancelToken token;
    _deleteRequestToken = token;
    deleteRequestInProgress = true;
    const CodesRepository codes = _repositories.codes();
    QJsonObject body{{QStringLiteral("company_id"), entry.companyBase->id}};
    std::optional<CancelToken> cancel = token;
    const auto result = co_await codes.companyDeletion(std::move(body), std::move(cancel));
    if (!alive())
        co_return;
    // A request replaced by a newer one ends here without a word: the newer one owns the state.
    if (token.isCancelled())
        co_return;
    // Dropped once the answer is in, so that a later cancel or close finds nothing to cancel.
    _deleteRequestToken.reset();
    deleteRequestInProgress = false;
    if (result.isSuccess()) {
        // The dialog may have closed during the wait; the guarded pointer is then null.
        if (auto *dialog = _deleteDialog.data())
            dialog->close();
        // The entry travels as the route's arguments, from which
        // CompanyDeleteConfirmPageController::onInit reads it back.
        if (Navigator *navigator = Navigator::instance())
            navigator->toNamed(RouteName::companyConfirmationCodePage, CompanyPageArguments{.meRoleEntry = entry}.toMap());
        co_return;
    }
    qCWarning(lcCompanySettings) << "companyDeletion failed:" << result.failure().kindName();
    showAnimatedContainer(false);
}

void CompanyFormController::cancelDeleteCompanyRequest()
{
    if (!_deleteRequestToken)
        return;
    _deleteRequestToken->cancel(QStringLiteral("Cancelled by user"));
    _deleteRequestToken.reset();
    // Reset here because the cancelled request returns before it reaches its own reset.
    deleteRequestInProgress = false;
}
