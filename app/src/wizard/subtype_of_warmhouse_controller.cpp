/*
 * Keeps the chosen subtype, the wizard draft and the change flag in step. loadChoice takes the
 * choice from the draft and then listens, so each later pick is written back to the draft and
 * compared with the initial one. acceptSaved moves that baseline to the draft's subtype, and
 * moveToShelvingPage reports the choice before it awaits saveOrMoveOn.
 */
#include "wizard/subtype_of_warmhouse_controller.h"

#include "analytics/analytics_events.h"
#include "common/utils/routes/route_names.h"

void SubtypeOfWarmhouseController::loadChoice()
{
    selectedSubtype = draft.value().subtype;
    hasChanges = false;
    initialSubtype = selectedSubtype.value();
    // Added after the first load has filled selectedSubtype, so that load neither rewrites the
    // draft nor marks a change. Going back to the initial subtype sets hasChanges to false again.
    _listener = selectedSubtype.addNotifier([this] {
        const auto choice = selectedSubtype.value();
        draft = draft.value().copyWith(draftChange<&GrowingAreaDraftModel::Changes::subtype>(choice));
        hasChanges = choice != initialSubtype;
    });
}

EquipmentStepController::FieldCopy SubtypeOfWarmhouseController::stepFields() const
{
    return [](GrowingAreaDraftModel &base, const GrowingAreaDraftModel &from) { base.subtype = from.subtype; };
}

void SubtypeOfWarmhouseController::acceptSaved()
{
    initialSubtype = draft.value().subtype;
}

QCoro::Task<> SubtypeOfWarmhouseController::moveToShelvingPage()
{
    sendSelectionEvent();
    co_await saveOrMoveOn();
}

void SubtypeOfWarmhouseController::sendSelectionEvent() const
{
    using Analytics = AnalyticsSubtypeOfWarmhouseRepository;
    // Sent on each call; a second event then tells an empty choice from a given one.
    Analytics::send(Analytics::selectSubtypeEvent);
    const auto choice = selectedSubtype.value();
    if (!choice) {
        Analytics::send(Analytics::selectSubtypeEmptyEvent);
        return;
    }
    switch (*choice) {
    case GrowingAreaSubtype::standardWarmhouse: Analytics::send(Analytics::selectSubtypeStandardEvent); break;
    case GrowingAreaSubtype::hotbed: Analytics::send(Analytics::selectSubtypeBalaganEvent); break;
    case GrowingAreaSubtype::industrialWarmhouse: Analytics::send(Analytics::selectSubtypeIndustrialEvent); break;
    case GrowingAreaSubtype::solarLightingRoom: Analytics::send(Analytics::selectSubtypeSunnyRoomEvent); break;
    }
}

void SubtypeOfWarmhouseController::moveToNext()
{
    openNext(RouteName::fillSizes);
}
