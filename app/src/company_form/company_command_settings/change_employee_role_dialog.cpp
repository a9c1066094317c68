/*
 * Changes a member's role through the staff page's controller. A press on the button leads from
 * `submit()` to the static coroutine `run`, which awaits the controller and then, if the dialog
 * still exists, either emits `roleChanged` or unlocks the dialog for another try. `_submitting`
 * marks the time in between, when closing, picking a card and pressing again are refused.
 * `showChangeEmployeeRoleDialog` opens the dialog, closes it on `roleChanged`, and keeps the
 * member's id set in the controller meanwhile.
 */
#include "company_form/company_command_settings/change_employee_role_dialog.h"

#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/role_cards.h"
#include "company_form/company_command_settings/staff_rules.h"
#include "platform/async/launch.h"
#include "platform/navigation/pending_result.h"
#include "platform/overlay/overlay_entry.h"
#include "platform/translations/translations.h"

#include <QVBoxLayout>

namespace {

// Trimming serves the blank test alone: a name of two spaces gives the email, while " Ann " is
// returned with its spaces. Without a user the result is empty.
QString userNameOf(const RoleCompanyEntry &member)
{
    if (!member.user)
        return {};
    const QString name = member.user->name.value_or(QString());
    return name.trimmed().isEmpty() ? member.user->email : name;
}

} // namespace

ChangeEmployeeRoleDialog::ChangeEmployeeRoleDialog(CompanyCommandPageController &staff, QString companyId,
                                                   RoleCompanyEntry member, QWidget *parent)
    : DialogFrame(Options{.width = 550,
                          .onClose =
                              [this] {
                                  // Ignored during a request, so this way of closing cannot take
                                  // the dialog away before the answer is shown.
                                  if (!_submitting)
                                      DialogFrame::closeTopmostRoute();
                              }},
                  parent)
    , _staff(staff)
    , _companyId(std::move(companyId))
    , _member(std::move(member))
    , _selectedRole(_member.type)
{
    // `_selectedRole` starts from `_member`, not from the parameter, which has been moved from by
    // then; the member's current role is thus preselected.
    setObjectName(QStringLiteral("ChangeEmployeeRoleDialog"));
    auto *title = new StyledLabel(
        translate(QStringLiteral("change_employee_role_for"), {{QStringLiteral("userName"), userNameOf(_member)}}),
        KitText::style(KitColors::black, 24, 600), card());
    title->setWordWrap(true);
    _cards = new RoleCards(_selectedRole, [this](const QString &role) { selectRole(role); }, card());
    _button = new DonePurpleButton(
        {.onPressed = [this] { submit(); }, .label = translate(QStringLiteral("change_employee_role")), .isActive = false},
        card());
    _button->setMinimumHeight(48);
    QVBoxLayout *body = card()->body();
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(16);
    body->addWidget(title);
    body->addWidget(_cards);
    body->addWidget(_button);
    render();
}

void ChangeEmployeeRoleDialog::selectRole(const QString &role)
{
    if (_submitting || role == _selectedRole)
        return;
    _selectedRole = role;
    render();
}

void ChangeEmployeeRoleDialog::submit()
{
    // Without a user id the controller could not be told whose role to change, so nothing is sent.
    const QString userId = StaffRules::userIdOf(_member);
    if (_submitting || !hasChanged() || userId.isEmpty())
        return;
    _submitting = true;
    render();
    // The coroutine gets guarded pointers and copies, because both the dialog and the controller
    // may be gone before it finishes.
    launch(run(QPointer<ChangeEmployeeRoleDialog>(this), QPointer<CompanyCommandPageController>(&_staff), _companyId,
               _selectedRole, userId),
           QStringLiteral("change a member's role"));
}

QCoro::Task<> ChangeEmployeeRoleDialog::run(QPointer<ChangeEmployeeRoleDialog> self,
                                            QPointer<CompanyCommandPageController> staff, QString companyId,
                                            QString role, QString userId)
{
    if (!staff)
        co_return;
    // The staff list takes the new role even when the dialog is gone by the answer.
    const bool changed = co_await staff->changeEmployeeRole(std::move(companyId), std::move(role), std::move(userId));
    if (!self)
        co_return;
    // Cleared before the outcome is handled, so the dialog no longer refuses to close.
    self->_submitting = false;
    if (changed) {
        // Nothing after the signal touches `self`: the connected handler closes the overlay entry,
        // and the dialog may go with it.
        emit self->roleChanged();
        showAnimatedContainerWithText(translate(QStringLiteral("employee_role_changed")));
        co_return;
    }
    // The picked role is kept, so the same change can be submitted again.
    self->render();
    showAnimatedContainer(false);
}

void ChangeEmployeeRoleDialog::render()
{
    _cards->setSelected(_selectedRole);
    _cards->setLocked(_submitting);
    _button->setActive(hasChanged());
    _button->setLoading(_submitting);
}

QCoro::Task<> showChangeEmployeeRoleDialog(CompanyCommandPageController &staffPage, QString companyId,
                                           RoleCompanyEntry member)
{
    QPointer<CompanyCommandPageController> staff(&staffPage);
    // Set before the dialog opens and cleared on each way out: an exception while opening, no
    // entry, or the end of the wait.
    staff->setRoleDialogUserId(StaffRules::userIdOf(member));
    OverlayEntry *entry = nullptr;
    try {
        entry = showKitDialog(
            [staff, companyId, member]() -> DialogFrame * {
                // The controller is checked again when the dialog is built, since the dialog keeps
                // a plain reference to it.
                return staff ? new ChangeEmployeeRoleDialog(*staff, companyId, member) : nullptr;
            },
            false, QColor(0, 0, 0, 51));
    } catch (...) {
        if (staff)
            staff->setRoleDialogUserId(std::nullopt);
        // The exception is passed on once the id is cleared, so a failed opening does not leave it
        // set.
        throw;
    }
    if (entry) {
        // Its own layer: the failure overlay of a try just before may still lie on top.
        if (auto *dialog = qobject_cast<ChangeEmployeeRoleDialog *>(entry->content()))
            QObject::connect(dialog, &ChangeEmployeeRoleDialog::roleChanged, entry, [entry] { entry->close(); });
        PendingResult closed = entry->result();
        co_await closed;
    }
    // The page may have been destroyed while the dialog was open, hence the check.
    if (staff)
        staff->setRoleDialogUserId(std::nullopt);
}
