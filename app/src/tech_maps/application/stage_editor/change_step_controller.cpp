/*
 * Edits one stage of a map in a form and saves it in one of two ways. A side sheet queues changes
 * on a save lane kept per stage by the map editor, so a sheet opened again joins edits still on
 * their way; a page sends once, from checkChanges, and closes on success. Both go through
 * saveStageOnMap, which copies a published map first, updates the matching stage and tells the
 * open map editor. A shared record of the last saved stage outlives the editor, and the form is
 * compared with it to decide whether a save is needed.
 */
#include "tech_maps/application/stage_editor/change_step_controller.h"

#include "analytics/analytics_events.h"
#include "common/data/api_client.h"
#include "common/pop_ups/shows/show_kit_dialog.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/routes/route_names.h"
#include "common/widgets/side_sheets/side_sheets.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "platform/async/save_lane.h"
#include "tech_maps/application/techmap_use_cases.h"
#include "tech_maps/tech_maps_log.h"

// What the editor and the saves of its lane share, so that a save finishing after the editor
// closed still brings the map up to date and the next one starts from it.
struct StageSaveState {
    StageModel stage;     // as last saved
    TechmapModel techmap; // the map of the stage; the copy after a copy
    // Set by the editor that made the record; a sheet that joins the lane later sends with these
    // options, not its own.
    RetryOptions retry;
};

// One autosave: the fields, and the stage they are saved on (shared by the saves of the lane,
// so that a sheet opened again joins them).
struct StageEdit {
    // A copy taken at the moment of the edit, so typing on does not alter a queued save. The stage
    // is read from the record only when the edit is sent, after earlier saves have moved it on.
    StageFormValues form;
    std::shared_ptr<StageSaveState> record;
};

namespace {

constexpr auto stageEditorTag = "[TM_STAGE] ";

using StageSaveOutcome = StageSaveResult::Outcome;
using StageLane = SaveLane<StageEdit, StageSaveOutcome>;

// The prefix keeps stage lanes apart from others in the same SaveLanes. The key holds the stage
// id, so it has to be renamed when a copy gives the stage a new one.
QString stageLaneKey(const QString &stageId)
{
    return QStringLiteral("stage:") + stageId;
}

const QString nameField = QStringLiteral("name");
const QString descriptionField = QStringLiteral("description");
const QString wateringField = QStringLiteral("wateringDescription");

// The text of one field of the form (see ChangeStepController::setFieldFocused), none for
// an id that names no field.
template<typename Form>
auto fieldText(Form &form, const QString &field) -> decltype(&form.name)
{
    if (field == nameField)
        return &form.name;
    if (field == descriptionField)
        return &form.description;
    if (field == wateringField)
        return &form.wateringDescription;
    // The last dot splits a limit id, so "a.b.max" gives the key "a.b" and the side "max". Without
    // a dot, left(-1) returns the whole string, which is why the dot is checked besides the
    // lookup.
    const qsizetype dot = field.lastIndexOf(u'.');
    const auto limit = form.limits.find(field.left(dot));
    if (dot < 0 || limit == form.limits.end())
        return nullptr;
    const QStringView side = QStringView(field).mid(dot + 1);
    return side == u"max" ? &limit->max : side == u"min" ? &limit->min : nullptr;
}

// The ids of the typed fields, in the form fieldText reads. Duration and light hours are numbers
// and are followed separately.
QStringList textFields()
{
    QStringList fields{nameField, descriptionField, wateringField};
    for (const QString &key : StageLimitForm::editableKeys())
        fields << ChangeStepController::limitFieldId(key, false) << ChangeStepController::limitFieldId(key, true);
    return fields;
}

// The stage of the copy that stands for `original`: the same content, else the same place.
std::optional<StageModel> matchedStage(const TechmapModel &copy, const TechmapModel &original, const StageModel &stage)
{
    const QList<StageModel> stages = copy.stages.value_or(QList<StageModel>{});
    for (const StageModel &candidate : stages) {
        if (StageModelComparison::isEqualWithoutId(candidate, stage))
            return candidate;
    }
    // A stage whose content differs is paired by the ids the map editor recorded for its copy, or,
    // without such a record, by pairing the two maps here. The result is empty when neither names
    // a stage of the copy.
    QString pairedId;
    if (ChooseStepController *editor = ChooseStepController::openIn(ControllerRegistry::instance()))
        pairedId = editor->copiedStageIdMap().value(stage.id);
    if (pairedId.isEmpty())
        pairedId = ChooseStepController::pairStageIds(copy, original).value(stage.id);
    for (const StageModel &candidate : stages) {
        if (!pairedId.isEmpty() && candidate.id == pairedId)
            return candidate;
    }
    return std::nullopt;
}

// Works on its own copy of the map; a map without stages, or without this id, comes back
// unchanged.
TechmapModel withStage(TechmapModel map, const StageModel &saved)
{
    if (!map.stages)
        return map;
    for (StageModel &stage : *map.stages) {
        if (stage.id == saved.id)
            stage = saved;
    }
    return map;
}

// One save of the fields, kept in the shared state whatever became of the editor.
QCoro::Task<StageSaveOutcome> sendStageEdit(std::shared_ptr<StageSaveState> state, StageFormValues form,
                                            std::optional<CancelToken> token)
{
    // Kept before the request, because a copy changes the id in the record while the lane is still
    // filed under the old one.
    const QString stageId = state->stage.id;
    // The form is laid over whichever stage the callback is given: after a copy that is the copy's
    // stage, not the one in the record now.
    auto saving = saveStageOnMap(
        state->techmap, state->stage,
        [form](const StageModel &stage) {
            return StageLimitForm::toStageModel(stage, form, StageLimitForm::lightHoursOf(stage));
        },
        std::move(token), state->retry);
    const StageSaveResult result = co_await std::move(saving);
    // Written back whatever the outcome: if the copy succeeded and the update failed, the next
    // attempt starts from the copy and its stage.
    state->techmap = result.techmap;
    state->stage = result.stage;
    // After a copy the stage has the copy's id: a sheet opened on it joins this lane.
    if (result.stage.id != stageId)
        if (ChooseStepController *editor = ChooseStepController::openIn(ControllerRegistry::instance()))
            editor->saveLanes().rename(stageLaneKey(stageId), stageLaneKey(result.stage.id));
    co_return result.outcome;
}

} // namespace

