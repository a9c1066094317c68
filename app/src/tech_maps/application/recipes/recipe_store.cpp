#include "tech_maps/application/recipes/recipe_store.h"

#include "common/data/api_client.h"
#include "common/data/made_once.h"
#include "common/response_dialogs/result_overlays.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/recipes/recipe_rules.h"
#include "tech_maps/application/techmap_use_cases.h"
#include "tech_maps/tech_maps_log.h"

#include <QPointer>

#include <tuple>

namespace {

constexpr auto recipeTag = "[TM_RECIPES] ";

bool isCancelledFailure(const SolutionFailure &failure)
{
    return failure.message() == SolutionFailure::cancelled;
}

void updateTotals(SolutionModel &recipe)
{
    recipe.totalComponents = RecipeRules::totals(recipe.components, recipe.waterAnalysis);
}

// A recipe whose save still waited when the editor closed.
struct UnsentRecipe {
    QString stageId;
    SolutionModel recipe;
    bool synced = false;
    bool sendHco3Total = false;
    std::shared_ptr<SharedResult<std::optional<QString>>> runningCreate;
};

// Runs after the editor is gone: copies a published map when needed, then sends each
// recipe to the map it ended on. Nothing is applied anywhere.
QCoro::Task<> sendUnsentRecipes(SolutionsRepository repository, TechmapCopyContext context, TechmapModel map,
                                QList<UnsentRecipe> unsent)
{
    QHash<QString, QString> stageIds;
    QHash<QString, QString> recipeIds;
    if (map.isPublished) {
        auto copying = copyTechmapIfPublished(std::move(context), map, std::nullopt);
        const TechmapResult copied = co_await std::move(copying);
        if (copied.isFailure())
            co_return;
        stageIds = ChooseStepController::pairStageIds(copied.value(), map);
        recipeIds = ChooseStepController::pairRecipeIds(copied.value(), map);
    }
    for (const UnsentRecipe &entry : unsent) {
        QString recipeId = recipeIds.value(entry.recipe.id, entry.recipe.id);
        bool synced = entry.synced;
        if (!synced && entry.runningCreate && entry.runningCreate->isRunning()) {
            auto joining = entry.runningCreate->run([]() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
            const std::optional<QString> created = co_await std::move(joining);
            if (created) {
                recipeId = *created;
                synced = true;
            }
        }
        CreateSolutionModel body =
            RecipeRules::toCreateModel(stageIds.value(entry.stageId, entry.stageId), entry.recipe, entry.sendHco3Total);
        if (synced) {
            auto updating = repository.updateSolution(recipeId, std::move(body));
            co_await std::move(updating);
        } else {
            auto creating = repository.createSolution(std::move(body));
            co_await std::move(creating);
        }
    }
}

// A failed creation may have been made all the same (see findTheOneMade): the stage's recipes
// are read from the map, and a single one that the stage did not list before and that holds
// every value sent is the recipe it made. Recipes have no name of their own (every one is sent
// with the same), so their values are what tells them apart.
QCoro::Task<Result<SolutionModel, SolutionFailure>> createOnce(SolutionsRepository recipes, TechmapsRepository maps,
                                                               QString techmapId, CreateSolutionModel body,
                                                               QStringList listedBefore)
{
    const QJsonObject sent = body.toJson();
    const QString stageId = body.stageId;
    const bool sentHco3Total = body.hasHco3Total;
    auto creating = recipes.createSolution(std::move(body));
    Result<SolutionModel, SolutionFailure> created = co_await std::move(creating);
    if (created.isSuccess() || techmapId.isEmpty())
        co_return created;
    auto reading = maps.getStageSolutions(techmapId, stageId);
    auto finding = findTheOneMade(std::move(reading), listedBefore, [sent, stageId, sentHco3Total](const SolutionModel &recipe) {
        return RecipeRules::toCreateModel(stageId, recipe, sentHco3Total).toJson() == sent;
    });
    const std::optional<SolutionModel> made = co_await std::move(finding);
    if (!made)
        co_return created;
    qCInfo(lcTechMaps).noquote() << recipeTag << "the recipe whose creation failed was made:" << made->id;
    co_return Result<SolutionModel, SolutionFailure>(Success<SolutionModel>{*made});
}

} // namespace

RecipeStore::RecipeStore(ChooseStepController &editor, RetryOptions retryOptions)
    : _editor(editor)
    , _retryOptions(retryOptions)
    , _repository(SolutionsProvider(ApiClient::instance().httpClient(), retryOptions))
{
}

RecipeStore::~RecipeStore() = default;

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

bool RecipeStore::canEditWaterAnalysis() const
{
    return _editor.section.value().has_value();
}

std::optional<StageModel> RecipeStore::_stage(const QString &stageId) const
{
    const std::optional<TechmapModel> map = _editor.techmap.value();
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
    const SolutionModel made = RecipeRules::defaultRecipe(stage.value_or(StageModel{}), false);
    QList<SolutionModel> list = recipesForStage(stageId);
    list.append(made);
    _setRecipes(stageId, list);
    return made.id;
}

void RecipeStore::addRecipeAndReveal(const QString &stageId)
{
    const QString id = addRecipe(stageId);
    _pendingReveal = std::make_pair(stageId, id);
}

bool RecipeStore::consumePendingRecipeReveal(const QString &recipeId, const QString &stageId)
{
    if (!_pendingReveal || _pendingReveal->first != stageId || _pendingReveal->second != recipeId)
        return false;
    _pendingReveal.reset();
    return true;
}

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

void RecipeStore::_edited(const QString &stageId, const QString &recipeId)
{
    ++_keys[recipeKey(stageId, recipeId)].revision;
    _scheduleSave(stageId, recipeId);
}

bool RecipeStore::_edit(const QString &stageId, const QString &recipeId, const Transform &transform)
{
    if (!updateRecipeById(stageId, recipeId, transform))
        return false;
    _edited(stageId, recipeId);
    return true;
}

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

void RecipeStore::updateHco3Total(const QString &stageId, const QString &recipeId, const QString &text)
{
    const double value = RecipeRules::parseNumber(text).value_or(0.0);
    const bool changed = _edit(stageId, recipeId, [value](SolutionModel &r) {
        r.hco3Total = value;
        r.totalComponents.insert(QStringLiteral("hco3"), value);
    });
    if (changed)
        _manualHco3.insert(recipeKey(stageId, recipeId));
}

void RecipeStore::updateWaterValue(const QString &stageId, const QString &recipeId, const QString &elementKey,
                                   const QString &text)
{
    if (!canEditWaterAnalysis())
        return;
    const double value = RecipeRules::parseNumber(text).value_or(0.0);
    const bool changed = _edit(stageId, recipeId, [&elementKey, value](SolutionModel &r) {
        r.waterAnalysis.insert(elementKey, value);
        r.waterAnalysis = SolutionKeys::normalize(r.waterAnalysis);
        updateTotals(r);
    });
    if (changed)
        _manualHco3.remove(recipeKey(stageId, recipeId));
}

void RecipeStore::updateSolutionValue(const QString &stageId, const QString &recipeId, const QString &elementKey,
                                      const QString &text)
{
    const double value = RecipeRules::parseNumber(text).value_or(0.0);
    const bool changed = _edit(stageId, recipeId, [&elementKey, value](SolutionModel &r) {
        r.components.insert(elementKey, value);
        r.components = SolutionKeys::normalize(r.components);
        updateTotals(r);
    });
    if (changed)
        _manualHco3.remove(recipeKey(stageId, recipeId));
}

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
    ++_keys[recipeKey(stageId, recipeId)].revision;
    _saveNow(stageId, recipeId);
}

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
        tank.items.append(SolutionTankItem{.id = RecipeRules::newId(), .componentName = {}, .amountKg = std::nullopt});
    });
}

