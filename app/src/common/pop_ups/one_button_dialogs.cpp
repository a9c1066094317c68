/*
 * Lays out dialogs that have a header and a single button below it. Each concrete class picks the
 * frame's width and gap, creates its header or takes one, creates its button, and hands both to
 * build() in a Layout; fields it leaves out keep the Layout defaults. The button's callback and
 * loading flag come from the params through buttonOf.
 */
#include "common/pop_ups/one_button_dialogs.h"

#include "common/pop_ups/custom_dialog_header_text.h"
#include "common/pop_ups/dialog_card.h"
#include "common/widgets/buttons/labelled_buttons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The button stays active even while loading; the loading flag is passed on separately.
ButtonOptions buttonOf(const OneButtonDialogParams &params)
{
    return {.onPressed = params.onPressed, .label = params.buttonLabel, .isActive = true, .isLoading = params.isLoading};
}

} // namespace

OneButtonDialog::OneButtonDialog(Options frame, QWidget *parent)
    : DialogFrame(std::move(frame), parent)
{
}

// Meant to run once, from the constructor of a derived class: it appends to the card's column, so
// a second call would add another header and row below the first. The header and button must not
// be null, and the layouts make the card their parent.
void OneButtonDialog::build(Layout layout)
{
    _button = layout.button;
    _header = layout.header;
    card()->setBordered(layout.borderedCard);
    // Without a border the card keeps its default radius of 16.
    if (layout.borderedCard)
        card()->setRadius(8);
    QVBoxLayout *body = card()->body();
    // The bottom margin is zero because the spacer added at the end makes that gap.
    body->setContentsMargins(0, layout.cardTop, 0, 0);
    body->addWidget(layout.header);
    body->addSpacing(24);
    auto *row = new QHBoxLayout;
    // With the spacing at zero, these side margins are the only fixed gaps in the row, so the
    // stretches below share out exactly what is left.
    row->setContentsMargins(layout.rowSides, 0, layout.rowSides, 0);
    row->setSpacing(0);
    _button->setFixedHeight(layout.rowHeight);
    // Stretches of 1 and 2 give the button a third of the row: of 300 px it gets 100 and 200 stay
    // empty, unless its minimum width is larger.
    if (layout.buttonWidth == ButtonWidth::Third) {
        row->addWidget(_button, 1);
        row->addStretch(2);
    } else {
        row->addWidget(_button);
    }
    body->addLayout(row);
    body->addSpacing(layout.bottomSpacer);
}

OneButtonCustomDialogWithWhiteButton::OneButtonCustomDialogWithWhiteButton(OneButtonDialogParams params,
                                                                           QWidget *header, QWidget *parent)
    : OneButtonDialog({.width = 560, .closeGap = 6}, parent)
{
    build({.header = header, .button = new WhiteButton(buttonOf(params)), .bottomSpacer = params.bottomSpacer});
}

OneButtonCustomDialogWithWhiteSmallButton::OneButtonCustomDialogWithWhiteSmallButton(OneButtonDialogParams params,
                                                                                     QWidget *header, QWidget *parent)
    : OneButtonDialog({.width = 560, .closeGap = 6}, parent)
{
    // Differs from the full-width white button only in the row: 44 high, with the button on the
    // left third.
    build({.header = header,
           .button = new WhiteButton(buttonOf(params)),
           .rowHeight = 44,
           .buttonWidth = ButtonWidth::Third,
           .bottomSpacer = params.bottomSpacer});
}

OneButtonCustomDialogWithWhiteButtonLarge::OneButtonCustomDialogWithWhiteButtonLarge(OneButtonDialogParams params,
                                                                                     QWidget *header, QWidget *parent)
    : OneButtonDialog({.width = 640, .closeGap = 12}, parent)
{
    // The wider variant, 640 instead of 560, with margins of 24 above the header and beside the
    // button.
    build({.header = header,
           .button = new WhiteButton(buttonOf(params)),
           .rowSides = 24,
           .cardTop = 24,
           .bottomSpacer = params.bottomSpacer});
}

OneButtonCustomDialogWithBlackButton::OneButtonCustomDialogWithBlackButton(OneButtonDialogParams params,
                                                                           const QString &title,
                                                                           const QString &description, QWidget *parent)
    : OneButtonDialog({.width = 560, .closeGap = 6}, parent)
{
    // Takes plain texts and builds the header itself, unlike the white variants, whose header
    // comes from the caller.
    build({.header = new CustomDialogHeaderText(title, description),
           .button = new BlackButton(buttonOf(params)),
           .bottomSpacer = params.bottomSpacer,
           .borderedCard = true});
}

OneButtonCustomDialogWithDoneButton::OneButtonCustomDialogWithDoneButton(OneButtonDialogParams params,
                                                                         const QString &additionalText,
                                                                         const QString &title,
                                                                         const QString &description, QWidget *parent)
    : OneButtonDialog({.width = 560, .closeGap = 6}, parent)
{
    // The additional text goes to the button, not to the header.
    build({.header = new CustomDialogHeaderText(title, description),
           .button = new OldPurpleButtonWithAdditionalText(buttonOf(params), additionalText),
           .bottomSpacer = params.bottomSpacer,
           .borderedCard = true});
}
