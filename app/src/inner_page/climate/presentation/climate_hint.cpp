/*
 * Shows a title and a description in one of two pop-ups, chosen by the width at the moment of the
 * call. The choice is made once, so a pop-up already open keeps its form when the window is
 * resized.
 */
#include "inner_page/climate/presentation/climate_hint.h"

#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/one_button_dialogs.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/text/styled_label.h"
#include "inner_page/page/warmhouse/control_units/control_unit_screens.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"

#include <QVBoxLayout>

namespace ClimateHint {

void show(const QString &title, const QString &description)
{
    if (!Navigator::instance())
        return;
    if (!CustomSizeSelection::isMoreThen550()) {
        ControlUnitScreens::showInformationSheet(title, 20, description, 0.45);
        return;
    }
    // The builder holds its own copies of both texts, so it does not lean on the caller's
    // references when the dialog gets built.
    showKitDialog([title, description]() -> DialogFrame * {
        auto *header = new QWidget;
        auto *column = new QVBoxLayout(header);
        column->setContentsMargins(24, 0, 24, 0);
        column->setSpacing(16);
        auto *heading = new StyledLabel(title, KitText::style(KitColors::black, 24, 400), header);
        heading->setWordWrap(true);
        auto *body = new StyledLabel(description, KitText::style(KitColors::black, 16, 300), header);
        body->setWordWrap(true);
        column->addWidget(heading);
        column->addWidget(body);
        // The button keeps no pointer to this dialog; it closes whichever route is topmost when it
        // is pressed.
        const OneButtonDialogParams params{.onPressed = [] { DialogFrame::closeTopmostRoute(); },
                                           .buttonLabel = translate(QStringLiteral("go"))};
        return new OneButtonCustomDialogWithWhiteButtonLarge(params, header);
    });
}

} // namespace ClimateHint
