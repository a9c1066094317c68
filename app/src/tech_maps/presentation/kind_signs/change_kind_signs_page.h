#pragma once

#include "platform/state/effect.h"

#include <QProperty>
#include <QWidget>

class ChangeKindSignsPageController;
class KitButton;
class QComboBox;
class QLineEdit;

// The yield forecast fields: lower and upper value (digits and one point) and the unit.
class ChangeKindSignsForm : public QWidget {
    Q_OBJECT
public:
    ChangeKindSignsForm(ChangeKindSignsPageController &controller, int fieldHeight, QWidget *parent = nullptr);

    QLineEdit *minField() const { return _min; }
    QLineEdit *maxField() const { return _max; }
    QComboBox *unitChooser() const { return _unit; }

private:
    void _render();

    ChangeKindSignsPageController &_controller;
    QLineEdit *_min = nullptr;
    QLineEdit *_max = nullptr;
    QComboBox *_unit = nullptr;
    Effect _effect;
};

// The side sheet "kindRedactor": the header with the save state, the fields below.
class ChangeKindSignsSheetContent : public QWidget {
    Q_OBJECT
public:
    explicit ChangeKindSignsSheetContent(ChangeKindSignsPageController &controller, QWidget *parent = nullptr);

    ChangeKindSignsForm *form() const { return _form; }

private:
    ChangeKindSignsForm *_form = nullptr;
    QProperty<bool> _failed{false};
    Effect _effect;
};

// The page "/changeKindSignsPage": the fields and a Save button.
class ChangeKindSignsPage : public QWidget {
    Q_OBJECT
public:
    explicit ChangeKindSignsPage(ChangeKindSignsPageController &controller, QWidget *parent = nullptr);

    ChangeKindSignsForm *form() const { return _form; }
    KitButton *saveButton() const { return _save; }

private:
    ChangeKindSignsPageController &_controller;
    ChangeKindSignsForm *_form = nullptr;
    KitButton *_save = nullptr;
    Effect _effect;
};
