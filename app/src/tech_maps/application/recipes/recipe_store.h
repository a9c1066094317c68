#pragma once

#include "common/domain/solutions/solutions_repository.h"
#include "common/models/solution_model.h"
#include "common/models/stage_model.h"
#include "platform/async/retry.h"
#include "platform/async/shared_result.h"
#include "platform/http/cancel_token.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QProperty>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class ChooseStepController;
class ClockTimer;

// The recipes of the open map's stages and their saving. Every stage except the initial
// one has at least one recipe; each edit replaces the recipe by a changed copy and saves it
// 2 s after its last edit (a tank deletion at once): a create for a recipe the backend does
// not know yet, an update by its backend id afterwards.
//
// What keeps an edit from getting lost or doubled:
// - a save while the recipe's create still runs waits for that create and then updates the
//   id it made; a delete then deletes that id;
// - a create that failed is looked for among the stage's recipes on the backend (its answer
//   may have been lost after it was made): one found is the recipe's id, and the next save
//   updates it instead of making the recipe again;
// - a reply never replaces values typed after its request left: the recipe keeps them, takes
//   the reply's id, and its pending save sends them;
// - a newer update cancels the older one, whose reply is then dropped;
// - a published map is copied once, before the first change; the recipes, their pending
//   saves and what is known to the backend move to the copy's ids (paired by position);
// - closing the editor sends the saves still waiting.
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
    // The editor closes: waiting saves are sent now, nothing is applied any more.
    void close();

signals:
    // A create gave the recipe its backend id.
    void recipeIdChanged(const QString &stageId, const QString &oldId, const QString &newId);

private:
    struct KeyState {
        std::unique_ptr<ClockTimer> timer;
        quint64 sequence = 0;
        quint64 revision = 0; // edits made; a reply to an older revision keeps the values
        std::optional<CancelToken> updateToken;
        std::optional<CancelToken> deleteToken;
        std::shared_ptr<SharedResult<std::optional<QString>>> create;
        bool saveAfterCreate = false;
    };

    bool _alive() const { return !_closed; }
    void _setRecipes(const QString &stageId, const QList<SolutionModel> &list);
    void _edited(const QString &stageId, const QString &recipeId);
    // A grower's edit: the recipe changed by it is saved after the pause; one it leaves as it
    // was (a refused paste, "1." typed over 1, a cell left unchanged) sends nothing. True when
    // the recipe changed.
    bool _edit(const QString &stageId, const QString &recipeId, const Transform &transform);
    void _scheduleSave(const QString &stageId, const QString &recipeId);
    void _saveNow(const QString &stageId, const QString &recipeId);
    QCoro::Task<> _save(QString stageId, QString recipeId);
    QCoro::Task<std::optional<QString>> _create(QString stageId, QString recipeId, CreateSolutionModel body,
                                                quint64 revision);
    void _applyReply(const QString &stageId, const QString &recipeId, const SolutionModel &reply, quint64 revision);
    QCoro::Task<bool> _ensureDraftTechmap();
    std::pair<QString, QString> _resolveMoved(const QString &stageId, const QString &recipeId) const;
    void _updateTank(const QString &stageId, const QString &recipeId, const QString &tankId,
                     const std::function<void(SolutionTankModel &)> &change, bool scheduleSave = true);
    void _deleteLocally(const QString &stageId, const QString &recipeId);
    void _clearSyncState(const QString &key);
    std::optional<StageModel> _stage(const QString &stageId) const;
    bool _isCreateRunning(const QString &key) const;

    ChooseStepController &_editor;
    RetryOptions _retryOptions;
    SolutionsRepository _repository;
    std::unordered_map<QString, KeyState> _keys;
    QSet<QString> _synced;
    QSet<QString> _manualHco3;
    std::optional<std::pair<QString, QString>> _pendingReveal; // stage, recipe
    bool _closed = false;
};
