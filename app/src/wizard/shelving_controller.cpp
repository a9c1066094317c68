/*
 * Copies each change of the shelving answer or tier count into the draft through property
 * notifiers, and compares both with their starting values to set hasChanges.
 */
#include "wizard/shelving_controller.h"

#include "common/utils/routes/route_names.h"

void ShelvingController::loadChoice()
{
    if (isEditFlow() && draft.value().tiersCount) {
        tiers = *draft.value().tiersCount;
        hasShelving = true;
    }
    hasChanges = false;
    initialHasShelving = hasShelving.value();
    initialTiers = tiers.value();
    // The notifiers are added after the starting choice is in place, so loading it neither
    // rewrites the draft nor marks a change.
    _shelvingListener = hasShelving.addNotifier([this] { choiceChanged(); });
    _tiersListener = tiers.addNotifier([this] { choiceChanged(); });
}

void ShelvingController::choiceChanged()
{
    draft = draft.value().copyWith(draftChange<&GrowingAreaDraftModel::Changes::tiersCount>(tiers.value()));
    hasChanges = hasShelving.value() != initialHasShelving || tiers.value() != initialTiers;
}

EquipmentStepController::FieldCopy ShelvingController::stepFields() const
{
    return [](GrowingAreaDraftModel &base, const GrowingAreaDraftModel &from) { base.tiersCount = from.tiersCount; };
}

void ShelvingController::acceptSaved()
{
    initialTiers = draft.value().tiersCount.value_or(0);
}

QCoro::Task<> ShelvingController::moveToWaterContainerPage()
{
    // An explicit "no" zeroes the tiers before the save starts, and the notifier carries the 0
    // into the draft. An unanswered question is not "no" and leaves the count alone.
    if (hasShelving.value() == false)
        tiers = 0;
    co_await saveOrMoveOn();
}

void ShelvingController::updateAmountOfTiers(bool)
{
    if (pendingCount == 0)
        pendingCount = 1;
    tiers = pendingCount;
}

void ShelvingController::moveToNext()
{
    openNext(RouteName::waterContainerPage);
}
