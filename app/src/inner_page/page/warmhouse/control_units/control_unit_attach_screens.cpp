/*
 * Builds the two steps that tie a control unit to a zone, as dialogs or as pages, and the
 * consultation dialog opened when the unit load ends in neither success nor error. A screen wraps
 * a step widget with its buttons and, once the event loop runs, starts a load through the
 * controller. The controller's values drive effects that schedule a rebuild of the step and switch
 * the buttons. Taps go the other way: a pick is stored in the controller and the ticks are read
 * back from there. Step 2 also has to be told through markLoaded that its load has ended.
 */
#include "inner_page/page/warmhouse/control_units/control_unit_attach_screens.h"

#include "common/pop_ups/dialog_card.h"
#include "common/styles/argb_color.h"
#include "common/widgets/app_bars/custom_app_bar.h"
#include "common/widgets/bare_column.h"
#include "common/widgets/buttons/animated_dots.h"
#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/containers/text_containers.h"
#include "common/widgets/containers/tinted_container.h"
#include "common/widgets/item_row.h"
#include "common/widgets/kit_colors.h"
#include "common/widgets/kit_text.h"
#include "common/widgets/layout_clear.h"
#include "common/widgets/page_frames/bottom_container.h"
#include "common/widgets/page_frames/custom_divider.h"
#include "common/widgets/text/styled_label.h"
#include "common/response_dialogs/result_overlays.h"
#include "common/utils/custom_size_selection.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "inner_page/page/warmhouse/control_units/control_unit_screens.h"
#include "inner_page/page/warmhouse/indicators/tab_view_parts.h"
#include "platform/async/clock.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"
#include "platform/translations/translations.h"
#include "platform/async/endable_sleep.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Shared by a dialog's list and its placeholder, so swapping one for the other leaves the dialog's
// height as it was.
constexpr int dialogListHeight = 220;

// Word wrap lets a long translation grow downwards instead of forcing the step wider than its
// dialog or page.
StyledLabel *stepText(const QString &text, double size, int weight, const QColor &colour, QWidget *parent)
{
    auto *label = new StyledLabel(text, KitText::style(colour, size, weight), parent);
    label->setWordWrap(true);
    return label;
}

// A dialog is placed once, when it opens: its list (and the placeholder before it) keeps the
// list's full height, so the rows never come in clipped.
void fitDialogList(QWidget *list, bool isDialog)
{
    // On a page nothing is fixed: there the list takes the height that the layout's stretch gives
    // it.
    if (isDialog)
        list->setFixedHeight(dialogListHeight);
}

// The 136 x 136 tinted box with jumping dots of a step that loads.
QWidget *loadingPlaceholder(QWidget *parent)
{
    auto *dots = new AnimatedDots(KitColors::purple);
    auto *box = new TintedContainer(dots, TintedContainer::Look{.fill = argbColor(0xE5F4F4FDu), .radius = 16,
                                                                .padding = QMargins(40, 60, 40, 60)},
                                    {}, parent);
    // The fixed size and the padding go together: 136 less 40 on either side leaves 56 across for
    // the dots, and 136 less 60 above and below leaves 16 in height. Change one and the other has
    // to follow.
    box->setFixedSize(136, 136);
    return box;
}

// The placeholder centred in the room the list will take.
QWidget *placeholderBox(bool isDialog, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(loadingPlaceholder(box), 0, Qt::AlignCenter);
    // In a dialog the 136 tall box is centred in 220, which leaves 42 above and below it.
    fitDialogList(box, isDialog);
    return box;
}

// A check box, 12 of space and the texts; a tap on the row selects only when allowed.
QWidget *selectionTile(bool selected, bool tappable, const QString &title, const QColor &titleColour,
                       const QString &status, const QColor &statusColour, std::function<void()> select)
{
    // A row that may not be tapped gets an empty function rather than one that ignores the tap.
    // The tile is made without a parent and gets one when the caller puts it into a layout.
    auto *tile = new TapArea(tappable ? select : std::function<void()>{});
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The box takes its value once, here; later changes of the choice reach it through the list's
    // update hook, not by making the tile again.
    auto *box = new CustomCheckBox(CheckBoxOptions{.value = selected,
                                                   .onChanged = [select](bool) { select(); },
                                                   .uncheckedBorderColor = KitColors::border},
                                   tile);
    row->addWidget(box, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new StyledLabel(title, KitText::style(titleColour, 16, 300), tile));
    // Without a status no second label is made, so the tile is one line tall and no spacing is
    // left under the title.
    if (!status.isEmpty())
        texts->addWidget(new StyledLabel(status, KitText::style(statusColour, 14, 300), tile));
    row->addLayout(texts, 1);
    if (tappable)
        tile->setCursor(Qt::PointingHandCursor);
    return tile;
}

