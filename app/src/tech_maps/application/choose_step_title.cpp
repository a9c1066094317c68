// The map's title edited in place: the field, its debounced save and the save's status.
#include "tech_maps/application/choose_step_controller.h"

#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/routes/route_names.h"
#include "platform/async/clock.h"
#include "platform/async/save_lane.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "tech_maps/application/choose_step_common.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/application/techmap_use_cases.h"

void ChooseStepController::_setTechmapTitleText(const QString &text)
{
    techmapTitleText = text;
    emit techmapTitleTextReplaced();
}

void ChooseStepController::_captureInitialTechmapTitle(const QString &title)
{
    if (_initialTechmapTitle.isEmpty() && !title.trimmed().isEmpty())
        _initialTechmapTitle = title.trimmed();
}

void ChooseStepController::initTechmapTitleWorker(const QString &title)
{
    _captureInitialTechmapTitle(title);
    _setTechmapTitleText(title);
    _titleWorkerActive = true;
    // An editor opened again while a title of its map is on its way follows that save.
    _followTitleLane();
    _onTechmapChangedForTitle();
}

void ChooseStepController::_onTechmapChangedForTitle()
{
    if (!_titleWorkerActive || !techmap.value())
        return;
    QString title = choose_step::trimmedMapName(techmap.value());
    if (_pendingTechmapTitle && !_pendingTechmapTitle->trimmed().isEmpty())
        title = _pendingTechmapTitle->trimmed();
    if (!_techmapTitleHeld()) {
        _setTechmapTitleText(title);
        _lastTechmapTitle = title;
    }
}

void ChooseStepController::setTechmapTitleFocused(bool focused)
{
    isTechmapTitleEditing = focused;
    if (focused)
        return;
    if (techmapTitleText.value().trimmed().isEmpty() && !_initialTechmapTitle.isEmpty()) {
        _setTechmapTitleText(_initialTechmapTitle);
        _lastTechmapTitle = _initialTechmapTitle;
    }
}

void ChooseStepController::followTitleStoredElsewhere(const TechmapModel &saved)
{
    std::optional<TechmapModel> map = techmap.value();
    if (!map || map->id != saved.id || map->name == saved.name)
        return;
    // The name only: the rest of the map is this editor's own; the field follows through
    // `_onTechmapChangedForTitle` unless it holds typing.
    map->name = saved.name;
    techmap = *map;
}

void ChooseStepController::startInlineTechmapTitleEdit()
{
    const QString name = choose_step::trimmedMapName(techmap.value());
    if (techmapTitleText.value().trimmed().isEmpty() && !name.isEmpty()) {
        _setTechmapTitleText(name);
        _lastTechmapTitle = name;
    }
    isTechmapTitleEditing = true;
}

// One title save: the title, and what the editor that typed it knew of the map.
struct TechmapTitleEdit {
    QString title;
    std::shared_ptr<TechmapTitleRecord> record;
};

// What a title save works on. While its editor is open the editor's map and its single copy
// flight serve; once the editor has gone, the map and the section as they last stood, so
// that a published map is copied once and the title goes to the copy.
struct TechmapTitleRecord {
    QPointer<ChooseStepController> editor;
    std::optional<TechmapModel> map;
    std::optional<SectionModel> section; // follows a copy
    TechmapCopyContext context;          // without the editor
};

