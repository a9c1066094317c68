/*
 * Fills the one-button dialog with the translated offline texts and a button that closes the
 * topmost route. The header is created without a parent; the base's build() adds it to the card's
 * layout, which makes the card its owner.
 */
#include "common/pop_ups/offline/no_internet_connection_pop_up.h"

#include "common/pop_ups/custom_dialog_header_text.h"
#include "platform/translations/translations.h"

NoInternetConnectionPopUp::NoInternetConnectionPopUp(QWidget *parent)
    : OneButtonCustomDialogWithWhiteButton({.onPressed = [] { DialogFrame::closeTopmostRoute(); },
                                            .buttonLabel = translate(QStringLiteral("ok")),
                                            .isLoading = false,
                                            .bottomSpacer = 18},
                                           new CustomDialogHeaderText(translate(QStringLiteral("offline_mode_header")),
                                                                      translate(QStringLiteral("offline_mode_description"))),
                                           parent)
{
}