void RecipeStore::deleteTankItem(const QString &stageId, const QString &recipeId, const QString &tankId,
                                 const QString &itemId)
{
    _updateTank(stageId, recipeId, tankId, [&itemId](SolutionTankModel &tank) {
        tank.items.removeIf([&itemId](const SolutionTankItem &item) { return item.id == itemId; });
    });
}

void RecipeStore::updateTankItemAmount(const QString &stageId, const QString &recipeId, const QString &tankId,
                                       const QString &itemId, const QString &text)
{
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
            if (item.id == itemId)
                item.componentName = name;
        }
    });
}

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
    return _synced.contains(recipeKey(stageId, recipeId));
}

bool RecipeStore::isSavePending(const QString &stageId, const QString &recipeId) const
{
    const auto found = _keys.find(recipeKey(stageId, recipeId));
    return found != _keys.end() && found->second.timer && found->second.timer->isActive();
}

bool RecipeStore::_isCreateRunning(const QString &key) const
{
    const auto found = _keys.find(key);
    return found != _keys.end() && found->second.create && found->second.create->isRunning();
}

void RecipeStore::_scheduleSave(const QString &stageId, const QString &recipeId)
{
    if (_closed)
        return;
    KeyState &state = _keys[recipeKey(stageId, recipeId)];
    state.timer = Clock::instance().startSingleShot(saveDelay, [this, stageId, recipeId] { _saveNow(stageId, recipeId); });
}

