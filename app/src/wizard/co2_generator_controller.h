#pragma once

#include "wizard/equipment_step_controller.h"

#include <QPropertyNotifier>

#include <optional>

// The last equipment step: whether a CO2 generator is used. In creation it creates the
// growing area (or updates it when it was created before and the user came back) and
// opens the crop search; in an edit it stores a changed choice and returns to the inner
// page.
class CO2GeneratorController : public EquipmentStepController {
    Q_OBJECT
public:
    using EquipmentStepController::EquipmentStepController;

    QProperty<std::optional<bool>> usesCo2Generator;
    std::optional<bool> initialUsesCo2Generator;

    QCoro::Task<> confirm();
    QCoro::Task<> postGrowingArea();
    void moveToNext() override;
    void moveToNext(const GrowingAreaModel &stored);
    // Hands the created draft back to the earlier equipment steps still open.
    void updatePrevDrafts();

protected:
    void loadChoice() override;
    FieldCopy stepFields() const override;
    void acceptSaved() override;
    void onStored(const GrowingAreaModel &stored) override;

private:
    QCoro::Task<> registrationNewCompanyRequest();

    QPropertyNotifier _listener;
};
