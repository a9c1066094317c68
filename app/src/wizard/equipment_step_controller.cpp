/*
 * Runs the shared life of an equipment step: take the draft and flow from the route, let the
 * subclass load its choice, save through the update queue, then move on. Subclasses supply the
 * choice and its field copy; the base handles the update request and its loading state.
 */
#include "wizard/equipment_step_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "platform/navigation/navigator.h"
#include "wizard/growing_area_changes.h"
#include "wizard/growing_area_update_queue.h"

#include <QPointer>

EquipmentStepController::EquipmentStepController(QObject *parent)
    : Controller(parent)
{
}

EquipmentStepController::~EquipmentStepController() = default;

void EquipmentStepController::onInit()
{
    const WizardArguments arguments = WizardArguments::current();
    navigationType = arguments.navigationType;
    if (arguments.draft)
        draft = *arguments.draft;
    // Gives the update queue a base record for this id unless one is already known.
    GrowingAreaChanges::instance().rememberIfUnknown(draft.value());
    // Runs last, because subclasses read the draft and the flow here.
    loadChoice();
}

QString EquipmentStepController::buttonLabelKey() const
{
    return hasChanges.value() && isEditFlow() ? QStringLiteral("save") : QStringLiteral("next_warmhouse_iteration");
}

QCoro::Task<> EquipmentStepController::saveOrMoveOn()
{
    if (isEditFlow() && hasChanges.value())
        co_await patchGrowingArea();
    else
        moveToNext();
}

QCoro::Task<> EquipmentStepController::patchGrowingArea()
{
    // A copy, so a choice changed during the request does not alter what is sent.
    const GrowingAreaDraftModel current = draft.value();
    if (!current.id)
        co_return;
    const auto alive = aliveGuard();
    isLoading = true;
    auto builder = GrowingAreaUpdateQueue::stepBody(current, stepFields());
    QString id = *current.id;
    const auto result = co_await GrowingAreaUpdateQueue::instance().update(std::move(id), std::move(builder));
    // The step may be gone after the wait; the queue has already published a stored reply by then.
    if (!alive())
        co_return;
    if (result.isSuccess()) {
        onStored(result.value());
    } else if (result.failure().kind() != GrowingAreaFailureKind::requestCancelled) {
        showAnimatedContainer(false);
    }
    isLoading = false;
}

void EquipmentStepController::openNext(const QString &routeName)
{
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(routeName, WizardArguments::of(draft.value(), navigationType));
}

void EquipmentStepController::onStored(const GrowingAreaModel &)
{
    acceptSaved();
    moveToNext();
}
