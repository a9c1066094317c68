/*
 * Holds the recipes of the open map by stage, applies what is typed to them and saves each recipe
 * on a lane of its own. An edit changes the local recipe first and then queues a snapshot; the
 * reply comes back to the store that queued it or, if that has gone, to the one open now. Sync
 * marks, HCO₃ marks and lanes are all found by stage and recipe id, so a change of id has to move
 * them together. A coroutine here must check after a wait that the store still lives and is not
 * closed.
 */
#include "tech_maps/application/recipes/recipe_store.h"

#include "common/data/api_client.h"
#include "common/response_dialogs/result_overlays.h"
#include "platform/controllers/controller_registry.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/recipes/recipe_road.h"
#include "tech_maps/application/recipes/recipe_rules.h"
#include "tech_maps/application/tech_map_hooks.h"
#include "tech_maps/application/techmap_use_cases.h"
#include "tech_maps/tech_maps_log.h"

#include <QPointer>

#include <tuple>

namespace {

constexpr auto recipeTag = "[TM_RECIPES] ";

// A cancelled request comes back as a failure that only its message tells apart. Callers use this
// to keep the failure overlay for real failures.
bool isCancelledFailure(const SolutionFailure &failure)
{
    return failure.message() == SolutionFailure::cancelled;
}

// Builds the whole map anew, so an HCO₃ total typed by hand is lost from the totals.
// recipe.hco3Total itself is left as it is.
void updateTotals(SolutionModel &recipe)
{
    recipe.totalComponents = RecipeRules::totals(recipe.components, recipe.waterAnalysis);
}

// The recipes of the map editor open now, if one is.
RecipeStore *openRecipeStore()
{
    ChooseStepController *editor = ChooseStepController::openIn(ControllerRegistry::instance());
    return editor ? &editor->recipes() : nullptr;
}

} // namespace

// The road gets its own copy of the repository and a guarded pointer to the editor, so it can
// outlive both. It is built from _repository, which therefore has to be declared before _road in
// the class.
RecipeStore::RecipeStore(ChooseStepController &editor, RetryOptions retryOptions)
    : _editor(editor)
    , _retryOptions(retryOptions)
    , _repository(SolutionsProvider(ApiClient::instance().httpClient(), retryOptions))
    , _road(std::make_shared<RecipeRoad>(RecipeRoad{.repository = _repository, .maps = editor.techmapsRepository(),
                                                    .editor = &editor, .copyAfterClose = std::nullopt, .copies = {},
                                                    .creates = {}, .made = {}}))
{
    // A recipe's lane lives as long as what keeps it: kept by the inner page, it outlives
    // this editor, and an editor opened again before its last reply joins it.
    const TechMapHooks &hooks = TechMapHooks::installed();
    // Without this hook _lastingLanes stays unset and _lanes uses the editor's own lanes.
    if (hooks.innerPageSaveLanes)
        _lastingLanes = hooks.innerPageSaveLanes();
}

RecipeStore::~RecipeStore() = default;

// Stage "s1" and recipe "r1" give "s1::r1". The road files its creates and the ids they made under
// the same key, which is how a delete finds a running create.
QString RecipeStore::recipeKey(const QString &stageId, const QString &recipeId)
{
    return stageId + QStringLiteral("::") + recipeId;
}

QList<SolutionModel> RecipeStore::recipesForStage(const QString &stageId) const
{
    return recipesByStage.value().value(stageId);
}

std::optional<SolutionModel> RecipeStore::recipe(const QString &stageId, const QString &recipeId) const
{
    for (const SolutionModel &candidate : recipesForStage(stageId)) {
        if (candidate.id == recipeId)
            return candidate;
    }
    return std::nullopt;
}

// Water values can be changed only while the editor has a section; updateWaterValue asks again and
// ignores the input otherwise.
bool RecipeStore::canEditWaterAnalysis() const
{
    return _editor.section.value().has_value();
}

