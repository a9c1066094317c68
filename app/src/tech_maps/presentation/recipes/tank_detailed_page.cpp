/*
 * Shows one tank as a page: a title, a row for each component with its amount and a delete button,
 * and a control that deletes the whole tank. openTankDetailedPage passes the stage, recipe id and
 * tank as route arguments. The page itself draws what the controller's tank value holds. The
 * constructor builds the fixed frame once, and _render empties and refills the row column inside
 * it, both at the end of construction and when the effect runs. Deletions go to the controller;
 * the page changes no tank itself.
 */
#include "tech_maps/presentation/recipes/tank_detailed_page.h"

#include "common/utils/routes/route_names.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/square_buttons/icon_box_button.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/recipes/recipe_rules.h"
#include "tech_maps/application/recipes/tank_detailed_page_controller.h"
#include "tech_maps/presentation/stage_editor/item_editor_sheets.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

void openTankDetailedPage(const StageModel &stage, const QString &recipeId, const SolutionTankModel &tank)
{
    // Without a navigator nothing opens and the call has no effect. The map keys are the names
    // under which the route's arguments travel, so they must match what the route reads.
    if (Navigator *navigator = Navigator::instance())
        navigator->toNamed(RouteName::tankDetailedPage, {{QStringLiteral("stage"), QVariant::fromValue(stage)},
                                                         {QStringLiteral("recipeId"), recipeId},
                                                         {QStringLiteral("tank"), QVariant::fromValue(tank)}});
}

TankDetailedPage::TankDetailedPage(TankDetailedPageController &controller, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _effect(this, [this] { _render(); })
{
    setObjectName(QStringLiteral("tankDetailedPage"));
    // The button callbacks hold this guard and not the reference, so a click that comes after the
    // controller has been destroyed does nothing.
    QPointer<TankDetailedPageController> guard(&controller);
    // The tank may be absent, in which case the title gets an empty name. The title is set here
    // and not in _render, which touches the rows only.
    const std::optional<SolutionTankModel> shown = controller.tank.value();
    const QString title = translate(QStringLiteral("configuring_components_title"),
                                    {{QStringLiteral("name"), shown ? shown->name : QString()}});
    const ItemEditorFields::ItemPageContent page = ItemEditorFields::startPage(title);
    _rows = new QVBoxLayout;
    _rows->setSpacing(0);
    page.column->addLayout(_rows);
    page.column->addStretch(1);
    // The page's one action deletes: the red-tinted control of the editor's deleting actions.
    QWidget *remove = TechmapViewKit::actionButton(
        TechmapViewKit::deleteIcon(), KitColors::destructiveRed, QStringLiteral("deleteTank"), true,
        [guard] {
            if (guard)
                guard->openDeleteTankDialog();
        },
        QStringLiteral("deleteTankButton"), 20);
    remove->setCursor(Qt::PointingHandCursor);
    ItemEditorFields::finishPageWith(*this, page, remove, [] {
        if (Navigator *navigator = Navigator::instance())
            navigator->back();
    });
    _render();
}

// Replaces the rows completely instead of updating them, so no row widget may be kept by a caller
// across a run.
void TankDetailedPage::_render()
{
    const std::optional<SolutionTankModel> shown = _controller.tank.value();
    // _effect is constructed before the constructor body creates the column, so a run at that
    // moment finds _rows still null and has nothing to fill.
    if (!_rows)
        return;
    KitLayout::clear(_rows);
    // The column has been cleared by now, so a tank that is gone leaves an empty list, without
    // even the heading.
    if (!shown)
        return;
    QPointer<TankDetailedPageController> guard(&_controller);
    _rows->addWidget(TechmapViewKit::label(translate(QStringLiteral("tank_component_header")) + QStringLiteral(" · ") +
                                               translate(QStringLiteral("tank_amount_header")),
                                           TechmapViewKit::textStyle(TechmapViewKit::grey, 14)));
    for (int i = 0; i < shown->items.size(); ++i) {
        const SolutionTankItem item = shown->items[i];
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("tankDetailRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 10, 0, 10);
        line->setSpacing(12);
        QLabel *name = TechmapViewKit::label(TankDetailedPageController::rowTitle(item, i), TechmapViewKit::textStyle(Qt::black, 16));
        name->setObjectName(QStringLiteral("tankRowTitle"));
        line->addWidget(name, 1);
        // An unset amount gives an empty string, which the label shows as a dash without the unit;
        // an amount that is set gets " kg" after it.
        const QString amount = item.amountKg ? RecipeRules::formatNumber(*item.amountKg) : QString();
        line->addWidget(TechmapViewKit::label(amount.isEmpty() ? QStringLiteral("—") : amount + QStringLiteral(" kg"),
                                              TechmapViewKit::textStyle(TechmapViewKit::grey, 16)));
        // The button keeps the id and not the row index, so it names the same item whatever
        // happens to the order of the list.
        const QString itemId = item.id;
        auto *remove = new BackgroundContainerButton(34, KitIcon{TechmapViewKit::deleteIcon(), KitColors::destructiveRed}, [guard, itemId] {
            if (guard)
                guard->deleteItem(itemId);
        });
        remove->setObjectName(QStringLiteral("deleteTankItem"));
        line->addWidget(remove);
        _rows->addWidget(row);
    }
}