// The list of a step: it scrolls within 220 in a dialog, within the rest of the page
// otherwise.
QScrollArea *stepList(bool isDialog, QWidget **content, QWidget *parent)
{
    // Hands back two widgets: the scroll area as the result and, through `content`, the empty
    // widget inside it, on which the caller lays out the rows.
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The rows follow the width of the viewport, so the list scrolls only up and down.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    *content = new QWidget;
    (*content)->setAutoFillBackground(false);
    // From here the scroll area owns the content widget, so the caller must not delete it.
    scroll->setWidget(*content);
    // The list lies on the card's own white, not the grey of a plain window.
    QPalette ground = scroll->palette();
    ground.setColor(QPalette::Window, KitColors::page);
    scroll->setPalette(ground);
    // The viewport is a widget of its own that paints behind the rows, so it is given the same
    // palette as the scroll area.
    scroll->viewport()->setPalette(ground);
    if (isDialog)
        scroll->setMaximumHeight(dialogListHeight);
    return scroll;
}

// A dialog's list is as tall as its rows, up to the limit, and scrolls beyond it.
KitButton *footerButton(QVBoxLayout *page, const QString &label, std::function<void()> action, QWidget *parent)
{
    // Appends a divider, a gap of 10 and the button in its bottom container to `page`. The button
    // is returned so that the screen can switch it active or loading later on.
    page->addWidget(new CustomDivider(0, 1, KitColors::inactive, parent));
    page->addSpacing(10);
    auto *button = new DonePurpleButton(ButtonOptions{.onPressed = std::move(action), .label = label});
    button->setFixedHeight(48);
    page->addWidget(new BottomContainer(button, 20, 10, parent));
    return button;
}

// Runs a step's load once after its first frame; `act` only while the screen is shown.
template<typename Screen, typename Load, typename Act>
void loadAfterFirstFrame(Screen *screen, Load load, Act act)
{
    // The screens call this from their constructors. The zero timer puts the load off until
    // control is back in the event loop, when the screen is fully built. The guard is needed from
    // then on, because the screen may be closed while the load is running.
    const QPointer<Screen> guard(screen);
    QTimer::singleShot(0, screen, [guard, load, act] {
        if (!guard)
            return;
        // The coroutine lambda captures nothing and gets everything as parameters. Parameters are
        // copied into the coroutine's frame, while captures would stay in this temporary lambda
        // and be gone after the first suspension.
        launch(
            [](QPointer<Screen> shown, Load run, Act then) -> QCoro::Task<> {
                // The screen can be closed or hidden during this wait. The result is then dropped:
                // no step is closed, no notice is shown and no dialog is opened for a screen the
                // user has already left.
                const ControlUnitAttachLoadResult result = co_await run();
                if (!shown || !shown->isVisible())
                    co_return;
                co_await then(shown.data(), result);
            }(guard, load, act),
            QStringLiteral("ControlUnitAttachScreen.load"));
    });
}

// The pointer is taken by value, so the coroutine has its own copy. A controller that is already
// gone counts as a failed load, which leads the caller to close the step instead of leaving it on
// its placeholder.
QCoro::Task<ControlUnitAttachLoadResult> loadUnits(QPointer<InnerGrowingAreaPageController> owner)
{
    if (!owner)
        co_return ControlUnitAttachLoadResult::error;
    co_return co_await owner->controlUnits().loadControlUnitsForAttachFlow();
}

// The zones' counterpart of loadUnits, with the same rule for a controller that is gone.
QCoro::Task<ControlUnitAttachLoadResult> loadZones(QPointer<InnerGrowingAreaPageController> owner)
{
    if (!owner)
        co_return ControlUnitAttachLoadResult::error;
    co_return co_await owner->controlUnits().loadAvailableZonesForAttachFlow();
}

// A narrow step page: the ground, the back arrow that pops it and the step with the side
// margins; the footer follows in the returned column.
QVBoxLayout *attachPageFrame(QWidget *page, QWidget *step)
{
    // The step gets the stretch on both levels of the layout, so it takes all the height between
    // the app bar and the footer the caller adds to the returned column.
    TabViewParts::paintPageGround(page);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CustomAppBar([] {
        if (Navigator *navigator = Navigator::instance())
            navigator->back();
    }));
    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(20, 0, 20, 0);
    middle->addWidget(step, 1);
    column->addLayout(middle, 1);
    return column;
}