std::optional<StageModel> RecipeStore::_stage(const QString &stageId) const
{
    const std::optional<TechmapModel> map = _editor.techmap.value();
    // value_or gives a list by value, which the loop keeps alive until it ends. No map, or a map
    // without stages, gives an empty one.
    for (const StageModel &stage : map ? map->stages.value_or(QList<StageModel>{}) : QList<StageModel>{}) {
        if (stage.id == stageId)
            return stage;
    }
    return std::nullopt;
}

void RecipeStore::_setRecipes(const QString &stageId, const QList<SolutionModel> &list)
{
    auto all = recipesByStage.value();
    all.insert(stageId, list);
    recipesByStage = all;
}

// --- recipes ---

QString RecipeStore::addRecipe(const QString &stageId)
{
    const std::optional<StageModel> stage = _stage(stageId);
    // The recipe has only a local id and no sync mark, and nothing is queued here: the first edit
    // that is saved creates it on the backend.
    const SolutionModel made = RecipeRules::defaultRecipe(stage.value_or(StageModel{}), false);
    QList<SolutionModel> list = recipesForStage(stageId);
    list.append(made);
    _setRecipes(stageId, list);
    return made.id;
}

// Only one reveal is remembered: adding another recipe this way before the first is consumed
// replaces it.
void RecipeStore::addRecipeAndReveal(const QString &stageId)
{
    const QString id = addRecipe(stageId);
    _pendingReveal = std::make_pair(stageId, id);
}

// True once for the recipe waiting to be revealed. A call for another recipe leaves the reveal in
// place for the right one.
bool RecipeStore::consumePendingRecipeReveal(const QString &recipeId, const QString &stageId)
{
    if (!_pendingReveal || _pendingReveal->first != stageId || _pendingReveal->second != recipeId)
        return false;
    _pendingReveal.reset();
    return true;
}

// The transform works on a copy of the list, which is written back only if the recipe differs
// afterwards. Typing 1.5 over 1.5 therefore returns false, and _edit queues no save. An unknown
// recipe also returns false.
bool RecipeStore::updateRecipeById(const QString &stageId, const QString &recipeId, const Transform &transform)
{
    QList<SolutionModel> list = recipesForStage(stageId);
    for (SolutionModel &candidate : list) {
        if (candidate.id != recipeId)
            continue;
        const SolutionModel before = candidate;
        transform(candidate);
        if (candidate == before)
            return false;
        _setRecipes(stageId, list);
        return true;
    }
    return false;
}

// Waits for the lane's pause, so that several quick edits can go out as one save.
void RecipeStore::_edited(const QString &stageId, const QString &recipeId)
{
    _queueSave(stageId, recipeId, false);
}

bool RecipeStore::_edit(const QString &stageId, const QString &recipeId, const Transform &transform)
{
    if (!updateRecipeById(stageId, recipeId, transform))
        return false;
    _edited(stageId, recipeId);
    return true;
}

// Text that is no number is stored as 0. A key other than the two leaves the recipe unchanged, and
// then nothing is saved.
void RecipeStore::updateRecipeMeta(const QString &stageId, const QString &recipeId, const QString &key, const QString &text)
{
    const double value = RecipeRules::parseNumber(text).value_or(0.0);
    _edit(stageId, recipeId, [&key, value](SolutionModel &r) {
        if (key == QLatin1String("solution_ec"))
            r.ec = value;
        else if (key == QLatin1String("solution_ph"))
            r.ph = value;
    });
}

// Marks the total as typed by hand, and the bodies of later saves carry that flag until an element
// or water value changes.
void RecipeStore::updateHco3Total(const QString &stageId, const QString &recipeId, const QString &text)
{
    const double value = RecipeRules::parseNumber(text).value_or(0.0);
    const bool changed = updateRecipeById(stageId, recipeId, [value](SolutionModel &r) {
        r.hco3Total = value;
        r.totalComponents.insert(QStringLiteral("hco3"), value);
    });
    // The edit's body follows the flag: set before the edit is queued.
    if (changed) {
        _manualHco3.insert(recipeKey(stageId, recipeId));
        _edited(stageId, recipeId);
    }
}