// Saves a change to one stage, given as a function so that it can be applied to the copy's stage
// when the map is published. No stage is sent when the copy fails or nothing in it matches. Every
// early return carries the map and stage reached so far, for the caller to go on from.
QCoro::Task<StageSaveResult> saveStageOnMap(TechmapModel map, StageModel stage,
                                            std::function<StageModel(const StageModel &)> edit,
                                            std::optional<CancelToken> token, RetryOptions retry)
{
    using Outcome = StageSaveResult::Outcome;
    StageSaveResult result{.outcome = Outcome::failed, .techmap = map, .stage = stage};
    HttpClient &client = ApiClient::instance().httpClient();
    if (map.isPublished) {
        ControllerRegistry &registry = ControllerRegistry::instance();
        // Has to come before the lookup below, whose result is used without a null check.
        ensureTechmapUseCases(registry, TechmapsRepository(TechmapsProvider(client, retry)),
                              SectionsRepository(SectionsProvider(client, retry)));
        // The token is copied here and moved only into the update, so one cancel covers both
        // requests.
        auto copying = registry.find<TechmapCopyIfPublishedUseCase>()->call(map, token);
        const TechmapResult copied = co_await std::move(copying);
        if (copied.isFailure()) {
            qCWarning(lcTechMaps).noquote() << stageEditorTag << "copy failed:" << copied.failure().message();
            result.outcome = copied.failure().kind() == TechmapFailureKind::requestCancelled ? Outcome::cancelled
                                                                                             : Outcome::failed;
            co_return result;
        }
        const std::optional<StageModel> matched = matchedStage(copied.value(), map, stage);
        result.techmap = copied.value();
        if (!matched) {
            qCWarning(lcTechMaps).noquote() << stageEditorTag << "no stage of the copy" << copied.value().id
                                            << "stands for" << stage.id;
            result.outcome = Outcome::notMatched;
            co_return result;
        }
        result.stage = *matched;
    }
    // The id of the built stage picks what is updated, so the edit must keep the id of the stage
    // it is given.
    const StageModel built = edit(result.stage);
    const StagesRepository stages(StagesProvider(client, retry));
    auto saving = stages.updateStage(built.id, built, std::move(token));
    const auto saved = co_await std::move(saving);
    if (saved.isFailure()) {
        qCWarning(lcTechMaps).noquote() << stageEditorTag << "stage" << built.id << "not saved:" << saved.failure().message();
        result.outcome = saved.failure().kind() == StageFailureKind::requestCancelled ? Outcome::cancelled : Outcome::failed;
        co_return result;
    }
    result.stage = saved.value();
    result.techmap = withStage(result.techmap, saved.value());
    result.outcome = Outcome::saved;
    // Looked up after the requests, since the map editor may have closed or been opened again
    // meanwhile. The saved stage goes into that editor's own map, which keeps other changes it
    // took in the meantime; the map saved here stands in only when the editor has none.
    if (ChooseStepController *editor = ChooseStepController::openIn(ControllerRegistry::instance())) {
        editor->applySavedTechmap(withStage(editor->techmap.value().value_or(result.techmap), saved.value()));
        editor->syncSectionLocallyAfterTechmapUpdated(result.techmap);
    }
    co_return result;
}

