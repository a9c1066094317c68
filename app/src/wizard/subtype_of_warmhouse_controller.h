#pragma once

#include "wizard/equipment_step_controller.h"

#include <QPropertyNotifier>

#include <optional>

// The growing area's subtype; despite the name of its button the step leads to the sizes.
class SubtypeOfWarmhouseController : public EquipmentStepController {
    Q_OBJECT
public:
    using EquipmentStepController::EquipmentStepController;

    QProperty<std::optional<GrowingAreaSubtype>> selectedSubtype;
    std::optional<GrowingAreaSubtype> initialSubtype;

    QCoro::Task<> moveToShelvingPage();
    void sendSelectionEvent() const;
    // Left alike: the hooks every equipment step owes its base; each step fills them its own way.
    void moveToNext() override;

protected:
    void loadChoice() override;
    FieldCopy stepFields() const override;
    void acceptSaved() override;

private:
    QPropertyNotifier _listener;
};
