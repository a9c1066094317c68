#pragma once

#include "common/pop_ups/dialog_frame.h"
#include "platform/async/retry.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class ClockTimer;
class DonePurpleButton;
class RoleCards;
class StyledLabel;
class QStackedLayout;

// The invitation dialog: the user picks the future member's role and presses the button;
// an invitation is created, its link put into a ready message on the clipboard, and a green
// badge confirms it for 4 s. Each press creates a new invitation. Neither the invitation's
// id nor the link is ever logged.
class AddEmployeeDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds copiedBadgeTime{4000};

    AddEmployeeDialog(QString companyId, QString companyName, RetryOptions retryOptions = {}, QWidget *parent = nullptr);
    ~AddEmployeeDialog() override;

    std::optional<QString> selectedRole() const { return _selectedRole; }
    bool isLoading() const { return _loading; }
    bool showsCopied() const { return _showCopied; }
    bool linkCopied() const { return _linkCopied; }
    RoleCards *roleCards() const { return _cards; }
    DonePurpleButton *copyButton() const { return _button; }
    QWidget *copiedBadge() const { return _badge; }
    StyledLabel *hint() const { return _hint; }

    void selectRole(const QString &role);
    void createInviteAndCopyLink();

private:
    struct Request {
        QString companyId;
        QString companyName;
        QString role;
        RetryOptions retryOptions;
    };
    static QCoro::Task<> run(QPointer<AddEmployeeDialog> self, Request request);
    void showEvent(QShowEvent *event) override;
    void render();
    void finishCopy();

    QString _companyId;
    QString _companyName;
    RetryOptions _retryOptions;
    std::optional<QString> _selectedRole;
    bool _loading = false;
    bool _showCopied = false;
    bool _linkCopied = false;
    std::unique_ptr<ClockTimer> _copiedTimer;
    RoleCards *_cards;
    DonePurpleButton *_button;
    QWidget *_badge;
    StyledLabel *_badgeLabel;
    QStackedLayout *_action;
    StyledLabel *_hint;
};

// Opens the invitation dialog for a company; completes when it is closed.
QCoro::Task<> showAddEmployeeDialog(QString companyId, QString companyName);