void RecipeStore::updateWaterValue(const QString &stageId, const QString &recipeId, const QString &elementKey,
                                   const QString &text)
{
    if (!canEditWaterAnalysis())
        return;
    const double value = RecipeRules::parseNumber(text).value_or(0.0);
    const bool changed = updateRecipeById(stageId, recipeId, [&elementKey, value](SolutionModel &r) {
        r.waterAnalysis.insert(elementKey, value);
        r.waterAnalysis = SolutionKeys::normalize(r.waterAnalysis);
        updateTotals(r);
    });
    if (changed) {
        // updateTotals has just replaced the typed HCO₃ total, so its mark goes too, and before
        // the edit is queued, because the queued edit reads it.
        _manualHco3.remove(recipeKey(stageId, recipeId));
        _edited(stageId, recipeId);
    }
}

void RecipeStore::updateSolutionValue(const QString &stageId, const QString &recipeId, const QString &elementKey,
                                      const QString &text)
{
    const double value = RecipeRules::parseNumber(text).value_or(0.0);
    // The order matters: the new value has to be in the map when it is normalised, and the totals
    // read the normalised map.
    const bool changed = updateRecipeById(stageId, recipeId, [&elementKey, value](SolutionModel &r) {
        r.components.insert(elementKey, value);
        r.components = SolutionKeys::normalize(r.components);
        updateTotals(r);
    });
    if (changed) {
        _manualHco3.remove(recipeKey(stageId, recipeId));
        _edited(stageId, recipeId);
    }
}

// A stage is not left without recipes: taking the last one puts a default recipe in its place,
// with a fresh local id and no sync mark.
void RecipeStore::_deleteLocally(const QString &stageId, const QString &recipeId)
{
    QList<SolutionModel> list = recipesForStage(stageId);
    list.removeIf([&recipeId](const SolutionModel &r) { return r.id == recipeId; });
    if (list.isEmpty())
        list.append(RecipeRules::defaultRecipe(_stage(stageId).value_or(StageModel{}), false));
    _setRecipes(stageId, list);
}

// --- tanks ---

void RecipeStore::addTank(const QString &stageId, const QString &recipeId)
{
    if (!recipe(stageId, recipeId))
        return;
    updateRecipeById(stageId, recipeId, [](SolutionModel &r) {
        // The tank starts with one blank row because _updateTank removes tanks that have none. No
        // save is queued here; the tank goes out with the recipe's next one.
        SolutionTankModel tank;
        tank.id = RecipeRules::newId();
        tank.items.append(SolutionTankItem{.id = RecipeRules::newId(), .componentName = {}, .amountKg = std::nullopt});
        r.tanks.append(tank);
        r.tanks = RecipeRules::renumberTanks(r.tanks);
    });
}

void RecipeStore::deleteTank(const QString &stageId, const QString &recipeId, const QString &tankId)
{
    if (!recipe(stageId, recipeId))
        return;
    updateRecipeById(stageId, recipeId, [&tankId](SolutionModel &r) {
        r.tanks.removeIf([&tankId](const SolutionTankModel &t) { return t.id == tankId; });
        r.tanks = RecipeRules::renumberTanks(r.tanks);
    });
    // Sent without the typing pause. The tanks behind the deleted one have moved up a letter by
    // now: without A, the former B is A.
    _queueSave(stageId, recipeId, true);
}

// Changes a copy of the tanks and puts it into the recipe as a whole. "changed" only says that the
// tank was found; whether anything differs is decided in updateRecipeById, so a change without
// effect is not saved.
void RecipeStore::_updateTank(const QString &stageId, const QString &recipeId, const QString &tankId,
                              const std::function<void(SolutionTankModel &)> &change, bool scheduleSave)
{
    const std::optional<SolutionModel> found = recipe(stageId, recipeId);
    if (!found)
        return;
    QList<SolutionTankModel> tanks = found->tanks;
    bool changed = false;
    for (SolutionTankModel &tank : tanks) {
        if (tank.id == tankId) {
            change(tank);
            changed = true;
        }
    }
    if (!changed)
        return;
    tanks.removeIf([](const SolutionTankModel &t) { return t.items.isEmpty(); });
    const Transform replaceTanks = [&tanks](SolutionModel &r) { r.tanks = RecipeRules::renumberTanks(tanks); };
    if (scheduleSave)
        _edit(stageId, recipeId, replaceTanks);
    else
        updateRecipeById(stageId, recipeId, replaceTanks);
}