// The body of a step dialog: 18 all round, between 280 and 520 tall.
QVBoxLayout *attachDialogBody(DialogCard *card)
{
    // The limits are set on the card, not on the dialog. A screen with other needs can change them
    // later, as the zone dialog does when there are no zones.
    QVBoxLayout *body = card->body();
    body->setContentsMargins(18, 18, 18, 18);
    body->setSpacing(0);
    card->setMinimumHeight(280);
    card->setMaximumHeight(520);
    return body;
}

// A step dialog's "cancel" beside the action `makeAction` makes (after it, so the focus
// passes from cancel to the action), both 48 tall and of equal width; returns the action.
template<typename MakeAction>
auto *addAttachDialogButtons(QHBoxLayout *buttons, QWidget *parent, MakeAction makeAction)
{
    buttons->setSpacing(12);
    auto *cancel = new WhiteButton(ButtonOptions{.onPressed = [] { DialogFrame::closeTopmostRoute(); },
                                                 .label = translate(QStringLiteral("cancellation"))},
                                   parent);
    // `makeAction` is called only now, once the cancel button exists; calling it earlier would
    // turn the focus order round.
    auto *action = makeAction();
    // The casts give both buttons one common type, which a braced list in a range-for needs. Equal
    // stretch of 1 then splits the row evenly between them.
    for (KitButton *button : {static_cast<KitButton *>(cancel), static_cast<KitButton *>(action)}) {
        button->setFixedHeight(48);
        buttons->addWidget(button, 1);
    }
    return action;
}

// The finish button of step 2 can be pressed once a zone is chosen and turns while it attaches.
std::unique_ptr<Effect> attachFinishEffect(QObject *screen, KitButton *finish, InnerGrowingAreaPageController &controller)
{
    // Both values are read inside the effect, so it runs again when either changes. The caller has
    // to keep the returned object for as long as the button should follow the controller, and the
    // controller, held by reference, has to outlive it.
    return std::make_unique<Effect>(screen, [finish, &controller] {
        finish->setActive(controller.controlUnits().canCompleteControlUnitAttach());
        finish->setLoading(controller.controlUnits().isAttachingControlUnit.value());
    });
}

// Shared by the finish buttons of the zone dialog and the zone page. The attaching runs as a
// launched task, so the tap returns at once and the progress shows through attachFinishEffect.
void attachSelectedUnit(const QPointer<InnerGrowingAreaPageController> &owner)
{
    if (owner)
        launch(owner->controlUnits().attachSelectedControlUnit(), QStringLiteral("attachSelectedControlUnit"));
}

} // namespace

// --- the list of a step ------------------------------------------------------------------

SelectionTileList::SelectionTileList(bool isDialog, QString namePrefix, std::function<bool(const QString &key)> isChosen,
                                     std::function<void(const QString &key)> choose, QWidget *parent)
    : _isChosen(std::move(isChosen))
{
    // Filled in by stepList; the scroll area owns the widget, so only the layout is set up here.
    QWidget *content = nullptr;
    _scroll = stepList(isDialog, &content, parent);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The stretch takes up the spare height, so a few rows in a 220 tall list are not pulled apart
    // to fill it.
    rows->addStretch(1);
    fitDialogList(_scroll, isDialog);
    using Row = ItemRow<SelectionTileItem>;
    // The first function gives a row its identity, the second builds its content. The builder
    // captures `this` for _isChosen, so the rows must not outlive this object.
    KeyedRows<SelectionTileItem>::Hooks hooks = Row::hooks(
        [](const SelectionTileItem &item) { return item.key; },
        [this, namePrefix, choose](const SelectionTileItem &item, QWidget *row) -> QWidget * {
            // Copied because the tap handler lives on after this call, while `item` is only a
            // reference handed in for it.
            const QString key = item.key;
            QWidget *tile = selectionTile(_isChosen(key), item.tappable, item.title, item.titleColour, item.status,
                                          item.statusColour, [choose, key] { choose(key); });
            // Gives the tile a name it can be found by, such as "zoneTile_" followed by the id of
            // the zone.
            tile->setObjectName(namePrefix + key);
            // A tile row has 12 above and below, and the light line under every row but the last.
            auto *shell = new QWidget(row);
            auto *column = new QVBoxLayout(shell);
            column->setContentsMargins(0, 12, 0, 12);
            column->addWidget(tile);
            tile->setParent(shell);
            return shell;
        },
        Row::Divider(QColor(0xFFF1F1F1u), 0, 11));
    // A pick ticks the boxes in place: the list keeps its scroll and the tapped tile its hover.
    hooks.update = [this](QWidget *row, const SelectionTileItem &item) {
        // The cast holds because the rows are made by Row::hooks above. The box sits deeper, in
        // the tile inside the shell, and findChild searches through all levels; a second check box
        // in the tile would make this lookup ambiguous.
        auto *shown = static_cast<Row *>(row);
        shown->setItem(item);
        if (auto *box = shown->content()->findChild<CustomCheckBox *>())
            box->setValue(_isChosen(item.key));
    };
    // The hooks are moved in, so changes to them, such as the update above, have to come before
    // this line.
    _rows = std::make_unique<KeyedRows<SelectionTileItem>>(rows, std::move(hooks));
}

