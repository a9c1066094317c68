#pragma once

#include "common/pop_ups/confirmation_dialogs.h"
#include "common/pop_ups/one_button_dialogs.h"

// Why the control unit cannot be connected yet: this computer is not on Wi-Fi. "Open
// settings" closes it; "I don't have Wi-Fi" opens the support chat.
class NoWifiDialog : public VerticalButtonPopUp {
    Q_OBJECT
public:
    explicit NoWifiDialog(QWidget *parent = nullptr);
};

// Why a place cannot be found: the location service is off. Its button closes it.
class NoLocationDialog : public OneButtonCustomDialogWithBlackButton {
    Q_OBJECT
public:
    explicit NoLocationDialog(QWidget *parent = nullptr);
};

// Each opens its dialog as a modal dialog, not awaited.
void showNoWifiDialog();
void showNoLocationDialog();
