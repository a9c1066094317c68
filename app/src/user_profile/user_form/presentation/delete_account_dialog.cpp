/*
 * Builds the dialog that asks before the account action, with a support link and two buttons, and
 * closes it on a tap beside the controls. The base class holds the layout and hands the delete
 * press to the controller. The derived class adds the way back: an effect that reads the
 * controller's isDeleteLoading and shows it on the delete button. Either side copes with a
 * controller that has gone while the dialog is open.
 */
#include "user_profile/user_form/presentation/delete_account_dialog.h"

#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/pop_ups/dialog_card.h"
#include "common/pop_ups/support/link_openers.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"
#include "user_profile/user_form/application/user_data_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// The grey text followed by the purple underlined link; both texts escaped.
QString descriptionHtml()
{
    const QString text = translate(QStringLiteral("delete_account_description")).toHtmlEscaped();
    const QString link = translate(QStringLiteral("write_to_us_with_dot")).toHtmlEscaped();
    // The arg call binds to the literal alone, so a percent sign in the description is never taken
    // for a placeholder. Both values go in with one call, which keeps a "%1" inside the link text
    // from being replaced as well.
    return text + QStringLiteral("<a href=\"support\" style=\"color:%1; text-decoration:underline;\">%2</a>")
                      .arg(KitColors::purple.name(), link);
}

} // namespace

DeleteAccountBaseDialog::DeleteAccountBaseDialog(QPointer<UserDataController> controller, QWidget *parent)
    : DialogFrame(Options{}, parent)
    , _controller(std::move(controller))
{
    // Uses the member, as the parameter has been moved from. The address is read once; a
    // controller already gone leaves it empty.
    const QString email = _controller ? _controller->email.value() : QString();
    auto *header = new CustomDialogHeaderText(
        translate(QStringLiteral("delete_account")) + u'?',
        translate(QStringLiteral("delete_account_header"), {{QStringLiteral("email"), email}}) + u'?', card());

    _description = new StyledLabel(descriptionHtml(), KitText::style(KitColors::secondaryText, 14, 300), card());
    _description->setTextFormat(Qt::RichText);
    _description->setWordWrap(true);
    // Only the link reacts to the mouse; the text cannot be selected.
    _description->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    _description->setContentsMargins(18, 0, 18, 0);
    // The href is a mere marker: the handler ignores it and opens the support chat.
    connect(_description, &QLabel::linkActivated, this,
            [] { launch(WhatsAppLink::openWhatsAppHolder(), QStringLiteral("open the support chat")); });

    _cancel = new WhiteButton({.onPressed = [] { DialogFrame::closeTopmostRoute(); },
                               .label = translate(QStringLiteral("cancellation"))},
                              card());
    // deleteAccount runs on the controller itself, so the press does nothing once that is gone. It
    // leaves the dialog open, where the button can show the loading state.
    _delete = new RedButton({.onPressed =
                                 [this, alive = AliveGuard(_controller)] {
                                     if (alive())
                                         launch(_controller->deleteAccount(), QStringLiteral("delete the account"));
                                 },
                             .label = translate(QStringLiteral("delete_button"))},
                            card());
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(18, 0, 18, 0);
    buttons->setSpacing(12);
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_delete, 1);
    _cancel->setMinimumHeight(48);
    _delete->setMinimumHeight(48);

    QVBoxLayout *body = card()->body();
    // No side margins here: the description and the button row bring their own 18.
    body->setContentsMargins(0, 18, 0, 18);
    body->setSpacing(12);
    body->addWidget(header);
    body->addWidget(_description);
    body->addSpacing(12);
    body->addLayout(buttons);

    // The card swallows presses; here a tap beside the controls closes the dialog.
    card()->installEventFilter(this);
    // A filter sees only events delivered to the widget it is installed on, so the header needs
    // its own.
    header->installEventFilter(this);
}

void DeleteAccountBaseDialog::setLoading(bool loading)
{
    _delete->setLoading(loading);
}

// Acts on the release of the left button and consumes it, so it goes no further than the closing
// dialog. Other buttons and events take the base's path.
bool DeleteAccountBaseDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            close();
            return true;
        }
    }
    return DialogFrame::eventFilter(watched, event);
}

// The base gets a copy of the pointer because the effect captures it too. It must be complete
// before the effect first runs, since setLoading uses the delete button. A controller that is gone
// counts as not loading.
DeleteAccountDialog::DeleteAccountDialog(QPointer<UserDataController> controller, QWidget *parent)
    : DeleteAccountBaseDialog(controller, parent)
    , _effect(this, [this, controller] { setLoading(controller && controller->isDeleteLoading.value()); })
{
}