void RecipeStore::addTankItem(const QString &stageId, const QString &recipeId, const QString &tankId)
{
    _updateTank(stageId, recipeId, tankId, [](SolutionTankModel &tank) {
        // With neither name nor amount the row counts as blank, not as incomplete, so it does not
        // unsettle a tank that was settled.
        tank.items.append(SolutionTankItem{.id = RecipeRules::newId(), .componentName = {}, .amountKg = std::nullopt});
    });
}

void RecipeStore::deleteTankItem(const QString &stageId, const QString &recipeId, const QString &tankId,
                                 const QString &itemId)
{
    _updateTank(stageId, recipeId, tankId, [&itemId](SolutionTankModel &tank) {
        // Taking the last row leaves the tank without any, and _updateTank then removes the tank
        // itself.
        tank.items.removeIf([&itemId](const SolutionTankItem &item) { return item.id == itemId; });
    });
}

void RecipeStore::updateTankItemAmount(const QString &stageId, const QString &recipeId, const QString &tankId,
                                       const QString &itemId, const QString &text)
{
    // Text that is no number leaves the row's amount as it was, whereas the element, pH and EC
    // fields take 0 for it.
    const std::optional<double> amount = RecipeRules::parseNumber(text);
    _updateTank(stageId, recipeId, tankId, [&itemId, amount](SolutionTankModel &tank) {
        for (SolutionTankItem &item : tank.items) {
            if (item.id == itemId && amount)
                item.amountKg = amount;
        }
    });
}

void RecipeStore::updateTankItemName(const QString &stageId, const QString &recipeId, const QString &tankId,
                                     const QString &itemId, const QString &name)
{
    _updateTank(stageId, recipeId, tankId, [&itemId, &name](SolutionTankModel &tank) {
        for (SolutionTankItem &item : tank.items) {
            // A row with an amount but an emptied name is incomplete. Its tank is then unsettled,
            // and a save reply leaves the local tanks in place.
            if (item.id == itemId)
                item.componentName = name;
        }
    });
}

// Half-typed text is kept in the recipe but queues no save: "1:" is only stored, while "1:100" or
// an empty text is also queued.
void RecipeStore::updateDilution(const QString &stageId, const QString &recipeId, const QString &text)
{
    const QString trimmed = text.trimmed();
    const bool changed = updateRecipeById(stageId, recipeId, [&trimmed](SolutionModel &r) { r.dilution = trimmed; });
    if (changed && (trimmed.isEmpty() || RecipeRules::isValidDilution(trimmed)))
        _edited(stageId, recipeId);
}

void RecipeStore::updateStockLiters(const QString &stageId, const QString &recipeId, const QString &text)
{
    const double litres = RecipeRules::parseNumber(text).value_or(0.0);
    _edit(stageId, recipeId, [litres](SolutionModel &r) { r.volume = litres; });
}

// --- backend ---

bool RecipeStore::isSynced(const QString &stageId, const QString &recipeId) const
{
    // Without this mark a save creates the recipe, unless its create has already made an id, and a
    // delete asks the backend for nothing.
    return _synced.contains(recipeKey(stageId, recipeId));
}

// Counts only an edit that has not left yet. A request already sent, with nothing behind it, is
// not pending here.
bool RecipeStore::isSavePending(const QString &stageId, const QString &recipeId) const
{
    const std::shared_ptr<RecipeSaveLane> lane = _findLane(recipeKey(stageId, recipeId));
    return lane && lane->waitingEdit().has_value();
}

// Lanes carry a prefix that the sync and HCO₃ marks do not, so finding and renaming a lane both go
// through this.
QString RecipeStore::_laneKey(const QString &key)
{
    return QStringLiteral("recipe:") + key;
}

SaveLanes &RecipeStore::_lanes() const
{
    return _lastingLanes ? *_lastingLanes : _editor.saveLanes();
}

std::shared_ptr<RecipeSaveLane> RecipeStore::_findLane(const QString &key) const
{
    return _lanes().find<RecipeSaveLane>(_laneKey(key));
}

