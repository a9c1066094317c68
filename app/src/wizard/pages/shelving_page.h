#pragma once

#include "wizard/pages/equipment_step_page.h"

class ShelvingController;

// The shelving step: "no shelving" or "has shelving", and then the number of tiers.
class ShelvingPage : public EquipmentStepPage {
    Q_OBJECT
public:
    explicit ShelvingPage(ShelvingController &controller, QWidget *parent = nullptr);

    WizardRadioRow *noShelvingRow() const { return _no; }
    WizardRadioRow *shelvingRow() const { return _yes; }
    QWidget *tiersSpan() const { return _span; }
    CountPickerField *tiersField() const { return _field; }

private:
    WizardRadioRow *_no;
    WizardRadioRow *_yes;
    QWidget *_span;
    CountPickerField *_field;
    Effect _effect;
};
