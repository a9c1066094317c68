#pragma once

#include "common/domain/companies/companies_repository.h"
#include "common/models/company_user_model.h"
#include "company_form/company_repositories.h"
#include "platform/async/retry.h"
#include "platform/async/save_lane.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>

#include <optional>

class OverlayEntry;

// The staff page of one company: loads the company with its members, filters them by the
// search text, decides per row what the viewer may do, and does the backend work of the
// profile views and the role dialog so every change lands in the one list the page shows.
// The viewer's role comes from the route ("meRoleEntry"): owners and administrators manage
// the staff, employees and experts only read the list.
class CompanyCommandPageController : public Controller {
    Q_OBJECT
public:
    explicit CompanyCommandPageController(RetryOptions retryOptions = {});
    ~CompanyCommandPageController() override;

    QProperty<std::optional<CompanyBase>> company;
    QProperty<bool> isLoading{false};
    // The removal request of the confirmation dialog runs.
    QProperty<bool> isPopUpRequest{false};
    // The narrow list is scrolled away from its top (a line under the app bar).
    QProperty<bool> isMobileAppBarScrolled{false};
    QProperty<QString> searchQuery;
    // The member whose role dialog is open (the chevron of that row turns).
    QProperty<std::optional<QString>> roleDialogUserId;
    QProperty<QString> companyId;

    const MeRoleEntry &meRoleEntry() const { return _meRoleEntry; }
    // Whether the viewer may invite, change roles and remove members at all.
    bool managesStaff() const;
    QString currentUserId() const;

    // The members for the search text, in the backend's order.
    QList<RoleCompanyEntry> filteredRoles() const;
    bool isCurrentUserRow(const RoleCompanyEntry &entry) const;
    bool canEditMemberRole(const RoleCompanyEntry &entry) const;
    bool canDeleteMember(const RoleCompanyEntry &entry) const;

    // The row's delete button: leaving for an administrator's own row, else the removal
    // confirmation.
    void handleMemberAction(const QString &companyId, const QString &companyName, const RoleCompanyEntry &entry);
    void deleteMemberDialog(const QString &roleType, const QString &userName, const QString &companyName,
                            const QString &userId);
    QCoro::Task<> deleteMember(QString userId);
    void setIsPopUpRequest(bool value) { isPopUpRequest = value; }

    bool isRoleDialogOpenFor(const QString &userId) const;
    void setRoleDialogUserId(std::optional<QString> userId) { roleDialogUserId = std::move(userId); }
    // The narrow list reports where it is; written only when it changes.
    void setMobileListScrolled(bool scrolled);

    // A reply older than the newest load started is dropped.
    QCoro::Task<> fetchCompany();
    // True when the backend took the new role (the list then shows it).
    QCoro::Task<bool> changeEmployeeRole(QString companyId, QString role, QString userId);
    // True when stored (the list then shows the profile), false when refused or failed,
    // nothing when cancelled through the token. Empty texts are sent as null.
    QCoro::Task<std::optional<bool>> saveEmployeeProfile(CancelToken cancelToken, QString chatUrl,
                                                          QString companyId, QString phone, QString userId);
    QCoro::Task<> openEmployeePhoneLink(QString phone);
    QCoro::Task<> openEmployeeMessengerLink(QString link);

    void updateMemberRole(const QString &userId, const QString &role);
    void updateMemberProfile(const QString &userId, const CompanyStaffProfile &profile);
    // The members' profile saves, one lane per member: a profile dialog hands its lane over
    // here when it closes, and every reply still lands in the list.
    SaveLanes &profileSaveLanes() { return _profileSaveLanes; }

protected:
    void onInit() override;
    void onClose() override;

private:
    CompanyRepositories _repositories;
    MeRoleEntry _meRoleEntry;
    int _loadGeneration = 0;
    QPointer<OverlayEntry> _deleteDialog;
    SaveLanes _profileSaveLanes;
};
