#pragma once

#include "wizard/pages/equipment_step_page.h"

#include <QList>

class SubtypeOfWarmhouseController;

// The subtype step: four radio rows with a title and a description each.
class SubtypeOfWarmhousePage : public EquipmentStepPage {
    Q_OBJECT
public:
    explicit SubtypeOfWarmhousePage(SubtypeOfWarmhouseController &controller, QWidget *parent = nullptr);

    const QList<WizardRadioRow *> &rows() const { return _rows; }

private:
    QList<WizardRadioRow *> _rows;
    Effect _effect;
};