SelectionTileList::~SelectionTileList() = default;

// The steps call this on every rebuild, also when only the choice has changed. The ticks are not
// part of the items but are asked from _isChosen, so passing an unchanged list is how a pick
// becomes visible.
void SelectionTileList::apply(const QList<SelectionTileItem> &items)
{
    _rows->apply(items);
}

namespace {

// Where a step is shown: a dialog on a wide window, a page on a narrow one. A step whose load
// failed closes itself by name, also under a notice that opened over it meanwhile.
struct StepRoute {
    // Has to be the name under which the screen was opened, since closing goes by it and not by
    // what lies on top.
    QString name;
    bool isDialog = false;

    void close() const
    {
        // Dialogs are layers and pages are pages to the navigator, so the flag decides which of
        // the two is searched for the name. Without a navigator nothing is closed.
        Navigator *navigator = Navigator::instance();
        if (!navigator)
            return;
        if (isDialog)
            navigator->closeLayer(name);
        else
            navigator->closePage(name);
    }
};

// Decides what follows the load of step 1. Success leaves the step open; an error closes it and
// shows the result notice; the remaining outcome closes it and opens the consultation dialog. The
// parameters are taken by value because closing the step may destroy the screen that started this.
QCoro::Task<> afterUnitsLoad(ControlUnitAttachLoadResult result, QPointer<InnerGrowingAreaPageController> owner,
                             StepRoute step)
{
    if (result == ControlUnitAttachLoadResult::success)
        co_return;
    step.close();
    if (result == ControlUnitAttachLoadResult::error) {
        showAnimatedContainer(false);
        co_return;
    }
    // The short wait separates closing the step from opening the next dialog. The controller can
    // go away during it, so it is checked again before it is used.
    if (const bool slept = co_await sleepWhileAlive(owner, 50ms); slept && owner)
        ControlUnitScreens::openConsultationDialog(*owner);
}

} // namespace

// --- step 1 ----------------------------------------------------------------------------

ControlUnitSelectionStep::ControlUnitSelectionStep(InnerGrowingAreaPageController &controller, bool isDialog,
                                                   QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _isDialog(isDialog)
    , _rebuild(this, [this] { rebuild(); })
{
    // The title and description are made once and do not change with the load; rebuild only swaps
    // the placeholder and the list below them.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, isDialog ? 0 : 20, 0, 0);
    column->setSpacing(0);
    column->addWidget(stepText(translate(QStringLiteral("select_control_unit_title")), 24, 400, KitColors::black, this));
    column->addSpacing(isDialog ? 6 : 12);
    column->addWidget(stepText(translate(QStringLiteral("select_control_unit_description"),
                                         {{QStringLiteral("growingAreaName"), controller.currentGrowingAreaNameOrEmpty()}}),
                               isDialog ? 14 : 16, 300, KitColors::black, this));
    column->addSpacing(isDialog ? 24 : 32);
    _placeholder = placeholderBox(isDialog, this);
    // In a dialog the placeholder has its fixed 220. On a page it gets the stretch and is held to
    // the top, where the list will begin.
    column->addWidget(_placeholder, isDialog ? 0 : 1, isDialog ? Qt::Alignment() : Qt::AlignTop);
    // The callbacks hold this guarded pointer and check it before use. The step itself keeps a
    // plain reference, so the controller has to outlive the step.
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    _units = std::make_unique<SelectionTileList>(
        isDialog, QStringLiteral("unitTile_"),
        [owner](const QString &mac) {
            // Asked anew on each refresh, so the tick follows the controller and the list stores
            // no choice of its own. Units are compared by mac; with no controller or no choice, no
            // row is ticked.
            const std::optional<ControlUnit> chosen =
                owner ? owner->controlUnits().selectedControlUnitForAttach.value() : std::nullopt;
            return chosen && chosen->mac == mac;
        },
        [owner](const QString &mac) {
            if (!owner)
                return;
            // A tile knows only its key, so the unit is looked up at the moment of the tap. If the
            // list has changed and the mac is no longer in it, nothing is selected.
            for (const ControlUnit &unit : owner->controlUnits().companyControlUnits.value())
                if (unit.mac == mac)
                    owner->controlUnits().selectControlUnitForAttach(unit);
        },
        this);
    column->addWidget(_units->scroll(), isDialog ? 0 : 1);
    // The values are read and thrown away just to make the effect depend on them. The work is
    // scheduled instead of done here, so rebuild's own reads do not decide what the effect listens
    // to.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.controlUnits().isControlUnitsLoading.value();
        (void)_controller.controlUnits().companyControlUnits.value();
        (void)_controller.controlUnits().selectedControlUnitForAttach.value();
        _rebuild.schedule();
    });    // Built at once too: a dialog takes its height from its content when it opens.
    rebuild();
}

