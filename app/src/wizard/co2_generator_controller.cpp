/*
 * Keeps the CO2 generator choice and the draft in step, then saves the draft in the way the flow
 * calls for. In creation, a draft without an id is created through the repository; one with an id
 * goes through the base class and the shared update queue. A creation reply replaces the draft
 * with the stored record, so a later confirm takes the update path. Either success ends in
 * moveToNext.
 */
#include "wizard/co2_generator_controller.h"

#include "common/domain/growing_areas/growing_areas_repository.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "wizard/growing_area_changes.h"
#include "wizard/shelving_controller.h"
#include "wizard/subtype_of_warmhouse_controller.h"
#include "wizard/water_container_controller.h"

#include <QPointer>

void CO2GeneratorController::loadChoice()
{
    if (isEditFlow())
        usesCo2Generator = draft.value().hasCo2Generator;
    hasChanges = false;
    initialUsesCo2Generator = usesCo2Generator.value();
    // Registered only after the loaded choice is in place, so loading does not count as an edit.
    // With true at the start, picking false sets hasChanges and picking true again clears it.
    _listener = usesCo2Generator.addNotifier([this] {
        const auto choice = usesCo2Generator.value();
        if (!choice)
            return;
        draft = draft.value().copyWith(draftChange<&GrowingAreaDraftModel::Changes::hasCo2Generator>(choice));
        hasChanges = choice != initialUsesCo2Generator;
    });
}

EquipmentStepController::FieldCopy CO2GeneratorController::stepFields() const
{
    // Captures nothing, so the update queue can run it after this step has closed.
    return [](GrowingAreaDraftModel &base, const GrowingAreaDraftModel &from) {
        base.hasCo2Generator = from.hasCo2Generator;
    };
}

void CO2GeneratorController::acceptSaved()
{
    initialUsesCo2Generator = draft.value().hasCo2Generator;
}

// Overrides the base version so that the crop search receives the stored record instead of an
// empty one.
void CO2GeneratorController::onStored(const GrowingAreaModel &stored)
{
    acceptSaved();
    moveToNext(stored);
}

QCoro::Task<> CO2GeneratorController::confirm()
{
    if (isEditFlow()) {
        if (hasChanges.value())
            co_await patchGrowingArea();
        else
            closeRoutesUntil(RouteName::innerPage);
        co_return;
    }
    if (!draft.value().id)
        co_await postGrowingArea();
    else
        co_await patchGrowingArea();
}

QCoro::Task<> CO2GeneratorController::postGrowingArea()
{
    const auto alive = aliveGuard();
    co_await registrationNewCompanyRequest();
    if (alive())
        isLoading = false;
}

QCoro::Task<> CO2GeneratorController::registrationNewCompanyRequest()
{
    const auto alive = aliveGuard();
    isLoading = true;
    CreateGrowingAreaModel body = draft.value().toCreateModel();
    const GrowingAreasRepository repository;
    const auto result = co_await repository.createGrowingArea(std::move(body));
    // Published before the alive check, so listeners learn of the new area even if the step closed
    // during the request.
    if (result.isSuccess())
        GrowingAreaChanges::instance().publishCreated(result.value());
    if (!alive())
        co_return;
    if (result.isSuccess()) {
        const GrowingAreaModel &created = result.value();
        moveToNext(created);
        draft = GrowingAreaDraftModel::fromModel(created);
        updatePrevDrafts();
    } else if (result.failure().kind() != GrowingAreaFailureKind::requestCancelled) {
        showAnimatedContainer(false);
    }
}

// Without the id, going forward again from an earlier step would hand this step an id-less draft
// and create a second growing area. The isCreated checks limit find to controllers that exist.
void CO2GeneratorController::updatePrevDrafts()
{
    ControllerRegistry &registry = ControllerRegistry::instance();
    const GrowingAreaDraftModel current = draft.value();
    if (registry.isCreated<ShelvingController>())
        registry.find<ShelvingController>()->draft = current;
    if (registry.isCreated<SubtypeOfWarmhouseController>())
        registry.find<SubtypeOfWarmhouseController>()->draft = current;
    if (registry.isCreated<WaterContainerController>())
        registry.find<WaterContainerController>()->draft = current;
}

void CO2GeneratorController::moveToNext()
{
    // An edit only closes routes and does not read the record.
    moveToNext(GrowingAreaModel{});
}

void CO2GeneratorController::moveToNext(const GrowingAreaModel &stored)
{
    if (isEditFlow()) {
        closeRoutesUntil(RouteName::innerPage);
        return;
    }
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::searchCrops, CropSearchArguments{.growingArea = stored,
                                                                       .navigationType = navigationType,
                                                                       .sectionNavigation = SectionNavigation::create}
                                                       .toMap());
}
