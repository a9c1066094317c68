#include "main_menu/application/main_menu_controller.h"

#include "analytics/analytics_events.h"
#include "common/session/preferences.h"
#include "common/connectivity/network_status_getter.h"
#include "common/connectivity/network_status_notifier.h"
#include "common/connectivity/network_status_probe.h"
#include "common/data/api_client.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/domain/me/me_repository.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/company_page_arguments.h"
#include "common/utils/routes/growing_area_page_arguments.h"
#include "common/utils/routes/route_names.h"
#include "common/utils/routes/wizard_arguments.h"
#include "company_form/application/logout/log_out.h"
#include "main_menu/application/main_menu_hooks.h"
#include "main_menu/application/main_menu_user_intake.h"
#include "main_menu/main_menu_log.h"
#include "main_menu/models/role_type.h"
#include "main_menu/presentation/role/pop_up/role_dialogs.h"
#include "notification/presentation/notifications_side_sheet_content.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/overlay/overlay_layer.h"
#include "wizard/growing_area_changes.h"

#include <QWidget>

namespace {

std::optional<QString> companyIdOf(const std::optional<MeRoleEntry> &entry)
{
    if (!entry || !entry->companyBase)
        return std::nullopt;
    return entry->companyBase->id;
}

QString companyIdOrEmpty(const std::optional<MeRoleEntry> &entry)
{
    return companyIdOf(entry).value_or(QString());
}

Navigator *navigator()
{
    return Navigator::instance();
}

bool onMainMenuOrRoot()
{
    Navigator *nav = navigator();
    if (!nav)
        return true;
    const QString route = nav->currentRoute();
    return route == RouteName::mainMenuPage || route == RouteName::root;
}

void showFailureOverlay()
{
    showAnimatedContainer(false);
}

} // namespace

MainMenuHooks &MainMenuHooks::installed()
{
    static MainMenuHooks hooks;
    return hooks;
}

MainMenuController::MainMenuController(RetryOptions retryOptions)
    : _retryOptions(std::move(retryOptions))
    , _userIntake(std::make_unique<MainMenuUserIntake>(*this))
{
}

MainMenuController::~MainMenuController() = default;

MeRepository MainMenuController::_meRepository() const
{
    return MeRepository(MeProvider(ApiClient::instance().httpClient(), _retryOptions));
}

GrowingAreasRepository MainMenuController::_growingAreasRepository() const
{
    return GrowingAreasRepository(GrowingAreasProvider(ApiClient::instance().httpClient(), _retryOptions));
}

QString MainMenuController::selectedCompanyId() const
{
    return companyIdOrEmpty(selectedCompanyRole.value());
}

