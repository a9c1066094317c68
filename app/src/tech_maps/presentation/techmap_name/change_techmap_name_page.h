#pragma once

#include "platform/state/effect.h"

#include <QWidget>

class ChangeTechmapNamePageController;
class KitButton;
class QPlainTextEdit;

// The page "/changeTechmapNamePage": the map's name in a growing multi-line field and
// "Next", active while the name holds more than blanks.
class ChangeTechmapNamePage : public QWidget {
    Q_OBJECT
public:
    explicit ChangeTechmapNamePage(ChangeTechmapNamePageController &controller, QWidget *parent = nullptr);

    QPlainTextEdit *nameField() const { return _name; }
    KitButton *nextButton() const { return _next; }

private:
    ChangeTechmapNamePageController &_controller;
    QPlainTextEdit *_name = nullptr;
    KitButton *_next = nullptr;
    Effect _effect;
};