std::shared_ptr<RecipeSaveLane> RecipeStore::_lane(const QString &key)
{
    // The lane holds nothing of a store or an editor: every edit brings its road and says
    // which recipes it came from.
    return _lanes().lane<RecipeSaveLane>(_laneKey(key), [] {
        RecipeSaveLane::Road road;
        road.send = [](RecipeEdit edit) {
            // Copied out first: the order in which arguments are made is not fixed, and the move
            // of the edit would take its road along.
            std::shared_ptr<RecipeRoad> via = edit.road;
            return RecipeRoad::send(std::move(via), std::move(edit));
        };
        road.stored = [](const RecipeSaveReply &reply) { return reply.stored(); };
        road.answered = [](const RecipeEdit &sent, const RecipeSaveReply &reply, bool newerWaiting) {
            // The failure overlay is the recipe's failure state, also once the editor has gone.
            if (!reply.result || (reply.result->isFailure() && !isCancelledFailure(reply.result->failure())))
                showAnimatedContainer(false);
            // The editor that edited it, else one opened on the map again since: it loaded the
            // recipe before this reply and takes it now.
            RecipeStore *open = sent.from && sent.from->_alive() ? sent.from.data() : openRecipeStore();
            if (open)
                open->_answered(reply, newerWaiting);
        };
        return RecipeSaveLane::create(saveDelay, std::move(road), QStringLiteral("recipe autosave"));
    });
}

// Queues a snapshot: the recipe, its marks and the map as they are now. Later typing does not
// alter it but queues an edit of its own. Once the store is closed, or without a map or the
// recipe, nothing is queued.
void RecipeStore::_queueSave(const QString &stageId, const QString &recipeId, bool now)
{
    const std::optional<TechmapModel> map = _mapToEdit();
    const std::optional<SolutionModel> current = recipe(stageId, recipeId);
    if (_closed || !map || !current)
        return;
    const QString key = recipeKey(stageId, recipeId);
    RecipeEdit edit{.stageId = stageId, .recipe = *current, .synced = _synced.contains(key),
                    .sendHco3Total = _manualHco3.contains(key), .listedIds = {}, .map = *map, .road = _road,
                    .from = this};
    // After a failed create these ids tell a recipe it made all the same from those that were
    // there before.
    for (const SolutionModel &each : recipesForStage(stageId))
        edit.listedIds.append(each.id);
    const std::shared_ptr<RecipeSaveLane> lane = _lane(key);
    if (now)
        lane->editNow(std::move(edit));
    else
        lane->edit(std::move(edit));
}

// Callers may still hold ids of the published map. An id without an entry comes back unchanged, so
// ids that have already moved can be passed as well.
std::pair<QString, QString> RecipeStore::_resolveMoved(const QString &stageId, const QString &recipeId) const
{
    return {_editor.copiedStageIdMap().value(stageId, stageId), _editor.copiedRecipeIdMap().value(recipeId, recipeId)};
}

QCoro::Task<bool> RecipeStore::_ensureDraftTechmap()
{
    const std::optional<TechmapModel> map = _mapToEdit();
    if (!map)
        co_return false;
    if (!map->isPublished)
        co_return true;
    // Made before the wait, since afterwards this object may no longer exist to be asked. If it
    // has gone or is closed, the result is false and no overlay is shown.
    const QPointer<RecipeStore> self(this);
    auto copying = RecipeRoad::copyOnce(_road, *map);
    const std::optional<RecipeRoad::Copy> copy = co_await std::move(copying);
    if (!self || self->_closed)
        co_return false;
    if (!copy)
        showAnimatedContainer(false);
    co_return copy.has_value();
}

// Only a success changes anything in the store. The lane's handler has already shown the failure
// overlay where one is due, so a failure is just logged here.
void RecipeStore::_answered(const RecipeSaveReply &reply, bool newerWaiting)
{
    if (!reply.result)
        return; // the map could not be copied: the edit stays in the editor
    if (reply.result->isFailure()) {
        // The recipe stays as edited; a failed create leaves it to be created by the next save.
        qCWarning(lcTechMaps).noquote() << recipeTag << "save of" << reply.recipeId << "failed:"
                                        << reply.result->failure().message();
        return;
    }
    _applyReply(reply.stageId, reply.recipeId, reply.result->value(), newerWaiting);
}

