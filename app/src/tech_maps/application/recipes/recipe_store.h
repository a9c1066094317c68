#pragma once

#include "common/domain/solutions/solutions_repository.h"
#include "common/models/solution_model.h"
#include "common/models/stage_model.h"
#include "common/models/techmap_model.h"
#include "platform/async/retry.h"
#include "platform/async/save_lane.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class ChooseStepController;
class RecipeStore;
struct RecipeRoad;

// One save of a recipe: the recipe as it was edited, under the ids the store knew it by.
struct RecipeEdit {
    QString stageId;
    SolutionModel recipe;
    // The backend knew the recipe when it was edited (else it is created, unless a create
    // sent before made it meanwhile).
    bool synced = false;
    bool sendHco3Total = false;
    // The stage's recipe ids when it was edited: a failed create looks for a new one.
    QStringList listedIds;
    // The map it was edited on: a published one is copied first (once) and the ids follow.
    TechmapModel map;
    // The editor's road it is sent on, and the recipes it came from: the lane outlives them
    // (an editor opened again joins it), so each edit carries what it needs.
    std::shared_ptr<RecipeRoad> road;
    QPointer<RecipeStore> from;
};

// What one recipe save ended with.
struct RecipeSaveReply {
    // None when the map could not be made editable: nothing was sent.
    std::optional<Result<SolutionModel, SolutionFailure>> result;
    // The ids the request went to: the copy's after a copy, the editor's id for a create.
    QString stageId;
    QString recipeId;

    bool stored() const { return result && result->isSuccess(); }
};

using RecipeSaveLane = SaveLane<RecipeEdit, RecipeSaveReply>;

// The recipes of the open map's stages and their saving. Every stage except the initial
// one has at least one recipe; each edit replaces the recipe by a changed copy and saves it
// 2 s after its last edit (a tank deletion at once): a create for a recipe the backend does
// not know yet, an update by its backend id afterwards.
//
// Each recipe saves on a save lane (key "recipe:" + the recipe key) kept where it outlives the
// editor: with the inner page's lanes when there is one, else with the map editor's
// (`ChooseStepController::saveLanes`). One request at a time, the newest edit waiting behind
// it, also across an editor closed and opened again: the editor opened again joins the lane.
// What keeps an edit from getting lost or doubled:
// - an edit made while the recipe's create runs waits behind it and is sent as an update of
//   the id it made; a delete then waits for the create and deletes that id;
// - a create that failed is looked for among the stage's recipes on the backend (its answer
//   may have been lost after it was made): one found is the recipe's id, and the next save
//   updates it instead of making the recipe again;
// - a reply never replaces values typed after its request left: the recipe keeps them, takes
//   the reply's id, and the edit waiting sends them;
// - a published map is copied once, before the first change; the recipes, their waiting
//   edits and what is known to the backend move to the copy's ids (paired by position);
// - closing the editor hands the lanes over: what waits is sent (after the one copy of a
//   published map, if it still runs), and a failure then still shows the failure overlay;
// - a reply after the close reaches the map editor opened again, if one is: it loaded the
//   recipe before that reply, and shows what the backend ends holding (unless typed since).
//
// State is kept per recipe key stageId::recipeId.
class RecipeStore : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds saveDelay{2000};
    using Transform = std::function<void(SolutionModel &)>;

    RecipeStore(ChooseStepController &editor, RetryOptions retryOptions);
    ~RecipeStore() override;

    // Stage id → its recipes in display order; replaced whole on every change.
    QProperty<QMap<QString, QList<SolutionModel>>> recipesByStage;

    static QString recipeKey(const QString &stageId, const QString &recipeId);

    QList<SolutionModel> recipesForStage(const QString &stageId) const;
    std::optional<SolutionModel> recipe(const QString &stageId, const QString &recipeId) const;
    // Water values belong to a section's water: editable only when the editor has one.
    bool canEditWaterAnalysis() const;

    // --- recipes ---
    // Appends a new recipe (not saved until its first edit); returns its id.
    QString addRecipe(const QString &stageId);
    void addRecipeAndReveal(const QString &stageId);
    // True once for the recipe just added by addRecipeAndReveal.
    bool consumePendingRecipeReveal(const QString &recipeId, const QString &stageId);
    // Replaces the recipe by the changed copy; false, with nothing replaced, when the change
    // leaves the recipe as it was.
    bool updateRecipeById(const QString &stageId, const QString &recipeId, const Transform &transform);
    // "solution_ec" or "solution_ph".
    void updateRecipeMeta(const QString &stageId, const QString &recipeId, const QString &key, const QString &text);
    void updateHco3Total(const QString &stageId, const QString &recipeId, const QString &text);
    void updateWaterValue(const QString &stageId, const QString &recipeId, const QString &elementKey, const QString &text);
    void updateSolutionValue(const QString &stageId, const QString &recipeId, const QString &elementKey, const QString &text);

    // --- tanks ---
    void addTank(const QString &stageId, const QString &recipeId);
    void deleteTank(const QString &stageId, const QString &recipeId, const QString &tankId);
    void addTankItem(const QString &stageId, const QString &recipeId, const QString &tankId);
    void deleteTankItem(const QString &stageId, const QString &recipeId, const QString &tankId, const QString &itemId);
    void updateTankItemAmount(const QString &stageId, const QString &recipeId, const QString &tankId,
                              const QString &itemId, const QString &text);
    void updateTankItemName(const QString &stageId, const QString &recipeId, const QString &tankId,
                            const QString &itemId, const QString &name);
    // Stored as typed; saved only when empty or a valid ratio.
    void updateDilution(const QString &stageId, const QString &recipeId, const QString &text);
    void updateStockLiters(const QString &stageId, const QString &recipeId, const QString &text);

    // --- backend ---
    bool isSynced(const QString &stageId, const QString &recipeId) const;
    // An edit of the recipe waits (for its pause, or behind the request in flight).
    bool isSavePending(const QString &stageId, const QString &recipeId) const;
    // Deletes on the backend (a recipe it knows) and then here; false when nothing was
    // deleted (cancelled, failed: the failure overlay, map not editable). The ids are those
    // the caller knows: after a copy of a published map (the delete may be what causes it)
    // they are looked up on the copy when the delete runs. Cancelling `cancel` stops it at
    // any step, also while the copy runs, before anything was sent.
    QCoro::Task<bool> deleteRecipe(QString stageId, QString recipeId, CancelToken cancel = CancelToken());
    // Cancels the running delete request of the recipe (by its ids before or after a copy).
    void cancelDeleteRecipeRequest(const QString &stageId, const QString &recipeId);

    // The map was loaded or replaced (a copy): the lists are built from its stages. Lists
    // of stages that moved to a copy keep the editor's values and pending saves.
    void reinitialize();
    // The editor closes: nothing is taken or applied here any more (the replies still to come
    // go to an editor opened again). What waits for its pause is sent now; the lanes stay
    // with their owner until their last reply.
    void close();