namespace {

using TitleLane = SaveLane<TechmapTitleEdit, TechmapResult>;

bool editorOpen(const TechmapTitleRecord &record)
{
    return record.editor && !record.editor->isClosed();
}

TechmapResult titleNotSent()
{
    return Failure<TechmapFailure>{TechmapFailure(TechmapFailureKind::requestCancelled, TechmapFailure::requestCancelledText)};
}

// A title stored after its editor closed: the section's map in the inner page takes the name,
// so the list shows it and the map opened again is the one that holds it.
void followSavedTitleOutsideEditor(TechmapTitleRecord &record, const TechmapModel &saved)
{
    std::optional<SectionModel> &section = record.section;
    if (!section || section->techmap.id != saved.id)
        return;
    section->techmap.name = saved.name;
    if (const TechMapHooks &hooks = TechMapHooks::installed(); hooks.syncInnerPageSection)
        hooks.syncInnerPageSection(*section);
}

std::shared_ptr<TitleLane> makeTitleLane()
{
    TitleLane::Road road;
    road.send = [](TechmapTitleEdit edit) { return ChooseStepController::sendTechmapTitle(std::move(edit)); };
    road.stored = [](const TechmapResult &reply) { return reply.isSuccess(); };
    road.answered = [](const TechmapTitleEdit &sent, const TechmapResult &reply, bool newerWaiting) {
        if (reply.isFailure())
            return;
        sent.record->map = reply.value();
        if (editorOpen(*sent.record))
            return;
        followSavedTitleOutsideEditor(*sent.record, reply.value());
        // An editor of the map opened since shows the last title stored.
        if (ChooseStepController *open = ChooseStepController::openIn(ControllerRegistry::instance()); open && !newerWaiting)
            open->followTitleStoredElsewhere(reply.value());
    };
    // No editor shows the not-saved state any more.
    road.unheard = [](const TechmapTitleEdit &, const TechmapResult &reply, bool) {
        if (reply.isFailure() && reply.failure().kind() != TechmapFailureKind::requestCancelled)
            showAnimatedContainer(false);
    };
    return TitleLane::create(ChooseStepController::titleDebounce, std::move(road), QStringLiteral("saving the map title"));
}

} // namespace

bool ChooseStepController::_techmapTitleHeld() const
{
    return (isTechmapTitleEditing.value() && _techmapTitleTyped) || (_titleLane && _titleLane->waitingEdit());
}

QCoro::Task<TechmapResult> ChooseStepController::sendTechmapTitle(TechmapTitleEdit edit)
{
    const std::shared_ptr<TechmapTitleRecord> record = edit.record;
    if (editorOpen(*record)) {
        ChooseStepController *editor = record->editor;
        const std::optional<TechmapModel> map = editor->techmap.value();
        if (!map)
            co_return titleNotSent();
        TechmapPatchModel patch = TechmapPatchModel::fullFrom(*map, edit.title);
        // The lane hands the reply to the editor (or, once it has gone, to the inner page).
        auto saving = editor->_saveUseCase()->call(std::move(patch), *map, std::nullopt, false);
        co_return co_await std::move(saving);
    }
    if (!record->map)
        co_return titleNotSent();
    TechmapCopyContext context = record->context;
    context.section = record->section;
    context.sectionCopied = [record](const SectionModel &copied) { record->section = copied; };
    const TechmapsRepository techmaps = context.techmaps;
    auto copying = copyTechmapIfPublished(std::move(context), *record->map, std::nullopt);
    const TechmapResult target = co_await std::move(copying);
    if (target.isFailure())
        co_return target;
    record->map = target.value();
    auto patching = techmaps.patchTechmapDetails(target.value().id, std::nullopt,
                                                 TechmapPatchModel::fullFrom(target.value(), edit.title));
    co_return co_await std::move(patching);
}

void ChooseStepController::_refreshTitleRecord()
{
    if (!_titleRecord)
        return;
    if (techmap.value())
        _titleRecord->map = techmap.value();
    _titleRecord->section = section.value();
}

void ChooseStepController::_followTitleLane()
{
    const std::optional<TechmapModel> map = techmap.value();
    if (_titleLane || !map)
        return;
    if (!_titleRecord)
        _titleRecord = std::make_shared<TechmapTitleRecord>(
            TechmapTitleRecord{.editor = this, .map = map, .section = section.value(), .context = detachedCopyContext()});
    _refreshTitleRecord();
    const std::optional<SectionModel> bound = section.value();
    const QString key = bound ? QStringLiteral("techmap-title/section/") + bound->id : QStringLiteral("techmap-title/") + map->id;
    const TechMapHooks &hooks = TechMapHooks::installed();
    const std::shared_ptr<SaveLanes> owner = hooks.innerPageSaveLanes ? hooks.innerPageSaveLanes() : nullptr;
    // Without an inner page the lane keeps itself until its last reply.
    _titleLane = owner ? owner->lane<TitleLane>(key, &makeTitleLane) : makeTitleLane();
    _titleLane->watch(this, {.started = [this](const TechmapTitleEdit &sent) { _titleSaveStarted(sent); },
                             .answered = [this](const TechmapTitleEdit &, const TechmapResult &reply, bool newerWaiting) {
                                 _titleSaveAnswered(reply, newerWaiting);
                             }});
    // An editor opened again while a title of the map is still on its way joins that save.
    if (const std::optional<TechmapTitleEdit> &waiting = _titleLane->waitingEdit())
        _pendingTechmapTitle = waiting->title;
    if (_titleLane->isBusy())
        isTechmapTitleSaving = true;
}

