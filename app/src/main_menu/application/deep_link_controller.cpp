/*
 * Holds one invitation in a slot and retries it from several sides: when a link comes, when the
 * main menu's loading flag changes and when a flow ends. Once a token and a loaded menu are there,
 * _process() runs a single flow at a time: question, acceptance, token refresh, role reload,
 * welcome. The role found travels in _acceptedInviteTargetRole to completeAcceptedInviteFlow(),
 * which normally starts from the welcome dialog's closed signal, so _process() does not wait for
 * it. Coroutines that use members after a wait check first that the controller is still alive.
 */
#include "main_menu/application/deep_link_controller.h"

#include "common/session/app_session.h"
#include "common/data/api_client.h"
#include "common/domain/invitations/invitations_repository.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/main_menu_log.h"
#include "main_menu/models/role_company.h"
#include "main_menu/models/role_type.h"
#include "main_menu/presentation/role/pop_up/role_dialogs.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/text/outside_text.h"

#include <memory>

namespace {

// Decisions are logged with the role and the company; never the invitation id or the link.
// Both come from the link, so they are written as OutsideText shows them.
void logStep(const QString &step, const InvitationPayload *payload = nullptr, const QString &outcome = {})
{
    QString line = QStringLiteral("[Invite][DeepLinkController] ") + step;
    if (payload)
        line += QStringLiteral(" role=") + OutsideText::forLog(payload->role) + QStringLiteral(" company=")
            + OutsideText::forLog(payload->company);
    if (!outcome.isEmpty())
        line += QStringLiteral(" outcome=") + outcome;
    qCInfo(lcMainMenu).noquote() << line;
}

// Lets names be compared without regard to case or outer spaces: " Green Farm " and "green farm"
// become equal.
QString normalizeCompanyName(const QString &name)
{
    return name.trimmed().toLower();
}

// Gives an entry only when exactly one matches; two companies of the same name give none, and the
// caller goes on to its next rule. wantedName must be normalized already. An empty name is turned
// away first, since it would match an entry whose company name is empty.
std::optional<MeRoleEntry> findSingleByCompanyName(const QList<MeRoleEntry> &roles, const QString &wantedName)
{
    if (wantedName.isEmpty())
        return std::nullopt;
    std::optional<MeRoleEntry> found;
    int matches = 0;
    for (const MeRoleEntry &entry : roles) {
        if (normalizeCompanyName(roleCompanyName(entry)) == wantedName) {
            ++matches;
            found = entry;
        }
    }
    return matches == 1 ? found : std::nullopt;
}

} // namespace

DeepLinkController::DeepLinkController(RetryOptions retryOptions)
    : _retryOptions(std::move(retryOptions))
{
}

DeepLinkController::~DeepLinkController() = default;

std::optional<QVariantMap> &DeepLinkController::pendingDeepLinkData()
{
    // Created on first use, so link data can be stored here before any controller exists.
    static std::optional<QVariantMap> slot;
    return slot;
}

void DeepLinkController::onInit()
{
    _bindMainMenuLoadingListener();
    // The slot is emptied before the data is handled, so a controller started later does not take
    // the same link again.
    if (std::optional<QVariantMap> data = std::exchange(pendingDeepLinkData(), std::nullopt))
        handleDeepLink(*data);
}

void DeepLinkController::onClose()
{
    // Dropping the notifier ends the calls from the main menu's loading flag.
    _mainMenuLoadingWorker.reset();
}

MainMenuController *DeepLinkController::_mainMenu() const
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    return registry.isRegistered<MainMenuController>() ? registry.find<MainMenuController>() : nullptr;
}

void DeepLinkController::_bindMainMenuLoadingListener()
{
    // Called at start and on each processing attempt, because the main menu may be registered
    // later than this controller. An existing binding is kept; once the menu is destroyed the
    // worker is reset, and the next call can bind to a new one.
    if (_mainMenuLoadingWorker)
        return;
    MainMenuController *mainMenu = _mainMenu();
    if (!mainMenu)
        return;
    QPointer guard(this);
    // Fires when loading starts as well as when it ends; the start is filtered out by
    // _isMainMenuReady().
    _mainMenuLoadingWorker = mainMenu->isLoading.addNotifier([guard] {
        if (guard && !guard->isClosed())
            guard->processPendingInviteIfPossible();
    });
    // A main menu that goes away takes its property with it.
    connect(mainMenu, &QObject::destroyed, this, [this] { _mainMenuLoadingWorker.reset(); });
}

bool DeepLinkController::_isMainMenuReady() const
{
    const MainMenuController *mainMenu = _mainMenu();
    return mainMenu && !mainMenu->isClosed() && !mainMenu->isLoading.value();
}

void DeepLinkController::handleDeepLink(const QVariantMap &linkData)
{
    std::optional<InvitationPayload> payload = InvitationPayload::fromLinkData(linkData);
    if (!payload) {
        logStep(QStringLiteral("link dropped"));
        return;
    }
    // There is one slot: a newer link replaces an invitation still waiting. During a running flow
    // it stays here until _process() ends.
    _pendingInvite = std::move(payload);
    logStep(QStringLiteral("pending"), &*_pendingInvite);
    processPendingInviteIfPossible();
}

