#pragma once

#include "common/widgets/square_buttons/icon_box_button.h"

// The small round white close cross above a dialog's card.
class CloseDialogButton : public IconBoxButton {
    Q_OBJECT
public:
    explicit CloseDialogButton(std::function<void()> onPressed, QWidget *parent = nullptr);
};
