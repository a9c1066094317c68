/*
 * Composes the main menu's dialogs about companies and roles from translated texts and button
 * callbacks. Local helpers prepare the parameters or the header, and each constructor passes them
 * to a shared dialog base that does the rest. The leave and delete dialogs take their busy state
 * once from those parameters and then follow it through an effect. The invitation dialog also
 * prepares the company name for display, because that text comes from outside.
 */
#include "main_menu/presentation/role/pop_up/role_dialogs.h"

#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/utils/translation_lookup.h"
#include "common/widgets/text/styled_label.h"
#include "main_menu/application/main_menu_controller.h"
#include "main_menu/main_menu_log.h"
#include "main_menu/models/role_company.h"
#include "main_menu/models/role_type.h"
#include "platform/async/launch.h"
#include "platform/text/outside_text.h"
#include "platform/translations/translations.h"


namespace {

// Both placeholders are passed on each call; one that the caller leaves out is filled with an
// empty string.
QString text(const char *key, const QString &orgName = {}, const QString &roleTitle = {})
{
    return translate(QString::fromLatin1(key), {{QStringLiteral("ORG_NAME"), orgName}, {QStringLiteral("ROLE_TITLE"), roleTitle}});
}

// The confirm callback keeps its own copy of the entry, because the reference ends with the caller
// while the dialog stays open. Confirming starts the request without closing the dialog here,
// which leaves it on screen to show the busy state.
TwoButtonDialogParams leaveParams(MainMenuController &controller, const MeRoleEntry &entry)
{
    QPointer<MainMenuController> guard(&controller);
    return {
        .onCancel = [guard] {
            // The request is cancelled before the dialog goes; if the controller no longer exists,
            // the dialog still closes.
            if (guard)
                guard->cancelLeaveCompanyRequest();
            DialogFrame::closeTopmostRoute();
        },
        .onConfirm = [guard, entry] {
            if (guard)
                launch(guard->leaveCompanyRequest(entry), QStringLiteral("leave company"));
        },
        .cancelLabel = text("cancellation"),
        .confirmLabel = text("logout_button"),
        .title = text("leave_organization") + u'?',
        .description = text("leave_organization_description", roleCompanyName(entry), RoleType::title(entry.type)),
        .isLoading = controller.isPopUpRequest.value(),
    };
}

// Callbacks are copied out of actions, which does not outlive the constructor. Cancel may be left
// empty, and the button then just closes the dialog. A busy property that was never bound counts
// as not busy. Closing after the deletion is left to deleteCompany, as nothing here does it.
TwoButtonDialogParams deleteParams(const MeRoleEntry &entry, const DeleteCompanyDialog::Actions &actions)
{
    const QString name = roleCompanyName(entry);
    auto cancel = actions.cancel;
    return {
        .onCancel = [cancel] {
            if (cancel)
                cancel();
            DialogFrame::closeTopmostRoute();
        },
        .onConfirm = actions.deleteCompany,
        .cancelLabel = text("cancellation"),
        .confirmLabel = text("delete"),
        .title = text("confirm_delete_organization", name),
        .description = text("confirm_delete_organization_description", name),
        .isLoading = actions.busy.isValid() && actions.busy.value(),
    };
}

OneButtonDialogParams closingButton()
{
    return {.onPressed = [] { DialogFrame::closeTopmostRoute(); }, .buttonLabel = text("go")};
}

QWidget *inviteHeader(InviteRoleDialog::Role role, const QString &companyName)
{
    // There is no default branch, so a compiler can warn when a role is added. Expert leaves the
    // switch for the last return, which gives every path a header.
    switch (role) {
    case InviteRoleDialog::Role::admin:
        return new CustomDialogHeaderText(text("invite_admin_title"), text("invite_admin_description_full", companyName));
    case InviteRoleDialog::Role::employee:
        return new CustomDialogHeaderText(text("invite_employee_title"), text("invite_employee_message", companyName));
    case InviteRoleDialog::Role::expert:
        break;
    }
    return new CustomDialogHeaderText(text("invite_expert_title"), text("invite_expert_description_full", companyName));
}

QWidget *noAccessHeader(const QString &roleType)
{
    const QString title = RoleType::title(roleType);
    qCInfo(lcMainMenu).noquote() << "NoAccessForThisRole build ROLE_TITLE " + title;
    return new CustomDialogHeaderText(text("no_access_for_this_role_title"),
                                      text("no_access_for_this_role_descrption", {}, title));
}

} // namespace

// leaveParams supplies the first busy state and the effect passes on later changes. Being a
// member, the effect is set up after the base class, so setLoading acts on a constructed dialog.
LeaveCompanyDialog::LeaveCompanyDialog(MainMenuController &controller, const MeRoleEntry &entry, QWidget *parent)
    : RedButtonCustomDialog(leaveParams(controller, entry), parent)
    , _busy(this, [this, &controller] { setLoading(controller.isPopUpRequest.value()); })
{
}

