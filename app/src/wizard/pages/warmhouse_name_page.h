#pragma once

#include "platform/state/effect.h"

#include <QWidget>

class EnterSubmitScope;
class KitButton;
class WarmhouseNameController;

// The name step's page: heading, the name field (at most 40 characters, first letter
// upper-cased) and Next; Enter submits while the name is valid and nothing is saving.
class WarmhouseNamePage : public QWidget {
    Q_OBJECT
public:
    explicit WarmhouseNamePage(WarmhouseNameController &controller, QWidget *parent = nullptr);

    KitButton *nextButton() const { return _next; }

private:
    void submit();

    WarmhouseNameController &_controller;
    KitButton *_next;
    EnterSubmitScope *_enter = nullptr;
    Effect _effect;
};
