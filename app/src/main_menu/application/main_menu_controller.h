#pragma once

#include "common/models/company_user_model.h"
#include "common/models/growing_area_model.h"
#include "main_menu/application/company_leaving.h"
#include "main_menu/application/company_selection.h"
#include "main_menu/application/server_recovery_probe.h"
#include "main_menu/models/main_menu_load_status.h"
#include "platform/async/retry.h"
#include "platform/async/shared_result.h"
#include "platform/controllers/controller.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class GrowingAreasRepository;
class MainMenuUserIntake;
class MeRepository;
class NetworkStatusNotifier;
class QWidget;

// The signed-in session as the whole application reads it, and the controller of the main
// menu. It lives from start-up to the session end (which deletes it).
//
// Session state (observable; views and other controllers read these):
//   userId, userName, userEmail, userPhone, userAvatarUrl   — "" when the backend gave none
//   companyRoles            — the user's role in each company, in backend order
//   selectedCompanyRole     — the selected company with the user's role in it, or none
//   isEmployee, isExpert    — the selected role, compared in normalised form
//   selectedCompanyId()     — its id or ""; NetworkStatusGetter::currentCompanyId() follows it
//   hasAccessToThisFunctionality*() — the access checks by role
// Main-menu state: growingAreas of the selected company, isLoading, isServerUnavailable,
// isUserLoaded, isWarmhouseListScrolled, isPopUpRequest (the leave request runs).
//
// The concerns live in parts of their own: the companies and the selection
// (CompanySelection), the server-unavailable mode and its probe (ServerRecoveryProbe),
// leaving a company (CompanyLeaving). Their observables are reached here under the names
// the rest of the application reads.
class MainMenuController : public Controller {
    Q_OBJECT

    // Before the public members: the references among them point into these.
    CompanySelection _selection;
    ServerRecoveryProbe _recovery;
    CompanyLeaving _leaving;

public:
    // Repositories are built on ApiClient's client with these retry options.
    explicit MainMenuController(RetryOptions retryOptions = {});
    ~MainMenuController() override;

    static inline const QString &selectedCompanyIdKey = CompanySelection::preferenceKey;
    static constexpr std::chrono::seconds serverRecoveryPeriod = ServerRecoveryProbe::period;
    static constexpr std::chrono::seconds serverRecoveryProbeTimeout = ServerRecoveryProbe::connectionTimeout;

    QProperty<QList<SimpleGrowingAreaModel>> growingAreas;
    QProperty<bool> &isServerUnavailable = _recovery.isServerUnavailable;
    QProperty<bool> isLoading{true};
    QProperty<bool> isWarmhouseListScrolled{false};
    QProperty<QString> userName;
    QProperty<QString> userEmail;
    QProperty<QString> userPhone;
    QProperty<QString> userId;
    QProperty<QString> userAvatarUrl;
    QProperty<bool> &isEmployee = _selection.isEmployee;
    QProperty<bool> &isExpert = _selection.isExpert;
    QProperty<bool> isUserLoaded{false};
    QProperty<QList<MeRoleEntry>> &companyRoles = _selection.companyRoles;
    QProperty<std::optional<MeRoleEntry>> &selectedCompanyRole = _selection.selectedCompanyRole;
    QProperty<bool> &isPopUpRequest = _leaving.isPopUpRequest;

    // The selected company's id, "" when none.
    QString selectedCompanyId() const { return _selection.selectedCompanyId(); }
    int companySelectionVersion() const { return _selection.version(); }
    bool isServerRecoveryTimerRunning() const { return _recovery.isTimerRunning(); }
    bool isServerRecoveryProbeRunning() const { return _recovery.isProbeRunning(); }

    // --- user and selection ---
    QCoro::Task<MainMenuLoadStatus> fetchUserData();
    // Copies the user in and resolves the selection: the preferred id (else the saved one),
    // else the first owner, else the first usable entry; excluded companies never win.
    void setUserData(const Me &user, const QSet<QString> &excludedCompanyIds = {},
                     const std::optional<QString> &preferredCompanyId = std::nullopt);
    void ensureSelectedCompanyRole();
    // The only way to change the company with a reload.
    QCoro::Task<> saveSelectedCompany(MeRoleEntry entry);
    QCoro::Task<> deleteCompanyFromList(MeRoleEntry entry);
    void updateCompany(const CompanyBase &company, const MeRoleEntry &entry);
    void addNewCompanyRole(const MeRoleEntry &entry);