signals:
    // A create gave the recipe its backend id.
    void recipeIdChanged(const QString &stageId, const QString &oldId, const QString &newId);

private:
    bool _alive() const { return !_closed; }
    void _setRecipes(const QString &stageId, const QList<SolutionModel> &list);
    void _edited(const QString &stageId, const QString &recipeId);
    // A grower's edit: the recipe changed by it is saved after the pause; one it leaves as it
    // was (a refused paste, "1." typed over 1, a cell left unchanged) sends nothing. True when
    // the recipe changed.
    bool _edit(const QString &stageId, const QString &recipeId, const Transform &transform);
    // The recipe as it is now becomes its lane's newest edit: sent after the pause, or
    // without one (`now`).
    void _queueSave(const QString &stageId, const QString &recipeId, bool now);
    static QString _laneKey(const QString &key);
    SaveLanes &_lanes() const;
    std::shared_ptr<RecipeSaveLane> _lane(const QString &key);
    std::shared_ptr<RecipeSaveLane> _findLane(const QString &key) const;
    void _answered(const RecipeSaveReply &reply, bool newerWaiting);
    void _applyReply(const QString &stageId, const QString &sentId, const SolutionModel &reply, bool newerWaiting);
    // The editor's map; a copy it made is changed as it is, even if the backend marks it published.
    std::optional<TechmapModel> _mapToEdit() const;
    QCoro::Task<bool> _ensureDraftTechmap();
    std::pair<QString, QString> _resolveMoved(const QString &stageId, const QString &recipeId) const;
    void _updateTank(const QString &stageId, const QString &recipeId, const QString &tankId,
                     const std::function<void(SolutionTankModel &)> &change, bool scheduleSave = true);
    void _deleteLocally(const QString &stageId, const QString &recipeId);
    void _clearSyncState(const QString &key);
    std::optional<StageModel> _stage(const QString &stageId) const;

    ChooseStepController &_editor;
    RetryOptions _retryOptions;
    SolutionsRepository _repository;
    // Shared with the edits on the lanes, which send on after the store has gone.
    std::shared_ptr<RecipeRoad> _road;
    // The inner page's lanes, when it keeps them (else the map editor's are used).
    std::shared_ptr<SaveLanes> _lastingLanes;
    std::unordered_map<QString, CancelToken> _deleteTokens;
    QSet<QString> _synced;
    QSet<QString> _manualHco3;
    std::optional<std::pair<QString, QString>> _pendingReveal; // stage, recipe
    bool _closed = false;
};
