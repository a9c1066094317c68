/*
 * Supplies translated texts and actions for two dialogs that explain a missing connection or
 * location, and opens each through showKitDialog.
 */
#include "common/pop_ups/connectivity_dialogs.h"

#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/support/link_openers.h"
#include "platform/async/launch.h"
#include "platform/translations/translations.h"

// The primary action only closes the dialog, whatever its label says; the secondary one starts the
// support chat and does not itself close anything. Neither lambda captures the dialog, so neither
// can hold a stale pointer to it.
NoWifiDialog::NoWifiDialog(QWidget *parent)
    : VerticalButtonPopUp({.onPrimary = [] { DialogFrame::closeTopmostRoute(); },
                           .onSecondary = [] { launch(WhatsAppLink::openWhatsApp(), QStringLiteral("support chat")); },
                           .primaryLabel = translate(QStringLiteral("open_settings")),
                           .secondaryLabel = translate(QStringLiteral("no_wifi")),
                           .title = translate(QStringLiteral("no_wifi_header")),
                           .description = translate(QStringLiteral("no_wifi_description"))},
                          parent)
{
}

// Passes a factory, so the dialog is created by showKitDialog; the returned handle is not kept.
void showNoWifiDialog()
{
    showKitDialog([] { return new NoWifiDialog(); });
}

NoLocationDialog::NoLocationDialog(QWidget *parent)
    : OneButtonCustomDialogWithBlackButton(
          {.onPressed = [] { DialogFrame::closeTopmostRoute(); }, .buttonLabel = translate(QStringLiteral("location_button"))},
          translate(QStringLiteral("location_header")), translate(QStringLiteral("location_description")), parent)
{
}

void showNoLocationDialog()
{
    showKitDialog([] { return new NoLocationDialog(); });
}