// Given both a stage and a map, the controller is a side sheet that saves by itself. With either
// missing it is a page and looks for them in the navigator's arguments.
ChangeStepController::ChangeStepController(std::optional<StageModel> stage, std::optional<TechmapModel> techmap,
                                           RetryOptions retryOptions)
    : _sideSheet(stage.has_value() && techmap.has_value())
    , _ctorStage(std::move(stage))
    , _ctorTechmap(std::move(techmap))
    , _retryOptions(retryOptions)
{
}

ChangeStepController::~ChangeStepController() = default;

void ChangeStepController::onInit()
{
    std::optional<StageModel> stage = _ctorStage;
    std::optional<TechmapModel> map = _ctorTechmap;
    if (!_sideSheet) {
        const QVariantMap arguments = Navigator::instance() ? Navigator::instance()->arguments() : QVariantMap();
        const QVariant stageArgument = arguments.value(QStringLiteral("stage"));
        const QVariant mapArgument = arguments.value(QStringLiteral("techmap"));
        // An argument of another type is passed over; converting it would give an empty stage that
        // gets through the check below.
        if (stageArgument.metaType() == QMetaType::fromType<StageModel>())
            stage = stageArgument.value<StageModel>();
        if (mapArgument.metaType() == QMetaType::fromType<TechmapModel>())
            map = mapArgument.value<TechmapModel>();
    }
    // Returning here leaves the record null, which the other methods check for: stage() then gives
    // an empty model and needsSave() is false.
    if (!stage || !map) {
        qCWarning(lcTechMaps).noquote() << stageEditorTag
                                        << "ChangeStepController: ожидается Map {stage, techmap} либо параметры в конструкторе";
        return;
    }
    // The page gets no lane, so field changes queue nothing and the form is sent only by
    // checkChanges.
    if (!_sideSheet) {
        _start(*stage, *map);
        return;
    }
    StageLane::Road road;
    // Captures nothing of the controller, because the lane can send after the sheet has closed;
    // the edit brings its own record.
    road.send = [](StageEdit edit) { return sendStageEdit(edit.record, std::move(edit.form), std::nullopt); };
    road.stored = [](StageSaveOutcome outcome) { return outcome == StageSaveOutcome::saved; };
    const auto make = [&road] { return StageLane::create(autosaveDebounce, std::move(road), QStringLiteral("stage autosave")); };
    ChooseStepController *mapEditor = ChooseStepController::openIn(ControllerRegistry::instance());
    // Without a map editor the lane is this sheet's own, and a later sheet cannot find it. The
    // factory moves the road out, so it can serve one lane only.
    _lane = mapEditor ? mapEditor->saveLanes().lane<StageLane>(stageLaneKey(stage->id), make) : make();
    // Saves of the stage still on their way: the sheet works on their stage and shows the
    // newest edit, which is what the backend will hold.
    const std::optional<StageEdit> &joined = _lane->waitingEdit() ? _lane->waitingEdit() : _lane->sendingEdit();
    // The waiting edit is newer than the one in flight and is preferred. Sharing its record makes
    // the saves of both sheets build on the same stage, and _start then leaves record and form as
    // they are.
    if (joined) {
        _state = joined->record;
        _form = joined->form;
    }
    _start(*stage, *map);
    // A request already running began before this sheet watched the lane, so its state is read
    // here.
    isAutoSaving = _lane->isSending();
    _lane->watch(this, {.started = [this](const StageEdit &) {
                            isAutoSaving = true;
                            isSaveFailed = false;
                        },
                        .answered = [this](const StageEdit &sent, StageSaveOutcome outcome, bool newerWaiting) {
                            // The form is refilled only when no newer edit waits, as that edit
                            // holds later values than the stage just stored.
                            _autosaveAnswered(sent.form, outcome);
                            // The map editor took this reply before the sheet hears it: the
                            // stage stored is the one the map editor holds.
                            if (outcome == StageSaveOutcome::saved && !newerWaiting)
                                _followStoredStage();
                        }});
    if (mapEditor) {
        _mapEditor = mapEditor;
        _mapFollower = mapEditor->techmap.addNotifier([this] { _followMapEditor(); });
    }
}

