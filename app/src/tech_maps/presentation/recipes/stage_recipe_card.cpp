/*
 * Keeps the recipe cards of the stages in step with the RecipeStore. A change of its recipes or of
 * the section schedules _apply, which compares shapeOf with the shape last built. If they are
 * equal, values flow into the existing blocks through setRecipe; if not, _rebuild replaces the
 * blocks and restores focus, text and caret. The focused field is found again by its object name,
 * "stage::recipe::field", so code that handles a changed id must rename that field before the
 * rebuild. Edits travel the other way, through callbacks into the store.
 */
#include "tech_maps/presentation/recipes/stage_recipe_card.h"

#include "common/models/indicator.h"
#include "common/styles/text_style_selector.h"
#include "common/utils/custom_size_selection.h"
#include "common/utils/line_edit_formatting.h"
#include "common/utils/screen_padding.h"
#include "common/widgets/containers/base_containers.h"
#include "common/widgets/deferred_rebuild.h"
#include "common/widgets/flow_layout.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_icons.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/text_fields/auto_width_text_field.h"
#include "common/widgets/text_fields/typing_focus.h"
#include "platform/translations/translations.h"
#include "tech_maps/application/choose_step_controller.h"
#include "tech_maps/application/recipes/recipe_rules.h"
#include "tech_maps/application/recipes/recipe_store.h"
#include "tech_maps/presentation/recipes/recipe_dialogs.h"
#include "tech_maps/presentation/recipes/solution_table.h"
#include "tech_maps/presentation/recipes/tank_views.h"
#include "tech_maps/presentation/techmap_view_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The keys are column headings, lookup keys into the recipe's maps and part of the field names at
// once. Their order is the column order.
const QStringList macroKeys{"hco3", "no3", "p", "s", "nh4", "k", "ca", "mg", "na", "cl2"};
const QStringList microKeys{"fe", "mn", "zn", "b", "cu", "mo", "co", "si"};

QString indicatorLabel(const QString &key)
{
    if (key == QLatin1String("solution_ph"))
        return translate(QStringLiteral("ph"));
    // A key without registry data is shown as it is.
    const std::optional<IndicatorMeta> meta = IndicatorRegistry::meta(key);
    return meta ? meta->title() : key;
}

// What the card is built of: a change here needs new widgets, any other change does not.
QString shapeOf(const QList<SolutionModel> &recipes, bool waterEditable)
{
    // Editable water and one recipe r1 with a tank t1 named A holding item i1 give
    // "w|r:r1|t:t1=A|i1". Even without recipes the result is "w" or "-", never empty, so an empty
    // _shape always leads to a rebuild.
    QStringList parts{waterEditable ? QStringLiteral("w") : QStringLiteral("-")};
    for (const SolutionModel &recipe : recipes) {
        parts << QStringLiteral("r:") + recipe.id;
        for (const SolutionTankModel &tank : recipe.tanks) {
            parts << QStringLiteral("t:") + tank.id + QLatin1Char('=') + tank.name;
            for (const SolutionTankItem &item : tank.items)
                parts << item.id;
        }
    }
    return parts.join(QLatin1Char('|'));
}

void openDeleteDialog(ChooseStepController &controller, const QString &stageId, const QString &recipeId)
{
    const std::optional<SectionModel> bound = controller.section.value();
    const QString varietyName = bound ? bound->displayName() : controller.variety().title;
    QPointer<RecipeStore> store(&controller.recipes());
    // One token per delete the dialog starts: the store looks the recipe up when the delete
    // runs (a published map is copied first and the recipe moves to the copy's ids), and
    // Cancel stops that delete wherever it is, before or after its request left.
    auto running = std::make_shared<std::optional<CancelToken>>();
    showDeleteRecipeDialog(
        varietyName, controller.growingArea().name.value_or(QString()),
        [store, stageId, recipeId, running]() -> QCoro::Task<bool> {
            // The store may be gone by the time Confirm is pressed; the delete then yields false
            // and the dialog closes. The inner coroutine captures nothing, so it does not depend
            // on its temporary lambda object staying alive.
            if (!store)
                return []() -> QCoro::Task<bool> { co_return false; }();
            *running = CancelToken();
            return store->deleteRecipe(stageId, recipeId, **running);
        },
        [running] {
            // Until Confirm has been pressed there is no token, so Cancel has nothing to stop.
            if (*running)
                (*running)->cancel(QStringLiteral("Cancelled by user"));
        });
}

} // namespace