std::function<void(const SectionModel &)> ChooseStepController::_titleSectionFollower() const
{
    if (!_titleRecord)
        return {};
    return [record = _titleRecord](const SectionModel &copied) { record->section = copied; };
}

void ChooseStepController::_handOverTitleLane()
{
    if (!_titleLane)
        return;
    _refreshTitleRecord();
    _titleRecord->editor.clear();
    _titleLane->handOver();
    _titleLane.reset();
}

void ChooseStepController::onTechmapTitleChanged(const QString &text)
{
    techmapTitleText = text;
    _techmapTitleTyped = true;
    _followTitleLane();
    if (!_titleLane)
        return;
    // Compared with the title last sent (or stored): a blank title or the same one again
    // sends nothing, and an edit still waiting is dropped with it.
    const QString title = text.trimmed();
    if (title.isEmpty() || title == _lastTechmapTitle.trimmed()) {
        _titleLane->discard();
        return;
    }
    _refreshTitleRecord();
    _titleLane->edit({.title = title, .record = _titleRecord});
}

std::shared_ptr<SaveTechmapChangesUseCase> ChooseStepController::_saveUseCase()
{
    // The registry owns it; a shared pointer without ownership keeps the call sites uniform.
    ControllerRegistry &registry = ControllerRegistry::instance();
    ensureTechmapUseCases(registry, _techmapsRepository, _sectionsRepository);
    return std::shared_ptr<SaveTechmapChangesUseCase>(registry.find<SaveTechmapChangesUseCase>(),
                                                      [](SaveTechmapChangesUseCase *) {});
}

void ChooseStepController::_titleSaveStarted(const TechmapTitleEdit &sent)
{
    _pendingTechmapTitle = sent.title;
    _lastTechmapTitle = sent.title;
    isTechmapTitleSaving = true;
}

void ChooseStepController::_titleSaveAnswered(const TechmapResult &saved, bool newerWaiting)
{
    // A title typed since waits to be sent: the map's changes show it, not this reply's.
    if (newerWaiting && _titleLane && _titleLane->waitingEdit())
        _pendingTechmapTitle = _titleLane->waitingEdit()->title;
    else
        _pendingTechmapTitle.reset();
    const bool wide = CustomSizeSelection::isMoreThen550();
    if (saved.isSuccess()) {
        _showTechmapTitleResultState(true);
        applySavedTechmap(saved.value());
        syncSectionLocallyAfterTechmapUpdated(saved.value());
        // An editor opened again follows the title its predecessor left on the lane until
        // something is typed into it.
        if (wide && !newerWaiting && !_techmapTitleHeld()) {
            _setTechmapTitleText(saved.value().name.trimmed());
            _lastTechmapTitle = saved.value().name.trimmed();
        }
    } else {
        // The typed title stays in the field whether or not it still has the focus (a pop-up
        // or another field may have taken it meanwhile): the next edit sends it whole.
        if (!newerWaiting)
            _lastTechmapTitle = choose_step::trimmedMapName(techmap.value());
        _showTechmapTitleResultState(false);
        if (saved.failure().kind() != TechmapFailureKind::requestCancelled)
            showAnimatedContainer(false);
    }
    isTechmapTitleSaving = newerWaiting;
}

void ChooseStepController::_showTechmapTitleResultState(bool success)
{
    isTechmapTitleSaved = success;
    isTechmapTitleStatusVisible = true;
    _techmapTitleStatusTimer = Clock::instance().startSingleShot(titleStatusDuration, [this] {
        isTechmapTitleSaved = false;
        isTechmapTitleStatusVisible = false;
    });
}

void ChooseStepController::toTechmapTitleEditPage()
{
    if (Navigator *nav = Navigator::instance(); nav && techmap.value())
        nav->toNamed(RouteName::changeTechmapNamePage, {{QStringLiteral("techmap"), QVariant::fromValue(*techmap.value())}});
}