void ChangeStepController::_followMapEditor()
{
    // A refused edit stays in the form until it is sent again or typed over: following
    // another save of the stage would put that stage in its place and the retry or the next
    // edit would drop the grower's change.
    if (isClosed() || !_mapEditor || !_state || !_lane || _lane->isBusy() || _lane->failedEdit())
        return;
    const std::optional<TechmapModel> map = _mapEditor->techmap.value();
    // A map with another id is not followed, even if it holds a copy of this stage: the record
    // moves to a copy only through a save of its own.
    if (!map || map->id != _state->techmap.id || !map->stages)
        return;
    for (const StageModel &stage : *map->stages) {
        if (stage.id != _state->stage.id)
            continue;
        // Changes elsewhere on the map end here and do not refill the form.
        if (stage == _state->stage)
            return;
        // The record goes first: _followStoredStage fills the form from it, and the next save
        // builds on it.
        _state->stage = stage;
        _state->techmap = *map;
        _savedForm = StageFormValues::fromStage(stage);
        _followStoredStage();
        return;
    }
}

// A record joined from the lane is kept along with its form; the stage and map passed in are then
// ignored.
void ChangeStepController::_start(const StageModel &stage, const TechmapModel &map)
{
    if (!_state) {
        _state = std::make_shared<StageSaveState>();
        _state->stage = stage;
        _state->techmap = map;
        _state->retry = _retryOptions;
        _form = StageFormValues::fromStage(stage);
    }
    // Built from the record rather than copied from the form, which after joining holds edits not
    // yet stored.
    _savedForm = StageFormValues::fromStage(_state->stage);
    durationDays = _form.durationDays;
    lightHours = _form.lightHours;
    _refreshInvalidKeys();
    // Until this point _onAnyFieldChanged queues nothing, so filling the form cannot start a save.
    _initialising = false;
}

void ChangeStepController::onClose()
{
    _savedTimer.reset();
    _unsendablePause.reset();
    // The sheet saves by itself: an edit still waiting (or made while a save ran) is sent now,
    // after a save that runs.
    if (_lane) {
        if (_lane->isBusy())
            qCInfo(lcTechMaps).noquote() << stageEditorTag << "closing with an unsent edit of" << _state->stage.id;
        // The waiting edit is handed over before the pointer is dropped; afterwards the methods
        // that check the lane take no more edits.
        _lane->handOver();
        _lane.reset();
    }
}

// The reference points into the shared record, so it shows the new stage after a save; copy it to
// keep the old one.
const StageModel &ChangeStepController::stage() const
{
    static const StageModel none;
    return _state ? _state->stage : none;
}