// Takes over the backend's id and, if nothing newer waits, its values. If "a" was sent and "77"
// came back, the recipe is found by "a", its marks and its lane move from "s1::a" to "s1::77", and
// recipeIdChanged reports the change.
void RecipeStore::_applyReply(const QString &stageId, const QString &sentId, const SolutionModel &reply, bool newerWaiting)
{
    QList<SolutionModel> list = recipesForStage(stageId);
    auto local = std::find_if(list.begin(), list.end(), [&sentId](const SolutionModel &r) { return r.id == sentId; });
    // An editor opened again since the create was sent knows the recipe by the id it made.
    if (local == list.end())
        local = std::find_if(list.begin(), list.end(), [&reply](const SolutionModel &r) { return r.id == reply.id; });
    // The recipe was deleted while its save ran: the reply is dropped and no sync mark is set.
    if (local == list.end())
        return;
    const QString recipeId = local->id;
    // Typed into an editor opened again since this save was sent: its own edit waits.
    newerWaiting = newerWaiting || isSavePending(stageId, recipeId);
    const QString oldKey = recipeKey(stageId, recipeId);
    const QString newKey = recipeKey(stageId, reply.id);
    if (newerWaiting) {
        // Typed after the request left: those values stay and the edit waiting sends them.
        local->id = reply.id;
    } else {
        SolutionModel applied = RecipeRules::normalizeFromBackend(reply);
        // No edit waits in this branch, hence false. The local tanks still stay if one of them is
        // unsettled or the reply has fewer.
        applied.tanks = RecipeRules::tanksAfterSave(local->tanks, applied.tanks, false);
        *local = applied;
    }
    _setRecipes(stageId, list);
    // Removing before inserting also holds when the id did not change: both keys are then the
    // same, and the insert puts the mark back.
    _synced.remove(oldKey);
    _synced.insert(newKey);
    if (_manualHco3.remove(oldKey))
        _manualHco3.insert(newKey);
    if (reply.id == recipeId)
        return;
    // The lane moves before the signal goes out, so whoever handles it finds the list, the marks
    // and the lane under the new id.
    _lanes().rename(_laneKey(oldKey), _laneKey(newKey));
    qCInfo(lcTechMaps).noquote() << recipeTag << "recipe" << recipeId << "is" << reply.id << "on the backend";
    emit recipeIdChanged(stageId, recipeId, reply.id);
}

// Discarding the lane drops an edit still waiting, so no save of it follows the delete.
void RecipeStore::_clearSyncState(const QString &key)
{
    if (const std::shared_ptr<RecipeSaveLane> lane = _findLane(key))
        lane->discard();
    _synced.remove(key);
    _manualHco3.remove(key);
}

