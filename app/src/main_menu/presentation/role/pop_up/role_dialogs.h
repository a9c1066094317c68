#pragma once

#include "common/models/company_user_model.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "platform/state/effect.h"

#include <QBindable>

#include <functional>

class MainMenuController;

// Asks before the user leaves a company; the red button runs the leave request and shows
// it is busy while the request runs. The cross and a tap outside close the dialog without
// cancelling the request.
class LeaveCompanyDialog : public RedButtonCustomDialog {
    Q_OBJECT
public:
    LeaveCompanyDialog(MainMenuController &controller, const MeRoleEntry &entry, QWidget *parent = nullptr);

private:
    Effect _busy;
};

// Asks the owner before a company is deleted; the actions belong to the company pages.
class DeleteCompanyDialog : public RedButtonCustomDialog {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> cancel;
        std::function<void()> deleteCompany;
        // The deletion request runs.
        QBindable<bool> busy;
    };
    DeleteCompanyDialog(const MeRoleEntry &entry, Actions actions, QWidget *parent = nullptr);

private:
    Effect _busy;
};

// Welcomes the user to the company an accepted invitation joined, for the role it gave.
class InviteRoleDialog : public OneButtonCustomDialogWithWhiteButton {
    Q_OBJECT
public:
    enum class Role { admin, employee, expert };
    InviteRoleDialog(Role role, const QString &companyName, QWidget *parent = nullptr);

    // The dialog of a role as the link or the backend wrote it (any case and spacing);
    // none for any other role.
    static std::optional<Role> roleOf(const QString &roleType);
};

// Tells the user that their role cannot use a function.
class NoAccessForThisRole : public OneButtonCustomDialogWithWhiteButton {
    Q_OBJECT
public:
    explicit NoAccessForThisRole(const QString &roleType, QWidget *parent = nullptr);
};

// Asks before an invitation is accepted: which company, as the link names it, and which
// role. The link is outside input; nothing changes until the user agrees.
class AcceptInvitationDialog : public CustomDialog {
    Q_OBJECT
public:
    AcceptInvitationDialog(const QString &companyName, const QString &roleType, std::function<void()> onAccept,
                           std::function<void()> onDecline, QWidget *parent = nullptr);

    // The name as the question shows it: isolated, cut with an ellipsis after
    // shownNameLength characters (the whole name is the question's tooltip then), and free
    // to break inside a word of more than breakRun characters.
    static QString shownCompanyName(const QString &companyName);
    static constexpr qsizetype shownNameLength = 60;
    static constexpr int breakRun = 16;
};