const TechmapModel &ChangeStepController::techmap() const
{
    static const TechmapModel none;
    return _state ? _state->techmap : none;
}

// --- edits ---

void ChangeStepController::setName(const QString &text)
{
    if (_form.name == text)
        return;
    _form.name = text;
    _touched(nameField);
    _onAnyFieldChanged();
}

void ChangeStepController::setDescription(const QString &text)
{
    if (_form.description == text)
        return;
    _form.description = text;
    _touched(descriptionField);
    _onAnyFieldChanged();
}

void ChangeStepController::setWateringDescription(const QString &text)
{
    if (_form.wateringDescription == text)
        return;
    _form.wateringDescription = text;
    _touched(wateringField);
    _onAnyFieldChanged();
}

void ChangeStepController::setLimitText(const QString &key, bool upper, const QString &text)
{
    // An unknown key stops here, because operator[] would add it to the form.
    if (!_form.limits.contains(key))
        return;
    StageLimitTexts &texts = _form.limits[key];
    QString &side = upper ? texts.max : texts.min;
    if (side == text)
        return;
    side = text;
    _touched(limitFieldId(key, upper));
    _refreshInvalidKeys();
    _onAnyFieldChanged();
}

void ChangeStepController::setDurationDays(int days)
{
    // A negative number becomes 0 and one above the limit becomes the limit. The dialog closes
    // even when the value stays the same.
    const int clamped = std::clamp(days, 0, StageLimitForm::maxDurationDays);
    isDurationDialogOpen = false;
    if (_form.durationDays == clamped)
        return;
    _form.durationDays = clamped;
    durationDays = clamped;
    _onAnyFieldChanged();
}

void ChangeStepController::setLightHours(int hours)
{
    const int clamped = std::clamp(hours, 0, StageLimitForm::maxLightHours);
    isLightHoursDialogOpen = false;
    if (_form.lightHours == clamped)
        return;
    _form.lightHours = clamped;
    lightHours = std::optional<int>(clamped);
    _onAnyFieldChanged();
}

QString ChangeStepController::limitFieldId(const QString &key, bool upper)
{
    return key + (upper ? QStringLiteral(".max") : QStringLiteral(".min"));
}

void ChangeStepController::setFieldFocused(const QString &field, bool focused)
{
    if (focused) {
        _focused.insert(field);
        return;
    }
    _focused.remove(field);
    // Left untouched while the stored stage came: it shows the stored text now, unless an
    // edit waits (it carries this field's text as the form holds it).
    if (!_behindStored.remove(field) || !_state || !_lane || _lane->isBusy())
        return;
    // The mark is taken off even while the lane is busy: once that edit is stored,
    // _followStoredStage brings the field up to date.
    _takeStoredField(field, StageFormValues::fromStage(_state->stage));
    _refreshInvalidKeys();
    emit formRefilled();
}

// A field typed in is newer than the stored stage it was behind, so losing focus must no longer
// replace its text.
void ChangeStepController::_touched(const QString &field)
{
    _behindStored.remove(field);
}

void ChangeStepController::_followStoredStage()
{
    if (isClosed() || !_state)
        return;
    const StageFormValues stored = StageFormValues::fromStage(_state->stage);
    for (const QString &field : textFields()) {
        // A focused field keeps its text, so nothing changes under the cursor; the mark lets
        // setFieldFocused catch up when the focus goes.
        if (_focused.contains(field))
            _behindStored.insert(field);
        else
            _takeStoredField(field, stored);
    }
    // Set through dialogs rather than typed, these have no focus to respect and are taken at once.
    _form.durationDays = stored.durationDays;
    _form.lightHours = stored.lightHours;
    durationDays = stored.durationDays;
    lightHours = stored.lightHours;
    _refreshInvalidKeys();
    emit formRefilled();
}

