#pragma once

#include "common/pop_ups/one_button_dialogs.h"

// "No internet: this functionality does not work in offline mode", with an OK button that
// closes the topmost route.
class NoInternetConnectionPopUp : public OneButtonCustomDialogWithWhiteButton {
    Q_OBJECT
public:
    explicit NoInternetConnectionPopUp(QWidget *parent = nullptr);
};
