/*
 * Builds the confirmation dialogs from one base by choosing a header, two buttons and a row
 * height. Each constructor first hands its parameters to TwoButtonDialog, then passes the new
 * widgets to build. The applyLoading overrides carry the loading state to the buttons and, in the
 * same step, switch the Enter key, so that keyboard and button agree. What varies is the
 * confirming button's kind, whether onClose is kept, and how the cancelling button behaves during
 * loading.
 */
#include "common/pop_ups/confirmation_dialogs.h"

#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/widgets/buttons/button_text_styles.h"
#include "common/widgets/buttons/labelled_buttons.h"

namespace {

// Copies the action and label, so the button does not depend on the lifetime of the parameters.
ButtonOptions buttonOf(const std::function<void()> &action, const QString &label)
{
    return {.onPressed = action, .label = label};
}

QWidget *headerOf(const TwoButtonDialogParams &params)
{
    return new CustomDialogHeaderText(params.title, params.description);
}

} // namespace

AlertButtonCustomDialog::AlertButtonCustomDialog(TwoButtonDialogParams params, QWidget *parent)
    : TwoButtonDialog(std::move(params), parent)
{
    // Read through this->params(): the constructor argument of the same name has already been
    // moved from.
    build({.header = headerOf(this->params()),
           .cancel = new WhiteButton(buttonOf(this->params().onCancel, this->params().cancelLabel)),
           .confirm = new RedButton(buttonOf(this->params().onConfirm, this->params().confirmLabel))});
}

void AlertButtonCustomDialog::applyLoading()
{
    confirmButton()->setLoading(isLoading());
    // Without this, Enter could confirm a second time while the first action is still running.
    enableEnter(!isLoading());
}

// The comma expression clears onClose before the parameters are moved to the base, so a closer
// given by the opener is ignored and the topmost route is closed.
RedButtonCustomDialog::RedButtonCustomDialog(TwoButtonDialogParams params, QWidget *parent)
    : AlertButtonCustomDialog((params.onClose = {}, std::move(params)), parent)
{
}

RedButtonCustomDialogNoBody::RedButtonCustomDialogNoBody(TwoButtonDialogParams params, QWidget *parent)
    : TwoButtonDialog((params.onClose = {}, std::move(params)), parent)
{
    // The null description makes the header hide its second label; an empty but non-null string
    // would leave it visible.
    build({.header = new CustomDialogHeaderText(this->params().title, QString()),
           .cancel = new WhiteButton(buttonOf(this->params().onCancel, this->params().cancelLabel)),
           .confirm = new RedButton(buttonOf(this->params().onConfirm, this->params().confirmLabel))});
}

PurpleButtonCustomDialog::PurpleButtonCustomDialog(TwoButtonDialogParams params, QWidget *parent)
    : TwoButtonDialog((params.onClose = {}, std::move(params)), parent)
{
    build({.header = headerOf(this->params()),
           .cancel = new WhiteButton(buttonOf(this->params().onCancel, this->params().cancelLabel)),
           .confirm = new DonePurpleButton(buttonOf(this->params().onConfirm, this->params().confirmLabel))});
}

void PurpleButtonCustomDialog::applyLoading()
{
    confirmButton()->setLoading(isLoading());
    // An explicit cancelLoading wins over isLoading: with isLoading true and cancelLoading false
    // only the confirming button loads. When absent, both load together.
    cancelButton()->setLoading(params().cancelLoading.value_or(isLoading()));
    enableEnter(!isLoading());
}

// Unlike its neighbours, this dialog leaves onClose in place, so it can be closed as an overlay
// entry.
PurpleButtonCustomDialogAddionalText::PurpleButtonCustomDialogAddionalText(TwoButtonDialogParams params,
                                                                           QWidget *parent)
    : TwoButtonDialog(std::move(params), parent)
{
    auto *confirm = new PurpleButton(buttonOf(this->params().onConfirm, this->params().confirmLabel));
    // The style is set on the concrete button before build receives it.
    confirm->setTextStyle(ButtonTextStyles::purpleLabel());
    build({.header = headerOf(this->params()),
           .cancel = new WhiteButton(buttonOf(this->params().onCancel, this->params().cancelLabel)),
           .confirm = confirm});
}

void PurpleButtonCustomDialogAddionalText::applyLoading()
{
    confirmButton()->setLoading(isLoading());
    // Made inactive instead of loading, so the label stays readable.
    cancelButton()->setActive(!isLoading());
    enableEnter(!isLoading());
}

CustomDialog::CustomDialog(TwoButtonDialogParams params, QWidget *parent)
    : CustomDialog(std::move(params), 48, parent)
{
}

// Shared by both row heights: the public constructor passes 48 and CustomDialogDoneAndWhite passes
// 44.
CustomDialog::CustomDialog(TwoButtonDialogParams params, int rowHeight, QWidget *parent)
    : TwoButtonDialog((params.onClose = {}, std::move(params)), parent)
{
    build({.header = headerOf(this->params()),
           .cancel = new WhiteButton(buttonOf(this->params().onCancel, this->params().cancelLabel)),
           .confirm = new DonePurpleButton(buttonOf(this->params().onConfirm, this->params().confirmLabel)),
           .rowHeight = rowHeight});
}

void CustomDialog::applyLoading()
{
    confirmButton()->setLoading(isLoading());
    enableEnter(!isLoading());
}

CustomDialogDoneAndWhite::CustomDialogDoneAndWhite(TwoButtonDialogParams params, QWidget *parent)
    : CustomDialog(std::move(params), 44, parent)
{
}

// Maps primary to confirm and secondary to cancel. No onClose is set, so closing falls to the
// topmost route.
VerticalButtonPopUp::VerticalButtonPopUp(Params params, QWidget *parent)
    : TwoButtonDialog({.onCancel = params.onSecondary,
                       .onConfirm = params.onPrimary,
                       .cancelLabel = params.secondaryLabel,
                       .confirmLabel = params.primaryLabel,
                       .title = params.title,
                       .description = params.description,
                       .isLoading = params.isLoading},
                      parent)
{
    // Enter is turned off here, so the primary action needs a deliberate press.
    build({.header = headerOf(this->params()),
           .cancel = new WhiteButton(buttonOf(this->params().onCancel, this->params().cancelLabel)),
           .confirm = new BlackButton(buttonOf(this->params().onConfirm, this->params().confirmLabel)),
           .vertical = true,
           .confirmsOnEnter = false});
}