void ChangeStepController::_takeStoredField(const QString &field, const StageFormValues &stored)
{
    QString *text = fieldText(_form, field);
    const QString *storedText = fieldText(stored, field);
    if (!text || !storedText || *text == *storedText)
        return;
    // A text that says what is stored in another form ("19.50", a number the field rounds)
    // stays as the grower typed it.
    StageFormValues probe = stored;
    *fieldText(probe, field) = *text;
    // All but this field comes from the stored stage, so a difference can only be due to this
    // text. With 19.5 stored, "19.50" builds an equal stage and stays, while "20" does not and
    // gives way to the stored text.
    const StageModel &stage = _state->stage;
    if (StageModelComparison::isEqual(StageLimitForm::toStageModel(stage, probe, StageLimitForm::lightHoursOf(stage)), stage))
        return;
    *text = *storedText;
}

StageModel ChangeStepController::toStageModel() const
{
    if (!_state)
        return {};
    return StageLimitForm::toStageModel(_state->stage, _form, StageLimitForm::lightHoursOf(_state->stage));
}

// Compares built stages, not texts, so another spelling of the same number needs no save.
bool ChangeStepController::needsSave() const
{
    return _state && !StageModelComparison::isEqual(toStageModel(), _state->stage);
}

// A sheet hands its waiting edits over on closing, so only rows that cannot be sent count as
// unsent. A page compares the whole form with the one last saved.
bool ChangeStepController::hasUnsentChanges() const
{
    if (!_state)
        return false;
    if (_sideSheet)
        return !invalidLimitKeys.value().isEmpty();
    return !_form.sameContent(_savedForm);
}

void ChangeStepController::_refreshInvalidKeys()
{
    invalidLimitKeys = StageLimitForm::invalidKeys(_form, stage());
}

void ChangeStepController::_onAnyFieldChanged()
{
    if (isClosed() || !_lane || _initialising)
        return;
    _queueAutosave();
}

// With 19 stored, typing 20 and then 19 again before the pause ends leaves nothing to send, and
// the waiting edit is dropped. If the save of 20 is already running, the 19 is queued although the
// record still says 19; otherwise 20 would remain stored.
void ChangeStepController::_queueAutosave()
{
    // While a save runs the stage it stores is not known yet: the form goes after it.
    if (!_lane->isSending() && !needsSave()) {
        // Nothing to send; a row that cannot be sent still shows as not saved after the pause.
        // The edit that waited is gone, so the sheet shows what the map editor holds now (a
        // stage another save stored while that edit waited).
        _lane->discard();
        // Has to follow the discard, since _followMapEditor does nothing while the lane is busy.
        _followMapEditor();
        // Everything is checked again when the pause ends, as an edit may have been queued by
        // then. With no invalid row left this also clears an earlier failure.
        _unsendablePause = Clock::instance().startSingleShot(autosaveDebounce, [this] {
            if (!isClosed() && _lane && !_lane->isBusy() && !needsSave())
                isSaveFailed = !invalidLimitKeys.value().isEmpty();
        });
        return;
    }
    // This edit's own reply will settle the status, so the pending check is dropped.
    _unsendablePause.reset();
    _lane->edit(StageEdit{.form = _form, .record = _state});
}

void ChangeStepController::_autosaveAnswered(const StageFormValues &sent, StageSaveOutcome outcome)
{
    isAutoSaving = false;
    _showOutcome(sent, outcome);
}

void ChangeStepController::_showOutcome(const StageFormValues &sent, StageSaveOutcome outcome)
{
    switch (outcome) {
    // A cancelled save shows neither success nor failure; the status stays as it was.
    case StageSaveOutcome::cancelled:
        break;
    case StageSaveOutcome::failed:
        _finishSaveStatus(false);
        showAnimatedContainer(false);
        break;
    case StageSaveOutcome::notMatched:
        // Marked as not saved, but without the overlay that a failed request shows.
        _finishSaveStatus(false);
        break;
    case StageSaveOutcome::saved:
        // The form as sent, not as it is now: what was typed during the request still counts as
        // unsaved.
        _savedForm = sent;
        _finishSaveStatus(true);
        break;
    }
}

// --- saving ---