ControlUnitSelectionStep::~ControlUnitSelectionStep() = default;

void ControlUnitSelectionStep::rebuild()
{
    // The placeholder and the list share one place, so exactly one of them is shown. While
    // loading, `items` stays empty and the rows of an earlier load are cleared.
    const bool loading = _controller.controlUnits().isControlUnitsLoading.value();
    _placeholder->setVisible(loading);
    _units->scroll()->setVisible(!loading);
    QList<SelectionTileItem> items;
    if (!loading)
        for (const ControlUnit &unit : _controller.controlUnits().companyControlUnits.value()) {
            // Units that are not online are listed too, greyed and with a status that says why,
            // but their rows take no tap. A unit that is missing would look unknown, while a grey
            // one is seen to be disconnected.
            const bool online = unit.status == ControlUnitStatus::online;
            items.append({.key = unit.mac,
                          .title = unit.mac,
                          .titleColour = online ? KitColors::black : KitColors::secondaryText,
                          .status = translate(online ? QStringLiteral("control_unit_online_status")
                                                     : QStringLiteral("control_unit_is_not_connected")),
                          .statusColour = online ? KitColors::purple : KitColors::secondaryText,
                          .tappable = online});
        }
    _units->apply(items);
}

ControlUnitSelectionDialog::ControlUnitSelectionDialog(InnerGrowingAreaPageController &controller, QWidget *parent)
    : DialogFrame(Options{.width = 640, .fillsHeight = false}, parent)
{
    QVBoxLayout *body = attachDialogBody(card());
    body->addWidget(new ControlUnitSelectionStep(controller, true, card()), 1);
    body->addSpacing(24);
    auto *buttons = new QHBoxLayout;
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    // Kept as a member because the effect below switches it. Tapping it only asks the controller
    // to go on; the dialog does not open step 2 itself.
    _next = addAttachDialogButtons(buttons, card(), [this, owner] {
        return new DonePurpleButton(ButtonOptions{.onPressed =
                                                      [owner] {
                                                          if (owner)
                                                              owner->controlUnits().proceedToControlUnitZoneSelection();
                                                      },
                                                  .label = translate(QStringLiteral("next_warmhouse_iteration"))},
                                    card());
    });
    body->addLayout(buttons);
    // The button follows the controller's own check, so the rule for when step 1 is complete is
    // kept in one place for the dialog and the page.
    _effect = std::make_unique<Effect>(this, [this, &controller] { _next->setActive(controller.controlUnits().canContinueControlUnitAttach()); });
    loadAfterFirstFrame(
        this, [owner] { return loadUnits(owner); },
        [owner](ControlUnitSelectionDialog *, ControlUnitAttachLoadResult result) {
            // The name and the flag describe this dialog and must agree: with isDialog left out, a
            // failed load would look for a page of that name and leave the dialog open.
            return afterUnitsLoad(result, owner, {.name = ControlUnitScreens::selectionDialogName, .isDialog = true});
        });
}

ControlUnitSelectionPage::ControlUnitSelectionPage(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    // The step comes first and the footer is added to the returned column after it, which puts the
    // button at the bottom edge.
    QVBoxLayout *column = attachPageFrame(this, new ControlUnitSelectionStep(controller, false, this));
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    _next = footerButton(column, translate(QStringLiteral("next_warmhouse_iteration")),
                         [owner] {
                             if (owner)
                                 owner->controlUnits().proceedToControlUnitZoneSelection();
                         },
                         this);
    _effect = std::make_unique<Effect>(this, [this, &controller] { _next->setActive(controller.controlUnits().canContinueControlUnitAttach()); });
    loadAfterFirstFrame(
        this, [owner] { return loadUnits(owner); },
        [owner](ControlUnitSelectionPage *, ControlUnitAttachLoadResult result) {
            // isDialog keeps its default of false here, so a failed load closes the page by name.
            return afterUnitsLoad(result, owner, {.name = ControlUnitScreens::selectionPageName});
        });
}

// --- step 2 ----------------------------------------------------------------------------