    // --- loading (single flight) and the server-unavailable mode ---
    QCoro::Task<> ensureMainMenuDataLoaded(bool force = false, bool forceOnlineAfterSuccess = false);
    QCoro::Task<MainMenuLoadStatus> selectRadavivuvuFromServer(bool allowForbiddenRecovery = true);
    QCoro::Task<> reloadPage();
    QCoro::Task<> requestForNewWarmhouse();
    QCoro::Task<> fetchAllData();
    QCoro::Task<> updateData();
    void markNeedsRefreshOnNextPageOpen() { _needsRefreshOnNextPageOpen = true; }
    // What the sign-in hands a freshly loaded user to.
    MainMenuUserIntake &userIntake() { return *_userIntake; }
    QCoro::Task<> handleMainMenuPageOpened();
    QCoro::Task<> retryMainMenuServerRequest();
    void updateGrowingArea(const SimpleGrowingAreaModel &model);
    void deleteWarmhouseFromTheListById(const QString &growingAreaId);

    // --- access checks (owners and admins manage; owners alone own) ---
    bool hasAccessToThisFunctionality() const;
    bool hasAccessToThisFunctionalityWithPopUp();
    void showNoAccessDialog();
    bool hasAccessToThisFunctionalityOnlyOwner(const MeRoleEntry &entry) const;
    bool hasAccessToThisFunctionalityOnlyOwnerWithPopUp(const MeRoleEntry &entry);
    void noAccessForThisRolePopUp(const std::optional<QString> &roleType);

    // --- leaving a company ---
    void leaveCompany(const MeRoleEntry &entry);
    QCoro::Task<> leaveCompanyRequest(MeRoleEntry entry) { return _leaving.request(std::move(entry)); }
    void cancelLeaveCompanyRequest() { _leaving.cancel(); }
    void setIsPopUpRequest(bool value) { isPopUpRequest = value; }

    // --- navigation ---
    QCoro::Task<> addGrowingArea();
    QCoro::Task<> goToInnerGrowingAreaPage(QString growingAreaId, std::optional<QString> sectionId = std::nullopt);
    QCoro::Task<> openTodayTasksForGrowingArea(QString growingAreaId);
    void toNotificationPage();
    void showNotificationsSideSheet();
    void showProfile();
    void openCompanySettings();
    void openCompanyCommandSettings();
    void openAddEmployeeDialog();
    void openAddCompanyPage();
    // The drawer of the layout built last; each build hands its own (refreshKey).
    void openDrawer();
    void closeDrawer();
    void refreshKey(QWidget *scaffold, std::function<void(bool open)> setDrawerOpen);
    void setWarmhouseListScrolled(bool scrolled);

signals:
    // A switch, a removal or an edit changed the selection.
    void selectedCompanyChanged();

protected:
    void onInit() override;
    void onClose() override;

private:
    QCoro::Task<> _start();
    QCoro::Task<> _loadMainMenuData(bool forceOnlineAfterSuccess);
    QCoro::Task<bool> _probeUserAndGrowingAreas();
    QCoro::Task<MainMenuLoadStatus> _recoverFromGrowingAreasForbidden(QString forbiddenCompanyId);
    QCoro::Task<bool> _reloadUserRolesFromServer(QSet<QString> excludedCompanyIds,
                                                 std::optional<QString> preferredCompanyId);
    QCoro::Task<> _selectNextCompany();
    QCoro::Task<> _showSelectedCompanyAfterLeaving();
    QCoro::Task<> _navigateToMainMenuIfNeeded();
    QCoro::Task<> _openTasksForGrowingArea(QDateTime day, QString growingAreaId);
    void _runWhenInnerPageReady(std::function<void()> action, int attempt = 0);
    void _cancelGrowingAreasRequest(const QString &reason);
    void _prepareCompanySwitchLoadingState();
    void _clearSelection();
    void _goBackAfterLeaveSuccessIfNeeded();
    void _followGrowingAreaChanges();

    MeRepository _meRepository() const;
    GrowingAreasRepository _growingAreasRepository() const;

    RetryOptions _retryOptions;
    std::optional<CancelToken> _growingAreasCancelToken;
    quint64 _growingAreasRequest = 0;
    NetworkStatusNotifier *_networkStatusNotifier = nullptr;
    std::unique_ptr<MainMenuUserIntake> _userIntake;
    std::shared_ptr<SharedResult<void>> _mainMenuLoad;
    bool _needsRefreshOnNextPageOpen = false;
    bool _isMainMenuDataLoaded = false;
    QPointer<QWidget> _scaffold;
    std::function<void(bool)> _setDrawerOpen;
    std::unique_ptr<ClockTimer> _innerPageReadyTimer;
};