// Works in a fixed order: make the map editable, move the ids to its copy, wait for a running
// create, then remove the recipe locally or ask the backend first. The ids are taken by value
// because the coroutine changes them and may outlive the caller's strings. True comes back only
// once the recipe has left the list.
QCoro::Task<bool> RecipeStore::deleteRecipe(QString stageId, QString recipeId, CancelToken cancel)
{
    const QPointer<RecipeStore> self(this);
    auto ensuring = _ensureDraftTechmap();
    const bool editable = co_await std::move(ensuring);
    if (!self || self->_closed || !editable || cancel.isCancelled())
        co_return false;
    // The caller may have passed ids of the published map, while the creates, the marks and the
    // request go by those of the copy.
    std::tie(stageId, recipeId) = _resolveMoved(stageId, recipeId);
    QString key = recipeKey(stageId, recipeId);
    if (const auto running = _road->creates.find(key);
        !_synced.contains(key) && running != _road->creates.end() && running->second->isRunning()) {
        // What the running create makes is what has to go.
        const std::shared_ptr<RecipeRoad::Created> created = running->second;
        auto joining = created->run([]() -> QCoro::Task<Result<SolutionModel, SolutionFailure>> {
            co_return Failure<SolutionFailure>{SolutionFailure::serverError(SolutionFailure::cancelled)};
        });
        const Result<SolutionModel, SolutionFailure> made = co_await std::move(joining);
        if (!self || self->_closed || cancel.isCancelled())
            co_return false;
        if (made.isSuccess()) {
            recipeId = made.value().id;
            key = recipeKey(stageId, recipeId);
        }
    }
    // Without a sync mark the recipe is removed from the editor alone, with no request.
    if (!_synced.contains(key)) {
        _clearSyncState(key);
        _deleteLocally(stageId, recipeId);
        co_return true;
    }
    // An edit still waiting is not sent to a recipe that goes.
    if (const std::shared_ptr<RecipeSaveLane> lane = _findLane(key))
        lane->discard();
    // One delete request at a time for a recipe: a second call stops the first and puts its own
    // token in the table.
    if (const auto running = _deleteTokens.find(key); running != _deleteTokens.end())
        running->second.cancel(QStringLiteral("Restart delete recipe request"));
    // The caller's token is the request's: its cancel stops the request under any ids.
    const CancelToken token = cancel;
    _deleteTokens.insert_or_assign(key, token);
    auto deleting = _repository.deleteSolution(recipeId, token);
    const auto deleted = co_await std::move(deleting);
    if (!self || self->_closed)
        co_return false;
    // A cancelled token was removed by whoever cancelled it (a newer delete keeps its own).
    if (const auto found = _deleteTokens.find(key); found != _deleteTokens.end() && !token.isCancelled())
        _deleteTokens.erase(found);
    if (deleted.isSuccess()) {
        _clearSyncState(key);
        _deleteLocally(stageId, recipeId);
        co_return true;
    }
    // A cancelled delete ends without a log line or an overlay. The recipe stays in the list in
    // either case.
    if (!isCancelledFailure(deleted.failure())) {
        qCWarning(lcTechMaps).noquote() << recipeTag << "delete of" << recipeId << "failed:" << deleted.failure().message();
        showAnimatedContainer(false);
    }
    co_return false;
}

// The ids are resolved as in deleteRecipe, which files its token under the moved key. With no
// delete running, nothing happens.
void RecipeStore::cancelDeleteRecipeRequest(const QString &stageId, const QString &recipeId)
{
    const auto [currentStageId, currentRecipeId] = _resolveMoved(stageId, recipeId);
    const auto found = _deleteTokens.find(recipeKey(currentStageId, currentRecipeId));
    if (found == _deleteTokens.end())
        return;
    // Copied out and erased before the cancel, so that the token does not hang on the erased entry
    // and code that the cancel sets off finds the table already settled.
    CancelToken token = found->second;
    _deleteTokens.erase(found);
    token.cancel(QStringLiteral("Cancelled by user"));
}

// --- life ---

