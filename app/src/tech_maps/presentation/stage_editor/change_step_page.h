#pragma once

#include "platform/state/effect.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class ChangeStepController;
class KitButton;
class QComboBox;
class QLineEdit;
class QScrollArea;

// The stage editor's fields: name, duration, daylight length, the limit rows (lower and
// upper value), the watering text and the description. A limit field keeps digits and one
// point only (a comma counts as the point), so a typo never empties a limit; a row that
// cannot be sent is outlined in red.
class ChangeStepForm : public QWidget {
    Q_OBJECT
public:
    // `fieldHeight`: 34 in the sheet, 44 on the page.
    ChangeStepForm(ChangeStepController &controller, int fieldHeight, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return _name; }
    QLineEdit *limitField(const QString &key, bool upper) const;
    QComboBox *durationChooser() const { return _duration; }
    QComboBox *lightHoursChooser() const { return _lightHours; }

private:
    void _render();

    ChangeStepController &_controller;
    QLineEdit *_name = nullptr;
    QComboBox *_duration = nullptr;
    QComboBox *_lightHours = nullptr;
    QHash<QString, QLineEdit *> _lower;
    QHash<QString, QLineEdit *> _upper;
    Effect _effect;
};

// The side sheet "stageRedactor": the header with the save state, the fields below.
class ChangeStepSheetContent : public QWidget {
    Q_OBJECT
public:
    explicit ChangeStepSheetContent(ChangeStepController &controller, QWidget *parent = nullptr);

    ChangeStepForm *form() const { return _form; }

private:
    ChangeStepForm *_form = nullptr;
};

// The page "/changeStepTechMapPage": the fields and a Save button that closes the page.
class ChangeTechmapStepPage : public QWidget {
    Q_OBJECT
public:
    explicit ChangeTechmapStepPage(ChangeStepController &controller, QWidget *parent = nullptr);

    ChangeStepForm *form() const { return _form; }
    KitButton *saveButton() const { return _save; }

private:
    ChangeStepController &_controller;
    ChangeStepForm *_form = nullptr;
    KitButton *_save = nullptr;
    Effect _effect;
};
