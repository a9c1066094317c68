#pragma once

#include "wizard/equipment_step_controller.h"

#include <QPropertyNotifier>

#include <optional>

// How many watering containers the growing area has: 1 to 4, or another quantity (5).
class WaterContainerController : public EquipmentStepController {
    Q_OBJECT
public:
    static constexpr int otherQuantity = 5;

    using EquipmentStepController::EquipmentStepController;

    QProperty<std::optional<int>> selectedTanksOption;
    QProperty<int> tanks{0};
    int pendingCount = 0;
    std::optional<int> initialTanksOption;
    int initialTanks = 0;

    QCoro::Task<> moveToCO2GeneratorPage();
    // The radio itself: an option other than "other quantity" clears the count first.
    void setSelectedObject(int option);
    void selectByRadio(int option);
    void beginCountSelection() { pendingCount = tanks.value(); }
    void updateAmountOfTanks(bool isCupertino = true);
    // Left alike: the hooks every equipment step owes its base; each step fills them its own way.
    void moveToNext() override;

protected:
    void loadChoice() override;
    FieldCopy stepFields() const override;
    void acceptSaved() override;

private:
    void updateHasChanges();

    QPropertyNotifier _optionListener;
    QPropertyNotifier _tanksListener;
};
