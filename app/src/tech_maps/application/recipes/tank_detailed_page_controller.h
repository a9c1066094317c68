#pragma once

#include "common/models/solution_model.h"
#include "common/models/stage_model.h"
#include "platform/controllers/controller.h"

#include <QPointer>
#include <QProperty>
#include <QPropertyNotifier>
#include <QString>
#include <QVariantMap>

#include <optional>

class ChooseStepController;

// The page "/tankDetailedPage": one tank of a recipe, followed in the map editor's recipes
// (it holds no copy of its own). Arguments "stage" (StageModel), "recipeId" and "tank"
// (SolutionTankModel). The page leaves, once, when the tank is gone or has no row left.
class TankDetailedPageController : public Controller {
    Q_OBJECT
public:
    explicit TankDetailedPageController(std::optional<QVariantMap> arguments = std::nullopt);
    ~TankDetailedPageController() override;

    QProperty<std::optional<StageModel>> stage;
    QProperty<std::optional<SolutionTankModel>> tank;

    const QString &stageId() const { return _stageId; }
    const QString &recipeId() const { return _recipeId; }
    const QString &tankId() const { return _tankId; }

    // Deletes the row; a tank left without rows goes as well, and the page with it.
    void deleteItem(const QString &itemId);
    // Deletes the tank (saved at once) and leaves.
    void deleteTank();
    // Asks first.
    void openDeleteTankDialog();
    // The component's name, or for a row without one "string" and its 1-based position.
    static QString rowTitle(const SolutionTankItem &item, int index);

protected:
    void onInit() override;
    void onClose() override;

private:
    void _follow();
    void _leaveOnce();

    std::optional<QVariantMap> _ctorArguments;
    QString _stageId;
    QString _recipeId;
    QString _tankId;
    QPointer<ChooseStepController> _editor;
    QPropertyNotifier _recipesWorker;
    bool _left = false;
};