ControlUnitZoneStep::ControlUnitZoneStep(InnerGrowingAreaPageController &controller, bool isDialog, QWidget *parent)
    : QWidget(parent)
    , _controller(controller)
    , _isDialog(isDialog)
    , _rebuild(this, [this] { rebuild(); })
{
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    // The list is made once and kept for the life of the step. It is not placed in the column
    // here; buildFrame puts it there when there is something to list.
    _zones = std::make_unique<SelectionTileList>(
        isDialog, QStringLiteral("zoneTile_"),
        [owner](const QString &id) {
            const std::optional<AvailableControlUnitZone> chosen =
                owner ? owner->controlUnits().selectedZoneForAttach.value() : std::nullopt;
            return chosen && chosen->id == id;
        },
        [owner](const QString &id) {
            if (!owner)
                return;
            // As in step 1, the zone is looked up by id at the moment of the tap, and an id that
            // has left the list selects nothing.
            for (const AvailableControlUnitZone &zone : owner->controlUnits().availableControlUnitZones.value())
                if (zone.id == id)
                    owner->controlUnits().selectControlUnitZoneForAttach(zone);
        },
        this);
    // The choice is among the values read, so a pick also leads to a rebuild. That rebuild keeps
    // the frame and only refreshes the ticks.
    _effect = std::make_unique<Effect>(this, [this] {
        (void)_controller.controlUnits().isZonesLoading.value();
        (void)_controller.controlUnits().availableControlUnitZones.value();
        (void)_controller.controlUnits().selectedZoneForAttach.value();
        _rebuild.schedule();
    });    rebuild();
}

// Called by the screen after a load that did not fail; `empty` says whether the load itself
// reported that there are no zones. These flags are plain members that the effect does not see, so
// the rebuild has to be scheduled by hand.
void ControlUnitZoneStep::markLoaded(bool empty)
{
    _zonesLoaded = true;
    _zonesLoadedEmpty = empty;
    _rebuild.schedule();
}

// Before markLoaded this is false, so an empty list that is merely not loaded yet is not taken for
// a lack of zones.
bool ControlUnitZoneStep::showsNoZones() const
{
    // A dialog needs the load to have reported "empty"; for a page it is enough that the load has
    // ended. Example: the load succeeds and the list is empty afterwards. The page shows the
    // message, while the dialog shows its title over an empty list.
    const bool loadedEmpty = _isDialog ? (_zonesLoaded && _zonesLoadedEmpty) : _zonesLoaded;
    return loadedEmpty && !_controller.controlUnits().isZonesLoading.value() && _controller.controlUnits().availableControlUnitZones.value().isEmpty();
}

ControlUnitZoneStep::~ControlUnitZoneStep() = default;

void ControlUnitZoneStep::rebuild()
{
    // Worked out once and passed on, so the content that is built and the signal sent after it
    // rest on the same answer.
    const bool noZones = showsNoZones();
    fill(noZones);
    // Told once the new content is in, so a screen that fits its box to it measures it.
    if (noZones != _shownNoZones) {
        _shownNoZones = noZones;
        emit noZonesChanged(noZones);
    }
}

// Picks one of four states, makes the frame again only if the state is new, and then refreshes the
// rows in either case.
void ControlUnitZoneStep::fill(bool noZones)
{
    const QList<AvailableControlUnitZone> zones = _controller.controlUnits().availableControlUnitZones.value();
    // The second half covers the time before the load has begun: nothing is marked as loaded and
    // the list is empty, so the dots are shown. Zones already held by the controller are listed at
    // once, unless a load is running.
    const bool loading = !noZones && (_controller.controlUnits().isZonesLoading.value() || (!_zonesLoaded && zones.isEmpty()));
    // The texts around the list are made again only when what the step shows changes kind; a
    // pick only ticks the boxes of the list, which stays with its scroll.
    const Shown shown = noZones ? Shown::noZones : loading ? Shown::loading : zones.isEmpty() ? Shown::empty : Shown::zones;
    if (shown != _shown) {
        _shown = shown;
        buildFrame(shown);
    }
    QList<SelectionTileItem> items;
    // In the other two states the list is out of the column, and applying no items clears its
    // rows.
    if (shown == Shown::zones || shown == Shown::empty)
        for (const AvailableControlUnitZone &zone : zones)
            items.append({.key = zone.id, .title = zone.name, .titleColour = KitColors::black});
    _zones->apply(items);
}