QCoro::Task<> ChangeStepController::_saveAndClose()
{
    // The controller can go while the request runs, so the guard is asked before any member is
    // touched again.
    const auto alive = aliveGuard();
    const std::shared_ptr<StageSaveState> state = _state;
    // The saved status goes as the request leaves.
    isLoading = true;
    _savedTimer.reset();
    isSavedVisible = false;
    isSaveFailed = false;
    const StageFormValues sent = _form;
    // The daylight length is no indicator: changing it alone earns no "indicators changed".
    const bool indicatorsChanged = StageLimitForm::indicatorsDiffer(toStageModel(), state->stage);
    auto sending = sendStageEdit(state, sent, std::nullopt);
    const StageSaveOutcome outcome = co_await std::move(sending);
    if (!alive())
        co_return;
    isLoading = false;
    _showOutcome(sent, outcome);
    if (outcome != StageSaveOutcome::saved)
        co_return;
    closeEditor();
    // Reads only a local value, since the editor has been asked to close by now.
    if (indicatorsChanged)
        showAnimatedContainerWithText(translate(QStringLiteral("indicators_changed")));
}

void ChangeStepController::_finishSaveStatus(bool success)
{
    // A stored stage does not count as fully saved while a limit row is invalid: success with one
    // such row still shows as failed.
    const bool unsendable = !invalidLimitKeys.value().isEmpty();
    isSaveFailed = !success || unsendable;
    if (!success || unsendable) {
        isSavedVisible = false;
        return;
    }
    isSavedVisible = true;
    // The new timer takes the place of an earlier one, so a second save shows its mark for the
    // full duration.
    _savedTimer = Clock::instance().startSingleShot(savedStatusDuration, [this] { isSavedVisible = false; });
}

QCoro::Task<> ChangeStepController::checkChanges()
{
    // A second press while the request runs is ignored, so the form is not sent twice.
    if (!_state || isLoading.value())
        co_return;
    AnalyticsChangeTechmapStepRepository::send(AnalyticsChangeTechmapStepRepository::saveEvent);
    isSaveFailed = false;
    if (!needsSave()) {
        closeEditor();
        co_return;
    }
    auto saving = _saveAndClose();
    co_await std::move(saving);
}

void ChangeStepController::retrySave()
{
    if (!_state || isLoading.value() || isAutoSaving.value())
        return;
    // When the form is back at the stored values nothing is sent, and the invalid rows alone
    // decide the status.
    if (!needsSave()) {
        _finishSaveStatus(true);
        return;
    }
    // Sent without the autosave pause, with the form as it is now rather than the edit that
    // failed.
    if (_lane)
        _lane->editNow(StageEdit{.form = _form, .record = _state});
}

void ChangeStepController::back()
{
    if (isClosed())
        return;
    if (!hasUnsentChanges()) {
        closeEditor();
        return;
    }
    QPointer<ChangeStepController> self(this);
    // The name as typed, or the stored one when the field is blank.
    const QString stageName = _form.name.trimmed().isEmpty() ? stage().name : _form.name.trimmed();
    showKitDialog(
        [self, stageName]() -> DialogFrame * {
            auto stay = [] { DialogFrame::closeTopmostRoute(); };
            auto leave = [self] {
                // The dialog goes before the editor, because this call closes whatever route is on
                // top.
                DialogFrame::closeTopmostRoute();
                if (self)
                    self->closeEditor();
            };
            return new PurpleButtonCustomDialog(
                {.onCancel = stay,
                 .onConfirm = leave,
                 .cancelLabel = translate(QStringLiteral("stay_leave_dialog")),
                 .confirmLabel = translate(QStringLiteral("leave")),
                 .title = translate(QStringLiteral("leave_page_header")),
                 .description = translate(QStringLiteral("leave_page_description"), {{QStringLiteral("name"), stageName}})});
        },
        false);
}

void ChangeStepController::closeEditor()
{
    if (isClosed())
        return;
    emit closeRequested();
    if (_sideSheet) {
        requestSideSheetClose(sheetId);
        return;
    }
    // Also after a save, with a notice of an earlier try over the page by then.
    if (Navigator *navigator = Navigator::instance())
        navigator->closePage(RouteName::changeStepTechMapPage);
}
