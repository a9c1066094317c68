#pragma once

#include "wizard/equipment_step_controller.h"

#include <QPropertyNotifier>

#include <optional>

// Whether the growing area has shelving, and how many tiers.
class ShelvingController : public EquipmentStepController {
    Q_OBJECT
public:
    using EquipmentStepController::EquipmentStepController;

    QProperty<std::optional<bool>> hasShelving;
    QProperty<int> tiers{0};
    // The count chosen in an open count dialog, not yet applied.
    int pendingCount = 0;
    std::optional<bool> initialHasShelving;
    int initialTiers = 0;

    QCoro::Task<> moveToWaterContainerPage();
    // A count dialog opens.
    void beginCountSelection() { pendingCount = tiers.value(); }
    // Applies the dialog's count (at least 1).
    void updateAmountOfTiers(bool isCupertino = true);
    // Left alike: the hooks every equipment step owes its base; each step fills them its own way.
    void moveToNext() override;

protected:
    void loadChoice() override;
    FieldCopy stepFields() const override;
    void acceptSaved() override;

private:
    void choiceChanged();

    QPropertyNotifier _shelvingListener;
    QPropertyNotifier _tiersListener;
};