void ControlUnitZoneStep::buildFrame(Shown shown)
{
    // The list is taken out before the column is cleared, so the clearing does not reach it and it
    // can be put back with its scroll position. It stays a child of its parent and is hidden,
    // because a widget outside a layout would keep its old place on top of the new content. On the
    // first build it is not in the column yet, and removing it does nothing.
    _column->removeWidget(_zones->scroll());
    _zones->scroll()->hide();
    KitLayout::clear(_column);
    if (!_isDialog)
        _column->addSpacing(20);
    if (shown == Shown::noZones) {
        _column->addWidget(
            stepText(translate(QStringLiteral("no_available_control_unit_zones_title")), 24, 400, KitColors::black, this));
        _column->addSpacing(12);
        _column->addWidget(stepText(translate(QStringLiteral("no_available_control_unit_zones_description")),
                                    _isDialog ? 14 : 16, 300, KitColors::black, this));
        _column->addSpacing(24);
        const QPointer<InnerGrowingAreaPageController> owner(&_controller);
        auto *support = new TintedContainer(
            new StyledLabel(translate(QStringLiteral("write_to_support")), KitText::style(KitColors::black, 14, 400)),
            TintedContainer::Look{.fill = KitColors::inactive, .radius = 8, .padding = QMargins(16, 8, 16, 8)},
            [owner] {
                if (owner)
                    owner->controlUnits().openControlUnitZonesSupportDialog();
            },
            this);
        support->setFixedHeight(34);
        support->setCursor(Qt::PointingHandCursor);
        _column->addWidget(support, 0, Qt::AlignLeft);
        // The stretch keeps the message at the top, and the early return leaves the list hidden
        // and outside the column.
        _column->addStretch(1);
        return;
    }
    _column->addWidget(stepText(translate(QStringLiteral("bind_zone_to_object_title")), 24, 400, KitColors::black, this));
    // The description asks for a choice, so it is left out when there is nothing to choose from;
    // the gap of 32 then stands in for it.
    if (shown != Shown::empty) {
        _column->addSpacing(_isDialog ? 6 : 12);
        _column->addWidget(stepText(translate(QStringLiteral("bind_zone_to_object_description"),
                                              {{QStringLiteral("growingAreaName"), _controller.currentGrowingAreaNameOrEmpty()}}),
                                    _isDialog ? 14 : 16, 300, KitColors::black, this));
        _column->addSpacing(_isDialog ? 24 : 32);
    } else {
        _column->addSpacing(32);
    }
    if (shown == Shown::loading) {
        // The placeholder is made anew with each loading frame and goes away with the next
        // clearing, unlike that of step 1, which is only hidden.
        _column->addWidget(placeholderBox(_isDialog, this));
        _column->addStretch(1);
        return;
    }
    _column->addWidget(_zones->scroll(), _isDialog ? 0 : 1);
    // Undoes the hide at the top; without it the list would be back in the column but stay
    // invisible.
    _zones->scroll()->show();
}

namespace {

template<typename Screen>
void loadZonesAfterFirstFrame(Screen *screen, ControlUnitZoneStep *step, QPointer<InnerGrowingAreaPageController> owner,
                              StepRoute route)
{
    // The step is guarded apart from the screen, as it is a separate widget that the handler
    // touches only after the load.
    const QPointer<ControlUnitZoneStep> stepGuard(step);
    loadAfterFirstFrame(
        screen, [owner] { return loadZones(owner); },
        [stepGuard, route](Screen *, ControlUnitAttachLoadResult result) -> QCoro::Task<> {
            // On an error the step is not marked as loaded: it stays on its dots until the route
            // is closed, so the message about missing zones does not flash up for a failed load.
            if (result == ControlUnitAttachLoadResult::error) {
                route.close();
                showAnimatedContainer(false);
                co_return;
            }
            // Success and "empty" both end the loading; the flag tells the step which of the two
            // it was.
            if (stepGuard)
                stepGuard->markLoaded(result == ControlUnitAttachLoadResult::empty);
        });
}

} // namespace

ControlUnitZoneSelectionDialog::ControlUnitZoneSelectionDialog(InnerGrowingAreaPageController &controller, QWidget *parent)
    : DialogFrame(Options{.width = 640, .fillsHeight = false}, parent)
{
    QVBoxLayout *body = attachDialogBody(card());
    auto *step = new ControlUnitZoneStep(controller, true, card());
    body->addWidget(step, 1);
    // The buttons get a widget of their own so that they can be hidden together. Their gap of 24
    // is that widget's top margin and disappears with them, where a spacing in the body would
    // remain.
    _buttons = new QWidget(card());
    auto *buttons = new QHBoxLayout(_buttons);
    buttons->setContentsMargins(0, 24, 0, 0);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    _finish = addAttachDialogButtons(buttons, _buttons, [this, owner] {
        return new DonePurpleButton(ButtonOptions{.onPressed = [owner] { attachSelectedUnit(owner); },
                                                  .label = translate(QStringLiteral("finish_control_unit_zone_binding"))},
                                    _buttons);
    });
    body->addWidget(_buttons);
    // Without free zones the dialog is the message alone: a 560-wide box sized to it, with
    // only its close button.
    connect(step, &ControlUnitZoneStep::noZonesChanged, this, [this](bool noZones) {
        // Both directions are handled, so the dialog returns to 640 wide and 280 to 520 tall if
        // zones turn up later. QWIDGETSIZE_MAX is Qt's value for no upper limit.
        _buttons->setVisible(!noZones);
        card()->setMinimumHeight(noZones ? 0 : 280);
        card()->setMaximumHeight(noZones ? QWIDGETSIZE_MAX : 520);
        setBoxWidth(noZones ? 560 : 640);
    });
    _effect = attachFinishEffect(this, _finish, controller);
    loadZonesAfterFirstFrame(this, step, owner, {.name = ControlUnitScreens::zoneSelectionDialogName, .isDialog = true});
}