void DeepLinkController::processPendingInviteIfPossible()
{
    _bindMainMenuLoadingListener();
    if (!_pendingInvite || _isProcessingInvite)
        return;
    // The invitation stays pending on this return, so a later attempt can still take it.
    if (AppSession::sessionAuthToken().isEmpty() || !_isMainMenuReady())
        return;
    // The same link delivered twice in a row runs once: after "A" was taken, another "A" stops
    // here, while "B" goes on.
    if (_pendingInvite->invitationId == _lastProcessedInvitationId)
        return;
    // A QCoro task starts running as soon as it is called, so the flag, the remembered id and the
    // emptied slot must all be in place before _process() is entered.
    _isProcessingInvite = true;
    _lastProcessedInvitationId = _pendingInvite->invitationId;
    InvitationPayload payload = *std::exchange(_pendingInvite, std::nullopt);
    launch(_process(std::move(payload)), QStringLiteral("invitation"));
}

QCoro::Task<> DeepLinkController::_process(InvitationPayload payload)
{
    const auto alive = aliveGuard();
    // An exception must not skip the lines below: with _isProcessingInvite left set, no later
    // invitation would start.
    try {
        co_await _showInvitation(std::move(payload));
    } catch (const std::exception &error) {
        logStep(QStringLiteral("flow ended"), nullptr, QString::fromUtf8(error.what()));
    }
    if (!alive())
        co_return;
    _isProcessingInvite = false;
    emit inviteProcessed();
    // Takes up a link that came during the flow. The flag has to be cleared before this, or the
    // call would return at once.
    if (_pendingInvite)
        processPendingInviteIfPossible();
}

// The payload is taken by value, as the coroutine's frame needs its own copy across the wait.
QCoro::Task<bool> DeepLinkController::_askToAccept(InvitationPayload payload)
{
    // Shared between this coroutine and the dialog's callback, so the flag stays valid whichever
    // of them goes first. It starts as false, so closing the dialog in any way but accepting
    // counts as declining.
    auto accepted = std::make_shared<bool>(false);
    const QString company = payload.company;
    const QString role = payload.role;
    QPointer<OverlayEntry> dialog = showKitDialog([accepted, company, role]() -> DialogFrame * {
        return new AcceptInvitationDialog(
            company, role,
            [accepted] {
                *accepted = true;
                // The answer is stored before the close, because closing ends the wait below.
                DialogFrame::closeTopmostRoute();
            },
            [] { DialogFrame::closeTopmostRoute(); });
    });
    if (!dialog)
        co_return false;
    PendingResult closed = dialog->result();
    co_await closed;
    co_return *accepted;
}

QCoro::Task<> DeepLinkController::_showInvitation(InvitationPayload payload)
{
    const auto alive = aliveGuard();
    // Must be recorded before the invitation is accepted; the reloaded roles are compared with it
    // to find the new one. Without a main menu it stays empty, and then each reloaded role counts
    // as new.
    QSet<QString> previousRoleKeys;
    if (MainMenuController *mainMenu = _mainMenu()) {
        for (const MeRoleEntry &entry : mainMenu->companyRoles.value())
            previousRoleKeys.insert(buildRoleKey(entry));
    }
    // The link comes from outside: nothing is accepted before the user agrees.
    const bool agreed = co_await _askToAccept(payload);
    if (!alive())
        co_return;
    if (!agreed) {
        logStep(QStringLiteral("declined"), &payload);
        co_return;
    }
    const InvitationsRepository repository(InvitationsProvider(ApiClient::instance().httpClient(), _retryOptions));
    // A copy is moved into the request, since the payload is still needed for the log, the role
    // search and the welcome.
    QString invitationId = payload.invitationId;
    const auto accepted = co_await repository.acceptInvite(std::move(invitationId));
    if (!alive())
        co_return;
    if (accepted.isFailure()) {
        logStep(QStringLiteral("accept"), &payload, QStringLiteral("failed"));
        showAnimatedContainer(false);
        co_return;
    }
    const bool refreshed = co_await ApiClient::instance().refreshNow();
    if (!alive())
        co_return;
    // The invitation is accepted at the backend by now, but without a refresh the roles are not
    // reloaded and no welcome opens.
    if (!refreshed) {
        logStep(QStringLiteral("token refresh"), &payload, QStringLiteral("failed"));
        showAnimatedContainer(false);
        co_return;
    }
    co_await _prepareAcceptedInviteTargetRole(payload, std::move(previousRoleKeys));
    if (!alive())
        co_return;
    _openInvitationDialog(payload);
}

