#pragma once

#include "common/models/company_user_model.h"
#include "main_menu/models/invitation_payload.h"
#include "platform/async/retry.h"
#include "platform/controllers/controller.h"

#include <QCoroTask>
#include <QProperty>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

class MainMenuController;

// Turns an invitation link into a membership: holds the invitation until a user is signed
// in and the main menu has loaded, asks the user, accepts it at the backend, refreshes the
// tokens, reloads the roles, finds the role the invitation added and welcomes the user in
// it; when that dialog closes, the main menu switches to the new company. Lives for the
// whole session.
class DeepLinkController : public Controller {
    Q_OBJECT
public:
    explicit DeepLinkController(RetryOptions retryOptions = {});
    ~DeepLinkController() override;

    // Link data that arrived before the controller existed; taken once at its start.
    static std::optional<QVariantMap> &pendingDeepLinkData();

    void handleDeepLink(const QVariantMap &linkData);
    void processPendingInviteIfPossible();
    QCoro::Task<> completeAcceptedInviteFlow();

    const std::optional<InvitationPayload> &pendingInvite() const { return _pendingInvite; }
    const std::optional<MeRoleEntry> &acceptedInviteTargetRole() const { return _acceptedInviteTargetRole; }
    bool isProcessingInvite() const { return _isProcessingInvite; }

    // The role the invitation added: among the reloaded roles of the invited type, a new
    // one named like the link's company, else the only new one, else the only one of that
    // type named like it, else the first new one.
    static std::optional<MeRoleEntry> resolveAcceptedInviteRole(const InvitationPayload &payload,
                                                                const QSet<QString> &previousRoleKeys,
                                                                const QList<MeRoleEntry> &roles);
    // Type (trimmed, lower-cased) "|" company id.
    static QString buildRoleKey(const MeRoleEntry &entry);

signals:
    // A flow has ended, in any way (for tests and for the pages that wait on it).
    void inviteProcessed();

protected:
    void onInit() override;
    void onClose() override;

private:
    QCoro::Task<> _process(InvitationPayload payload);
    QCoro::Task<> _showInvitation(InvitationPayload payload);
    QCoro::Task<bool> _askToAccept(InvitationPayload payload);
    QCoro::Task<> _prepareAcceptedInviteTargetRole(InvitationPayload payload, QSet<QString> previousRoleKeys);
    void _openInvitationDialog(const InvitationPayload &payload);
    void _bindMainMenuLoadingListener();
    bool _isMainMenuReady() const;
    MainMenuController *_mainMenu() const;

    RetryOptions _retryOptions;
    std::optional<InvitationPayload> _pendingInvite;
    std::optional<MeRoleEntry> _acceptedInviteTargetRole;
    std::optional<QString> _lastProcessedInvitationId;
    bool _isProcessingInvite = false;
    std::optional<QPropertyNotifier> _mainMenuLoadingWorker;
};
