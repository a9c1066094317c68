#include "inner_page/page/tasks_for_employee/add_task/application/add_task_page_controller.h"

#include "inner_page/page/tasks_for_employee/add_task/application/add_task_saves.h"
#include "inner_page/page/tasks_for_employee/application/task_form_rules.h"
#include "platform/async/clock.h"

#include <QScopedValueRollback>

// The wide template editor's autosave: every change of the form waits its pause on the
// template's lane, which the map editor keeps once the sheet has gone.

void AddTaskPageController::setupAutosave()
{
    _autosave = true;
    _lane = templateLane();
    _lane->watch(this, {.started = [this](const TemplateAutosave &sent) { autosaveStarted(sent); },
                        .answered = [this](const TemplateAutosave &sent, const TemplateAutosaveReply &reply, bool newerWaiting) {
                            autosaveAnswered(sent, reply, newerWaiting);
                        }});
    const auto changed = [this] { onAnyFieldChanged(); };
    _watchers.push_back(description.addNotifier(changed));
    _watchers.push_back(instruction.addNotifier(changed));
    _watchers.push_back(priority.addNotifier(changed));
    _watchers.push_back(selectedSection.addNotifier(changed));
    _watchers.push_back(selectedStage.addNotifier(changed));
    _watchers.push_back(schedule.addNotifier(changed));
    _watchers.push_back(photos.addNotifier(changed));
}

void AddTaskPageController::onAnyFieldChanged()
{
    if (_isInitializing || _followingCopy || !canTouchUi())
        return;
    queueAutosave();
}

std::shared_ptr<TemplateAutosaveLane> AddTaskPageController::templateLane() const
{
    auto make = [templates = _templates, onResult = _onResult] {
        return TemplateAutosaves::makeLane(autosaveDelay, templates, onResult);
    };
    const QString key = QStringLiteral("template:") + (taskCreate ? taskCreate->id.value_or(QString()) : QString());
    if (const std::shared_ptr<SaveLanes> lanes = _given.saveLanes.lock())
        return lanes->lane<TemplateAutosaveLane>(key, make);
    return make();
}

std::optional<TemplateAutosave> AddTaskPageController::autosaveOfForm() const
{
    if (source != AddTaskSource::editFromTechmapPage || description.value().trimmed().isEmpty())
        return std::nullopt;
    std::optional<TemplateChange::Request> request = templateChangeRequest();
    if (!request)
        return std::nullopt;
    return TemplateAutosave{.request = std::move(*request), .form = snapshotOfForm(), .photos = photos.value()};
}

void AddTaskPageController::queueAutosave()
{
    if (!_lane)
        return;
    // Compared with what the backend holds once the save in flight is answered.
    std::optional<TemplateAutosave> edit = autosaveOfForm();
    if (!edit || edit->form == _formInFlight.value_or(_snapshot)) {
        _lane->discard();
        isAutosavePending = false;
        return;
    }
    _lane->edit(std::move(*edit));
    isAutosavePending = true;
}

void AddTaskPageController::autosaveStarted(const TemplateAutosave &sent)
{
    _formInFlight = sent.form;
    if (!canTouchUi())
        return;
    isAutosavePending = _lane && _lane->waitingEdit().has_value();
    hasSaveError = false;
    isSaving = true;
    isPhotosUploading = !TaskFormRules::newFilesOf(sent.photos).isEmpty();
}

void AddTaskPageController::autosaveAnswered(const TemplateAutosave &sent, const TemplateAutosaveReply &reply, bool newerWaiting)
{
    _formInFlight.reset();
    const TemplateChange::Outcome &outcome = reply.outcome;
    // Nothing changed in the form since it last matched the backend: a sheet opened again
    // while an earlier sheet's save of this template still ran, showing what the map editor
    // listed then.
    const bool untouched = snapshotOfForm() == _snapshot;
    // The first save of a published map's template made the copy: the editor works on it
    // from now on.
    const TechmapModel sentMap = sent.request.techmap.value_or(TechmapModel());
    const bool followsCopy = outcome.copy && techmap && techmap->id == sentMap.id;
    if (followsCopy)
        followCopy(sentMap, *outcome.copy, outcome.moved);
    // Such a form takes the texts the backend holds once the last edit waiting was answered
    // (taking them is no edit); until then it stays as it is.
    if (outcome.kind == TemplateChange::Outcome::Kind::saved && !(untouched && newerWaiting)) {
        if (untouched && outcome.saved) {
            const QScopedValueRollback taking(_isInitializing, true);
            description = outcome.saved->description;
            instruction = outcome.saved->instruction;
        }
        // The template now lives under the stage it was sent to (the copy's, after a copy).
        TaskFormSnapshot stored = sent.form;
        stored.stageId = outcome.stageId;
        _snapshot = stored;
        prevStageId = outcome.stageId;
    }
    // An edit waiting was made on the published map's ids: made again on the copy's.
    if (followsCopy && newerWaiting)
        queueAutosave();
    if (!canTouchUi())
        return;
    isPhotosUploading = false;
    isSaving = false;
    if (outcome.kind == TemplateChange::Outcome::Kind::saveFailed)
        hasSaveError = true;
    if (outcome.kind != TemplateChange::Outcome::Kind::saved)
        return;
    hasSaveError = false;
    if (reply.images) {
        // The sent photos become the stored images unless the photos changed since.
        if (AddTaskSaves::samePhotos(photos.value(), sent.photos))
            photos = AddTaskSaves::photosOf(*reply.images);
        showTaskEditedThrottled();
    }
    setSavedVisible();
}

void AddTaskPageController::setSavedVisible()
{
    _savedTimer.reset();
    if (!canTouchUi())
        return;
    hasSaveError = false;
    isSavedVisible = true;
    _savedTimer = Clock::instance().startSingleShot(savedVisibleFor, [this] {
        if (canTouchUi())
            isSavedVisible = false;
    });
}

void AddTaskPageController::retrySave()
{
    if (!canTouchUi() || !_lane || _lane->isSending() || snapshotOfForm() == _snapshot)
        return;
    std::optional<TemplateAutosave> edit = autosaveOfForm();
    if (!edit)
        return;
    hasSaveError = false;
    _lane->editNow(std::move(*edit));
}