bool MainMenuController::isServerRecoveryTimerRunning() const
{
    return _serverRecoveryTimer && _serverRecoveryTimer->isActive();
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void MainMenuController::onInit()
{
    _networkStatusNotifier = new NetworkStatusNotifier(this);
    _selectionWatcher = selectedCompanyRole.addNotifier([this] { _updateUserEmployeeFlag(); });
    _followGrowingAreaChanges();
    isLoading = true;
    _start();
}

void MainMenuController::_followGrowingAreaChanges()
{
    // A step that saved a growing area patches its entry; a new growing area joins the list
    // through a reload, so it arrives in the backend's order.
    GrowingAreaChanges &changes = GrowingAreaChanges::instance();
    connect(&changes, &GrowingAreaChanges::stored, this,
            [this](const GrowingAreaModel &model) { updateGrowingArea(model.toSimple()); });
    connect(&changes, &GrowingAreaChanges::created, this, [this](const GrowingAreaModel &) {
        if (!isClosed())
            requestForNewWarmhouse();
    });
}

QCoro::Task<> MainMenuController::_start()
{
    QPointer guard(this);
    const bool online = co_await NetworkStatusProbe::hasUsableInternet();
    if (!guard || isClosed())
        co_return;
    NetworkStatusGetter::setOnlineStatus(online);
    co_await ensureMainMenuDataLoaded();
    if (!guard)
        co_return;
    isLoading = false;
}

void MainMenuController::onClose()
{
    _cancelGrowingAreasRequest(QStringLiteral("MainMenuController.onClose"));
    _stopServerRecoveryTimer();
    _innerPageReadyTimer.reset();
    if (_networkStatusNotifier)
        _networkStatusNotifier->dispose();
}

// ---------------------------------------------------------------------------------------
// The user and the selected company

QCoro::Task<MainMenuLoadStatus> MainMenuController::fetchUserData()
{
    QPointer guard(this);
    MainMenuLoadStatus status = MainMenuLoadStatus::serverUnavailable;
    try {
        const MeRepository repository = _meRepository();
        const auto result = co_await repository.getMe();
        if (!guard)
            co_return MainMenuLoadStatus::failed;
        if (result.isSuccess()) {
            setUserData(result.value());
            status = MainMenuLoadStatus::success;
        } else if (result.failure().is(MeFailureKind::forbiddenAccess)) {
            // No session (or a refused one): the session end deletes this controller.
            co_await LogOut::logout();
            status = MainMenuLoadStatus::failed;
        }
    } catch (const std::exception &error) {
        qCWarning(lcMainMenu) << "User request failed:" << error.what();
        status = MainMenuLoadStatus::serverUnavailable;
    }
    if (guard)
        isUserLoaded = true;
    co_return status;
}

void MainMenuController::setUserData(const Me &user, const QSet<QString> &excludedCompanyIds,
                                     const std::optional<QString> &preferredCompanyId)
{
    userName = user.name.value_or(QString());
    userPhone = user.phone.value_or(QString());
    userId = user.id;
    userEmail = user.email;
    userAvatarUrl = user.avatarUrl.value_or(QString());
    companyRoles = user.roles;
    loadSelectedCompany(excludedCompanyIds, preferredCompanyId);
}

void MainMenuController::loadSelectedCompany(const QSet<QString> &excludedCompanyIds,
                                             const std::optional<QString> &preferredCompanyId)
{
    const std::optional<QString> preferred = preferredCompanyId ? preferredCompanyId
                                                                : Preferences::getString(selectedCompanyIdKey);
    selectedCompanyRole = _resolvePreferredCompanyRole(excludedCompanyIds, preferred);
    _persistSelectedCompanyId(companyIdOf(selectedCompanyRole.value()));
    _publishSelection();
}

std::optional<MeRoleEntry> MainMenuController::_resolvePreferredCompanyRole(
    const QSet<QString> &excludedCompanyIds, const std::optional<QString> &preferredCompanyId) const
{
    QList<MeRoleEntry> candidates;
    for (const MeRoleEntry &entry : companyRoles.value()) {
        if (entry.companyBase && !entry.companyBase->id.isEmpty() && !excludedCompanyIds.contains(entry.companyBase->id))
            candidates << entry;
    }
    if (preferredCompanyId && !preferredCompanyId->isEmpty()) {
        for (const MeRoleEntry &entry : candidates) {
            if (entry.companyBase->id == *preferredCompanyId)
                return entry;
        }
    }
    for (const MeRoleEntry &entry : candidates) {
        if (RoleType::isOwner(entry.type))
            return entry;
    }
    if (candidates.isEmpty())
        return std::nullopt;
    return candidates.first();
}

void MainMenuController::ensureSelectedCompanyRole()
{
    if (!selectedCompanyRole.value())
        selectedCompanyRole = _resolvePreferredCompanyRole();
    _publishSelection();
}

void MainMenuController::_updateUserEmployeeFlag()
{
    const std::optional<MeRoleEntry> selected = selectedCompanyRole.value();
    const QString role = selected ? RoleType::normalized(selected->type) : QString();
    isEmployee = selected && role == RolesConst::employee;
    isExpert = selected && role == RolesConst::expert;
}

void MainMenuController::_persistSelectedCompanyId(const std::optional<QString> &id)
{
    if (id && !id->isEmpty())
        Preferences::setString(selectedCompanyIdKey, *id);
    else
        Preferences::remove(selectedCompanyIdKey);
}

void MainMenuController::_publishSelection()
{
    NetworkStatusGetter::currentCompanyId() = selectedCompanyId();
    _updateUserEmployeeFlag();
    emit selectedCompanyChanged();
}

void MainMenuController::_clearSelection()
{
    selectedCompanyRole = std::nullopt;
    NetworkStatusGetter::currentCompanyId() = QString();
    growingAreas = QList<SimpleGrowingAreaModel>();
    Preferences::remove(selectedCompanyIdKey);
    _updateUserEmployeeFlag();
    emit selectedCompanyChanged();
}

QCoro::Task<> MainMenuController::saveSelectedCompany(MeRoleEntry entry)
{
    QPointer guard(this);
    const std::optional<QString> newId = companyIdOf(entry);
    if (newId == companyIdOf(selectedCompanyRole.value())) {
        _persistSelectedCompanyId(newId);
        co_return;
    }
    _bumpCompanySelectionVersion();
    _prepareCompanySwitchLoadingState();
    _persistSelectedCompanyId(newId);
    selectedCompanyRole = entry;
    _publishSelection();
    if (MainMenuHooks::installed().clearTaskRelatedCaches)
        MainMenuHooks::installed().clearTaskRelatedCaches();
    co_await updateData();
}

void MainMenuController::_prepareCompanySwitchLoadingState()
{
    _cancelGrowingAreasRequest(QStringLiteral("company switch"));
    // The recovery timer keeps running; the next successful load or probe stops it.
    isServerUnavailable = false;
    isLoading = true;
    growingAreas = QList<SimpleGrowingAreaModel>();
}

void MainMenuController::_setSelectedCompanyLocally(const std::optional<MeRoleEntry> &entry)
{
    _bumpCompanySelectionVersion();
    selectedCompanyRole = entry;
    _publishSelection();
    _persistSelectedCompanyId(companyIdOf(entry));
    if (MainMenuHooks::installed().clearTaskRelatedCaches)
        MainMenuHooks::installed().clearTaskRelatedCaches();
}

QCoro::Task<> MainMenuController::selectNextCompany()
{
    QPointer guard(this);
    if (const std::optional<MeRoleEntry> next = _resolvePreferredCompanyRole()) {
        MeRoleEntry chosen = *next;
        co_await saveSelectedCompany(std::move(chosen));
        if (!guard)
            co_return;
    } else {
        _clearSelection();
    }
    co_await _navigateToMainMenuIfNeeded();
}

QCoro::Task<> MainMenuController::deleteCompanyFromList(MeRoleEntry entry)
{
    QPointer guard(this);
    const QString removedId = companyIdOrEmpty(entry);
    QList<MeRoleEntry> roles = companyRoles.value();
    roles.removeIf([&](const MeRoleEntry &role) {
        return companyIdOrEmpty(role) == removedId && role.type == entry.type;
    });
    companyRoles = roles;
    if (!roles.isEmpty()) {
        if (selectedCompanyId() == removedId)
            co_await selectNextCompany();
        co_return;
    }
    _clearSelection();
    co_await _navigateToMainMenuIfNeeded();
}

void MainMenuController::updateCompany(const CompanyBase &company, const MeRoleEntry &entry)
{
    const MeRoleEntry updated = entry.copyWith(company.toCompanyShort());
    const QString id = companyIdOrEmpty(updated);
    QList<MeRoleEntry> roles = companyRoles.value();
    for (MeRoleEntry &role : roles) {
        if (companyIdOrEmpty(role) == id)
            role = updated;
    }
    companyRoles = roles;
    if (selectedCompanyId() == id)
        selectedCompanyRole = updated;
}

void MainMenuController::addNewCompanyRole(const MeRoleEntry &entry)
{
    const QString id = companyIdOrEmpty(entry);
    QList<MeRoleEntry> roles = companyRoles.value();
    for (const MeRoleEntry &role : roles) {
        if (companyIdOrEmpty(role) == id)
            return;
    }
    roles << entry;
    companyRoles = roles;
}

QCoro::Task<> MainMenuController::_navigateToMainMenuIfNeeded()
{
    if (onMainMenuOrRoot())
        co_return;
    navigator()->offAllNamed(RouteName::mainMenuPage);
}

// ---------------------------------------------------------------------------------------
// Loading

QCoro::Task<> MainMenuController::ensureMainMenuDataLoaded(bool force, bool forceOnlineAfterSuccess)
{
    QPointer guard(this);
    if (_mainMenuLoad && _mainMenuLoad->isRunning() && !force) {
        const auto running = _mainMenuLoad;
        co_await running->run([]() -> QCoro::Task<> { co_return; });
        co_return;
    }
    if (!force && _isMainMenuDataLoaded)
        co_return;
    // A forced load runs beside the one in flight; only the newest marks the data loaded.
    const auto load = std::make_shared<SharedResult<void>>();
    _mainMenuLoad = load;
    try {
        co_await load->run([this, forceOnlineAfterSuccess] { return _loadMainMenuData(forceOnlineAfterSuccess); });
    } catch (...) {
        if (guard && _mainMenuLoad == load)
            _mainMenuLoad.reset();
        throw;
    }
    if (!guard || _mainMenuLoad != load)
        co_return;
    _isMainMenuDataLoaded = true;
    _mainMenuLoad.reset();
}

QCoro::Task<> MainMenuController::_loadMainMenuData(bool forceOnlineAfterSuccess)
{
    QPointer guard(this);
    const MainMenuLoadStatus user = co_await fetchUserData();
    if (!guard || user == MainMenuLoadStatus::failed)
        co_return;
    MainMenuLoadStatus areas = user;
    if (user == MainMenuLoadStatus::success) {
        areas = co_await selectRadavivuvuFromServer();
        if (!guard)
            co_return;
    }
    if (areas == MainMenuLoadStatus::serverUnavailable) {
        co_await _enterServerUnavailableMode();
        if (guard && forceOnlineAfterSuccess)
            isLoading = false;
        co_return;
    }
    if (areas == MainMenuLoadStatus::success) {
        _clearServerUnavailableState();
        if (forceOnlineAfterSuccess)
            NetworkStatusGetter::setOnlineStatus(true);
    }
}

void MainMenuController::_cancelGrowingAreasRequest(const QString &reason)
{
    if (_growingAreasCancelToken)
        _growingAreasCancelToken->cancel(reason);
    _growingAreasCancelToken.reset();
}

QCoro::Task<MainMenuLoadStatus> MainMenuController::selectRadavivuvuFromServer(bool allowForbiddenRecovery)
{
    QPointer guard(this);
    ensureSelectedCompanyRole();
    const QString companyId = selectedCompanyId();
    const int version = _companySelectionVersion;
    if (companyId.isEmpty()) {
        growingAreas = QList<SimpleGrowingAreaModel>();
        co_return MainMenuLoadStatus::success;
    }
    _cancelGrowingAreasRequest(QStringLiteral("restart selectRadavivuvuFromServer"));
    const CancelToken token;
    _growingAreasCancelToken = token;
    const quint64 request = ++_growingAreasRequest;

    const GrowingAreasRepository repository = _growingAreasRepository();
    QString requestedId = companyId;
    const auto result = co_await repository.getGrowingAreasByCompany(std::move(requestedId), token);
    if (!guard)
        co_return MainMenuLoadStatus::success;
    if (_growingAreasRequest == request)
        _growingAreasCancelToken.reset();

    // A reply for a company that is no longer selected (or was selected again meanwhile,
    // with a newer version) must not fill the list.
    if (version != _companySelectionVersion || companyId != selectedCompanyId())
        co_return MainMenuLoadStatus::success;
    if (result.isSuccess()) {
        growingAreas = result.value();
        co_return MainMenuLoadStatus::success;
    }
    switch (result.failure().kind()) {
    case GrowingAreaFailureKind::requestCancelled:
        co_return MainMenuLoadStatus::success;
    case GrowingAreaFailureKind::unauthorizedError:
        if (allowForbiddenRecovery)
            co_return co_await _recoverFromGrowingAreasForbidden(companyId);
        showFailureOverlay();
        co_return MainMenuLoadStatus::failed;
    case GrowingAreaFailureKind::networkError:
        showFailureOverlay();
        co_return MainMenuLoadStatus::failed;
    case GrowingAreaFailureKind::serverError:
    case GrowingAreaFailureKind::invalidResponse:
        break;
    }
    co_return MainMenuLoadStatus::serverUnavailable;
}

QCoro::Task<MainMenuLoadStatus> MainMenuController::_recoverFromGrowingAreasForbidden(QString forbiddenCompanyId)
{
    QPointer guard(this);
    const QString noted = selectedCompanyId();
    QSet<QString> excluded{forbiddenCompanyId};
    std::optional<QString> preferred = noted;
    const bool reloaded = co_await _reloadUserRolesFromServer(std::move(excluded), std::move(preferred));
    if (!guard)
        co_return MainMenuLoadStatus::failed;
    if (!reloaded) {
        showFailureOverlay();
        co_return MainMenuLoadStatus::failed;
    }
    if (!selectedCompanyId().isEmpty())
        co_return co_await selectRadavivuvuFromServer(false);
    growingAreas = QList<SimpleGrowingAreaModel>();
    co_await _navigateToMainMenuIfNeeded();
    co_return MainMenuLoadStatus::success;
}

QCoro::Task<bool> MainMenuController::_reloadUserRolesFromServer(QSet<QString> excludedCompanyIds,
                                                                 std::optional<QString> preferredCompanyId)
{
    QPointer guard(this);
    const MeRepository repository = _meRepository();
    const auto result = co_await repository.getMe();
    if (!guard || result.isFailure())
        co_return false;
    setUserData(result.value(), excludedCompanyIds, preferredCompanyId);
    co_return true;
}

// ---------------------------------------------------------------------------------------
// Server-unavailable mode

QCoro::Task<> MainMenuController::_enterServerUnavailableMode()
{
    isServerUnavailable = true;
    _startServerRecoveryTimer();
    co_return;
}

void MainMenuController::_startServerRecoveryTimer()
{
    if (isServerRecoveryTimerRunning())
        return;
    QPointer guard(this);
    _serverRecoveryTimer = Clock::instance().startRepeating(serverRecoveryPeriod, [guard] {
        if (guard)
            guard->_tryRecoverServerAvailability();
    });
}

void MainMenuController::_stopServerRecoveryTimer()
{
    _serverRecoveryTimer.reset();
    _isServerRecoveryProbeRunning = false;
}

void MainMenuController::_clearServerUnavailableState()
{
    isServerUnavailable = false;
    _stopServerRecoveryTimer();
}

QCoro::Task<> MainMenuController::_tryRecoverServerAvailability()
{
    if (_isServerRecoveryProbeRunning)
        co_return;
    _isServerRecoveryProbeRunning = true;
    QPointer guard(this);
    // Cleared at every end; a probe that outlives a stopped timer clears its own mark only.
    auto finish = [guard] {
        if (guard)
            guard->_isServerRecoveryProbeRunning = false;
    };
    try {
        const bool online = co_await NetworkStatusProbe::hasUsableInternet(serverRecoveryProbeTimeout);
        if (!guard || isClosed() || !online) {
            finish();
            co_return;
        }
        if (co_await fetchUserData() != MainMenuLoadStatus::success || !guard) {
            finish();
            co_return;
        }
        if (co_await selectRadavivuvuFromServer() != MainMenuLoadStatus::success || !guard) {
            finish();
            co_return;
        }
        NetworkStatusGetter::setOnlineStatus(true);
        _clearServerUnavailableState();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

QCoro::Task<> MainMenuController::retryMainMenuServerRequest()
{
    QPointer guard(this);
    _clearServerUnavailableState();
    growingAreas = QList<SimpleGrowingAreaModel>();
    isLoading = true;
    co_await ensureMainMenuDataLoaded(true, true);
    if (guard)
        isLoading = false;
}

// ---------------------------------------------------------------------------------------
// Reload triggers and list edits

QCoro::Task<> MainMenuController::reloadPage()
{
    co_await ensureMainMenuDataLoaded(true);
}

QCoro::Task<> MainMenuController::requestForNewWarmhouse()
{
    QPointer guard(this);
    isLoading = true;
    co_await ensureMainMenuDataLoaded(true);
    if (guard)
        isLoading = false;
}

QCoro::Task<> MainMenuController::fetchAllData()
{
    QPointer guard(this);
    const bool online = co_await NetworkStatusProbe::hasUsableInternet();
    if (!guard)
        co_return;
    NetworkStatusGetter::setOnlineStatus(online);
    if (online)
        co_await ensureMainMenuDataLoaded(true);
}

QCoro::Task<> MainMenuController::updateData()
{
    QPointer guard(this);
    closeDrawer();
    const bool online = co_await NetworkStatusProbe::hasUsableInternet();
    if (!guard)
        co_return;
    NetworkStatusGetter::setOnlineStatus(online);
    if (online)
        co_await ensureMainMenuDataLoaded(true, true);
    else
        co_await selectRadavivuvuFromServer();
    if (guard)
        isLoading = false;
}

QCoro::Task<> MainMenuController::handleMainMenuPageOpened()
{
    QPointer guard(this);
    const bool refresh = std::exchange(_needsRefreshOnNextPageOpen, false);
    if (!refresh && _isMainMenuDataLoaded)
        co_return;
    isLoading = true;
    co_await ensureMainMenuDataLoaded(refresh);
    if (guard)
        isLoading = false;
}

void MainMenuController::updateGrowingArea(const SimpleGrowingAreaModel &model)
{
    QList<SimpleGrowingAreaModel> areas = growingAreas.value();
    for (SimpleGrowingAreaModel &area : areas) {
        if (area.id == model.id) {
            area = model;
            growingAreas = areas;
            return;
        }
    }
}

void MainMenuController::deleteWarmhouseFromTheListById(const QString &growingAreaId)
{
    QList<SimpleGrowingAreaModel> areas = growingAreas.value();
    areas.removeIf([&](const SimpleGrowingAreaModel &area) { return area.id == growingAreaId; });
    growingAreas = areas;
}

// ---------------------------------------------------------------------------------------
// Access checks

bool MainMenuController::hasAccessToThisFunctionality() const
{
    const std::optional<MeRoleEntry> selected = selectedCompanyRole.value();
    return selected && RoleType::canManage(selected->type);
}

bool MainMenuController::hasAccessToThisFunctionalityWithPopUp()
{
    if (hasAccessToThisFunctionality())
        return true;
    showNoAccessDialog();
    return false;
}

void MainMenuController::showNoAccessDialog()
{
    if (const std::optional<MeRoleEntry> selected = selectedCompanyRole.value())
        noAccessForThisRolePopUp(selected->type);
}

bool MainMenuController::hasAccessToThisFunctionalityOnlyOwner(const MeRoleEntry &entry) const
{
    return RoleType::isOwner(entry.type);
}

bool MainMenuController::hasAccessToThisFunctionalityOnlyOwnerWithPopUp(const MeRoleEntry &entry)
{
    if (hasAccessToThisFunctionalityOnlyOwner(entry))
        return true;
    noAccessForThisRolePopUp(entry.type);
    return false;
}

void MainMenuController::noAccessForThisRolePopUp(const std::optional<QString> &roleType)
{
    if (!roleType)
        return;
    const QString type = *roleType;
    showKitDialog([type] { return new NoAccessForThisRole(type); });
}

// ---------------------------------------------------------------------------------------
// Leaving a company

void MainMenuController::leaveCompany(const MeRoleEntry &entry)
{
    QPointer guard(this);
    OverlayEntry *dialog = showKitDialog([guard, entry]() -> DialogFrame * {
        return guard ? new LeaveCompanyDialog(*guard, entry) : nullptr;
    });
    _leaveDialog = dialog;
}

void MainMenuController::cancelLeaveCompanyRequest()
{
    if (_leaveCompanyCancelToken)
        _leaveCompanyCancelToken->cancel(QStringLiteral("Cancelled by user"));
}

void MainMenuController::_closeLeaveCompanyDialogIfOpen()
{
    if (auto *dialog = qobject_cast<OverlayEntry *>(_leaveDialog.data()))
        dialog->close();
    _leaveDialog.clear();
}

void MainMenuController::_goBackAfterLeaveSuccessIfNeeded()
{
    if (onMainMenuOrRoot()) {
        qCInfo(lcMainMenu) << "[LeaveCompany][Navigation] staying on" << (navigator() ? navigator()->currentRoute() : QString());
        return;
    }
    qCInfo(lcMainMenu) << "[LeaveCompany][Navigation] going back from" << navigator()->currentRoute();
    navigator()->back();
}

QCoro::Task<> MainMenuController::leaveCompanyRequest(MeRoleEntry entry)
{
    QPointer guard(this);
    cancelLeaveCompanyRequest();
    const CancelToken token;
    _leaveCompanyCancelToken = token;
    isPopUpRequest = true;
    const QString leftId = companyIdOrEmpty(entry);
    const QString selectedId = selectedCompanyId();
    std::optional<QString> preferred = selectedId == leftId ? std::nullopt : std::optional<QString>(selectedId);

    auto failed = [this] {
        isPopUpRequest = false;
        _closeLeaveCompanyDialogIfOpen();
        isLoading = false;
        showFailureOverlay();
    };
    try {
        const MeRepository repository = _meRepository();
        QString companyId = leftId;
        const auto result = co_await repository.leaveCompany(std::move(companyId), token);
        if (!guard)
            co_return;
        if (result.isSuccess()) {
            co_await ApiClient::instance().refreshNow();
            if (!guard)
                co_return;
            QSet<QString> excluded{leftId};
            std::optional<QString> keep = preferred;
            const bool reloaded = co_await _reloadUserRolesFromServer(std::move(excluded), std::move(keep));
            if (!guard)
                co_return;
            isPopUpRequest = false;
            _closeLeaveCompanyDialogIfOpen();
            _goBackAfterLeaveSuccessIfNeeded();
            showAnimatedContainer(true);
            if (!reloaded) {
                co_await _applyLocalLeaveCompanyState(entry);
                if (!guard)
                    co_return;
            }
            if (selectedCompanyId().isEmpty()) {
                growingAreas = QList<SimpleGrowingAreaModel>();
                isLoading = false;
            } else {
                _prepareCompanySwitchLoadingState();
                const MainMenuLoadStatus status = co_await selectRadavivuvuFromServer();
                if (!guard)
                    co_return;
                if (status == MainMenuLoadStatus::serverUnavailable)
                    co_await _enterServerUnavailableMode();
                isLoading = false;
            }
        } else if (!(result.failure().is(MeFailureKind::serverError)
                     && result.failure().message() == MeFailure::cancelled)) {
            failed();
        }
    } catch (const std::exception &error) {
        qCWarning(lcMainMenu) << "Leaving the company failed:" << error.what();
        if (guard)
            failed();
    }
    if (!guard)
        co_return;
    _leaveCompanyCancelToken.reset();
    isPopUpRequest = false;
}

QCoro::Task<> MainMenuController::_applyLocalLeaveCompanyState(MeRoleEntry entry)
{
    const QString leftId = companyIdOrEmpty(entry);
    const QString selectedId = selectedCompanyId();
    QList<MeRoleEntry> roles = companyRoles.value();
    roles.removeIf([&](const MeRoleEntry &role) { return companyIdOrEmpty(role) == leftId && role.type == entry.type; });
    companyRoles = roles;
    const std::optional<MeRoleEntry> chosen = _resolvePreferredCompanyRole({leftId}, selectedId);
    _setSelectedCompanyLocally(chosen);
    if (!chosen)
        growingAreas = QList<SimpleGrowingAreaModel>();
    co_return;
}

// ---------------------------------------------------------------------------------------
// Navigation

QCoro::Task<> MainMenuController::addGrowingArea()
{
    GrowingAreaDraftModel draft;
    if (const std::optional<QString> id = companyIdOf(selectedCompanyRole.value()))
        draft.companyId = *id;
    if (Navigator *nav = navigator())
        nav->toNamed(RouteName::warmhouseName, WizardArguments::of(draft, WarmhouseNavigation::registration));
    co_return;
}

QCoro::Task<> MainMenuController::goToInnerGrowingAreaPage(QString growingAreaId, std::optional<QString> sectionId)
{
    if (MainMenuHooks::installed().preselectInnerPageTab)
        MainMenuHooks::installed().preselectInnerPageTab(isEmployee.value());
    if (Navigator *nav = navigator())
        nav->toNamed(RouteName::innerPage, InnerPageArguments{.growingAreaId = growingAreaId, .sectionId = sectionId}.toMap());
    co_return;
}

QCoro::Task<> MainMenuController::openTodayTasksForGrowingArea(QString growingAreaId)
{
    co_await _openTasksForGrowingArea(QDateTime::currentDateTime(), std::move(growingAreaId));
}

QCoro::Task<> MainMenuController::_openTasksForGrowingArea(QDateTime day, QString growingAreaId)
{
    Navigator *nav = navigator();
    if (!nav)
        co_return;
    const MainMenuHooks &hooks = MainMenuHooks::installed();
    if (CustomSizeSelection::isMoreThen550()) {
        nav->toNamed(RouteName::innerPage, InnerPageArguments{.growingAreaId = growingAreaId}.toMap());
        QPointer guard(this);
        _runWhenInnerPageReady([guard, day] {
            if (!guard || !CustomSizeSelection::isMoreThen550() || !MainMenuHooks::installed().showTasksOfDay)
                return;
            MainMenuHooks::installed().showTasksOfDay(day, guard->isEmployee.value());
        });
        co_return;
    }
    if (hooks.prepareDayTasksPage)
        hooks.prepareDayTasksPage(growingAreaId);
    nav->toNamed(RouteName::taskForDayPage,
                 TaskForDayArguments{.selectedDate = day, .growingAreaId = growingAreaId, .quickMainMenuOpen = true}.toMap());
}

void MainMenuController::_runWhenInnerPageReady(std::function<void()> action, int attempt)
{
    const auto &isReady = MainMenuHooks::installed().isInnerPageReady;
    if (isReady && isReady()) {
        action();
        return;
    }
    // Up to 31 checks 40 ms apart (about 1.2 s); then the action is dropped.
    if (attempt >= 30)
        return;
    QPointer guard(this);
    _innerPageReadyTimer = Clock::instance().startSingleShot(std::chrono::milliseconds(40), [guard, action, attempt] {
        if (guard)
            guard->_runWhenInnerPageReady(action, attempt + 1);
    });
}

void MainMenuController::toNotificationPage()
{
    if (CustomSizeSelection::isMoreThen550() && navigator()) {
        showNotificationsSideSheet();
        return;
    }
    if (Navigator *nav = navigator())
        nav->toNamed(RouteName::notificationPage);
}

void MainMenuController::showNotificationsSideSheet()
{
    NotificationsSideSheetContent::open(ControllerRegistry::instance());
}

void MainMenuController::showProfile()
{
    if (Navigator *nav = navigator())
        nav->toNamed(CustomSizeSelection::isMoreThen550() ? RouteName::userDataPageWeb
                                                          : RouteName::mainProfilePage);
}

void MainMenuController::openCompanySettings()
{
    const std::optional<MeRoleEntry> selected = selectedCompanyRole.value();
    if (!selected)
        return;
    AnalyticsRolesRepository::send(AnalyticsRolesRepository::organizationSettingsButtonClick);
    if (Navigator *nav = navigator())
        nav->toNamed(RouteName::companyFormPage, CompanyPageArguments{.meRoleEntry = *selected}.toMap());
}

void MainMenuController::openCompanyCommandSettings()
{
    const std::optional<MeRoleEntry> selected = selectedCompanyRole.value();
    if (!selected)
        return;
    AnalyticsRolesRepository::send(AnalyticsRolesRepository::organizationSettingsButtonClick);
    if (Navigator *nav = navigator())
        nav->toNamed(RouteName::companyCommandPage, CompanyPageArguments{.meRoleEntry = *selected}.toMap());
}

void MainMenuController::openAddEmployeeDialog()
{
    const std::optional<MeRoleEntry> selected = selectedCompanyRole.value();
    if (!selected || !selected->companyBase || !MainMenuHooks::installed().showAddEmployeeDialog)
        return;
    MainMenuHooks::installed().showAddEmployeeDialog(selected->companyBase->id, selected->companyBase->name);
}

void MainMenuController::openAddCompanyPage()
{
    if (Navigator *nav = navigator())
        nav->toNamed(RouteName::addCompanyPage);
}

void MainMenuController::openDrawer()
{
    AnalyticsRolesRepository::send(AnalyticsRolesRepository::mainMenuSideMenuOpenOpen);
    if (_scaffold && _setDrawerOpen)
        _setDrawerOpen(true);
}

void MainMenuController::closeDrawer()
{
    if (_scaffold && _setDrawerOpen)
        _setDrawerOpen(false);
}

void MainMenuController::refreshKey(QWidget *scaffold, std::function<void(bool open)> setDrawerOpen)
{
    _scaffold = scaffold;
    _setDrawerOpen = std::move(setDrawerOpen);
}

void MainMenuController::setWarmhouseListScrolled(bool scrolled)
{
    if (isWarmhouseListScrolled.value() != scrolled)
        isWarmhouseListScrolled = scrolled;
}
