/*
 * Tests the recipe views from the single cell up to the whole tab: solution and tank tables, the
 * recipe card, and the page of one tank. Most tests open an editor on the map from mapWithTanks,
 * put a widget on the fixture's host, send it key or mouse events, and read the outcome from the
 * editor's recipe store or from the requests the fake backend recorded. Saves wait for
 * RecipeStore::saveDelay, which some tests pass with _fx->advance. cleanup() runs after each test
 * and each data row, and closes the editor before the fixture goes.
 */
#include "tech_maps_fixture.h"
#include "async_test.h"
#include "test_main.h"

#include "common/pop_ups/two_button_dialog.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/utils/routes/route_names.h"
#include "tech_maps/application/recipes/recipe_store.h"
#include "common/widgets/containers/base_containers.h"
#include "tech_maps/application/recipes/tank_detailed_page_controller.h"
#include "tech_maps/presentation/recipes/solution_table.h"
#include "tech_maps/presentation/recipes/stage_recipe_card.h"
#include "tech_maps/presentation/recipes/tank_detailed_page.h"
#include "tech_maps/presentation/recipes/tank_views.h"
#include "common/session/preferences.h"
#include "tech_maps/presentation/choose_step_large_layout.h"
#include "tech_maps/presentation/choose_step_mobile_layout.h"
#include "tech_maps/presentation/positioned_list.h"
#include "tech_maps/presentation/stage_card.h"
#include "tech_maps/presentation/editor_slots.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace recipe_views_test {

using namespace techmap_json;
using Cell = CellGrid::Cell;
using namespace std::chrono_literals;

namespace {

// One tank as the backend sends it; no name is given.
QJsonObject tankJson(const QString &id, const QJsonArray &items)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("items"), items}};
}

// The amount is in kilograms; an empty name stands for a row not yet named.
QJsonObject itemJson(const QString &id, const QString &name, double kg)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("component_name"), name}, {QStringLiteral("amount_kg"), kg}};
}

// Stage st2 with recipe r1: tank A with one row, tank B with two (a copy: other ids).
QJsonObject mapWithTanks(const QString &mapId = QStringLiteral("m1"), bool published = false,
                         const QString &stagePrefix = QStringLiteral("st"), const QString &recipeId = QStringLiteral("r1"))
{
    QJsonArray list = stages(stagePrefix, 2, true);
    // Taken out of the array as a copy, so the changed stage has to be put back with replace()
    // below or the recipe would be lost.
    QJsonObject second = list.at(1).toObject();
    // The ids are used by name in the tests: "a1" is the only row of tank A, so deleting it
    // empties the tank, while tank B has two rows to move and delete between.
    const QJsonArray tanks{tankJson(QStringLiteral("tA"), QJsonArray{itemJson(QStringLiteral("a1"), QStringLiteral("Urea"), 2)}),
                           tankJson(QStringLiteral("tB"), QJsonArray{itemJson(QStringLiteral("b1"), QStringLiteral("KNO3"), 1.5),
                                                                     itemJson(QStringLiteral("b2"), QString(), 4)})};
    second.insert(QStringLiteral("solutions"),
                  QJsonArray{QJsonObject{{QStringLiteral("id"), recipeId}, {QStringLiteral("ec"), 1.8},
                                         {QStringLiteral("tanks"), tanks}}});
    list.replace(1, second);
    return map(mapId, published, list);
}

// Sends a full press and release; the repeats of a held key need an event made by hand, as in
// tankTableKeys.
void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, key, modifiers);
}

} // namespace

class RecipeViewsTest : public TechMapsTestCase {
    Q_OBJECT

    // A table on the shown host, focused on the cell given.
    SolutionTable *table(bool waterEditable)
    {
        // On a page of its own: Enter goes to the topmost page, as in the application.
        auto *made = new SolutionTable(QStringLiteral("macro_elements"), {"hco3", "no3", "p"}, 62, 52, QStringLiteral("s::r"),
                                       waterEditable, {});
        // The page function hands out the table already made, so the caller keeps a pointer to the
        // very widget that is shown.
        _fx->navigator->toPage({.name = QStringLiteral("/table"), .page = [made] { return made; }, .transition = RouteTransition::None});
        widget_helpers::settle();
        // Qt gives the keyboard focus to widgets of the active window, so the window is activated
        // before a test looks at hasFocus(). The result of the wait is dropped; the tests check
        // the focus themselves.
        _fx->host.activateWindow();
        (void)QTest::qWaitForWindowActive(&_fx->host);
        return made;
    }

    // Looks through rows 1 to 3 and columns 0 to 2, the size of the table made by table(). cell()
    // gives null where there is no input, such as the water row without a water section. Row 0 is
    // not searched, which leaves it free to mean "no focus" in the data.
    std::optional<Cell> focusedCell(SolutionTable *in)
    {
        for (int r = 1; r <= 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (in->cell(r, c) && in->cell(r, c)->hasFocus())
                    return Cell{r, c};
            }
        }
        return std::nullopt;
    }