// --- RecipeBlock ---

RecipeBlock::RecipeBlock(ChooseStepController &controller, const StageModel &stage, const SolutionModel &recipe, bool wide,
                         QWidget *parent)
    : QWidget(parent)
    , _recipeId(recipe.id)
{
    setObjectName(QStringLiteral("recipeBlock"));
    RecipeStore &store = controller.recipes();
    // The callbacks below hold QPointers and copies of the ids, because they outlive this
    // constructor: the stage and recipe references may no longer be valid then, and the store or
    // controller may be gone.
    QPointer<RecipeStore> owner(&store);
    QPointer<ChooseStepController> editor(&controller);
    const QString stageId = stage.id;
    const QString recipeId = recipe.id;
    const QString prefix = stageId + QStringLiteral("::") + recipeId;
    const int padding = wide ? 0 : int(ScreenPadding::getScreenPadding());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const SolutionTable::Commits commits{
        .solution = [owner, stageId, recipeId](const QString &key, const QString &text) {
            if (owner)
                owner->updateSolutionValue(stageId, recipeId, key, text);
        },
        .water = [owner, stageId, recipeId](const QString &key, const QString &text) {
            if (owner)
                owner->updateWaterValue(stageId, recipeId, key, text);
        },
        .hco3Total = [owner, stageId, recipeId](const QString &text) {
            if (owner)
                owner->updateHco3Total(stageId, recipeId, text);
        }};
    // Read once for both tables. A later change alters the first mark of shapeOf, so the card
    // builds new blocks instead of switching cells in place.
    const bool water = store.canEditWaterAnalysis();
    _macro = new SolutionTable(QStringLiteral("macro_elements"), macroKeys, 62, 52, prefix, water, commits);
    column->addWidget(_macro);
    TechmapViewKit::gap(column, 14);
    _micro = new SolutionTable(QStringLiteral("micro_elements"), microKeys, 78, 65, prefix, water, commits);
    column->addWidget(_micro);

    // EC and pH: every keystroke counts; the autosave waits for the pause.
    const auto metaRow = [&](const QString &key, QLineEdit *&field) {
        // metaRow is called only within this constructor, so its captures by reference hold. The
        // slot connected below lives as long as the input and therefore copies what it uses.
        // `field` is how the row hands its input to _ec or _ph.
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("recipeMetaRow_") + key);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(padding, 0, padding, 0);
        line->setSpacing(12);
        line->addWidget(TechmapViewKit::label(indicatorLabel(key), TechmapViewKit::textStyle(Qt::black, 14)), wide ? 0 : 1);
        auto *input = new AutoWidthTextField(wide ? 110 : 170, wide ? 110 : 170);
        input->setObjectName(prefix + QStringLiteral("::") + key);
        input->setAlignment(Qt::AlignCenter);
        input->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DCDCDC; border-radius: 8px; background: #FDFDFD; font-size: 14px; }"
                                            "QLineEdit:focus { border-color: #828282; }"));
        // A decimal field, formatted before the controller reads it.
        LineEditFormatting::attach(input, LineEditFormatting::decimalFormatters());
        // textEdited fires for the user's edits and not for setText, so values written by
        // setRecipe are not sent back to the store.
        QObject::connect(input, &QLineEdit::textEdited, input, [input, owner, stageId, recipeId, key] {
            if (owner)
                owner->updateRecipeMeta(stageId, recipeId, key, input->text());
        });
        line->addWidget(input);
        if (wide)
            line->addStretch(1);
        field = input;
        return row;
    };
    if (wide) {
        TechmapViewKit::gap(column, 24);
        // Side by side while the width allows, the pH row under the EC row when it does not.
        auto *metas = new QWidget;
        metas->setObjectName(QStringLiteral("recipeMetaRows"));
        auto *flow = new FlowLayout(24, 12, metas);
        flow->addWidget(metaRow(QStringLiteral("solution_ec"), _ec));
        flow->addWidget(metaRow(QStringLiteral("solution_ph"), _ph));
        column->addWidget(metas);
    } else {
        TechmapViewKit::gap(column, 14);
        column->addWidget(metaRow(QStringLiteral("solution_ec"), _ec));
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: #F1F1F1"));
        column->addWidget(divider);
        column->addWidget(metaRow(QStringLiteral("solution_ph"), _ph));
        TechmapViewKit::gap(column, 12);
    }
    TechmapViewKit::gap(column, 24);
    _tanks = new SolutionTanksBlock(store, stage, recipe, wide);
    if (wide) {
        column->addWidget(_tanks);
    } else {
        auto *inset = new QHBoxLayout;
        inset->setContentsMargins(padding, 0, padding, 0);
        inset->addWidget(_tanks);
        column->addLayout(inset);
    }

    TechmapViewKit::gap(column, 16);
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(padding, 0, padding, 0);
    actions->setSpacing(8);
    actions->addWidget(TechmapViewKit::actionButton(TechmapViewKit::addIcon(), TechmapViewKit::accent, QStringLiteral("add_recipe"), false,
                                    [owner, stageId] {
                                        if (owner)
                                            owner->addRecipeAndReveal(stageId);
                                    },
                                    QStringLiteral("addRecipeButton")));
    // Wide, the stretch between the buttons puts delete at the right edge; narrow, the stretch
    // comes after both and keeps them together on the left.
    if (wide)
        actions->addStretch(1);
    actions->addWidget(TechmapViewKit::actionButton(TechmapViewKit::deleteIcon(), KitColors::destructiveRed, QStringLiteral("delete_recipe"), true,
                                    [editor, stageId, recipeId] {
                                        if (editor)
                                            openDeleteDialog(*editor, stageId, recipeId);
                                    },
                                    QStringLiteral("deleteRecipeButton")));
    if (!wide)
        actions->addStretch(1);
    column->addLayout(actions);
    // Has to follow the creation of all children, since it writes to both tables, both fields and
    // the tanks.
    setRecipe(recipe);

    // While this constructor runs the block is not yet in the card's layout, and reveal does
    // nothing for an invisible block. The zero timer puts the scroll off until _rebuild has added
    // and shown it.
    if (store.consumePendingRecipeReveal(recipeId, stageId)) {
        QPointer<RecipeBlock> self(this);
        QTimer::singleShot(0, this, [self, wide] {
            if (self)
                self->reveal(wide);
        });
    }
}

