/*
 * Assembles the sign-out confirmation from translated texts and two handlers, then keeps its
 * loading state tied to the controller's isLoggingOut. Confirming closes the dialog first and
 * launches the sign-out afterwards, so the work does not depend on the dialog staying open.
 */
#include "user_profile/main_page/presentation/log_out_dialog.h"

#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "user_profile/main_page/application/main_profile_page_controller.h"

namespace {

TwoButtonDialogParams paramsFor(const QString &userEmail, QPointer<MainProfilePageController> controller)
{
    return {
        .onCancel = [] { DialogFrame::closeTopmostRoute(); },
        .onConfirm =
            [controller, alive = AliveGuard(controller)] {
                DialogFrame::closeTopmostRoute();
                // Checked at the tap, since the controller may have gone while the dialog was
                // open.
                if (alive())
                    launch(controller->logout(), QStringLiteral("log out")); // runs on by itself
            },
        .cancelLabel = translate(QStringLiteral("cancellation")),
        .confirmLabel = translate(QStringLiteral("logout_button")),
        .title = translate(QStringLiteral("logout_header")) + u'?',
        .description = translate(QStringLiteral("logout_description"), {{QStringLiteral("userMail"), userEmail}}),
        .isLoading = controller && controller->isLoggingOut.value(),
    };
}

} // namespace

// The texts are translated once, here; the effect follows only the loading state, which is false
// without a controller.
LogOutDialog::LogOutDialog(const QString &userEmail, QPointer<MainProfilePageController> controller, QWidget *parent)
    : RedButtonCustomDialog(paramsFor(userEmail, controller), parent)
    , _effect(this, [this, controller] { setLoading(controller && controller->isLoggingOut.value()); })
{
}