private slots:
    // The editor closes first, so the saves it sends on closing finish before the backend goes.
    void cleanup()
    {
        // Several tests open no editor, so it is closed only if one is registered.
        if (_fx && ControllerRegistry::instance().isRegistered<ChooseStepController>())
            _fx->closeEditor();
        // Real time for the replies to the saves just sent; the fake backend goes with the fixture
        // in the next line.
        QTest::qWait(500);
        _fx.reset();
    }

    // Rows 1–3: solution, water (input only with a section), total (input only under HCO₃).
    void solutionTableKeys_data()
    {
        // Tab runs down a column and then to the top of the next: (1,0), (2,0), (3,0), (1,1). The
        // total in row 3 is a stop only in column 0, the HCO₃ column, so the other columns end at
        // row 2, or at row 1 without water.
        QTest::addColumn<bool>("water");
        QTest::addColumn<Cell>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<Cell>("to"); // row 0: no cell has the focus any more
        QTest::newRow("tab down the hco3 column") << true << Cell{1, 0} << int(Qt::Key_Tab) << false << Cell{2, 0};
        QTest::newRow("tab to the hco3 total") << true << Cell{2, 0} << int(Qt::Key_Tab) << false << Cell{3, 0};
        QTest::newRow("tab from the total to the next column") << true << Cell{3, 0} << int(Qt::Key_Tab) << false << Cell{1, 1};
        QTest::newRow("no water: tab skips it") << false << Cell{1, 0} << int(Qt::Key_Tab) << false << Cell{3, 0};
        QTest::newRow("no water: next column") << false << Cell{1, 1} << int(Qt::Key_Tab) << false << Cell{1, 2};
        // Backwards from the top of column 1 the stop before it is the HCO₃ total, (3,0), and not
        // the water cell.
        QTest::newRow("shift+tab to the previous column's last") << true << Cell{1, 1} << int(Qt::Key_Tab) << true << Cell{3, 0};
        QTest::newRow("enter moves like tab") << true << Cell{1, 1} << int(Qt::Key_Return) << false << Cell{2, 1};
        // Column 2 has no input in its total row, so (2,2) is the last stop of the table. Tab
        // stays on it, while Enter in the next row gives the focus up.
        QTest::newRow("tab on the last cell stays") << true << Cell{2, 2} << int(Qt::Key_Tab) << false << Cell{2, 2};
        QTest::newRow("enter on the last cell unfocuses") << true << Cell{2, 2} << int(Qt::Key_Return) << false << Cell{0, 0};
        QTest::newRow("arrow right along the row") << true << Cell{2, 0} << int(Qt::Key_Right) << false << Cell{2, 1};
        QTest::newRow("arrow up the column") << true << Cell{2, 1} << int(Qt::Key_Up) << false << Cell{1, 1};
        QTest::newRow("arrow down past the last row stays") << true << Cell{2, 1} << int(Qt::Key_Down) << false << Cell{2, 1};
    }

    // Focuses the starting cell, sends one key and then searches the whole table for the focus, so
    // a jump to a wrong cell shows up with that cell's place.
    void solutionTableKeys()
    {
        QFETCH(bool, water);
        QFETCH(Cell, from);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(Cell, to);
        SolutionTable *shown = table(water);
        QLineEdit *start = shown->cell(from.row, from.column);
        QVERIFY(start);
        start->setFocus();
        // Focus may come a little after setFocus(); a key sent too early would test a cell without
        // it.
        QVERIFY(QTest::qWaitFor([start] { return start->hasFocus(); }));
        press(start, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        const std::optional<Cell> now = focusedCell(shown);
        // Row 0 expects that no cell has the focus. In the other rows a lost focus becomes
        // (-1,-1), which matches no expected cell and so fails the comparison.
        if (to.row == 0)
            QVERIFY(!now);
        else
            QCOMPARE(now.value_or(Cell{-1, -1}), to);
    }

    // What typing leaves in a cell, and that leaving a cell commits it, changed or not.
    void cellFiltersAndCommit()
    {
        // Both callbacks below append to this list by reference, so it must outlive the table.
        QList<std::pair<QString, QString>> committed;
        // The water callback is left empty; the test does not edit that row. The HCO₃ total
        // reports under the key "hco3", as the solution cell of that column does.
        auto *shown = new SolutionTable(QStringLiteral("macro_elements"), {"hco3", "no3"}, 62, 52, QStringLiteral("s::r"), true,
                                        {.solution = [&committed](const QString &key, const QString &text) { committed.append({key, text}); },
                                         .water = {},
                                         .hco3Total = [&committed](const QString &text) { committed.append({QStringLiteral("hco3"), text}); }},
                                        &_fx->host);
        shown->show();
        _fx->host.activateWindow();
        (void)QTest::qWaitForWindowActive(&_fx->host);
        // Typed keys and what stays: a comma becomes a point, a second point is dropped, letters
        // are dropped, and so is a minus. "1.2." therefore ends as "1.2".
        const QList<std::pair<QString, QString>> typed = {{"1,5", "1.5"}, {"1.2.", "1.2"}, {"7kg", "7"}, {"-", ""}};
        for (const auto &[keys, kept] : typed) {
            QLineEdit *cell = shown->cell(1, 1);
            cell->setFocus();
            cell->clear();
            // Typed key by key, since the filter has to hold after each one and not just for a
            // finished text.
            QTest::keyClicks(cell, keys);
            QCOMPARE(cell->text(), kept);
        }
        // Drops whatever the typing above has reported, so that the counts below belong to the two
        // moves alone.
        committed.clear();
        press(shown->cell(1, 1), Qt::Key_Left); // to the hco3 cell: the no3 cell commits
        QCOMPARE(committed.size(), 1);
        QCOMPARE(committed.first().first, QStringLiteral("no3"));
        // The focus goes from the hco3 cell back to no3. Nothing was typed in the hco3 cell, and
        // its leaving is reported all the same; it is up to the receiver to see that nothing
        // changed.
        press(shown->cell(1, 0), Qt::Key_Right); // unchanged, still a commit
        QCOMPARE(committed.size(), 2);
        // Deleted by hand while the list is still there: the host would delete it only later, when
        // a commit on the way out would write into a list that has gone.
        delete shown;
    }

    // The two widths passed to the table are for a wide and a middle window: 62 and 52 for macro,
    // 78 and 65 for micro. At 500 px neither is used and both tables have cells of 61.
    void cellWidthsByWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("macro");
        QTest::addColumn<int>("micro");
        QTest::newRow("500") << 500 << 61 << 61;
        QTest::newRow("1000") << 1000 << 52 << 65;
        QTest::newRow("1300") << 1300 << 62 << 78;
    }

    void cellWidthsByWindow()
    {
        QFETCH(int, window);
        QFETCH(int, macro);
        QFETCH(int, micro);
        _fx->host.resize(window, 800);
        // The tables are built after the host has reached its new width, because they are measured
        // straight after their construction.
        QTRY_COMPARE(_fx->host.width(), window);
        const SolutionTable macroTable(QStringLiteral("macro_elements"), {"hco3"}, 62, 52, QStringLiteral("p"), true, {});
        const SolutionTable microTable(QStringLiteral("micro_elements"), {"fe"}, 78, 65, QStringLiteral("p"), true, {});
        QCOMPARE(macroTable.cellWidth(), macro);
        // Read from a real cell here and from cellWidth() above, so both the computed width and
        // the one applied to a widget are covered.
        QCOMPARE(microTable.cell(1, 0)->width(), micro);
    }

    // The card grows with the number of rows it is given: 4 rows make 204 px and none 68 px, a
    // difference of 34 px a row.
    void addTankCardHeight()
    {
        QCOMPARE(AddTankCardLarge(4, {}).height(), 204);
        QCOMPARE(AddTankCardLarge(0, {}).height(), 68);
    }

    // Wide tank tables: down the column, then the next column; arrows between cells. A held
    // key's repeats stay with the field.
    void tankTableKeys_data()
    {
        // Cells count from 0 here, unlike the solution table, whose inputs start in row 1: column
        // 0 has the names, column 1 the amounts, and tank B has rows 0 and 1.
        QTest::addColumn<Cell>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("held");
        QTest::addColumn<Cell>("to");
        QTest::newRow("tab down") << Cell{0, 0} << int(Qt::Key_Tab) << false << false << Cell{1, 0};
        QTest::newRow("tab to the amounts") << Cell{1, 0} << int(Qt::Key_Tab) << false << false << Cell{0, 1};
        QTest::newRow("shift+tab back to the names") << Cell{0, 1} << int(Qt::Key_Tab) << true << false << Cell{1, 0};
        QTest::newRow("arrow right") << Cell{1, 0} << int(Qt::Key_Right) << false << false << Cell{1, 1};
        QTest::newRow("arrow up") << Cell{1, 1} << int(Qt::Key_Up) << false << false << Cell{0, 1};
        QTest::newRow("arrow down") << Cell{0, 1} << int(Qt::Key_Down) << false << false << Cell{1, 1};
        QTest::newRow("held arrow down stays") << Cell{0, 1} << int(Qt::Key_Down) << false << true << Cell{0, 1};
        QTest::newRow("held arrow right stays") << Cell{1, 0} << int(Qt::Key_Right) << false << true << Cell{1, 0};
        QTest::newRow("held enter stays") << Cell{0, 0} << int(Qt::Key_Return) << false << true << Cell{0, 0};
    }

    // Shows the table of tank B alone and sends it either one full key press or three repeats
    // without a first press, then checks the cell that should have the focus.
    void tankTableKeys()
    {
        QFETCH(Cell, from);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(bool, held);
        QFETCH(Cell, to);
        ChooseStepController *editor = _fx->openEditorOn(mapWithTanks());
        // A copy of the second tank: it has two rows, which the moves up and down need.
        const SolutionTankModel tankB = editor->recipes().recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks.at(1);
        auto *shown = new TankTable(editor->recipes(), QStringLiteral("st2"), QStringLiteral("r1"), tankB, true, &_fx->host);
        shown->show();
        _fx->host.activateWindow();
        (void)QTest::qWaitForWindowActive(&_fx->host);
        shown->cell(from.row, from.column)->setFocus();
        if (held) {
            // The repeats of a key held down: the first press has moved on already.
            for (int i = 0; i < 3; ++i) {
                // The last argument marks the event as an auto-repeat, which QTest::keyClick does
                // not do. The event can live on the stack because sendEvent delivers it before it
                // returns.
                QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
                // Sent to the starting cell each time, so even one repeat that moves the focus
                // away is seen at the end.
                QApplication::sendEvent(shown->cell(from.row, from.column), &repeat);
            }
        } else {
            press(shown->cell(from.row, from.column), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        }
        QVERIFY(shown->cell(to.row, to.column)->hasFocus());
    }

    // While the pointer is over a name cell its minus shows, straddling the table's left
    // border and centred on the row; a tap on it deletes the row. It goes when the pointer does.
    void hoveredRowShowsTheMinus()
    {
        ChooseStepController *editor = _fx->openEditorOn(mapWithTanks());
        const StageModel stage = editor->techmap.value()->stages->at(1);
        const SolutionModel recipe = *editor->recipes().recipe(QStringLiteral("st2"), QStringLiteral("r1"));
        auto *frame = new QWidget(&_fx->host);
        auto *frameLayout = new QVBoxLayout(frame);
        // The minus sticks out 6 px past the table's left border; the 40 px margin gives it room
        // inside the frame.
        frameLayout->setContentsMargins(40, 20, 40, 20);
        auto *block = new SolutionTanksBlock(editor->recipes(), stage, recipe, true);
        frameLayout->addWidget(block);
        frame->setGeometry(0, 0, 1200, 500);
        frame->show();
        widget_helpers::settle();
        // The second name cell, expected to be row b1 of tank B since tank A has one row. value()
        // gives null if there are fewer cells, which the next check catches. The last comparison
        // of the test confirms the tank.
        auto *cell = block->findChildren<HoverDeleteNameCell *>().value(1);
        QVERIFY(cell);
        QVERIFY(!cell->showsMinus());
        // Made by hand, so the test does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(20, 10), cell->mapToGlobal(QPointF(20, 10)), cell->mapToGlobal(QPointF(20, 10)));
        QApplication::sendEvent(cell, &enter);
        widget_helpers::settle();
        QVERIFY(cell->showsMinus());
        QWidget *minus = cell->minus();
        QCOMPARE(minus->size(), QSize(12, 12));
        // Half of the 12 px lies left of the cell, hence -6. From 11 down, the middle is at 11 + 6
        // = 17, the centre of a row 34 px high.
        QCOMPARE(minus->mapTo(frame, QPoint(0, 0)) - cell->mapTo(frame, QPoint(0, 0)), QPoint(-6, 11));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(cell, &leave);
        widget_helpers::settle();
        QVERIFY(!cell->showsMinus());

        // The minus went with the leave event, so the pointer has to enter again before it can be
        // tapped.
        QApplication::sendEvent(cell, &enter);
        widget_helpers::settle();
        // Counted before the tap, so the check afterwards asks for exactly one row less.
        const qsizetype rows = editor->recipes().recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks.at(1).items.size();
        // (6, 6) is the middle of the 12 by 12 minus.
        QTest::mouseClick(cell->minus(), Qt::LeftButton, {}, QPoint(6, 6));
        widget_helpers::settle();
        QCOMPARE(editor->recipes().recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks.at(1).items.size(), rows - 1);
    }

    // The wide EC and pH rows stand side by side and wrap under each other when short.
    void wideMetaRowsWrapWhenShort_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("wide enough") << 1000 << false;
        QTest::newRow("short") << 300 << true;
    }

    // Lays the block out at a fixed width and compares the places of the two rows, found by object
    // name.
    void wideMetaRowsWrapWhenShort()
    {
        QFETCH(int, width);
        QFETCH(bool, stacked);
        ChooseStepController *editor = _fx->openEditorOn(mapWithTanks());
        const StageModel stage = editor->techmap.value()->stages->at(1);
        auto *block = new RecipeBlock(*editor, stage, *editor->recipes().recipe(QStringLiteral("st2"), QStringLiteral("r1")), true,
                                      &_fx->host);
        // heightForWidth gives -1 for a widget whose height does not depend on its width; 900 px
        // is then used, so that the block has room either way.
        block->setGeometry(0, 0, width, block->heightForWidth(width) > 0 ? block->heightForWidth(width) : 900);
        block->show();
        widget_helpers::settle();
        QWidget *ec = block->findChild<QWidget *>(QStringLiteral("recipeMetaRow_solution_ec"));
        QWidget *ph = block->findChild<QWidget *>(QStringLiteral("recipeMetaRow_solution_ph"));
        QVERIFY(ec && ph);
        // Stacked means pH lower than EC and at the same x; side by side means neither. Checking
        // both directions keeps a half-wrapped layout from passing.
        QCOMPARE(ph->y() > ec->y(), stacked);
        QCOMPARE(ph->x() == ec->x(), stacked);
        // QRect::right() is the last pixel inside, one less than x + width, so one more is taken
        // off to get the gap: a right edge at 299 and pH at 324 give 324 - 299 - 1 = 24.
        if (!stacked)
            QCOMPARE(ph->x() - ec->geometry().right() - 1, 24);
    }

    // A change of what the card shows builds it again; the field being typed into keeps the
    // focus and its text.
    void rebuildKeepsTheFocusedField()
    {
        ChooseStepController *editor = _fx->openEditorOn(mapWithTanks());
        const StageModel stage = editor->techmap.value()->stages->at(1);
        auto *card = new StageRecipeCard(*editor, stage, &_fx->host);
        card->setGeometry(0, 0, 1200, 780);
        card->show();
        _fx->host.activateWindow();
        (void)QTest::qWaitForWindowActive(&_fx->host);
        QCOMPARE(card->blocks().size(), 1);
        QLineEdit *ec = card->blocks().first()->ecField();
        QCOMPARE(ec->text(), QStringLiteral("1.8"));
        ec->setFocus();
        ec->selectAll();
        // The comma turns into a point, so the field shows "2." while the recipe already holds
        // 2.0. This half-typed text is what a refill from the number would lose.
        QTest::keyClicks(ec, QStringLiteral("2,"));
        QCOMPARE(editor->recipes().recipe(QStringLiteral("st2"), QStringLiteral("r1"))->ec, 2.0);
        // A new tank changes what the card shows and so makes it build its blocks again.
        editor->recipes().addTank(QStringLiteral("st2"), QStringLiteral("r1"));
        widget_helpers::settle();
        QLineEdit *again = card->blocks().first()->ecField();
        // Another address proves that the field was really built anew. From here on ec serves for
        // this comparison alone and must not be used as a widget.
        QVERIFY(again != ec);
        QVERIFY(again->hasFocus());
        QCOMPARE(again->text(), QStringLiteral("2."));
        // Tanks A and B and the one just added.
        QCOMPARE(card->blocks().first()->tanks()->tables().size(), 3);
    }

    // On a published map the delete is the first change: the map is copied and the recipe
    // moves to the copy's ids. Cancel in the dialog, while the copy runs or while the delete
    // request is under way, deletes nothing.
    void cancelledDeleteOnAPublishedMapDeletesNothing_data()
    {
        QTest::addColumn<bool>("duringTheCopy");
        QTest::newRow("during the copy") << true;
        QTest::newRow("during the request") << false;
    }

    // Confirms the delete, taps Cancel at one of two moments, and then checks both sides: which
    // requests went out, and that the copied recipe is still in the store.
    void cancelledDeleteOnAPublishedMapDeletesNothing()
    {
        QFETCH(bool, duringTheCopy);
        ChooseStepController *editor = _fx->openEditorOn(mapWithTanks(QStringLiteral("m1"), true));
        // The copy comes back as m2 with stages new1 and new2 and the recipe as c1, so st2 and r1
        // become new2 and c1. The 300 ms leave time to tap Cancel while the copy is still running.
        backend().on("POST", mapPath(QStringLiteral("m1")) + u"/copy"_qs,
                     reply(201, mapWithTanks(QStringLiteral("m2"), false, QStringLiteral("new"), QStringLiteral("c1"))).delayed(300ms));
        const QString copied = QStringLiteral("/farm/api/v1/solutions/c1");
        // Slow enough that the request is still waiting for its reply when Cancel is tapped in the
        // second row.
        backend().on("DELETE", copied, reply(204, QJsonObject{}).delayed(2000ms));
        const StageModel stage = editor->techmap.value()->stages->at(1);
        auto *card = new StageRecipeCard(*editor, stage, &_fx->host);
        card->setGeometry(0, 0, 1200, 780);
        card->show();
        widget_helpers::settle();
        auto *remove = card->findChild<QWidget *>(QStringLiteral("deleteRecipeButton"));
        QVERIFY(remove);
        QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
        QVERIFY(_fx->waitFor([this] { return _fx->host.findChild<TwoButtonDialog *>(QStringLiteral("deleteRecipeDialog")); }));
        auto *dialog = _fx->host.findChild<TwoButtonDialog *>(QStringLiteral("deleteRecipeDialog"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton, {}, dialog->confirmButton()->rect().center());
        // For the second row, Cancel must come after the request has gone out; without this wait
        // both rows would cancel during the copy.
        if (!duringTheCopy)
            QVERIFY(_fx->waitFor([&] { return backend().requestsTo("DELETE", copied).size() == 1; }));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton, {}, dialog->cancelButton()->rect().center());
        // Cancelling stops the delete but not the copy: the editor still goes over to m2.
        QVERIFY(_fx->waitFor([&] { return editor->techmap.value()->id == QStringLiteral("m2"); }));
        QVERIFY(_fx->waitFor([this] { return !_fx->host.findChild<TwoButtonDialog *>(QStringLiteral("deleteRecipeDialog")); }));
        // Time for a request that should not be sent to turn up before the count.
        QTest::qWait(300);
        // During the copy the request is held back altogether. In the other row it has already
        // been recorded, so it counts as 1, and the recipe has to stay in the store in spite of
        // it.
        QCOMPARE(backend().requestsTo("DELETE", copied).size(), duringTheCopy ? 0 : 1);
        // The published recipe's own id must not be deleted in either row.
        QVERIFY(backend().requestsTo("DELETE", QStringLiteral("/farm/api/v1/solutions/r1")).isEmpty());
        QVERIFY(editor->recipes().recipe(QStringLiteral("new2"), QStringLiteral("c1")));
        // A cancelled delete shows the user no result message, neither of success nor of failure.
        QCOMPARE(_fx->resultOverlays(), 0);
    }

    // An edit the fields refuse, or one that leaves the recipe as it was, sends no save: a
    // pasted "1e309" or "NaN" over the EC, a "0" typed after 1.8, a refused paste into the
    // litres, the dilution or an element cell that is then left. A real change still goes.
    void anEditThatChangesNothingSendsNothing()
    {
        ChooseStepController *editor = _fx->openEditorOn(mapWithTanks());
        const StageModel stage = editor->techmap.value()->stages->at(1);
        const QString putPath = QStringLiteral("/farm/api/v1/solutions/r1");
        // Answers with the recipe that was sent, under the id r1, so a save that does go out
        // succeeds.
        backend().on("PUT", putPath, [](const RecordedRequest &request) {
            QJsonObject reply = request.json().toObject();
            reply.insert(QStringLiteral("id"), QStringLiteral("r1"));
            return FakeReply::json(200, reply);
        });
        auto *card = new StageRecipeCard(*editor, stage, &_fx->host);
        card->setGeometry(0, 0, 1200, 780);
        card->show();
        _fx->host.activateWindow();
        (void)QTest::qWaitForWindowActive(&_fx->host);
        RecipeBlock *block = card->blocks().first();
        // Object names are matched by their end, so the test need not know what stands before the
        // "::". Null if there is no such field; the check below stops the test then.
        const auto field = [block](const QString &end) {
            for (QLineEdit *line : block->findChildren<QLineEdit *>())
                if (line->objectName().endsWith(end))
                    return line;
            return static_cast<QLineEdit *>(nullptr);
        };
        QLineEdit *litres = field(QStringLiteral("::tanks.stockLiters"));
        QLineEdit *dilution = field(QStringLiteral("::tanks.dilution"));
        QLineEdit *element = block->macroTable()->cell(1, 1);
        QVERIFY(litres && dilution && element);
        // Selects the whole text before pasting, so an accepted paste would replace it. After a
        // refused one the old text stays, still selected.
        const auto pasteInto = [](QLineEdit *line, const QString &text) {
            line->setFocus();
            QApplication::clipboard()->setText(text);
            QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        };
        // Too large for a double, whose range ends near 1.8e308, so it would be read as infinity.
        pasteInto(block->ecField(), QStringLiteral("1e309"));
        pasteInto(block->ecField(), QStringLiteral("NaN"));
        QCOMPARE(block->ecField()->text(), QStringLiteral("1.8"));
        // Puts the cursor at the end and drops the selection left by the refused paste; otherwise
        // the "0" would replace "1.8" instead of making it "1.80".
        block->ecField()->end(false);
        QTest::keyClicks(block->ecField(), QStringLiteral("0"));
        // The text has changed but the number has not: 1.80 is still 1.8, so no save is due.
        QCOMPARE(block->ecField()->text(), QStringLiteral("1.80"));
        pasteInto(litres, QStringLiteral("1e309"));
        pasteInto(dilution, QStringLiteral("1e3:100"));
        pasteInto(element, QStringLiteral("-5"));
        // The cell had no value before, and the refused paste leaves it empty.
        QCOMPARE(element->text(), QString());
        press(element, Qt::Key_Left); // leaving the cell commits it
        // Goes past the delay after which a pending save is sent, so a save wrongly started by one
        // of the edits would have left by now.
        _fx->advance(RecipeStore::saveDelay + 200ms);
        QVERIFY(!editor->recipes().isSavePending(stage.id, QStringLiteral("r1")));
        // The clock moved by advance() does not deliver a request; this gives the event loop some
        // real time for it.
        QTest::qWait(50);
        QCOMPARE(backend().requestsTo("PUT", putPath).size(), 0);

        // The counterpart: without a change that does get saved, the count of 0 above could also
        // come from saving that does not work at all.
        block->ecField()->setFocus();
        block->ecField()->selectAll();
        QTest::keyClicks(block->ecField(), QStringLiteral("2.1"));
        _fx->advance(RecipeStore::saveDelay + 200ms);
        // Three keys, "2", "2." and "2.1", are expected to make a single request, since the save
        // waits for the delay; the value in it must be the last one.
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", putPath).size() == 1; }));
        QCOMPARE(backend().requestsTo("PUT", putPath).first().json().toObject().value(u"ec").toDouble(), 2.1);
    }

    // A recipe just added scrolls its block into view, once: wide with its top at 12 % of the
    // view, narrow 116 px below the top (under the app bar and the chips).
    void newRecipeIsRevealedOnce_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }

    // Puts the card in a scroll area of its own between two tall gaps, adds a recipe and measures
    // where the new block's top ends up in the view.
    void newRecipeIsRevealedOnce()
    {
        QFETCH(QSize, size);
        const bool wide = size.width() > 550;
        // The old fixture goes before the new one is built, so the two do not share the
        // singletons; sign-in and session are then set up again for the new one.
        _fx.reset();
        _fx = std::make_unique<TechMapsFixture>(size);
        _fx->backend.signIn(secret("access"), secret("refresh"));
        _fx->setSession(QStringLiteral("c9"));
        ChooseStepController *editor = _fx->openEditorOn(mapWithTanks());
        const StageModel stage = editor->techmap.value()->stages->at(1);
        auto *scroll = new QScrollArea(&_fx->host);
        scroll->setWidgetResizable(true);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        // Made without a parent; adding it to the layout gives it to the content widget, which the
        // scroll area takes over.
        auto *card = new StageRecipeCard(*editor, stage);
        const auto spacer = [] {
            auto *gap = new QWidget;
            // The gap above puts the card below the view at the start. The one below leaves room
            // to scroll, as the bar's maximum would otherwise stop it short of the target.
            gap->setFixedHeight(1500);
            return gap;
        };
        column->addWidget(spacer());
        column->addWidget(card);
        column->addWidget(spacer());
        scroll->setWidget(content);
        scroll->setGeometry(QRect(QPoint(0, 0), size));
        scroll->show();
        widget_helpers::settle();
        QScrollBar *bar = scroll->verticalScrollBar();
        QCOMPARE(bar->value(), 0);

        editor->recipes().addRecipeAndReveal(stage.id);
        // The card may build its new block on a later turn of the event loop, so the count is
        // tried again until it fits.
        QTRY_COMPARE(card->blocks().size(), 2);
        RecipeBlock *added = card->blocks().last();
        // The scrolling is animated, so the bar is read after the reveal time and a little more.
        QTest::qWait(int(RecipeBlock::narrowRevealDuration.count()) + 150);
        QVERIFY(bar->value() > 0);
        QCOMPARE(bar->value(), added->revealOffset(*scroll, wide));
        const int top = added->mapTo(content, QPoint(0, 0)).y();
        // The distance from the top of the view to the top of the block. The share is cut to whole
        // pixels: a view 790 px high gives 94.8 and so 94.
        QCOMPARE(top - bar->value(), wide ? int(0.12 * scroll->viewport()->height()) : RecipeBlock::narrowRevealGap);

        // A later rebuild of the card leaves the scroll where the user put it.
        bar->setValue(0);
        // Rebuilds the same card while the added recipe is still in it, which would scroll again
        // if the reveal were not used up the first time.
        editor->recipes().addTank(stage.id, added->recipeId());
        widget_helpers::settle();
        // As long as the first reveal needed, so a second one would have moved the bar by now.
        QTest::qWait(int(RecipeBlock::narrowRevealDuration.count()) + 150);
        QCOMPARE(bar->value(), 0);
    }

    // Deleting the last row of tank A while B exists: B becomes A and the page goes, once.
    void tankPageDeletesTheLastRow()
    {
        ChooseStepController *editor = _fx->openEditorOn(mapWithTanks());
        backend().on("PUT", QStringLiteral("/farm/api/v1/solutions/r1"), reply(200, QJsonObject{{QStringLiteral("id"), QStringLiteral("r1")}}));
        const StageModel stage = editor->techmap.value()->stages->at(1);
        // A copy from before the delete; the state afterwards is read from the store again.
        const QList<SolutionTankModel> tanks = editor->recipes().recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks;
        // Gives the tank page something to return to, and shows whether one page too many is
        // closed.
        _fx->pushPage(QStringLiteral("/below"));
        openTankDetailedPage(stage, QStringLiteral("r1"), tanks.at(0));
        widget_helpers::settle();
        QCOMPARE(_fx->navigator->currentRoute(), RouteName::tankDetailedPage);
        auto *page = ControllerRegistry::instance().find<TankDetailedPageController>();
        QVERIFY(page);
        // Counted with the tank page on top, so one page less means that it went exactly once.
        const qsizetype depth = _fx->navigator->stack().size();

        page->deleteItem(QStringLiteral("a1"));
        widget_helpers::settle();

        const QList<SolutionTankModel> left = editor->recipes().recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks;
        QCOMPARE(left.size(), 1);
        // The tank that is left keeps its id; only its letter moves up from B to A.
        QCOMPARE(left.first().id, QStringLiteral("tB"));
        QVERIFY(left.first().name.endsWith(QStringLiteral(" A")));
        QCOMPARE(_fx->navigator->stack().size(), depth - 1);
        QCOMPARE(_fx->navigator->currentRoute(), QStringLiteral("/below"));
        QVERIFY(_fx->waitFor([&] { return backend().requestsTo("PUT", QStringLiteral("/farm/api/v1/solutions/r1")).size() == 1; }));
    }

    // The tank page ends in the editor's red-tinted delete, not a black button; a tap asks
    // before anything is deleted.
    void tankPageEndsInTheRedTintedDelete()
    {
        ChooseStepController *editor = _fx->openEditorOn(mapWithTanks());
        const StageModel stage = editor->techmap.value()->stages->at(1);
        const QList<SolutionTankModel> tanks = editor->recipes().recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks;
        openTankDetailedPage(stage, QStringLiteral("r1"), tanks.at(0));
        widget_helpers::settle();
        // The same object name is looked up under two types: it has to be found as the tinted
        // container and not as a KitButton.
        auto *remove = _fx->host.findChild<BaseAlertContainer *>(QStringLiteral("deleteTankButton"));
        QVERIFY(remove && remove->isVisible());
        QVERIFY(!_fx->host.findChild<KitButton *>(QStringLiteral("deleteTankButton")));
        const QList<QLabel *> texts = remove->findChildren<QLabel *>();
        QVERIFY(std::any_of(texts.cbegin(), texts.cend(),
                            [](const QLabel *text) { return text->text() == translate(QStringLiteral("deleteTank")); }));
        QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
        QVERIFY(_fx->waitFor([this] { return _fx->host.findChild<QWidget *>(QStringLiteral("deleteTankDialog")); }));
        // The dialog is open but not confirmed, so the recipe must still have its tanks.
        QCOMPARE(editor->recipes().recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks.size(), tanks.size());
    }

    // The tank page reads its tank from the route when its controller starts: opened again
    // over itself on another tank, it gets a new controller that shows that tank, not the
    // first one.
    void aSecondTankPageShowsItsOwnTank()
    {
        ChooseStepController *editor = _fx->openEditorOn(mapWithTanks());
        const StageModel stage = editor->techmap.value()->stages->at(1);
        const QList<SolutionTankModel> tanks = editor->recipes().recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks;
        openTankDetailedPage(stage, QStringLiteral("r1"), tanks.at(0));
        widget_helpers::settle();
        // QPointer turns null when the controller is destroyed, so the check further down needs no
        // access to a deleted object.
        QPointer<TankDetailedPageController> first = ControllerRegistry::instance().find<TankDetailedPageController>();
        QCOMPARE(first->tank.value()->id, tanks.at(0).id);

        openTankDetailedPage(stage, QStringLiteral("r1"), tanks.at(1));
        widget_helpers::settle();
        const QStringList stack = _fx->navigator->stack();
        // Both pages are on the stack, although the first one's controller has been replaced.
        QCOMPARE(stack.count(RouteName::tankDetailedPage), 2);
        QVERIFY(first.isNull());
        // The registry has one controller for both pages under this type, and it must now be the
        // one for the second tank.
        QCOMPARE(ControllerRegistry::instance().find<TankDetailedPageController>()->tank.value()->id, tanks.at(1).id);
    }

    // The pictures of docs/screenshots/tech-maps: the recipes tab at both widths, the tank page.
    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::newRow("wide") << QSize(1280, 800) << "recipes-tab-1280x800";
        QTest::newRow("narrow") << QSize(500, 800) << "recipes-tab-500x800";
    }

    void screenshots()
    {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        // Checked before anything is built, so a normal run skips the slow part.
        if (qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            QSKIP("pictures only when ZELVANE_SCREENSHOT_DIR is set");
        _fx.reset();
        _fx = std::make_unique<TechMapsFixture>(size);
        _fx->backend.signIn(secret("access"), secret("refresh"));
        _fx->setSession(QStringLiteral("c9"));
        Preferences::setBool(ChooseStepController::guidesPreferenceKey, true);
        // The editor page takes its recipe card from this slot, which is shared by the whole
        // process; it is emptied again at the end of the test.
        TechmapEditorSlots::installed().recipeCard = [](ChooseStepController &editor, const StageModel &stage) -> QWidget * {
            return new StageRecipeCard(editor, stage);
        };
        const QJsonObject map = mapWithTanks();
        // Set before the page is opened, because the page loads its map from this path.
        backend().on("GET", mapPath(QStringLiteral("m1")), reply(200, map));
        _fx->navigator->toNamed(RouteName::chooseStepTechMapPage, _fx->arguments(QStringLiteral("m1")).toMap());
        auto *editor = ControllerRegistry::instance().find<ChooseStepController>();
        QVERIFY(_fx->waitFor([editor] { return editor->techmap.value().has_value(); }));
        _fx->advance(std::chrono::milliseconds(300));
        widget_helpers::settle();
        // The width decides which layout exists, so each is looked for and the missing one is
        // passed over; tab 2 is the recipes tab in both.
        if (auto *large = _fx->host.findChild<ChooseStepLargeLayout *>())
            large->setActiveTab(2);
        if (auto *narrow = _fx->host.findChild<ChooseStepMobileLayout *>()) {
            narrow->setActiveTab(2);
            widget_helpers::settle();
            // The recipe under the app bar, the map's header scrolled away.
            narrow->scrollView()->verticalScrollBar()->setValue(narrow->headerScrollExtent());
        }
        widget_helpers::settle();
        QTest::qWait(300);
        QVERIFY(!widget_helpers::grabPng(_fx->host, name).isEmpty());
        if (size.width() > 550) {
            // The tanks in view, the pointer on the first row of the second tank: its minus shows.
            if (auto *large = _fx->host.findChild<ChooseStepLargeLayout *>()) {
                // Scrolled to the end, where the tanks are.
                large->tabList(2)->verticalScrollBar()->setValue(large->tabList(2)->verticalScrollBar()->maximum());
                widget_helpers::settle();
            }
            // The second name cell, as in hoveredRowShowsTheMinus; the event is made by hand,
            // because no real pointer is over the window.
            if (auto *cell = _fx->host.findChildren<HoverDeleteNameCell *>().value(1)) {
                QEnterEvent enter(QPointF(20, 10), cell->mapToGlobal(QPointF(20, 10)), cell->mapToGlobal(QPointF(20, 10)));
                QApplication::sendEvent(cell, &enter);
                widget_helpers::settle();
                QVERIFY(!widget_helpers::grabPng(_fx->host, QStringLiteral("recipes-tab-hovered-1280x800")).isEmpty());
                // Takes the minus away again before the tank page is pictured.
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(cell, &leave);
                widget_helpers::settle();
            }
            const StageModel stage = editor->techmap.value()->stages->at(1);
            // Tank B, the one with two rows, makes the fuller picture.
            openTankDetailedPage(stage, QStringLiteral("r1"), editor->recipes().recipe(QStringLiteral("st2"), QStringLiteral("r1"))->tanks.at(1));
            widget_helpers::settle();
            QTest::qWait(400);
            QVERIFY(!widget_helpers::grabPng(_fx->host, QStringLiteral("tank-detail-1280x800")).isEmpty());
        }
        // Emptied so that tests running later in this process do not get the card from here.
        TechmapEditorSlots::installed().recipeCard = {};
    }

    // A name of blanks only counts as missing, and the title then ends in the row's number counted
    // from 1: index 2 gives " 3".
    void tankRowTitles()
    {
        QCOMPARE(TankDetailedPageController::rowTitle({QStringLiteral("i"), QStringLiteral("Urea"), 1.0}, 0), QStringLiteral("Urea"));
        QVERIFY(TankDetailedPageController::rowTitle({QStringLiteral("i"), QStringLiteral("  "), 1.0}, 2).endsWith(QStringLiteral(" 3")));
    }
};

ZELVANE_TEST_MAIN(RecipeViewsTest)

} // namespace recipe_views_test

#include "recipe_views_test.moc"
