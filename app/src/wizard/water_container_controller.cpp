/*
 * Keeps the selected option, the container count and the draft in step. Loading sets the starting
 * values and then installs two listeners, through which later changes reach the draft and the
 * changed flag.
 */
#include "wizard/water_container_controller.h"

#include "common/utils/routes/route_names.h"

void WaterContainerController::loadChoice()
{
    if (isEditFlow() && draft.value().tanksCount) {
        const int count = *draft.value().tanksCount;
        tanks = count;
        // A stored 3 selects option 3 and a stored 7 selects option 5, while a stored 0 selects
        // none.
        if (count >= 1 && count < otherQuantity)
            selectedTanksOption = count;
        else if (count >= otherQuantity)
            selectedTanksOption = otherQuantity;
    }
    hasChanges = false;
    initialTanksOption = selectedTanksOption.value();
    initialTanks = tanks.value();
    // Listeners come after the starting values, so loading marks nothing as changed; the members
    // keep them registered.
    _optionListener = selectedTanksOption.addNotifier([this] {
        const auto option = selectedTanksOption.value();
        if (option && *option < otherQuantity)
            tanks = *option; // the count's own listener writes the draft
        // Needed when the count already equals the option, as the count's listener then stays
        // silent.
        draft = draft.value().copyWith(draftChange<&GrowingAreaDraftModel::Changes::tanksCount>(tanks.value()));
        updateHasChanges();
    });
    _tanksListener = tanks.addNotifier([this] {
        draft = draft.value().copyWith(draftChange<&GrowingAreaDraftModel::Changes::tanksCount>(tanks.value()));
        updateHasChanges();
    });
}

void WaterContainerController::updateHasChanges()
{
    hasChanges = selectedTanksOption.value() != initialTanksOption || tanks.value() != initialTanks;
}

EquipmentStepController::FieldCopy WaterContainerController::stepFields() const
{
    return [](GrowingAreaDraftModel &base, const GrowingAreaDraftModel &from) { base.tanksCount = from.tanksCount; };
}

void WaterContainerController::acceptSaved()
{
    initialTanksOption = selectedTanksOption.value();
    initialTanks = draft.value().tanksCount.value_or(0);
}

void WaterContainerController::setSelectedObject(int option)
{
    selectedTanksOption = option;
}

void WaterContainerController::selectByRadio(int option)
{
    if (option != otherQuantity)
        tanks = 0;
    setSelectedObject(option);
}

QCoro::Task<> WaterContainerController::moveToCO2GeneratorPage()
{
    const auto option = selectedTanksOption.value();
    // Choosing the selected option 3 again clears the count without waking the option's listener;
    // this restores 3 before saving.
    if (option && *option < otherQuantity)
        tanks = *option;
    co_await saveOrMoveOn();
}

void WaterContainerController::updateAmountOfTanks(bool)
{
    // Confirming an untouched picker at 0 gives one container.
    if (pendingCount == 0)
        pendingCount = 1;
    tanks = pendingCount;
}

void WaterContainerController::moveToNext()
{
    openNext(RouteName::theCO2GeneratorPage);
}
