#pragma once

#include "platform/state/effect.h"

#include <QWidget>

class ChangeTechmapNamePageController;
class KitButton;
class QLineEdit;

// The page "/changeTechmapNamePage": the map's name and "Next", active while the name holds
// more than blanks.
class ChangeTechmapNamePage : public QWidget {
    Q_OBJECT
public:
    explicit ChangeTechmapNamePage(ChangeTechmapNamePageController &controller, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return _name; }
    KitButton *nextButton() const { return _next; }

private:
    ChangeTechmapNamePageController &_controller;
    QLineEdit *_name = nullptr;
    KitButton *_next = nullptr;
    Effect _effect;
};
