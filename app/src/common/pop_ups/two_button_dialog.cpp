/*
 * Lays out a card from parts that a derived dialog hands over: a header, optional steps and two
 * buttons, with Enter bound to the confirming action on request. The derived constructor makes the
 * buttons and calls build, which keeps them and ends with applyLoading; setLoading later stores a
 * new flag and runs applyLoading again.
 */
#include "common/pop_ups/two_button_dialog.h"

#include "common/pop_ups/dialog_card.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/wrappers/enter_submit_scope.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TwoButtonDialog::TwoButtonDialog(TwoButtonDialogParams params, QWidget *parent)
    : DialogFrame({.width = 560, .closeGap = 6, .onClose = params.onClose}, parent)
    , _params(std::move(params))
{
}

void TwoButtonDialog::build(Layout layout)
{
    _cancel = layout.cancel;
    _confirm = layout.confirm;
    QVBoxLayout *body = card()->body();
    body->setContentsMargins(0, 18, 0, 18);
    body->addWidget(layout.header);
    body->addSpacing(24);
    if (_params.steps) {
        body->addWidget(_params.steps);
        body->addSpacing(24);
    }
    QBoxLayout *row = layout.vertical ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(layout.vertical ? 12 : int(ScreenPadding::getCustomDialogButtonsPadding()));
    // Vertical: the confirming (primary) button above; in a row: cancelling left.
    const auto first = layout.vertical ? _confirm : _cancel;
    const auto second = layout.vertical ? _cancel : _confirm;
    for (KitButton *button : {first, second}) {
        button->setFixedHeight(layout.rowHeight);
        row->addWidget(button, 1);
    }
    body->addLayout(row);
    if (layout.confirmsOnEnter)
        _enter = new EnterSubmitScope(this, _params.onConfirm);
    // Must come last: applyLoading may use the buttons and the Enter scope set above. It is pure
    // virtual in this class, so build has to be called from a derived constructor, not from the
    // one here.
    applyLoading();
}

void TwoButtonDialog::setLoading(bool loading)
{
    _params.isLoading = loading;
    applyLoading();
}

void TwoButtonDialog::enableEnter(bool enabled)
{
    if (_enter)
        _enter->setEnabled(enabled);
}
