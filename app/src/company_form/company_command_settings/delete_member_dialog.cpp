/*
 * Fills a confirmation with one member's texts and ties it to the controller's request flag.
 * Confirming launches deleteMember, which raises the flag; the effect then shows the loading
 * state, and the controller closes the dialog when the reply comes.
 */
#include "company_form/company_command_settings/delete_member_dialog.h"

#include "company_form/company_command_settings/company_command_page_controller.h"
#include "company_form/company_command_settings/staff_log.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

namespace {

TwoButtonDialogParams paramsOf(CompanyCommandPageController &controller, const DeleteMemberDialog::Member &member)
{
    const QString description = translate(QStringLiteral("delete_employee_description"),
                                          {{QStringLiteral("userName"), member.userName},
                                           {QStringLiteral("roleName"), member.roleTitle},
                                           {QStringLiteral("companyName"), member.companyName}});
    return {
        .onCancel = [] { DialogFrame::closeTopmostRoute(); },
        .onConfirm =
            [&controller, alive = controller.aliveGuard(), userId = member.userId] {
                // The guard is asked first: once the page is gone, the short circuit keeps the
                // dangling `controller` reference from being read. A press during a running
                // removal starts nothing.
                if (alive() && !controller.isPopUpRequest.value())
                    launch(controller.deleteMember(userId), QStringLiteral("remove a member"));
            },
        .cancelLabel = translate(QStringLiteral("cancel_choose_step_dialog")),
        .confirmLabel = translate(QStringLiteral("delete")),
        .title = translate(QStringLiteral("delete_employee_title")),
        .description = description,
    };
}

} // namespace

DeleteMemberDialog::DeleteMemberDialog(CompanyCommandPageController &controller, Member member, QWidget *parent)
    : RedButtonCustomDialog(paramsOf(controller, member), parent)
    , _effect(this, [this, &controller, alive = controller.aliveGuard()] {
        // Reading the flag inside the effect is what makes it follow the request. The guard again
        // comes before the reference, so without the page the loading state is simply off.
        setLoading(alive() && controller.isPopUpRequest.value());
    })
{
    qCDebug(lcStaff).noquote() << "DeleteMemberDialog userName " + member.userName;
    qCDebug(lcStaff).noquote() << "DeleteMemberDialog companyName " + member.companyName;
    qCDebug(lcStaff).noquote() << "DeleteMemberDialog roleName " + member.roleTitle;
}