void RecipeStore::_saveNow(const QString &stageId, const QString &recipeId)
{
    if (_closed)
        return;
    if (const auto found = _keys.find(recipeKey(stageId, recipeId)); found != _keys.end())
        found->second.timer.reset();
    launch(_save(stageId, recipeId), QStringLiteral("saving a recipe"));
}

std::pair<QString, QString> RecipeStore::_resolveMoved(const QString &stageId, const QString &recipeId) const
{
    return {_editor.copiedStageIdMap().value(stageId, stageId), _editor.copiedRecipeIdMap().value(recipeId, recipeId)};
}

QCoro::Task<bool> RecipeStore::_ensureDraftTechmap()
{
    const std::optional<TechmapModel> map = _editor.techmap.value();
    if (!map)
        co_return false;
    if (!map->isPublished)
        co_return true;
    const QPointer<RecipeStore> self(this);
    bool failed = false;
    try {
        auto ensuring = _editor.ensureEditableTechmap(*map);
        const TechmapResult result = co_await std::move(ensuring);
        if (!self || self->_closed)
            co_return false;
        if (result.isFailure()) {
            qCWarning(lcTechMaps).noquote() << recipeTag << "the map could not be copied:" << result.failure().message();
            failed = true;
        }
    } catch (const std::exception &error) {
        qCWarning(lcTechMaps).noquote() << recipeTag << "the map copy failed:" << error.what();
        failed = true;
    }
    if (!self || self->_closed)
        co_return false;
    if (failed) {
        showAnimatedContainer(false);
        co_return false;
    }
    if (const std::optional<TechmapModel> current = _editor.techmap.value(); current && current->isPublished) {
        TechmapModel draft = *current;
        draft.isPublished = false;
        _editor.techmap = draft;
    }
    co_return true;
}

