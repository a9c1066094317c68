#include "wizard/autosaving_step_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "wizard/growing_area_changes.h"
#include "wizard/growing_area_update_queue.h"

#include <QPointer>

#include <utility>

AutosavingStepController::AutosavingStepController(StepOptions options, SaveRules rules, QObject *parent)
    : Controller(parent)
    , _options(std::move(options))
    , _rules(rules)
{
}

AutosavingStepController::~AutosavingStepController() = default;

bool AutosavingStepController::shouldAutosave() const
{
    return _options.enableAutosave && _options.stayHereInsteadOfNavigate && CustomSizeSelection::isMoreThen550();
}

bool AutosavingStepController::hasPendingAutosave() const
{
    return _autosaveTimer && _autosaveTimer->isActive();
}

void AutosavingStepController::scheduleAutosave()
{
    if (!shouldAutosave())
        return;
    _autosaveTimer.reset();
    if (isSaving.value())
        _editedDuringSave = true;
    if (!canAutosaveNow())
        return;
    _autosaveTimer = Clock::instance().startSingleShot(autosaveDelay, [this] { saveAutosave(); });
}

void AutosavingStepController::saveAutosave()
{
    if (!shouldAutosave() || !canAutosaveNow())
        return;
    if (isSaving.value()) {
        // Stored as soon as the running save is over.
        _editedDuringSave = true;
        return;
    }
    writeFieldIntoDraft();
    launch(patchGrowingArea(true), QStringLiteral("autosave the step"));
}

void AutosavingStepController::retrySave()
{
    if (!shouldAutosave() || isSaving.value())
        return;
    _autosaveTimer.reset();
    saveAutosave();
}

QCoro::Task<Result<GrowingAreaModel, GrowingAreaFailure>> AutosavingStepController::sendUpdate()
{
    const GrowingAreaDraftModel current = draft.value();
    // The step may close while the request waits or runs: the builder holds copies only.
    auto builder = GrowingAreaUpdateQueue::stepBody(current, stepFields());
    QString id = current.id.value_or(QString());
    co_return co_await GrowingAreaUpdateQueue::instance().update(std::move(id), std::move(builder));
}

QCoro::Task<> AutosavingStepController::patchGrowingArea(bool isAutosave)
{
    const bool hasId = draft.value().id.has_value();
    if (!hasId && !_rules.passesThroughSavingWithoutId)
        co_return;
    const auto alive = aliveGuard();
    beginSave(isAutosave);
    if (!hasId) {
        finishSave();
        co_return;
    }
    const GrowingAreaDraftModel sent = draft.value();
    const auto result = co_await sendUpdate();
    if (!alive())
        co_return;
    if (result.isSuccess())
        saveSucceeded(result.value(), sent, isAutosave);
    else
        reportSaveFailure(result.failure(), isAutosave);
    finishSave();
}

void AutosavingStepController::saveSucceeded(const GrowingAreaModel &stored, const GrowingAreaDraftModel &sent,
                                             bool isAutosave)
{
    const bool moveOnFirst = !isAutosave && _rules.movesOnBeforeRecording;
    if (moveOnFirst)
        moveOnAfterSave(stored);
    recordSaved(stored, sent);
    if (isAutosave)
        autosaveSucceeded();
    else if (!moveOnFirst)
        moveOnAfterSave(stored);
}

void AutosavingStepController::beginSave(bool isAutosave)
{
    isSaving = true;
    isSaveFailed = false;
    if (isAutosave)
        isSavedVisible = false;
    _editedDuringSave = false;
}

void AutosavingStepController::autosaveSucceeded()
{
    // A newer edit is waiting: the mark would claim a value the backend has not seen.
    if (_editedDuringSave && canAutosaveNow())
        return;
    isSavedVisible = true;
    _savedBadgeTimer = Clock::instance().startSingleShot(savedMarkDuration, [this] { isSavedVisible = false; });
}

void AutosavingStepController::autosaveFailed()
{
    isSaveFailed = true;
    isSavedVisible = false;
}

void AutosavingStepController::finishSave()
{
    isSaving = false;
    if (std::exchange(_editedDuringSave, false) && !hasPendingAutosave())
        saveAutosave();
}

bool AutosavingStepController::readStartArguments()
{
    const WizardArguments arguments = WizardArguments::current();
    navigationType = arguments.navigationType;
    if (_options.draftArg)
        draft = *_options.draftArg;
    else if (arguments.draft)
        draft = *arguments.draft;
    else
        return false;
    GrowingAreaChanges::instance().rememberIfUnknown(draft.value());
    return true;
}

void AutosavingStepController::reportSaveFailure(const GrowingAreaFailure &failure, bool isAutosave)
{
    if (_rules.ignoresCancelled && failure.kind() == GrowingAreaFailureKind::requestCancelled)
        return;
    if (isAutosave)
        autosaveFailed();
    else
        showAnimatedContainer(false);
}

void AutosavingStepController::hydrateDraftFromGrowingArea(const GrowingAreaModel &model)
{
    const GrowingAreaDraftModel rebuilt = GrowingAreaDraftModel::fromModel(model);
    if (_options.draftArg) {
        GrowingAreaDraftModel &shared = *_options.draftArg;
        const auto tzOffset = shared.tzOffset;
        static_cast<GrowingAreaFields &>(shared) = model;
        shared.id = model.id;
        shared.tzOffset = tzOffset;
    }
    draft = rebuilt;
}

void AutosavingStepController::flushOnClose()
{
    const bool waiting = hasPendingAutosave() || _editedDuringSave;
    _autosaveTimer.reset();
    _savedBadgeTimer.reset();
    if (!waiting || !shouldAutosave() || !canAutosaveNow())
        return;
    writeFieldIntoDraft();
    // Not awaited: the queue sends it and publishes the stored record.
    launch(sendUpdate(), QStringLiteral("save the step on close"));
}
