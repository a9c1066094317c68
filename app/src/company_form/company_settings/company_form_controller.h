#pragma once

#include "common/domain/companies/companies_repository.h"
#include "common/models/company_user_model.h"
#include "common/models/universal_file.h"
#include "common/widgets/text/text_editing_controller.h"
#include "company_form/company_repositories.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>
#include <QString>

#include <optional>

class OverlayEntry;

// The settings of one company of the signed-in user ("/companyFormPage", argument
// "meRoleEntry"): its logo and name, which the owner may change and save, and the
// deletion-code request that starts a deletion.
class CompanyFormController : public Controller {
    Q_OBJECT
public:
    explicit CompanyFormController(RetryOptions retryOptions = {});
    ~CompanyFormController() override;

    QProperty<QString> companyId;
    MeRoleEntry meRoleEntry;
    std::optional<UniversalFile> pickedLogo;
    QProperty<std::optional<CompanyBase>> company;
    TextEditingController nameController;
    QProperty<bool> isValid{false};
    QProperty<bool> isLoading{false};
    QProperty<bool> isImageSelected{false};
    QProperty<bool> deleteRequestInProgress{false};
    // The last save did not store everything (or could not be sent, offline); a wide page
    // then asks before it is left with the edit.
    bool saveFailed = false;

    // Only the owner changes the logo and the name; every other role sees them read-only.
    bool isOwner() const;

    QCoro::Task<> fetchCompany();
    void onOrganisationNameChanged(const QString &text, bool updateController = false);
    void setValid(bool valid) { isValid = valid; }
    void setImageSelected(bool selected) { isImageSelected = selected; }
    // A logo the owner picked on this page.
    void pickLogo(const UniversalFile &file);
    bool hasUnsavedChanges() const;
    // Saves the logo (when one was picked) and then the name; a save that stored everything
    // closes the page it started on, unless the user has left it already. Completes when the
    // save has ended, also when the page was left meanwhile.
    QCoro::Task<> trySubmit();

    // The main menu's confirmation dialog, for this controller's requests.
    void deleteCompany(const MeRoleEntry &entry);
    QCoro::Task<> deleteCompanyRequest(MeRoleEntry entry);
    void cancelDeleteCompanyRequest();

signals:
    void unfocusRequested();

protected:
    void onInit() override;
    void onClose() override;

private:
    CompanyRepositories _repositories;
    // Until the company is read, `company` holds only what the role entry knows (no e-mail).
    bool _companyRead = false;
    // The name the form last filled in itself; a field holding anything else was typed in.
    QString _filledName;
    std::optional<CancelToken> _deleteRequestToken;
    QPointer<OverlayEntry> _deleteDialog;
};
