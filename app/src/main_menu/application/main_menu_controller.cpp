/*
 * Loads the signed-in user, picks the selected company and publishes its growing areas in
 * observable properties. Start-up, page opening, reloads and company switches lead to
 * ensureMainMenuDataLoaded, which runs _loadMainMenuData: fetchUserData passes the roles to
 * _selection, then selectRadavivuvuFromServer fills growingAreas. Late replies are told apart by
 * the selection version and a request number. Coroutines that touch members after a co_await take
 * an aliveGuard first and test it on resuming, since the controller may close in between. An
 * unavailable server hands over to _recovery, and leaving a company to _leaving.
 */
#include "main_menu/application/main_menu_controller.h"

#include "common/domain/offline_sync/offline_sync_orchestrator.h"
#include "common/connectivity/network_status_getter.h"
#include "common/connectivity/network_status_notifier.h"
#include "common/connectivity/network_status_probe.h"
#include "common/data/api_client.h"
#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/domain/me/me_repository.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "company_form/application/logout/log_out.h"
#include "main_menu/application/main_menu_hooks.h"
#include "main_menu/application/main_menu_user_intake.h"
#include "main_menu/main_menu_log.h"
#include "main_menu/models/role_type.h"
#include "main_menu/presentation/role/pop_up/role_dialogs.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "wizard/growing_area_changes.h"

#include <QWidget>

