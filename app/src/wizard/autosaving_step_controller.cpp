#include "wizard/autosaving_step_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/widgets/text/text_editing_controller.h"
#include "platform/async/launch.h"
#include "platform/async/save_lane.h"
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
    return _lane && _lane->isDebouncing();
}

namespace {

using StepReply = Result<GrowingAreaModel, GrowingAreaFailure>;

// Through the queue, which builds the body from the latest stored record when its turn comes
// and publishes what the backend stored (the inner page, the settings page, the main menu
// follow it), also once the step has closed.
QCoro::Task<StepReply> sendStepEdit(GrowingAreaStepEdit edit)
{
    auto builder = GrowingAreaUpdateQueue::stepBody(edit.draft, std::move(edit.fields));
    auto updating = GrowingAreaUpdateQueue::instance().update(edit.draft.id.value_or(QString()), std::move(builder));
    co_return co_await std::move(updating);
}

std::shared_ptr<GrowingAreaStepLane> makeStepLane(SaveRules rules)
{
    GrowingAreaStepLane::Road road;
    road.send = &sendStepEdit;
    road.stored = [](const StepReply &reply) { return reply.isSuccess(); };
    // The dialog has closed: its not-saved state is gone, so the failure is told here.
    road.unheard = [rules](const GrowingAreaStepEdit &, const StepReply &reply, bool newerWaiting) {
        if (reply.isFailure() && !newerWaiting
            && !(rules.ignoresCancelled && reply.failure().kind() == GrowingAreaFailureKind::requestCancelled))
            showAnimatedContainer(false);
    };
    return GrowingAreaStepLane::create(AutosavingStepController::autosaveDelay, std::move(road),
                                       QStringLiteral("autosave the step"));
}

} // namespace

void AutosavingStepController::followLane()
{
    const std::optional<QString> id = draft.value().id;
    if (_lane || !shouldAutosave() || !id)
        return;
    const QString key = QStringLiteral("growing-area/") + *id + u'/' + QString::fromLatin1(metaObject()->className());
    const SaveRules rules = _rules;
    const auto make = [rules] { return makeStepLane(rules); };
    const std::shared_ptr<SaveLanes> owner = _options.saveLanes.lock();
    _lane = owner ? owner->lane<GrowingAreaStepLane>(key, make) : make();
    _lane->watch(this, {.started = [this](const GrowingAreaStepEdit &) { beginSave(true); },
                        .answered = [this](const GrowingAreaStepEdit &sent, const StepReply &reply, bool newerWaiting) {
                            autosaveAnswered(sent, reply, newerWaiting);
                        }});
    // A dialog opened again while its step's save still runs follows that save.
    if (_lane->isBusy())
        isSaving = true;
}

GrowingAreaStepEdit AutosavingStepController::stepEdit()
{
    writeFieldIntoDraft();
    return {.draft = draft.value(), .fields = stepFields()};
}

void AutosavingStepController::scheduleAutosave()
{
    if (_showingStored || !shouldAutosave())
        return;
    followLane();
    if (!_lane)
        return;
    // While a save runs the backend's next value is not known yet: a valid value follows it
    // even when it equals the value stored before.
    const bool worthSending = canAutosaveNow() || (_lane->isSending() && isValueValid());
    if (worthSending)
        _lane->edit(stepEdit());
    else
        _lane->discard();
}

void AutosavingStepController::retrySave()
{
    if (!shouldAutosave() || isSaving.value())
        return;
    followLane();
    if (_lane && canAutosaveNow())
        _lane->editNow(stepEdit());
}

QCoro::Task<Result<GrowingAreaModel, GrowingAreaFailure>> AutosavingStepController::sendUpdate()
{
    // The step may close while the request waits or runs: the edit holds copies only.
    auto sending = sendStepEdit({.draft = draft.value(), .fields = stepFields()});
    co_return co_await std::move(sending);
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
}

void AutosavingStepController::autosaveAnswered(const GrowingAreaStepEdit &sent, const StepReply &reply, bool newerWaiting)
{
    if (reply.isSuccess()) {
        recordSaved(reply.value(), sent.draft);
        // A newer edit is waiting: the mark would claim a value the backend has not seen, and
        // the field would show a value about to be replaced.
        if (!newerWaiting) {
            followStored(reply.value());
            autosaveSucceeded();
        }
    } else if (!newerWaiting) {
        // The field keeps the typed value with the not-saved state; a newer edit waiting
        // would be sent next and carry it anyway.
        reportSaveFailure(reply.failure(), true);
    }
    isSaving = newerWaiting;
}

void AutosavingStepController::followPublished()
{
    const std::optional<QString> id = draft.value().id;
    if (!shouldAutosave() || !id)
        return;
    // The area may be stored by a save this step did not start (one of a dialog closed before
    // on another page's lanes, another step's): the untouched fields show it. A save of the
    // step's own lane is followed when its reply reaches the step.
    connect(&GrowingAreaChanges::instance(), &GrowingAreaChanges::stored, this, [this, area = *id](const GrowingAreaModel &stored) {
        if (isClosed() || stored.id != area || (_lane && _lane->isBusy()))
            return;
        const QList<FollowingField> fields = followingFields();
        if (fields.isEmpty() || fields.size() != _shownStored.size())
            return;
        // A field typed into keeps the step's saved values as they are.
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields.at(i).text->text() != _shownStored.at(i))
                return;
        recordSaved(stored, draft.value());
        followStored(stored);
    });
}

void AutosavingStepController::fieldShowsStored()
{
    _shownStored.clear();
    for (const FollowingField &field : followingFields())
        _shownStored.append(field.text->text());
}

void AutosavingStepController::followStored(const GrowingAreaModel &stored)
{
    const QList<FollowingField> fields = followingFields();
    if (fields.isEmpty() || fields.size() != _shownStored.size())
        return;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        TextEditingController *field = fields.at(i).text;
        const QString text = fields.at(i).storedText(stored);
        // The grower's own value was stored: the field shows the store again.
        if (field->text().trimmed() == text.trimmed()) {
            _shownStored[i] = field->text();
            continue;
        }
        if (field->text() != _shownStored.at(i))
            continue;
        _shownStored[i] = text;
        _showingStored = true;
        field->setText(text);
        _showingStored = false;
    }
    followedStored(stored);
}

void AutosavingStepController::autosaveSucceeded()
{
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
    followLane();
    followPublished();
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
    _savedBadgeTimer.reset();
    if (!_lane)
        return;
    _lane->handOver();
    _lane.reset();
}
