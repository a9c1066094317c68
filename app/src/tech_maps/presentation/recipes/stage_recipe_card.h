#pragma once

#include "common/models/solution_model.h"
#include "common/models/stage_model.h"
#include "platform/state/effect.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>

class ChooseStepController;
class DeferredRebuild;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class RecipeStore;
class SolutionTable;
class SolutionTanksBlock;

// One recipe of a stage: the macro and micro element tables, the EC and pH inputs, the
// tanks panel and the add and delete buttons. The block of a recipe just added scrolls
// itself into view once.
class RecipeBlock : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowRevealGap = 116;
    static constexpr std::chrono::milliseconds wideRevealDuration{280};
    static constexpr std::chrono::milliseconds narrowRevealDuration{300};

    RecipeBlock(ChooseStepController &controller, const StageModel &stage, const SolutionModel &recipe, bool wide,
                QWidget *parent = nullptr);

    const QString &recipeId() const { return _recipeId; }
    // Brings every field that is not being typed into in line with the recipe.
    void setRecipe(const SolutionModel &recipe);
    SolutionTable *macroTable() const { return _macro; }
    SolutionTable *microTable() const { return _micro; }
    SolutionTanksBlock *tanks() const { return _tanks; }
    QLineEdit *ecField() const { return _ec; }
    QLineEdit *phField() const { return _ph; }
    // Leaves without committing anything on its way out.
    void retire();
    // Where the enclosing scroll comes to rest when the block is revealed.
    int revealOffset(const QScrollArea &scroll, bool wide) const;

private:
    void reveal(bool wide);

    QString _recipeId;
    SolutionTable *_macro = nullptr;
    SolutionTable *_micro = nullptr;
    SolutionTanksBlock *_tanks = nullptr;
    QLineEdit *_ec = nullptr;
    QLineEdit *_ph = nullptr;
};

// The recipes tab's card of a stage: its name and one block per recipe. It follows the
// store: a change of values updates the fields in place (a field being typed into is left
// alone); a change of what there is (recipes, tanks, rows, an id) builds the blocks again
// and gives the focus back to the field that had it.
class StageRecipeCard : public QWidget {
    Q_OBJECT
public:
    StageRecipeCard(ChooseStepController &controller, const StageModel &stage, QWidget *parent = nullptr);
    ~StageRecipeCard() override;

    QList<RecipeBlock *> blocks() const;
    QLabel *nameLabel() const { return _name; }
    // The stage as the map holds it now: a rename shows at once; a copy of a published map
    // (new stage and recipe ids) builds the blocks under the new ids and the field being
    // typed in keeps its focus, caret and text.
    void setStage(const StageModel &stage);

private:
    void _apply();
    void _rebuild(const QList<SolutionModel> &recipes);

    ChooseStepController &_controller;
    StageModel _stage;
    QLabel *_name = nullptr;
    bool _wide;
    QString _shape;
    QVBoxLayout *_blocks = nullptr;
    QList<QPointer<RecipeBlock>> _shown;
    std::unique_ptr<DeferredRebuild> _deferred;
    std::unique_ptr<Effect> _effect;
};

// Feeds the recipe cards of a tab's list (each item the card, or a holder of one; `kindOffset`
// items come before the stages) the stages as the map holds them now, by position.
void feedRecipeCards(const QList<QWidget *> &items, int kindOffset, const QList<StageModel> &stages);