// The area's widget must be an ancestor of this block, which reveal checks. With the block at 1000
// in a view 800 px high, wide wants 1000 - 96 = 904 and narrow 1000 - 116 = 884. Near the end of
// the page the bar's maximum caps the result.
int RecipeBlock::revealOffset(const QScrollArea &scroll, bool wide) const
{
    const int top = mapTo(scroll.widget(), QPoint(0, 0)).y();
    // Wide: the block's top at 12 % of the view; narrow: 116 px below the view's top, which
    // is where the app bar and the chips end.
    const int wanted = wide ? top - int(0.12 * scroll.viewport()->height()) : top - narrowRevealGap;
    const QScrollBar *bar = scroll.verticalScrollBar();
    return qBound(bar->minimum(), wanted, bar->maximum());
}

void RecipeBlock::reveal(bool wide)
{
    QScrollArea *scroll = nullptr;
    // Stops at the nearest enclosing area whose content holds this block. The tables' own scroll
    // areas lie inside the block and are not met on the way up.
    for (QWidget *up = parentWidget(); up && !scroll; up = up->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(up);
        if (area && area->widget() && area->widget()->isAncestorOf(this))
            scroll = area;
    }
    if (!scroll || !isVisible())
        return;
    // The block's place counts once the page around it is laid out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar *bar = scroll->verticalScrollBar();
    const int target = revealOffset(*scroll, wide);
    if (target == bar->value())
        return;
    // The bar owns the animation, so it goes with the bar if the page closes midway; otherwise it
    // deletes itself when it stops.
    auto *animation = new QPropertyAnimation(bar, "value", bar);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->setDuration(int((wide ? wideRevealDuration : narrowRevealDuration).count()));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// EC and pH are compared as numbers, not as text. Text that does not parse counts as 0, so such a
// field is left as it is while the recipe holds 0.
void RecipeBlock::setRecipe(const SolutionModel &recipe)
{
    _macro->setRecipe(recipe);
    _micro->setRecipe(recipe);
    // "1." is still 1: the text being typed stays.
    if (RecipeRules::parseNumber(_ec->text()).value_or(0.0) != recipe.ec)
        syncFieldText(_ec, RecipeRules::formatNumber(recipe.ec));
    if (RecipeRules::parseNumber(_ph->text()).value_or(0.0) != recipe.ph)
        syncFieldText(_ph, RecipeRules::formatNumber(recipe.ph));
    _tanks->setRecipe(recipe);
}

// Hiding can take the focus from a cell, whose FocusOut would commit its text under the old ids,
// so stopCommits must come first. EC and pH need no such stop, as they write on edits only.
// deleteLater lets a handler of one of the block's widgets that is still running finish.
void RecipeBlock::retire()
{
    _macro->stopCommits();
    _micro->stopCommits();
    hide();
    deleteLater();
}

// --- StageRecipeCard ---

StageRecipeCard::StageRecipeCard(ChooseStepController &controller, const StageModel &stage, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _stage(stage)
    , _wide(CustomSizeSelection::isMoreThen550())
{
    setObjectName(QStringLiteral("stageRecipeCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, _wide ? 24 : 14, 0, 24);
    column->setSpacing(0);
    _name = TechmapViewKit::label(stage.name, TextStyleSelector::selectTechmapStepPageCardHeaderStyle(), true);
    if (!_wide) {
        const int padding = int(ScreenPadding::getScreenPadding());
        _name->setContentsMargins(padding, 0, padding, 0);
    }
    column->addWidget(_name);
    TechmapViewKit::gap(column, 12);
    _blocks = new QVBoxLayout;
    _blocks->setContentsMargins(0, 0, 0, 0);
    _blocks->setSpacing(24);
    column->addLayout(_blocks);

    RecipeStore &store = controller.recipes();
    QPointer<StageRecipeCard> self(this);
    connect(&store, &RecipeStore::recipeIdChanged, this, [self](const QString &stageId, const QString &oldId, const QString &newId) {
        // The focused field's name holds the old id: the rebuild looks for the new one.
        if (!self || stageId != self->_stage.id)
            return;
        // With old id "tmp" and new id "r9", "s1::tmp::solution_ec" becomes "s1::r9::solution_ec".
        // Only the focused field is renamed, as the rebuild looks up no other.
        if (QWidget *focused = fieldBeingTypedIn(self))
            focused->setObjectName(focused->objectName().replace(oldId, newId));
    });
    _deferred = std::make_unique<DeferredRebuild>(this, [this] { _apply(); });
    // Both values are read for the dependency alone; _apply fetches the data itself. The body uses
    // _deferred, which is why that is created first.
    _effect = std::make_unique<Effect>(this, [this, &store] {
        (void)store.recipesByStage.value();
        (void)_controller.section.value();
        _deferred->schedule();
    });
    // Fills the card at once rather than leaving it empty until a scheduled pass. If the shape is
    // still the same by then, that pass only updates values.
    _apply();
}

StageRecipeCard::~StageRecipeCard() = default;

// An equal stage returns at once, and a new name under the same id only changes the heading. A
// changed id takes the full path: rename the focused field, then rebuild.
void StageRecipeCard::setStage(const StageModel &stage)
{
    if (stage == _stage)
        return;
    const QString oldStageId = _stage.id;
    _stage = stage;
    _name->setText(stage.name);
    if (oldStageId == stage.id)
        return;
    // The field names hold the old ids ("stage::recipe::field"): the one being typed in takes
    // the copy's, so the rebuild below gives it back its focus.
    if (QWidget *focused = fieldBeingTypedIn(this)) {
        // If stage s1 became s9 and the map leads from r1 to r7, "s1::r1::water.comp:ca" becomes
        // "s9::r7::water.comp:ca". A recipe id without an entry stays as it is, and a name that
        // does not start with the old stage id is left alone.
        QStringList parts = focused->objectName().split(QStringLiteral("::"));
        if (parts.size() >= 2 && parts.at(0) == oldStageId) {
            parts[0] = stage.id;
            parts[1] = _controller.copiedRecipeIdMap().value(parts.at(1), parts.at(1));
            focused->setObjectName(parts.join(QStringLiteral("::")));
        }
    }
    // The shape holds no stage id, so it could match while the blocks' callbacks still carry the
    // old stage's id. Clearing it forces new blocks.
    _shape.clear();
    _apply();
}

QList<RecipeBlock *> StageRecipeCard::blocks() const
{
    QList<RecipeBlock *> shown;
    for (const QPointer<RecipeBlock> &block : _shown) {
        if (block)
            shown.append(block);
    }
    return shown;
}

void StageRecipeCard::_apply()
{
    const RecipeStore &store = _controller.recipes();
    const QList<SolutionModel> recipes = store.recipesForStage(_stage.id);
    const QString shape = shapeOf(recipes, store.canEditWaterAnalysis());
    if (shape == _shape) {
        // An equal shape means the same recipe ids in the same order as at the last build, which
        // is why block i can take recipe i.
        const QList<RecipeBlock *> shown = blocks();
        for (int i = 0; i < shown.size() && i < recipes.size(); ++i)
            shown[i]->setRecipe(recipes[i]);
        return;
    }
    _shape = shape;
    _rebuild(recipes);
}

void StageRecipeCard::_rebuild(const QList<SolutionModel> &recipes)
{
    QString focusedName;
    QString focusedText;
    int caret = -1;
    // Taken before the old blocks are retired, because hiding them moves the focus away. If
    // focusedName stays empty, no line edit was being typed into and there is nothing to restore.
    if (auto *focused = qobject_cast<QLineEdit *>(fieldBeingTypedIn(this))) {
        focusedName = focused->objectName();
        focusedText = focused->text();
        caret = focused->cursorPosition();
    }
    for (RecipeBlock *old : blocks()) {
        // The blocks leave the layout first, so KitLayout::clear below meets only what else is
        // there, such as the add button of an empty card.
        _blocks->removeWidget(old);
        old->retire();
    }
    _shown.clear();
    KitLayout::clear(_blocks);
    for (const SolutionModel &recipe : recipes) {
        auto *block = new RecipeBlock(_controller, _stage, recipe, _wide, this);
        _blocks->addWidget(block);
        block->show();
        _shown.append(block);
    }
    // Each block brings its own add button; without recipes the card has to offer one itself.
    if (recipes.isEmpty()) {
        QPointer<RecipeStore> owner(&_controller.recipes());
        const QString stageId = _stage.id;
        QWidget *add = TechmapViewKit::actionButton(TechmapViewKit::addIcon(), TechmapViewKit::accent, QStringLiteral("add_recipe"), false,
                                    [owner, stageId] {
                                        if (owner)
                                            owner->addRecipeAndReveal(stageId);
                                    },
                                    QStringLiteral("addRecipeButton"));
        if (_wide) {
            _blocks->addWidget(add, 0, Qt::AlignLeft);
        } else {
            auto *inset = new QWidget;
            auto *row = new QHBoxLayout(inset);
            const int padding = int(ScreenPadding::getScreenPadding());
            row->setContentsMargins(padding, 0, padding, 0);
            row->addWidget(add);
            row->addStretch(1);
            _blocks->addWidget(inset);
        }
    }
    if (focusedName.isEmpty())
        return;
    // Retired blocks remain children of the card until the event loop deletes them, and their
    // fields can bear the same names. Searching only the new blocks avoids focusing a field that
    // is about to go. If no block has the name, as when its recipe was deleted, the focus is not
    // restored.
    for (RecipeBlock *block : blocks()) {
        if (auto *field = block->findChild<QLineEdit *>(focusedName)) {
            // What was being typed ("2." reads as 2) stays as typed.
            field->setText(focusedText);
            field->setFocus(Qt::OtherFocusReason);
            field->setCursorPosition(qMin(caret, int(field->text().size())));
            return;
        }
    }
}

// With kindOffset 2, stage 0 goes to items[2]. The loop ends with the shorter of the two lists. An
// item may be the card itself or a widget that contains it; a null item or one without a card is
// skipped, and its stage still uses up that position.
void feedRecipeCards(const QList<QWidget *> &items, int kindOffset, const QList<StageModel> &stages)
{
    for (int i = 0; i < stages.size() && kindOffset + i < items.size(); ++i) {
        QWidget *item = items.at(kindOffset + i);
        auto *card = qobject_cast<StageRecipeCard *>(item);
        if (!card && item)
            card = item->findChild<StageRecipeCard *>();
        if (card)
            card->setStage(stages.at(i));
    }
}
