/*
 * Shows one tank of a recipe while the recipe store stays the source of its values: a notifier on
 * the store's lists looks the tank up again by its ids after a change, and the page closes once
 * the tank is missing or empty. Deletions go to the store and come back through the same notifier.
 * Since a store change can therefore end the page, leaving is put off to the next turn or guarded
 * by weak pointers.
 */
#include "tech_maps/application/recipes/tank_detailed_page_controller.h"

#include "common/utils/routes/route_names.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/recipes/recipe_store.h"
#include "tech_maps/presentation/recipes/recipe_dialogs.h"
#include "tech_maps/tech_maps_log.h"

#include <QTimer>

#include <algorithm>

TankDetailedPageController::TankDetailedPageController(std::optional<QVariantMap> arguments)
    : _ctorArguments(std::move(arguments))
{
}

TankDetailedPageController::~TankDetailedPageController() = default;

void TankDetailedPageController::onInit()
{
    Navigator *navigator = Navigator::instance();
    // Constructor arguments win, even an empty map; the navigator's are read only when none were
    // given.
    const QVariantMap arguments = _ctorArguments ? *_ctorArguments : (navigator ? navigator->arguments() : QVariantMap());
    const QVariant stageValue = arguments.value(QStringLiteral("stage"));
    const QVariant tankValue = arguments.value(QStringLiteral("tank"));
    _recipeId = arguments.value(QStringLiteral("recipeId")).toString();
    // The page belongs to an open map editor; without one it has nothing to show.
    _editor = ChooseStepController::openIn(ControllerRegistry::instance());
    // The exact types are checked because QVariant::value gives a default-constructed object for a
    // type it cannot convert, and the page would then follow a tank with no id.
    if (stageValue.metaType() != QMetaType::fromType<StageModel>() ||
        tankValue.metaType() != QMetaType::fromType<SolutionTankModel>() || _recipeId.isEmpty() || !_editor) {
        qCWarning(lcTechMaps).noquote() << "[TankDetailedPageController] stage, recipeId & tank are required";
        QTimer::singleShot(0, this, [this] { _leaveOnce(); });
        return;
    }
    stage = stageValue.value<StageModel>();
    tank = tankValue.value<SolutionTankModel>();
    _stageId = stage.value()->id;
    _tankId = tank.value()->id;
    // addNotifier reports later changes only, so _follow also runs once by hand to swap the tank
    // from the arguments for the store's current one.
    _recipesWorker = _editor->recipes().recipesByStage.addNotifier([this] { _follow(); });
    _follow();
}

void TankDetailedPageController::onClose()
{
    _recipesWorker = {};
}

void TankDetailedPageController::_follow()
{
    if (!_editor || isClosed())
        return;
    const std::optional<SolutionModel> recipe = _editor->recipes().recipe(_stageId, _recipeId);
    std::optional<SolutionTankModel> found;
    // A recipe that is gone gives an empty list and so ends like a missing tank.
    for (const SolutionTankModel &candidate : recipe ? recipe->tanks : QList<SolutionTankModel>{}) {
        if (candidate.id == _tankId)
            found = candidate;
    }
    if (!found || found->items.isEmpty()) {
        // On the next turn: leaving deletes this controller, and with it the notifier that
        // is running now.
        QTimer::singleShot(0, this, [this] { _leaveOnce(); });
        return;
    }
    tank = found;
}

void TankDetailedPageController::_leaveOnce()
{
    // Only this page goes, and only once, however many changes report the tank gone.
    Navigator *navigator = Navigator::instance();
    // _left is set only when the close is requested: with another route current this call does
    // nothing, and a later one can still leave.
    if (_left || !navigator || navigator->currentRoute() != RouteName::tankDetailedPage)
        return;
    _left = true;
    navigator->closePage(RouteName::tankDetailedPage);
}

void TankDetailedPageController::deleteItem(const QString &itemId)
{
    // The store's change may already close this page (and delete this controller).
    const QPointer<ChooseStepController> editor = _editor;
    const QPointer<TankDetailedPageController> self(this);
    // The ids are copied because the members go with the controller, and they are needed again
    // after the first store call.
    const QString stageId = _stageId;
    const QString recipeId = _recipeId;
    const QString tankId = _tankId;
    if (!editor)
        return;
    editor->recipes().deleteTankItem(stageId, recipeId, tankId, itemId);
    if (!editor)
        return;
    const std::optional<SolutionModel> recipe = editor->recipes().recipe(stageId, recipeId);
    // With two rows one is left and the method ends here; with a single row none is, and the tank
    // is deleted too.
    const bool left = recipe && std::any_of(recipe->tanks.cbegin(), recipe->tanks.cend(), [&tankId](const SolutionTankModel &t) {
                          return t.id == tankId && !t.items.isEmpty();
                      });
    if (left)
        return;
    // The tank went with its last row: saved at once rather than after the pause.
    editor->recipes().deleteTank(stageId, recipeId, tankId);
    if (self)
        self->_leaveOnce();
}

void TankDetailedPageController::deleteTank()
{
    if (_editor)
        _editor->recipes().deleteTank(_stageId, _recipeId, _tankId);
    // _follow may have queued a leave for the same deletion; _left turns the second one into
    // nothing.
    _leaveOnce();
}

void TankDetailedPageController::openDeleteTankDialog()
{
    const QPointer<TankDetailedPageController> self(this);
    showDeleteTankDialog(tank.value() ? tank.value()->name : QString(), stage.value() ? stage.value()->name : QString(), [self] {
        if (self)
            self->deleteTank();
    });
}

QString TankDetailedPageController::rowTitle(const SolutionTankItem &item, int index)
{
    // A name made of spaces counts as missing, but a real name is returned untrimmed.
    if (!item.componentName.trimmed().isEmpty())
        return item.componentName;
    return translate(QStringLiteral("string")) + QLatin1Char(' ') + QString::number(index + 1);
}