QCoro::Task<> DeepLinkController::_prepareAcceptedInviteTargetRole(InvitationPayload payload,
                                                                   QSet<QString> previousRoleKeys)
{
    const auto alive = aliveGuard();
    // Cleared first, so that a failed load below cannot leave the role of an earlier invitation as
    // the target.
    _acceptedInviteTargetRole.reset();
    MainMenuController *mainMenu = _mainMenu();
    if (!mainMenu)
        co_return;
    // alive() speaks only for this controller; the main menu can go away separately during the
    // load and needs its own weak pointer.
    QPointer<MainMenuController> menu(mainMenu);
    const MainMenuLoadStatus status = co_await mainMenu->fetchUserData();
    // On these returns the target stays empty, and completeAcceptedInviteFlow() loads everything
    // again instead of switching.
    if (!alive() || !menu || menu->isClosed() || status != MainMenuLoadStatus::success)
        co_return;
    _acceptedInviteTargetRole = resolveAcceptedInviteRole(payload, previousRoleKeys, menu->companyRoles.value());
    logStep(QStringLiteral("target role"), &payload, _acceptedInviteTargetRole ? QStringLiteral("found") : QStringLiteral("none"));
}

void DeepLinkController::_openInvitationDialog(const InvitationPayload &payload)
{
    const std::optional<InviteRoleDialog::Role> role = InviteRoleDialog::roleOf(payload.role);
    if (!role) {
        // A role this version has no welcome for still joins its company.
        logStep(QStringLiteral("no dialog for role"), &payload);
        launch(completeAcceptedInviteFlow(), QStringLiteral("accepted invitation"));
        return;
    }
    // Named as the backend reports the company, once it does; the link's text otherwise.
    const QString company = OutsideText::isolated(_acceptedInviteTargetRole && _acceptedInviteTargetRole->companyBase
                                                      ? _acceptedInviteTargetRole->companyBase->name
                                                      : payload.company);
    const InviteRoleDialog::Role shown = *role;
    OverlayEntry *dialog = showKitDialog([shown, company] { return new InviteRoleDialog(shown, company); });
    if (!dialog) {
        // Without a dialog no closed signal will come, so the last step starts right away.
        launch(completeAcceptedInviteFlow(), QStringLiteral("accepted invitation"));
        return;
    }
    // The closed signal may arrive after this controller was closed; the flow is then not started.
    QPointer guard(this);
    connect(dialog, &OverlayEntry::closed, this, [guard] {
        if (guard && !guard->isClosed())
            launch(guard->completeAcceptedInviteFlow(), QStringLiteral("accepted invitation"));
    });
}

QCoro::Task<> DeepLinkController::completeAcceptedInviteFlow()
{
    const auto alive = aliveGuard();
    MainMenuController *mainMenu = _mainMenu();
    if (!mainMenu || !AppSession::sessionRegistrationFinished() || AppSession::sessionAuthToken().isEmpty())
        co_return;
    // Taken out before the wait, so one accepted invitation switches the company once.
    const std::optional<MeRoleEntry> target = std::exchange(_acceptedInviteTargetRole, std::nullopt);
    QPointer<MainMenuController> menu(mainMenu);
    if (target) {
        MeRoleEntry entry = *target;
        co_await mainMenu->saveSelectedCompany(std::move(entry));
    } else {
        // With no role found there is nothing to select by hand, so the main menu reloads its
        // data.
        co_await mainMenu->fetchAllData();
    }
    if (!alive())
        co_return;
    Navigator *navigator = Navigator::instance();
    if (!navigator)
        co_return;
    const QString route = navigator->currentRoute();
    // A user already on the main menu or the root stays on that page.
    if (route != RouteName::mainMenuPage && route != RouteName::root)
        navigator->offAllNamed(RouteName::mainMenuPage);
}

QString DeepLinkController::buildRoleKey(const MeRoleEntry &entry)
{
    // The type belongs to the key, so a second role in a known company counts as new: "employee|7"
    // does not cover "expert|7".
    return RoleType::normalized(entry.type) + u'|' + (entry.companyBase ? entry.companyBase->id : QString());
}

std::optional<MeRoleEntry> DeepLinkController::resolveAcceptedInviteRole(const InvitationPayload &payload,
                                                                          const QSet<QString> &previousRoleKeys,
                                                                          const QList<MeRoleEntry> &roles)
{
    const QString wantedType = RoleType::normalized(payload.role);
    const QString wantedName = normalizeCompanyName(payload.company);
    QList<MeRoleEntry> sameType;
    QList<MeRoleEntry> newRoles;
    // Example: an invitation as expert to "Hill", with "expert|1" known before. If the reload
    // lists expert 1 "Hill" and expert 2 "Valley", sameType holds both and newRoles only 2; no new
    // role has the name, so the single new one, 2, is returned ahead of the old namesake.
    for (const MeRoleEntry &entry : roles) {
        if (!entry.companyBase || entry.companyBase->id.isEmpty() || RoleType::normalized(entry.type) != wantedType)
            continue;
        sameType << entry;
        if (!previousRoleKeys.contains(buildRoleKey(entry)))
            newRoles << entry;
    }
    if (const auto single = findSingleByCompanyName(newRoles, wantedName))
        return single;
    if (newRoles.size() == 1)
        return newRoles.first();
    // Covers an invitation to a role the user already held: nothing is new then, but the name can
    // still point to one entry.
    if (const auto single = findSingleByCompanyName(sameType, wantedName))
        return single;
    // Several new roles and no unique name: the first in the order of the list is taken.
    if (!newRoles.isEmpty())
        return newRoles.first();
    return std::nullopt;
}