ControlUnitZoneSelectionPage::ControlUnitZoneSelectionPage(InnerGrowingAreaPageController &controller, QWidget *parent)
    : QWidget(parent)
{
    auto *step = new ControlUnitZoneStep(controller, false, this);
    QVBoxLayout *column = attachPageFrame(this, step);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    // Two footers are built and one is shown at a time: finish while zones can be chosen, back
    // when there are none. Each fills a widget of its own, so its divider and gap are hidden along
    // with the button.
    auto *footer = new QWidget(this);
    _finish = footerButton(KitLayout::bareColumn(footer), translate(QStringLiteral("finish_control_unit_zone_binding")),
                           [owner] { attachSelectedUnit(owner); }, footer);
    auto *backFooter = new QWidget(this);
    QVBoxLayout *backColumn = KitLayout::bareColumn(backFooter);
    // Back to the inner page: this page and step 1 go, and the flow starts empty next time.
    _back = footerButton(backColumn, translate(QStringLiteral("back_to_indicators")),
                         [owner] {
                             // canPop is asked before each of the two steps back, so with only one
                             // page to leave the second round does nothing. The reset comes after
                             // the pages have been left.
                             for (int i = 0; i < 2; ++i) {
                                 Navigator *navigator = Navigator::instance();
                                 if (navigator && navigator->canPop())
                                     navigator->back();
                             }
                             if (owner)
                                 owner->controlUnits().resetControlUnitAttachFlow();
                         },
                         backFooter);
    backFooter->hide();
    column->addWidget(footer);
    column->addWidget(backFooter);
    // The step's signal is sent only when the answer changes, so the first state is set by hand:
    // the finish footer visible and the back footer hidden.
    connect(step, &ControlUnitZoneStep::noZonesChanged, this, [footer, backFooter](bool noZones) {
        footer->setVisible(!noZones);
        backFooter->setVisible(noZones);
    });
    _effect = attachFinishEffect(this, _finish, controller);
    loadZonesAfterFirstFrame(this, step, owner, {.name = ControlUnitScreens::zoneSelectionPageName});
}

// --- consultation ----------------------------------------------------------------------

NoControlUnitConsultationDialog::NoControlUnitConsultationDialog(InnerGrowingAreaPageController &controller,
                                                                 const QString &message, QWidget *parent)
    : DialogFrame(Options{.width = 570, .fillsHeight = false}, parent)
{
    QVBoxLayout *body = card()->body();
    body->setContentsMargins(18, 18, 18, 18);
    body->setSpacing(0);
    // A message from the caller takes precedence; an empty one falls back to the general text
    // about having no connected unit.
    body->addWidget(stepText(message.isEmpty() ? translate(QStringLiteral("no_connected_control_unit_description")) : message,
                             16, 300, KitColors::black, card()));
    body->addSpacing(24);
    const QPointer<InnerGrowingAreaPageController> owner(&controller);
    _request = new DonePurpleButton(
        ButtonOptions{.onPressed =
                          [owner] {
                              // The request is launched as a task of its own, so the tap does not
                              // wait for it; the effect below shows its progress on the button.
                              if (owner)
                                  launch(owner->controlUnits().requestControlUnitConsultation(), QStringLiteral("requestControlUnitConsultation"));
                          },
                      .label = translate(QStringLiteral("request_consultation"))},
        card());
    _request->setFixedHeight(48);
    // With an alignment the button keeps its natural width at the left edge; without one the
    // layout stretches it over the full width, which suits a narrow window.
    if (CustomSizeSelection::isMoreThen550())
        body->addWidget(_request, 0, Qt::AlignLeft);
    else
        body->addWidget(_request);
    _effect = std::make_unique<Effect>(this, [this, &controller] {
        _request->setLoading(controller.controlUnits().isConsultationRequestInProgress.value());
    });
}
