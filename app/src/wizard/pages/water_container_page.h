#pragma once

#include "wizard/pages/equipment_step_page.h"

#include <QList>

class WaterContainerController;

// The watering-container step: 1 to 4 tanks, or another quantity with its own count.
class WaterContainerPage : public EquipmentStepPage {
    Q_OBJECT
public:
    explicit WaterContainerPage(WaterContainerController &controller, QWidget *parent = nullptr);

    const QList<WizardRadioRow *> &rows() const { return _rows; }
    QWidget *tanksSpan() const { return _span; }

private:
    QList<WizardRadioRow *> _rows;
    QWidget *_span;
    CountPickerField *_field;
    Effect _effect;
};