void RecipeStore::reinitialize()
{
    // Everything is gathered in locals and put in place at the end, because the loop still looks
    // up marks and lanes under the old keys.
    const std::optional<TechmapModel> map = _editor.techmap.value();
    const QHash<QString, QString> &stageIds = _editor.copiedStageIdMap();
    const QHash<QString, QString> &recipeIds = _editor.copiedRecipeIdMap();
    QHash<QString, QString> previousStage; // new stage id → the one the editor knew
    // The editor's hash leads from old to new, but the loop starts from the new stage, so it is
    // turned round: s1 → c1 becomes c1 → s1.
    for (auto it = stageIds.cbegin(); it != stageIds.cend(); ++it)
        previousStage.insert(it.value(), it.key());
    const QMap<QString, QList<SolutionModel>> before = recipesByStage.value();

    QMap<QString, QList<SolutionModel>> next;
    QSet<QString> synced;
    QSet<QString> manual;
    QSet<QString> carried; // stages the editor knew, under their old ids
    QList<std::tuple<QString, QString, bool>> resend; // stage, recipe, its pause over
    for (const StageModel &stage : map ? map->stages.value_or(QList<StageModel>{}) : QList<StageModel>{}) {
        if (stage.type == StageType::initial)
            continue;
        const QString oldStageId = previousStage.value(stage.id, stage.id);
        QList<SolutionModel> list;
        if (before.contains(oldStageId)) {
            // The same stage (moved to a copy): the editor's values and unsent edits win.
            carried.insert(oldStageId);
            QSet<QString> stored;
            for (const SolutionModel &r : stage.solutions)
                stored.insert(r.id);
            for (SolutionModel r : before.value(oldStageId)) {
                const QString oldKey = recipeKey(oldStageId, r.id);
                r.id = recipeIds.value(r.id, r.id);
                const QString newKey = recipeKey(stage.id, r.id);
                // The mark is carried over only if the map now lists the recipe under its new id;
                // otherwise the store treats it as not yet created.
                if (_synced.contains(oldKey) && stored.contains(r.id))
                    synced.insert(newKey);
                if (_manualHco3.contains(oldKey))
                    manual.insert(newKey);
                // An edit whose pause is over, waiting behind a request for instance, is queued
                // again to go at once. One still in its pause starts a new pause.
                if (const std::shared_ptr<RecipeSaveLane> lane = _findLane(oldKey)) {
                    if (oldKey != newKey)
                        _lanes().rename(_laneKey(oldKey), _laneKey(newKey));
                    // An edit waiting was made on the old ids: made again on the new ones.
                    if (lane->waitingEdit())
                        resend.emplace_back(stage.id, r.id, !lane->isDebouncing());
                }
                list.append(r);
            }
        } else if (!stage.solutions.isEmpty()) {
            // A stage the editor did not know: its stored recipes are taken as they come from the
            // backend and count as synced.
            for (const SolutionModel &r : stage.solutions) {
                list.append(RecipeRules::normalizeFromBackend(r));
                synced.insert(recipeKey(stage.id, r.id));
            }
        } else {
            // A stage without recipes gets one to edit, filled from its own component values. It
            // has no sync mark, so its first save creates it.
            list.append(RecipeRules::defaultRecipe(stage, true));
        }
        next.insert(stage.id, list);
    }

    // Recipes of stages that are gone: their waiting edits are not sent. Requests in flight
    // and running deletes go on.
    for (auto stage = before.cbegin(); stage != before.cend(); ++stage) {
        if (carried.contains(stage.key()))
            continue;
        for (const SolutionModel &r : stage.value())
            if (const std::shared_ptr<RecipeSaveLane> lane = _findLane(recipeKey(stage.key(), r.id)))
                lane->discard();
    }
    // The marks and lists go in before the waiting edits are queued: _queueSave reads them under
    // the new ids and would drop an edit whose recipe it does not find.
    _synced = synced;
    _manualHco3 = manual;
    recipesByStage = next;
    for (const auto &[stageId, recipeId, now] : resend)
        _queueSave(stageId, recipeId, now);
}

void RecipeStore::close()
{
    if (_closed)
        return;
    // Set first: from here _queueSave takes nothing more, and a delete still waiting gives up at
    // its next check.
    _closed = true;
    // Saves that start once the editor has gone still copy a published map, without it.
    _road->copyAfterClose.emplace(_editor.detachedCopyContext());
    // The lanes stay with their owner: what waits for its pause goes now (a save waiting for
    // a running copy joins it first); what waits behind a request goes after its reply.
    const QMap<QString, QList<SolutionModel>> all = recipesByStage.value();
    // Flushed only after the copy context is stored, since a save started here may find the editor
    // gone by the time it copies the map.
    for (auto stage = all.cbegin(); stage != all.cend(); ++stage)
        for (const SolutionModel &r : stage.value())
            if (const std::shared_ptr<RecipeSaveLane> lane = _findLane(recipeKey(stage.key(), r.id)))
                lane->flush();
}

// The editor's map can still say published after its copy was made. It then counts as a draft
// here, so that edits and deletes do not ask for another copy. Only the returned value is changed,
// not the editor's map.
std::optional<TechmapModel> RecipeStore::_mapToEdit() const
{
    std::optional<TechmapModel> map = _editor.techmap.value();
    if (map && map->isPublished && _editor.isCopyMade(map->id))
        map->isPublished = false;
    return map;
}
