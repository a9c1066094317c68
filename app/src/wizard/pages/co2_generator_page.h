#pragma once

#include "wizard/pages/equipment_step_page.h"

class CO2GeneratorController;

// The CO2-generator step: "don't use" or "use".
class CO2GeneratorPage : public EquipmentStepPage {
    Q_OBJECT
public:
    explicit CO2GeneratorPage(CO2GeneratorController &controller, QWidget *parent = nullptr);

private:
    WizardRadioRow *_no;
    WizardRadioRow *_yes;
    Effect _effect;
};