QCoro::Task<> RecipeStore::_save(QString stageId, QString recipeId)
{
    const QPointer<RecipeStore> self(this);
    auto ensuring = _ensureDraftTechmap();
    const bool editable = co_await std::move(ensuring);
    if (!self || self->_closed || !editable)
        co_return;
    std::tie(stageId, recipeId) = _resolveMoved(stageId, recipeId);
    const std::optional<SolutionModel> current = recipe(stageId, recipeId);
    if (!current)
        co_return;
    const QString key = recipeKey(stageId, recipeId);
    KeyState &state = _keys[key];
    if (!_synced.contains(key) && _isCreateRunning(key)) {
        // Sent with the create's id once it is known.
        state.saveAfterCreate = true;
        co_return;
    }
    const quint64 sequence = ++state.sequence;
    const quint64 revision = state.revision;
    CreateSolutionModel body = RecipeRules::toCreateModel(stageId, *current, _manualHco3.contains(key));

    if (!_synced.contains(key)) {
        auto flight = std::make_shared<SharedResult<std::optional<QString>>>();
        state.create = flight;
        state.saveAfterCreate = false;
        auto operation = [this, stageId, recipeId, body, revision]() { return _create(stageId, recipeId, body, revision); };
        auto creating = flight->run(operation);
        co_await std::move(creating);
        co_return;
    }

    if (state.updateToken)
        state.updateToken->cancel(QStringLiteral("Superseded by newer recipe save"));
    const CancelToken token;
    state.updateToken = token;
    auto updating = _repository.updateSolution(recipeId, std::move(body), token);
    const auto updated = co_await std::move(updating);
    if (!self || self->_closed)
        co_return;
    const auto found = _keys.find(key);
    if (found == _keys.end() || found->second.sequence != sequence || token.isCancelled())
        co_return;
    found->second.updateToken.reset();
    if (updated.isFailure()) {
        qCWarning(lcTechMaps).noquote() << recipeTag << "update of" << recipeId << "failed:" << updated.failure().message();
        if (!isCancelledFailure(updated.failure()))
            showAnimatedContainer(false);
        co_return;
    }
    _applyReply(stageId, recipeId, updated.value(), revision);
}

QCoro::Task<std::optional<QString>> RecipeStore::_create(QString stageId, QString recipeId, CreateSolutionModel body,
                                                         quint64 revision)
{
    const QPointer<RecipeStore> self(this);
    QStringList listed;
    for (const SolutionModel &each : recipesForStage(stageId))
        listed.append(each.id);
    const std::optional<TechmapModel> map = _editor.techmap.value();
    auto creating = createOnce(_repository, _editor.techmapsRepository(), map ? map->id : QString(), std::move(body),
                               std::move(listed));
    const auto created = co_await std::move(creating);
    const std::optional<QString> createdId = created.isSuccess() ? std::optional(created.value().id) : std::nullopt;
    if (!self || self->_closed)
        co_return createdId;
    const QString oldKey = recipeKey(stageId, recipeId);
    if (!createdId) {
        qCWarning(lcTechMaps).noquote() << recipeTag << "create of" << recipeId << "failed:" << created.failure().message();
        showAnimatedContainer(false);
        // An edit made while the create ran is tried once more, with the values now shown.
        const auto found = _keys.find(oldKey);
        if (found != _keys.end() && std::exchange(found->second.saveAfterCreate, false) && !isSavePending(stageId, recipeId))
            _saveNow(stageId, recipeId);
        co_return createdId;
    }
    _applyReply(stageId, recipeId, created.value(), revision);
    const QString newKey = recipeKey(stageId, *createdId);
    const auto found = _keys.find(newKey);
    if (found != _keys.end() && std::exchange(found->second.saveAfterCreate, false) && !isSavePending(stageId, *createdId))
        _saveNow(stageId, *createdId);
    co_return createdId;
}

void RecipeStore::_applyReply(const QString &stageId, const QString &recipeId, const SolutionModel &reply, quint64 revision)
{
    QList<SolutionModel> list = recipesForStage(stageId);
    const auto local = std::find_if(list.begin(), list.end(), [&recipeId](const SolutionModel &r) { return r.id == recipeId; });
    if (local == list.end())
        return;
    const QString oldKey = recipeKey(stageId, recipeId);
    const QString newKey = recipeKey(stageId, reply.id);
    KeyState &state = _keys[oldKey];
    const bool pending = state.timer && state.timer->isActive();
    if (state.revision != revision) {
        // Typed after the request left: those values stay and are sent by the next save.
        local->id = reply.id;
    } else {
        SolutionModel applied = RecipeRules::normalizeFromBackend(reply);
        applied.tanks = RecipeRules::tanksAfterSave(local->tanks, applied.tanks, pending);
        *local = applied;
    }
    _setRecipes(stageId, list);
    _synced.remove(oldKey);
    _synced.insert(newKey);
    if (_manualHco3.remove(oldKey))
        _manualHco3.insert(newKey);
    if (reply.id == recipeId)
        return;
    auto node = _keys.extract(oldKey);
    node.key() = newKey;
    KeyState &moved = _keys.insert(std::move(node)).position->second;
    if (moved.updateToken)
        moved.updateToken->cancel(QStringLiteral("Recipe id changed"));
    moved.updateToken.reset();
    moved.sequence = 0;
    if (pending) // the waiting save goes to the new id
        _scheduleSave(stageId, reply.id);
    qCInfo(lcTechMaps).noquote() << recipeTag << "recipe" << recipeId << "is" << reply.id << "on the backend";
    emit recipeIdChanged(stageId, recipeId, reply.id);
}

