#pragma once

#include "common/models/stage_model.h"

#include <QWidget>

#include <functional>

class ChooseStepController;

// Parts of the editor's tabs that their own screens fill in: the recipe card of a stage and
// the day and night settings of the bound section. Until a builder is set the tab explains
// what will be there; a builder that gives nothing (no bound section) leaves the explanation.
struct TechmapEditorSlots {
    std::function<QWidget *(ChooseStepController &, const StageModel &)> recipeCard;
    std::function<QWidget *(ChooseStepController &)> dayNightBody;

    static TechmapEditorSlots &installed();
};

// The slot's own view, or the short explanation in its place.
QWidget *makeRecipeCard(ChooseStepController &controller, const StageModel &stage);
QWidget *makeDayNightBody(ChooseStepController &controller);
