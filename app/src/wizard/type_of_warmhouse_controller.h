#pragma once

#include "wizard/equipment_step_controller.h"

#include <optional>

// The growing-area type step. No screen opens it and it defines no choice list of its
// own; it keeps the route usable and moves on to nothing.
class TypeOfWarmhouseController : public EquipmentStepController {
    Q_OBJECT
public:
    using EquipmentStepController::EquipmentStepController;

    QProperty<std::optional<GrowingAreaType>> selectedType;

    void moveToNext() override {}

protected:
    void loadChoice() override { selectedType = draft.value().type; }
    FieldCopy stepFields() const override
    {
        return [](GrowingAreaDraftModel &base, const GrowingAreaDraftModel &from) { base.type = from.type; };
    }
    void acceptSaved() override {}
};
