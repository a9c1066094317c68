#pragma once

#include "common/pop_ups/dialog_frame.h"

// The standard frame around any content: a bordered card with 18 of padding holding only
// `child`. Closes through `onClose` when given, else the topmost route.
class EmptyPopUp : public DialogFrame {
    Q_OBJECT
public:
    EmptyPopUp(QWidget *child, std::function<void()> onClose = {}, QWidget *parent = nullptr);
};