namespace {


Navigator *navigator()
{
    return Navigator::instance();
}

// Also true when there is no navigator, so a caller that got false may use navigator() without a
// null check.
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

// One instance for the whole process, built on the first call. Its functions start out empty, and
// calling an empty std::function throws, so a user tests a hook before calling it.
MainMenuHooks &MainMenuHooks::installed()
{
    static MainMenuHooks hooks;
    return hooks;
}

// The members are built in the header's order, so _leaving receives retryOptions before the
// parameter is moved into _retryOptions. The callbacks capture this while later members do not
// exist yet, so they must not run during construction.
MainMenuController::MainMenuController(RetryOptions retryOptions)
    : _selection([this] { emit selectedCompanyChanged(); })
    , _recovery(*this, [this] { return _probeUserAndGrowingAreas(); })
    , _leaving(*this, _selection, retryOptions,
               {
                   .reloadRoles = [this](QSet<QString> excluded, std::optional<QString> preferred) {
                       return _reloadUserRolesFromServer(std::move(excluded), std::move(preferred));
                   },
                   .leavePage = [this] { _goBackAfterLeaveSuccessIfNeeded(); },
                   .showSelectedCompany = [this] { return _showSelectedCompanyAfterLeaving(); },
                   .stopLoading = [this] { isLoading = false; },
               })
    , _retryOptions(std::move(retryOptions))
    , _userIntake(std::make_unique<MainMenuUserIntake>(*this))
{
    // The process-wide holder of offline synchronisation comes into being with the first
    // main menu, as the offline store it holds does.
    (void)OfflineSyncOrchestrator::instance();
}

// Defined here and not in the header, which merely forward-declares the classes its unique_ptr
// members own; deleting them needs the complete types.
MainMenuController::~MainMenuController() = default;

// Builds a new repository for each call. The calling coroutine keeps it as a local, so it lives
// until the reply has come.
MeRepository MainMenuController::_meRepository() const
{
    return MeRepository(MeProvider(ApiClient::instance().httpClient(), _retryOptions));
}

GrowingAreasRepository MainMenuController::_growingAreasRepository() const
{
    return GrowingAreasRepository(GrowingAreasProvider(ApiClient::instance().httpClient(), _retryOptions));
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void MainMenuController::onInit()
{
    _networkStatusNotifier = new NetworkStatusNotifier(this);
    // Connected before the first load starts, so a change made while that load runs is heard too.
    _followGrowingAreaChanges();
    isLoading = true;
    launch(_start(), QStringLiteral("main menu start"));
}

void MainMenuController::_followGrowingAreaChanges()
{
    // A step that saved a growing area patches its entry; a new growing area joins the list
    // through a reload, so it arrives in the backend's order.
    GrowingAreaChanges &changes = GrowingAreaChanges::instance();
    // With this as the context object, Qt drops the connection when the controller is destroyed.
    connect(&changes, &GrowingAreaChanges::stored, this,
            [this](const GrowingAreaModel &model) { updateGrowingArea(model.toSimple()); });
    connect(&changes, &GrowingAreaChanges::created, this, [this](const GrowingAreaModel &) {
        // A closed controller can still receive the signal until it is deleted, and must not start
        // another load then.
        if (!isClosed())
            launch(requestForNewWarmhouse(), QStringLiteral("reload after a new growing area"));
    });
}

QCoro::Task<> MainMenuController::_start()
{
    const auto alive = aliveGuard();
    const bool online = co_await NetworkStatusProbe::hasUsableInternet();
    if (!alive())
        co_return;
    // Set before the load, so whatever reads the status meanwhile sees the probe's answer and not
    // an older one.
    NetworkStatusGetter::setOnlineStatus(online);
    co_await ensureMainMenuDataLoaded();
    if (!alive())
        co_return;
    isLoading = false;
}

void MainMenuController::onClose()
{
    // Cancelling resumes the waiting steps at once, inside this close; they see it closed.
    _cancelGrowingAreasRequest(QStringLiteral("MainMenuController.onClose"));
    _leaving.cancel(QStringLiteral("MainMenuController.onClose"));
    _recovery.stop();
    _innerPageReadyTimer.reset();
    // The notifier is created in onInit, so it is null if the controller closes without having
    // been initialised.
    if (_networkStatusNotifier)
        _networkStatusNotifier->dispose();
}

// ---------------------------------------------------------------------------------------
// The user and the selected company

QCoro::Task<MainMenuLoadStatus> MainMenuController::fetchUserData()
{
    const auto alive = aliveGuard();
    // The pessimistic default covers the failures not singled out below: they end as
    // serverUnavailable, which makes _loadMainMenuData enter the recovery mode. A forbidden reply
    // ends as failed instead, so no recovery starts for a session that is over.
    MainMenuLoadStatus status = MainMenuLoadStatus::serverUnavailable;
    try {
        const MeRepository repository = _meRepository();
        const auto result = co_await repository.getMe();
        if (!alive())
            co_return MainMenuLoadStatus::failed;
        if (result.isSuccess()) {
            setUserData(result.value());
            status = MainMenuLoadStatus::success;
        } else if (result.failure().is(MeFailureKind::forbiddenAccess)) {
            // No session (or a refused one): the session end deletes this controller.
            co_await LogOut::logout();
            if (!alive())
                co_return MainMenuLoadStatus::failed;
            status = MainMenuLoadStatus::failed;
        }
    } catch (const std::exception &error) {
        qCWarning(lcMainMenu) << "User request failed:" << error.what();
        status = MainMenuLoadStatus::serverUnavailable;
    }
    // Checked again because the catch block is also reached by an error thrown after the
    // controller has closed.
    if (!alive())
        co_return MainMenuLoadStatus::failed;
    // Set after a failed request as well: it says that the attempt has ended, not that the user
    // fields are filled.
    isUserLoaded = true;
    co_return status;
}

void MainMenuController::setUserData(const Me &user, const QSet<QString> &excludedCompanyIds,
                                     const std::optional<QString> &preferredCompanyId)
{
    // A missing name, phone or avatar becomes an empty string, so a value left from an earlier
    // user does not survive.
    userName = user.name.value_or(QString());
    userPhone = user.phone.value_or(QString());
    userId = user.id;
    userEmail = user.email;
    userAvatarUrl = user.avatarUrl.value_or(QString());
    // Comes last, so the user's own fields are already new when the selection is resolved and its
    // observers are told.
    _selection.takeRoles(user.roles, excludedCompanyIds, preferredCompanyId);
}

void MainMenuController::ensureSelectedCompanyRole()
{
    _selection.ensureSelected();
}

// Empties the list together with the selection, so no growing areas stay on show without a company
// they belong to.
void MainMenuController::_clearSelection()
{
    growingAreas = QList<SimpleGrowingAreaModel>();
    _selection.clear();
}

QCoro::Task<> MainMenuController::saveSelectedCompany(MeRoleEntry entry)
{
    // Choosing the company that is already selected saves the choice again but reloads nothing,
    // and the list stays as it is.
    if (_selection.isSelected(entry)) {
        _selection.persist();
        co_return;
    }
    // The version goes up before the running request is cancelled, so its reply is dropped.
    _selection.bumpVersion();
    // Cancelling resumes the old request at once, before select() below. If that request noted
    // version 3, it now finds a higher one and returns without touching the list.
    _prepareCompanySwitchLoadingState();
    _selection.select(entry);
    co_await updateData();
}

// Leaves isLoading true. The caller has to lower it when its load ends, as updateData and
// _showSelectedCompanyAfterLeaving do.
void MainMenuController::_prepareCompanySwitchLoadingState()
{
    _cancelGrowingAreasRequest(QStringLiteral("company switch"));
    _recovery.hideUntilNextSuccess();
    isLoading = true;
    growingAreas = QList<SimpleGrowingAreaModel>();
}

QCoro::Task<> MainMenuController::_selectNextCompany()
{
    const auto alive = aliveGuard();
    // Resolved from the roles that remain, so the removed entry must already be out of the list,
    // as deleteCompanyFromList sees to.
    if (const std::optional<MeRoleEntry> next = _selection.resolvePreferred()) {
        MeRoleEntry chosen = *next;
        co_await saveSelectedCompany(std::move(chosen));
        if (!alive())
            co_return;
    } else {
        _clearSelection();
    }
    co_await _navigateToMainMenuIfNeeded();
}

QCoro::Task<> MainMenuController::deleteCompanyFromList(MeRoleEntry entry)
{
    // With A and B listed and A selected, removing B ends without a reload or navigation, while
    // removing A moves on to the next company. Removing the last entry clears the selection and
    // returns to the main menu.
    const QString removedId = companyIdOrEmpty(entry);
    _selection.removeRole(entry);
    if (!companyRoles.value().isEmpty()) {
        if (selectedCompanyId() == removedId)
            co_await _selectNextCompany();
        co_return;
    }
    _clearSelection();
    co_await _navigateToMainMenuIfNeeded();
}

void MainMenuController::updateCompany(const CompanyBase &company, const MeRoleEntry &entry)
{
    _selection.updateCompany(company, entry);
}

void MainMenuController::addNewCompanyRole(const MeRoleEntry &entry)
{
    _selection.addRole(entry);
}

QCoro::Task<> MainMenuController::_navigateToMainMenuIfNeeded()
{
    // Replacing the whole page stack is skipped when the main menu is already open, so the page is
    // not rebuilt for nothing.
    if (onMainMenuOrRoot())
        co_return;
    navigator()->offAllNamed(RouteName::mainMenuPage);
}

// ---------------------------------------------------------------------------------------
// Loading

QCoro::Task<> MainMenuController::ensureMainMenuDataLoaded(bool force, bool forceOnlineAfterSuccess)
{
    const auto alive = aliveGuard();
    // An unforced call joins the load in flight instead of sending the requests twice. The body
    // handed to run() is empty because the work is already under way.
    if (_mainMenuLoad && _mainMenuLoad->isRunning() && !force) {
        // The local copy keeps the shared load alive while this call waits, even if _mainMenuLoad
        // is reset or replaced meanwhile.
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
        auto loadData = [this, forceOnlineAfterSuccess] { return _loadMainMenuData(forceOnlineAfterSuccess); };
        co_await load->run(std::move(loadData));
    } catch (...) {
        // Drops the failed load so that the next call starts a new one, unless a forced load has
        // already taken its place.
        if (alive() && _mainMenuLoad == load)
            _mainMenuLoad.reset();
        throw;
    }
    // If forced load B starts while A runs, A finds B in _mainMenuLoad when it ends and changes
    // nothing; B then sets the flag and clears the pointer.
    if (!alive() || _mainMenuLoad != load)
        co_return;
    // Reached whenever the load returns normally, whatever status it met; an exception leaves the
    // flag as it was.
    _isMainMenuDataLoaded = true;
    _mainMenuLoad.reset();
}

QCoro::Task<> MainMenuController::_loadMainMenuData(bool forceOnlineAfterSuccess)
{
    const auto alive = aliveGuard();
    const MainMenuLoadStatus user = co_await fetchUserData();
    if (!alive() || user == MainMenuLoadStatus::failed)
        co_return;
    // Starts from the user's status, so a serverUnavailable from the first request skips the
    // second and goes straight to the recovery branch.
    MainMenuLoadStatus areas = user;
    if (user == MainMenuLoadStatus::success) {
        areas = co_await selectRadavivuvuFromServer();
        if (!alive())
            co_return;
    }
    if (areas == MainMenuLoadStatus::serverUnavailable) {
        _recovery.enter();
        if (forceOnlineAfterSuccess)
            isLoading = false;
        co_return;
    }
    // A failed status matches neither branch: the recovery mode and the online status stay as they
    // were.
    if (areas == MainMenuLoadStatus::success) {
        _recovery.leave();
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
    const auto alive = aliveGuard();
    // The id and the version are read right after this, before any wait, so that they belong
    // together when the reply is checked against them.
    ensureSelectedCompanyRole();
    const QString companyId = selectedCompanyId();
    const int version = _selection.version();
    // Having no company is a valid state and not an error: the list is emptied and no request is
    // sent.
    if (companyId.isEmpty()) {
        growingAreas = QList<SimpleGrowingAreaModel>();
        co_return MainMenuLoadStatus::success;
    }
    _cancelGrowingAreasRequest(QStringLiteral("restart selectRadavivuvuFromServer"));
    const CancelToken token;
    _growingAreasCancelToken = token;
    // Tells this request from later ones. If request 4 ends after request 5 has begun, the numbers
    // differ and 4 leaves the token of 5 in place.
    const quint64 request = ++_growingAreasRequest;

    const GrowingAreasRepository repository = _growingAreasRepository();
    QString requestedId = companyId;
    const auto result = co_await repository.getGrowingAreasByCompany(std::move(requestedId), token);
    if (!alive())
        co_return MainMenuLoadStatus::failed;
    if (_growingAreasRequest == request)
        _growingAreasCancelToken.reset();

    // A reply for a company that is no longer selected (or was selected again meanwhile,
    // with a newer version) must not fill the list.
    if (version != _selection.version() || companyId != selectedCompanyId())
        co_return MainMenuLoadStatus::success;
    if (result.isSuccess()) {
        growingAreas = result.value();
        co_return MainMenuLoadStatus::success;
    }
    switch (result.failure().kind()) {
    // The request was cancelled on purpose, by a restart or a company switch, so it causes neither
    // a failure notice nor the recovery mode.
    case GrowingAreaFailureKind::requestCancelled:
        co_return MainMenuLoadStatus::success;
    case GrowingAreaFailureKind::unauthorizedError:
        // The first refusal reloads the roles and tries another company. That second try passes
        // false, so another refusal ends in the overlay instead of going round again.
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
    const auto alive = aliveGuard();
    const QString noted = selectedCompanyId();
    // Keeps the refused company from being chosen again, even if the reloaded roles still list it.
    QSet<QString> excluded{forbiddenCompanyId};
    std::optional<QString> preferred = noted;
    const bool reloaded = co_await _reloadUserRolesFromServer(std::move(excluded), std::move(preferred));
    if (!alive())
        co_return MainMenuLoadStatus::failed;
    if (!reloaded) {
        showFailureOverlay();
        co_return MainMenuLoadStatus::failed;
    }
    // Another company took over, so its areas are loaded at once. With none left, the list is
    // emptied and the user is brought back to the main menu.
    if (!selectedCompanyId().isEmpty())
        co_return co_await selectRadavivuvuFromServer(false);
    growingAreas = QList<SimpleGrowingAreaModel>();
    co_await _navigateToMainMenuIfNeeded();
    co_return MainMenuLoadStatus::success;
}

// Unlike fetchUserData, this neither logs out on a forbidden reply nor catches exceptions, and it
// leaves isUserLoaded alone. False means either a failed request or a closed controller, so a
// caller checks its own guard to tell them apart.
QCoro::Task<bool> MainMenuController::_reloadUserRolesFromServer(QSet<QString> excludedCompanyIds,
                                                                 std::optional<QString> preferredCompanyId)
{
    const auto alive = aliveGuard();
    const MeRepository repository = _meRepository();
    const auto result = co_await repository.getMe();
    if (!alive() || result.isFailure())
        co_return false;
    setUserData(result.value(), excludedCompanyIds, preferredCompanyId);
    co_return true;
}

QCoro::Task<bool> MainMenuController::_probeUserAndGrowingAreas()
{
    const auto alive = aliveGuard();
    // Calls the two requests directly and not through ensureMainMenuDataLoaded, so a probe neither
    // joins a shared load nor marks the data loaded. Both must succeed for the probe to count.
    if (const MainMenuLoadStatus user = co_await fetchUserData(); user != MainMenuLoadStatus::success || !alive())
        co_return false;
    const MainMenuLoadStatus areas = co_await selectRadavivuvuFromServer();
    co_return alive() && areas == MainMenuLoadStatus::success;
}

QCoro::Task<> MainMenuController::retryMainMenuServerRequest()
{
    const auto alive = aliveGuard();
    // Leaves the recovery mode before trying; if the server is still unavailable,
    // _loadMainMenuData enters it again.
    _recovery.leave();
    growingAreas = QList<SimpleGrowingAreaModel>();
    isLoading = true;
    co_await ensureMainMenuDataLoaded(true, true);
    if (alive())
        isLoading = false;
}

// ---------------------------------------------------------------------------------------
// Reload triggers and list edits

QCoro::Task<> MainMenuController::reloadPage()
{
    // Leaves isLoading alone, so the present content stays up during the reload, unlike in
    // requestForNewWarmhouse.
    co_await ensureMainMenuDataLoaded(true);
}

QCoro::Task<> MainMenuController::requestForNewWarmhouse()
{
    const auto alive = aliveGuard();
    isLoading = true;
    co_await ensureMainMenuDataLoaded(true);
    if (alive())
        isLoading = false;
}

QCoro::Task<> MainMenuController::fetchAllData()
{
    const auto alive = aliveGuard();
    const bool online = co_await NetworkStatusProbe::hasUsableInternet();
    if (!alive())
        co_return;
    NetworkStatusGetter::setOnlineStatus(online);
    // Offline, the loaded data is kept and no request is made.
    if (online)
        co_await ensureMainMenuDataLoaded(true);
}

QCoro::Task<> MainMenuController::updateData()
{
    const auto alive = aliveGuard();
    closeDrawer();
    const bool online = co_await NetworkStatusProbe::hasUsableInternet();
    if (!alive())
        co_return;
    NetworkStatusGetter::setOnlineStatus(online);
    // Online, the user and roles are fetched again along with the areas. Offline, the areas alone
    // are requested, for the company already selected.
    if (online)
        co_await ensureMainMenuDataLoaded(true, true);
    else
        co_await selectRadavivuvuFromServer();
    // Also ends the loading state that _prepareCompanySwitchLoadingState began for a company
    // switch.
    if (alive())
        isLoading = false;
}

QCoro::Task<> MainMenuController::handleMainMenuPageOpened()
{
    const auto alive = aliveGuard();
    // Reads and clears the mark in one step, so one mark forces one refresh: the next opening
    // finds false and returns early if the data is loaded.
    const bool refresh = std::exchange(_needsRefreshOnNextPageOpen, false);
    if (!refresh && _isMainMenuDataLoaded)
        co_return;
    isLoading = true;
    // Without a mark this joins a load that is still running, such as the one from start-up; with
    // a mark it forces a new one.
    co_await ensureMainMenuDataLoaded(refresh);
    if (alive())
        isLoading = false;
}

void MainMenuController::updateGrowingArea(const SimpleGrowingAreaModel &model)
{
    // Edits a copy and assigns it back, because observers of the property are notified by an
    // assignment. An unknown id changes nothing.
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
    // Removes whatever entries carry the id, and an id that is not in the list leaves it as it
    // was.
    areas.removeIf([&](const SimpleGrowingAreaModel &area) { return area.id == growingAreaId; });
    growingAreas = areas;
}

// ---------------------------------------------------------------------------------------
// Access checks

bool MainMenuController::hasAccessToThisFunctionality() const
{
    // With no company selected the answer is false.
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
    // Without a selected company there is no role to name, so no dialog appears and the refusal
    // stays silent.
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
    // The dialog builder captures this copy, so it does not depend on how long the caller's string
    // lives.
    const QString type = *roleType;
    showKitDialog([type] { return new NoAccessForThisRole(type); });
}

// ---------------------------------------------------------------------------------------
// Leaving a company

void MainMenuController::leaveCompany(const MeRoleEntry &entry)
{
    // The builder must not rely on a bare this: the session end deletes the controller, and the
    // QPointer then turns null, so no dialog is made.
    QPointer guard(this);
    _leaving.setDialog(showKitDialog([guard, entry]() -> DialogFrame * {
        return guard ? new LeaveCompanyDialog(*guard, entry) : nullptr;
    }));
}

void MainMenuController::_goBackAfterLeaveSuccessIfNeeded()
{
    if (onMainMenuOrRoot()) {
        // The null check is needed here because onMainMenuOrRoot is also true without a navigator.
        qCInfo(lcMainMenu) << "[LeaveCompany][Navigation] staying on" << (navigator() ? navigator()->currentRoute() : QString());
        return;
    }
    const QString page = navigator()->currentRoute();
    qCInfo(lcMainMenu) << "[LeaveCompany][Navigation] going back from" << page;
    // The page, not a notice of an earlier try that may still stand over it.
    navigator()->closePage(page);
}

QCoro::Task<> MainMenuController::_showSelectedCompanyAfterLeaving()
{
    const auto alive = aliveGuard();
    if (selectedCompanyId().isEmpty()) {
        growingAreas = QList<SimpleGrowingAreaModel>();
        isLoading = false;
        co_return;
    }
    _prepareCompanySwitchLoadingState();
    // Requests the areas alone, without fetching the user again.
    const MainMenuLoadStatus status = co_await selectRadavivuvuFromServer();
    if (!alive())
        co_return;
    // selectRadavivuvuFromServer merely reports the status. Outside _loadMainMenuData, the caller
    // has to start the recovery mode itself.
    if (status == MainMenuLoadStatus::serverUnavailable)
        _recovery.enter();
    isLoading = false;
}
