#pragma once

#include "common/models/solution_model.h"
#include "common/models/stage_model.h"
#include "platform/state/effect.h"

#include <QWidget>

class QVBoxLayout;
class TankDetailedPageController;

// Opens "/tankDetailedPage" for one tank of a recipe.
void openTankDetailedPage(const StageModel &stage, const QString &recipeId, const SolutionTankModel &tank);

// One tank: its rows (component and amount) each with a delete button, and the deletion of
// the whole tank.
class TankDetailedPage : public QWidget {
    Q_OBJECT
public:
    explicit TankDetailedPage(TankDetailedPageController &controller, QWidget *parent = nullptr);

private:
    void _render();

    TankDetailedPageController &_controller;
    QVBoxLayout *_rows = nullptr;
    QWidget *_title = nullptr;
    Effect _effect;
};