void RecipeStore::_clearSyncState(const QString &key)
{
    if (const auto found = _keys.find(key); found != _keys.end()) {
        found->second.timer.reset();
        if (found->second.updateToken)
            found->second.updateToken->cancel(QStringLiteral("Recipe removed"));
        found->second.updateToken.reset();
        found->second.sequence = 0;
    }
    _synced.remove(key);
    _manualHco3.remove(key);
}

QCoro::Task<bool> RecipeStore::deleteRecipe(QString stageId, QString recipeId, CancelToken cancel)
{
    const QPointer<RecipeStore> self(this);
    auto ensuring = _ensureDraftTechmap();
    const bool editable = co_await std::move(ensuring);
    if (!self || self->_closed || !editable || cancel.isCancelled())
        co_return false;
    std::tie(stageId, recipeId) = _resolveMoved(stageId, recipeId);
    QString key = recipeKey(stageId, recipeId);
    if (!_synced.contains(key) && _isCreateRunning(key)) {
        // What the running create makes is what has to go.
        auto flight = _keys[key].create;
        auto joining = flight->run([]() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        const std::optional<QString> created = co_await std::move(joining);
        if (!self || self->_closed || cancel.isCancelled())
            co_return false;
        if (created) {
            recipeId = *created;
            key = recipeKey(stageId, recipeId);
        }
    }
    if (!_synced.contains(key)) {
        _clearSyncState(key);
        _deleteLocally(stageId, recipeId);
        co_return true;
    }
    KeyState &state = _keys[key];
    state.timer.reset();
    if (state.updateToken)
        state.updateToken->cancel(QStringLiteral("Recipe deleted"));
    state.updateToken.reset();
    if (state.deleteToken)
        state.deleteToken->cancel(QStringLiteral("Restart delete recipe request"));
    state.sequence = 0;
    // The caller's token is the request's: its cancel stops the request under any ids.
    const CancelToken token = cancel;
    state.deleteToken = token;
    auto deleting = _repository.deleteSolution(recipeId, token);
    const auto deleted = co_await std::move(deleting);
    if (!self || self->_closed)
        co_return false;
    // A cancelled token was removed by whoever cancelled it (a newer delete keeps its own).
    if (const auto found = _keys.find(key); found != _keys.end() && !token.isCancelled())
        found->second.deleteToken.reset();
    if (deleted.isSuccess()) {
        _clearSyncState(key);
        _deleteLocally(stageId, recipeId);
        co_return true;
    }
    if (!isCancelledFailure(deleted.failure())) {
        qCWarning(lcTechMaps).noquote() << recipeTag << "delete of" << recipeId << "failed:" << deleted.failure().message();
        showAnimatedContainer(false);
    }
    co_return false;
}

void RecipeStore::cancelDeleteRecipeRequest(const QString &stageId, const QString &recipeId)
{
    const auto [currentStageId, currentRecipeId] = _resolveMoved(stageId, recipeId);
    const auto found = _keys.find(recipeKey(currentStageId, currentRecipeId));
    if (found == _keys.end() || !found->second.deleteToken)
        return;
    CancelToken token = *found->second.deleteToken;
    found->second.deleteToken.reset();
    token.cancel(QStringLiteral("Cancelled by user"));
}

// --- life ---

void RecipeStore::reinitialize()
{
    const std::optional<TechmapModel> map = _editor.techmap.value();
    const QHash<QString, QString> &stageIds = _editor.copiedStageIdMap();
    const QHash<QString, QString> &recipeIds = _editor.copiedRecipeIdMap();
    QHash<QString, QString> previousStage; // new stage id → the one the editor knew
    for (auto it = stageIds.cbegin(); it != stageIds.cend(); ++it)
        previousStage.insert(it.value(), it.key());
    const QMap<QString, QList<SolutionModel>> before = recipesByStage.value();

    QMap<QString, QList<SolutionModel>> next;
    QSet<QString> synced;
    QSet<QString> manual;
    QList<std::pair<QString, QString>> resend;
    for (const StageModel &stage : map ? map->stages.value_or(QList<StageModel>{}) : QList<StageModel>{}) {
        if (stage.type == StageType::initial)
            continue;
        const QString oldStageId = previousStage.value(stage.id, stage.id);
        QList<SolutionModel> list;
        if (before.contains(oldStageId)) {
            // The same stage (moved to a copy): the editor's values and unsent edits win.
            QSet<QString> stored;
            for (const SolutionModel &r : stage.solutions)
                stored.insert(r.id);
            for (SolutionModel r : before.value(oldStageId)) {
                const QString oldKey = recipeKey(oldStageId, r.id);
                r.id = recipeIds.value(r.id, r.id);
                const QString newKey = recipeKey(stage.id, r.id);
                if (_synced.contains(oldKey) && stored.contains(r.id))
                    synced.insert(newKey);
                if (_manualHco3.contains(oldKey))
                    manual.insert(newKey);
                const auto found = _keys.find(oldKey);
                const bool unsent = found != _keys.end() &&
                                    ((found->second.timer && found->second.timer->isActive()) || found->second.updateToken);
                if (unsent)
                    resend.emplace_back(stage.id, r.id);
                list.append(r);
            }
        } else if (!stage.solutions.isEmpty()) {
            for (const SolutionModel &r : stage.solutions) {
                list.append(RecipeRules::normalizeFromBackend(r));
                synced.insert(recipeKey(stage.id, r.id));
            }
        } else {
            list.append(RecipeRules::defaultRecipe(stage, true));
        }
        next.insert(stage.id, list);
    }

    // Running deletes and creates go on; everything else starts over.
    for (auto it = _keys.begin(); it != _keys.end();) {
        KeyState &state = it->second;
        state.timer.reset();
        if (state.updateToken)
            state.updateToken->cancel(QStringLiteral("Recipes reinitialized"));
        state.updateToken.reset();
        state.sequence = 0;
        const bool running = state.deleteToken || (state.create && state.create->isRunning());
        it = running ? std::next(it) : _keys.erase(it);
    }
    _synced = synced;
    _manualHco3 = manual;
    recipesByStage = next;
    for (const auto &[stageId, recipeId] : resend)
        _scheduleSave(stageId, recipeId);
}

void RecipeStore::close()
{
    if (_closed)
        return;
    QList<UnsentRecipe> unsent;
    for (auto &[key, state] : _keys) {
        // An edit waits for its pause, or for the recipe's running create (it is sent as an
        // update of the id the create makes).
        const bool waitsForCreate = state.saveAfterCreate && state.create && state.create->isRunning();
        const bool pending = (state.timer && state.timer->isActive()) || waitsForCreate;
        state.timer.reset();
        if (!pending)
            continue;
        const qsizetype split = key.indexOf(QStringLiteral("::"));
        const QString stageId = key.left(split);
        const std::optional<SolutionModel> found = recipe(stageId, key.mid(split + 2));
        if (found)
            unsent.append(UnsentRecipe{.stageId = stageId, .recipe = *found, .synced = _synced.contains(key),
                                       .sendHco3Total = _manualHco3.contains(key), .runningCreate = state.create});
    }
    _closed = true;
    const std::optional<TechmapModel> map = _editor.techmap.value();
    if (unsent.isEmpty() || !map)
        return;
    qCInfo(lcTechMaps).noquote() << recipeTag << "sending" << unsent.size() << "waiting recipe save(s) on close";
    launch(sendUnsentRecipes(_repository, _editor.detachedCopyContext(), *map, std::move(unsent)),
           QStringLiteral("sending the recipe edits on close"));
}