// The effect takes its own copy of the bindable, since actions ends with the constructor. The copy
// still refers to the owner's property, not to a snapshot of its value.
DeleteCompanyDialog::DeleteCompanyDialog(const MeRoleEntry &entry, Actions actions, QWidget *parent)
    : RedButtonCustomDialog(deleteParams(entry, actions), parent)
    , _busy(this, [this, busy = actions.busy] {
        if (busy.isValid())
            setLoading(busy.value());
    })
{
}

InviteRoleDialog::InviteRoleDialog(Role role, const QString &companyName, QWidget *parent)
    : OneButtonCustomDialogWithWhiteButton(closingButton(), inviteHeader(role, companyName), parent)
{
}

std::optional<InviteRoleDialog::Role> InviteRoleDialog::roleOf(const QString &roleType)
{
    // Normalised first, so one exact comparison per role is enough.
    const QString role = RoleType::normalized(roleType);
    if (role == RolesConst::admin)
        return Role::admin;
    if (role == RolesConst::employee)
        return Role::employee;
    if (role == RolesConst::expert)
        return Role::expert;
    return std::nullopt;
}

NoAccessForThisRole::NoAccessForThisRole(const QString &roleType, QWidget *parent)
    : OneButtonCustomDialogWithWhiteButton(closingButton(), noAccessHeader(roleType), parent)
{
}

// Takes the isolating marks off, shortens and breaks the bare name, then puts the marks back.
// Cutting the marked text directly would lose the closing mark, and the name could then affect the
// order of the words after it.
QString AcceptInvitationDialog::shownCompanyName(const QString &companyName)
{
    const QString whole = OutsideText::isolated(companyName);
    QString name = whole.mid(1, whole.size() - 2); // within the isolate's two marks
    // Lengths count UTF-16 units. A name of 60 stays whole; one of 61 is cut to 59 plus the
    // ellipsis, 60 again.
    if (name.size() > shownNameLength) {
        qsizetype kept = shownNameLength - 1;
        // If the last kept unit opens a surrogate pair, its other half lies beyond the cut, so 58
        // units are kept instead of 59.
        if (name.at(kept - 1).isHighSurrogate())
            --kept; // not half a character
        // Trimming drops a space left at the cut, so the ellipsis follows the last word directly.
        name = name.left(kept).trimmed() + QChar(0x2026);
    }
    // The question breaks its lines between words only: a word longer than a line of the
    // narrowest dialog may break after every breakRun characters as well.
    QString shown;
    // Room for the name, its possible breaks and the two marks: 60 units need at most 60 + 3 + 2 =
    // 65.
    shown.reserve(name.size() + name.size() / breakRun + 2);
    shown += whole.front();
    int run = 0;
    for (const QChar c : std::as_const(name)) {
        if (c.isSpace()) {
            // Spaces already allow a line break, so the count starts again with each word.
            run = 0;
        } else if (!c.isLowSurrogate()) {
            // The break is added when the next character arrives, not after the sixteenth: a word
            // of 16 gets none, one of 40 gets two, after 16 and after 32. Low surrogates skip this
            // block, so a pair counts once and is not split.
            if (run == breakRun) {
                shown += QChar(0x200B); // zero width space: a place to break
                run = 0;
            }
            ++run;
        }
        shown += c;
    }
    shown += whole.back();
    return shown;
}

// The dialog changes nothing itself: the answer reaches the caller through the two callbacks, with
// declining tied to the cancel button.
AcceptInvitationDialog::AcceptInvitationDialog(const QString &companyName, const QString &roleType,
                                               std::function<void()> onAccept, std::function<void()> onDecline,
                                               QWidget *parent)
    : CustomDialog({.onCancel = std::move(onDecline),
                    .onConfirm = std::move(onAccept),
                    .cancelLabel = text("cancellation"),
                    .confirmLabel = text("accept_invitation_button"),
                    .title = text("accept_invitation_title"),
                    // The name is the link's own text: nothing has checked it before joining, the
                    // sentence says so, and the name is isolated so it cannot reorder the sentence.
                    .description = text("accept_invitation_description", shownCompanyName(companyName),
                                        RoleType::title(roleType))},
                   parent)
{
    // A long name is cut so that the sentence saying it is not checked stays in view; the
    // whole name is a pointer's rest away.
    const QString whole = OutsideText::isolated(companyName);
    // The same length test as in shownCompanyName, without the two marks, so the tooltip is set
    // exactly when the name was cut. The tooltip keeps the marks, as it shows the same outside
    // text.
    if (whole.size() - 2 > shownNameLength) {
        if (auto *header = findChild<CustomDialogHeaderText *>())
            header->description()->setToolTip(whole);
    }
}
