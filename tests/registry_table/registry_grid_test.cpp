// The registry grid over a bound berry registry of 60 rows: what its cells, culture cells
// and footer show, an edit typed into a cell reaching the controller, and pictures at a
// wide and a narrow width.

#include "registry_table_fixture.h"
#include "temp_app_dir.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "household_registry/household_registry_table/household_registry_grid.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"
#include "household_registry/household_registry_table/resizable_editable_table.h"
#include "household_registry/household_registry_table/table_scrollbar.h"

#include "common/database/data_repository.h"
#include "common/domain/support/image_cache.h"
#include "common/pop_ups/dialog_frame.h"
#include "common/pop_ups/two_button_dialog.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/dropdowns/dropdown_keyboard_scope.h"
#include "localisation/language.h"
#include "platform/translations/translations.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/overlay/overlay_entry.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTest>

namespace registry_grid_test {

namespace {

// berryRegistry() gives no values for the age, the utilization, the density, the actual yield per
// m2 and the plan-fact percent. They are only named in the schema, so whatever their cells show is
// computed from the other columns.
const QStringList berryColumns{"berry_batch",          "berry_planting_date",        "berry_plantation_age_years",
                               "berry_production_area_m2", "berry_utilized_area_m2", "berry_production_area_utilization",
                               "berry_plant_count",    "berry_planting_density_per_m2", "berry_planned_total_yield_kg",
                               "berry_actual_total_yield_kg", "berry_actual_yield_per_m2", "berry_plan_fact_percent"};

// Every value follows from the row number, so a test can work out what to expect: row 0 has 800
// plants on 180 of 200 m2, row 3 has 800 + 3 * 3 = 809 plants. Asked for 59 rows, it also serves
// as the registry after one deletion, numbered 0 to 58 without a gap.
QJsonObject berryRegistry(int rows)
{
    QJsonArray fields;
    for (const QString &name : QStringList{"index", "sector_id", "sector_name", "section_ids", "staff"} + berryColumns)
        fields.append(QJsonObject{{"name", name}, {"type", "string"}});
    QJsonArray data;
    for (int i = 0; i < rows; ++i) {
        // Beds count from 1 and rows from 0, so row 0 is "S-24-01". The sector name runs in tens:
        // row 0 is "1.1" and row 59 is "6.10". Rows 0, 3, 6 and so on get two sections, the others
        // one.
        const int bed = i + 1;
        data.append(QJsonObject{{"index", i},
                                {"sector_id", QStringLiteral("s%1").arg(i)},
                                {"sector_name", QStringLiteral("%1.%2").arg(i / 10 + 1).arg(i % 10 + 1)},
                                {"section_ids", i % 3 == 0 ? QJsonArray{"sec-1", "sec-2"} : QJsonArray{"sec-1"}},
                                {"staff", QJsonArray{"u1"}},
                                {"berry_batch", QStringLiteral("S-24-%1").arg(bed, 2, 10, QLatin1Char('0'))},
                                {"berry_planting_date", QStringLiteral("2021-04-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))},
                                {"berry_production_area_m2", 200 + (i % 5) * 10},
                                {"berry_utilized_area_m2", 180 + (i % 4) * 5},
                                {"berry_plant_count", 800 + i * 3},
                                {"berry_planned_total_yield_kg", 1200 + i * 10},
                                {"berry_actual_total_yield_kg", 1100 + (i % 7) * 40}});
    }
    return QJsonObject{{"id", "r-berry"},
                       {"growing_area_id", "area-1"},
                       {"sector_type", "beds"},
                       {"table", QJsonObject{{"schema", QJsonObject{{"fields", fields}}}, {"data", data}}}};
}

// The point is in the widget's own coordinates and is rounded to a whole pixel. Settling
// afterwards lets the caller check the outcome right away.
void tapAt(QWidget *widget, QPointF point)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, point.toPoint());
    widget_helpers::settle();
}

// A tap where the user would make it: on whatever lies at that point of the window (an
// overlay's barrier included).
void tapWindowAt(QWidget &host, QPoint point)
{
    // childAt() gives the deepest child at the point, and null where only the host itself lies
    // there; then the host takes the tap. The point is mapped because tapAt() expects the target's
    // own coordinates.
    QWidget *target = host.childAt(point);
    if (!target)
        target = &host;
    tapAt(target, target->mapFrom(&host, point));
}

// The mouse resting at a point of the widget, no button held.
void hover(QWidget *widget, QPointF at)
{
    // Sent straight to the widget, so the result does not depend on where the real pointer of the
    // machine is.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    widget_helpers::settle();
}

// A press at `from`, a move to `to` with the button held, and the release there.
void drag(QWidget *widget, QPointF from, QPointF to)
{
    // Button and buttons differ on purpose. The press and the release name the left button as
    // their cause, while the move has no cause but lists it as held; without that the widget would
    // take the move for a hover. All three events go to the same widget, also when `to` lies
    // outside it. Nothing is settled here, so a caller sees the state straight after the release.
    QMouseEvent press(QEvent::MouseButtonPress, from, widget->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, widget->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Skips widgets that are hidden, such as one that is closed but not deleted yet, and returns null
// when none is left. A null QString as the name matches widgets of type T whatever they are
// called.
template<typename T>
T *shown(QWidget &host, const QString &name)
{
    for (T *widget : host.findChildren<T *>(name))
        if (widget->isVisibleTo(&host))
            return widget;
    return nullptr;
}

// Columns are looked up by key because their order is not the schema's: berryRegistry() names
// staff before the berry columns, yet the grid has it last. The result is -1 for a key without a
// column.
int columnOf(const HouseholdRegistryTablePageController &controller, const QString &key)
{
    const QList<TableColumnInfo> columns = controller.columns.value();
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).key == key)
            return c;
    return -1;
}

// Only names: HeldImageCache answers for both addresses itself, so no network is involved.
const QString redPicture = QStringLiteral("https://pictures.test/red.png");
const QString missingPicture = QStringLiteral("https://pictures.test/missing.png");

// Pictures that come when the test's clock lets them: the missing one fails after 50 ms,
// the red one arrives after 100 ms.
class HeldImageCache final : public ImageCache {
public:
    // Kept in order and with repeats, so that a second request for the same address would show up
    // in a comparison.
    QStringList asked;

    QCoro::Task<QImage> image(QString address) override
    {
        // Noted before the wait, so a request counts while its picture is still held back.
        asked.append(address);
        const std::chrono::milliseconds delay(address == redPicture ? 100 : 50);
        co_await Clock::instance().sleep(delay);
        // A null image is how this cache reports a failure; nothing is thrown.
        if (address != redPicture)
            co_return QImage();
        QImage red(8, 8, QImage::Format_ARGB32);
        red.fill(Qt::red);
        co_return red;
    }
    QCoro::Task<> removeFile(QString) override { co_return; }
};

// Counts the paints a widget gets.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

} // namespace

// The grid as the page of a navigator, so that its menus, dialogs and bubbles have an overlay.
struct GridPage {
    // The order of the members matters: the navigator is given the host and the routes, so it is
    // declared after them and destroyed before them. The grid is made by the navigator's page
    // callback, and the QPointer turns null if it is deleted.
    QWidget host;
    ControllerRegistry routes;
    Navigator navigator{&host, routes};
    QPointer<HouseholdRegistryGrid> grid;

    explicit GridPage(HouseholdRegistryTablePageController &controller)
    {
        // Without a transition the page stands in its place at once, and no test has to advance
        // the clock for it first.
        navigator.toPage({.name = "/",
                          .page = [&] { return (grid = new HouseholdRegistryGrid(controller)).data(); },
                          .transition = RouteTransition::None});
        widget_helpers::showOffscreen(host, QSize(1280, 800));
    }
};

// Every test starts from the 60 rows that init() binds to a new controller, and builds its own
// grid over them; the grid goes out of scope before cleanup() drops the session. Two kinds of time
// are at work. Delays such as rowSaveDelay, recalcDelay and the fades run on the session's clock
// and pass when a test advances it, while requests and replies come through the event loop and are
// waited for with qWaitFor. A save therefore needs both: advance, then wait.
class RegistryGridTest : public QObject {
    Q_OBJECT

    TempAppDir _appDir;
    std::unique_ptr<RegistryTableSession> _session;
    // Renewed by init() for each test and not to be used after cleanup(), when the session behind
    // it is gone.
    HouseholdRegistryTablePageController *_controller = nullptr;

private slots:
    void initTestCase()
    {
        // The result is dropped; the first use of DataRepository falls here instead of inside a
        // test.
        runTask(DataRepository::getColumnWidths(QStringLiteral("none")));
        // The column titles are translated texts.
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    void init()
    {
        _session = std::make_unique<RegistryTableSession>();
        // Supplies the names for the two section ids that berryRegistry() uses. It is installed
        // before the registry is bound, so the names are there from the first look at the cells.
        RegistryTableHooks::installed().sections = [] {
            return QList<RegistryTableHooks::Section>{{"sec-1", "Albion"}, {"sec-2", "Raspberry Polka"}};
        };
        _controller = _session->putController();
        // runTask() returns when the binding is done, so each test finds all 60 rows in place.
        runTask(_controller->bindRegistry(RegistryModel::fromJson(berryRegistry(60))));
    }

    void cleanup() { _session.reset(); }

    void showsCellsCultureAndFooter()
    {
        HouseholdRegistryGrid grid(*_controller);
        QVERIFY(widget_helpers::showOffscreen(grid, QSize(1280, 800)));
        ResizableEditableTable *table = grid.table();
        // 60 rows of data and one padding row after them, number 60, which holds the add-row
        // button.
        QCOMPARE(table->rowCount(), 61);
        for (const ResizableEditableTable::Column &column : table->columns())
            QVERIFY2(!column.title.contains(u'_'), qPrintable(column.title)); // a translated title, not its key
        QCOMPARE(table->cellDisplayText(0, columnOf(*_controller, "berry_batch")), QStringLiteral("S-24-01"));
        // Row 0 has two sections: the cell names the first and counts the rest. Row 1 has one and
        // gets no count.
        QCOMPARE(table->cellDisplayText(0, columnOf(*_controller, "section_ids")), QStringLiteral("Albion +1"));
        QCOMPARE(table->cellDisplayText(1, columnOf(*_controller, "section_ids")), QStringLiteral("Albion"));
        // Stored as 2021-04-01 and shown with the day first; the store keeps its own form.
        QCOMPARE(table->cellDisplayText(0, columnOf(*_controller, "berry_planting_date")), QStringLiteral("01.04.2021"));
        // Computed: 800 plants on 180 m2, occupancy 180 of 200 m2, age from the fake clock's year.
        QCOMPARE(table->cellDisplayText(0, columnOf(*_controller, "berry_planting_density_per_m2")), QStringLiteral("4.4"));
        // 180 / 200 is 90 percent and keeps its decimal. The density above is 800 / 180 = 4.44,
        // cut to one decimal.
        QCOMPARE(table->cellDisplayText(0, columnOf(*_controller, "berry_production_area_utilization")), QStringLiteral("90.0"));
        QCOMPARE(table->cellDisplayText(0, columnOf(*_controller, "berry_plantation_age_years")), QStringLiteral("3"));
        QCOMPARE(table->cellDisplayText(60, 0), QString()); // the padding row
        // A computed cell cannot be focused, so it cannot be typed into.
        QVERIFY(!_controller->canFocusCell(0, columnOf(*_controller, "berry_actual_yield_per_m2")));
        QVERIFY(!_controller->footerText("berry_planned_total_yield_kg").isEmpty());
        // A computed total's auto mark, 6 px in from its footer cell's right and bottom, has its hint.
        const auto hoverAt = [table](QPointF at) {
            hover(table, at);
            return table->shownHint();
        };
        // Row 0 is used only for the column's left and right edges. The footer runs along the
        // bottom of the table, so the heights below are counted from there.
        const QRectF occupancy = table->cellRect(0, columnOf(*_controller, "berry_production_area_utilization"));
        // The column has to lie within the table's width, or the hovers below would miss the
        // footer cell altogether.
        QVERIFY(occupancy.right() < table->width());
        // 13 px from the right and from the bottom falls on the mark, which begins 6 px in. The
        // next point, near the cell's left edge, misses it and must give no hint.
        QCOMPARE(hoverAt(QPointF(occupancy.right() - 13, table->height() - 13)), translate("auto_field_message"));
        QCOMPARE(hoverAt(QPointF(occupancy.left() + 20, table->height() - 20)), QString());

        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
            widget_helpers::grabPng(grid, QStringLiteral("registry-grid-berries-1280x800"));
            grid.resize(500, 800);
            widget_helpers::settle();
            // Focusing a cell opens its editor, so the narrow picture shows a cell being edited.
            QVERIFY(table->focusCell(2, columnOf(*_controller, "berry_plant_count")));
            widget_helpers::settle();
            widget_helpers::grabPng(grid, QStringLiteral("registry-grid-berries-editing-500x800"));
        }
    }

    // Scrolled to its end, the table shows its last row and its last column whole with the
    // add-column button beside it, and both bars stand at their ends, at both widths.
    void scrolledToItsEnd_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(500, 800);
    }

    void scrolledToItsEnd()
    {
        QFETCH(QSize, window);
        HouseholdRegistryGrid grid(*_controller);
        QVERIFY(widget_helpers::showOffscreen(grid, window));
        ResizableEditableTable *table = grid.table();
        // Both offsets go to their maximum in one call, and the maxima depend on the window, so
        // each width reaches its own end.
        table->setOffsets(table->maxHorizontalOffset(), table->maxVerticalOffset());
        widget_helpers::settle();
        for (TableScrollbar *bar : {table->horizontalBar(), table->verticalBar()}) {
            // A bar that is not needed would have nothing to scroll, and its offset would equal
            // its maximum without proving that it follows the table.
            QVERIFY(bar->geometry().isNeeded());
            QCOMPARE(bar->geometry().offset, bar->geometry().maxOffset());
        }
        const QRectF view = QRectF(table->rect());
        // The last row is the padding row, so the whole table including its add-row button has to
        // be reachable.
        const QRectF lastCell = table->cellRect(table->rowCount() - 1, int(table->columns().size()) - 1);
        // The cell is taken 1 px smaller on each side, so that a border or a fraction of a pixel
        // at the edge does not count as cut off.
        QVERIFY2(view.contains(lastCell.adjusted(1, 1, -1, -1)), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(lastCell.x()).arg(lastCell.y()).arg(lastCell.width()).arg(lastCell.height())));
        QVERIFY(view.contains(table->addColumnButtonRect()));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(grid, QStringLiteral("registry-grid-berries-end-%1x%2").arg(window.width()).arg(window.height()));
    }

    // The footer's first cell, 70 px wide, names the row in full in every language; a
    // computed total beside its auto mark is not cut either.
    void footerNamesTheRowInEveryLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en_US", "ru_RU", "es_ES", "pt_BR", "fr_FR", "id_ID"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }

    void footerNamesTheRowInEveryLanguage()
    {
        QFETCH(QString, locale);
        Translations::instance().setLocale(QLocale(locale));
        // The translations are shared by the whole process. QVERIFY and QCOMPARE return from the
        // function when they fail, and the guard still brings English back for the tests that
        // follow.
        const auto restore = qScopeGuard([] { Translations::instance().setLocale(QLocale(QStringLiteral("en_US"))); });
        HouseholdRegistryGrid grid(*_controller);
        QVERIFY(widget_helpers::showOffscreen(grid, QSize(1280, 800)));
        const QString word = translate(QStringLiteral("in_total"));
        // A key without a translation comes back as the key itself, so this fails for a language
        // that lacks the word.
        QVERIFY(word != QStringLiteral("in_total"));
        // footerShownText() gives the text as it is drawn, so a word cut to fit the cell would
        // differ from the full one.
        QCOMPARE(grid.table()->footerShownText(0), word);
        const int planned = columnOf(*_controller, "berry_planned_total_yield_kg");
        QCOMPARE(grid.table()->footerShownText(planned), _controller->footerText("berry_planned_total_yield_kg"));
    }

    void typingReachesTheController()
    {
        HouseholdRegistryGrid grid(*_controller);
        QVERIFY(widget_helpers::showOffscreen(grid, QSize(1280, 800)));
        ResizableEditableTable *table = grid.table();
        const int plants = columnOf(*_controller, "berry_plant_count");
        QVERIFY(table->focusCell(0, plants));
        // With the old 800 selected, the first key replaces it instead of adding to it.
        table->editor()->selectAll();
        QTest::keyClicks(table->editor(), "900");
        // The row has the new number while the cell is still being edited: typing alone passes it
        // on and marks the row dirty, with no need to leave the cell.
        QCOMPARE(_controller->rows().at(0)->value("berry_plant_count").toDouble(), 900.0);
        QCOMPARE(_controller->dirtyRows(), QList<int>{0});
        // The computed density follows after the recalculation delay.
        _session->clock().advance(HouseholdRegistryTablePageController::recalcDelay);
        // 900 plants / 180 m2 = 5, shown without a decimal, unlike the 4.4 before the edit.
        QCOMPARE(table->cellDisplayText(0, columnOf(*_controller, "berry_planting_density_per_m2")), QStringLiteral("5"));
        // A stored date opens as it is shown, a corrected year is stored once the cell is left,
        // and a date typed afresh is stored the same way; letters never reach a number cell.
        const int planted = columnOf(*_controller, "berry_planting_date");
        QVERIFY(table->focusCell(1, planted));
        QCOMPARE(table->editor()->text(), QStringLiteral("02.04.2021"));
        // Four steps back take the digits of the year away and leave the day and the month as they
        // are.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(table->editor(), Qt::Key_Backspace);
        QTest::keyClicks(table->editor(), "2022");
        QCOMPARE(table->editor()->text(), QStringLiteral("02.04.2022"));
        QTest::keyClick(table->editor(), Qt::Key_Return);
        QCOMPARE(_controller->rows().at(1)->value("berry_planting_date").toString(), QStringLiteral("2022-04-02"));
        // Row 0 is still listed beside row 1: the clock has passed the recalculation delay, but no
        // save has been answered.
        QCOMPARE(_controller->dirtyRows(), (QList<int>{0, 1}));
        QVERIFY(table->focusCell(2, planted));
        table->editor()->clear();
        QTest::keyClicks(table->editor(), "05032022");
        // Eight digits are typed and the points after the day and the month are put in by the
        // editor.
        QCOMPARE(table->editor()->text(), QStringLiteral("05.03.2022"));
        QTest::keyClick(table->editor(), Qt::Key_Return);
        QCOMPARE(_controller->rows().at(2)->value("berry_planting_date").toString(), QStringLiteral("2022-03-05"));
        QVERIFY(table->focusCell(3, plants));
        QTest::keyClicks(table->editor(), "ab");
        // Row 3 opens with 800 + 3 * 3 = 809, and the two letters leave no trace.
        QCOMPARE(table->editor()->text(), QStringLiteral("809"));
    }

    // Each editor keeps only what its column takes as it is typed; a paste that would lose a
    // letter or a sign of a number is refused whole, the cell keeping what it had.
    void editorsFilterWhatIsTyped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("pastedShown");
        // The same text is used twice, typed key by key and pasted whole. Typed, "12a,3" loses its
        // letter and its comma one at a time and ends as 123. Pasted, it would lose the letter as
        // well, so the paste is refused and the cleared cell stays empty.
        QTest::newRow("name: digits and points") << "sector_name" << "12a,3" << "123" << "123" << "";
        QTest::newRow("name: a sub-object number") << "sector_name" << "3.1 b" << "3.1" << "3.1" << "";
        QTest::newRow("name: blanks dropped") << "sector_name" << "3 .1" << "3.1" << "3.1" << "3.1";
        // A number cell shows the decimal comma as typed while the row stores 12.5. The x is
        // dropped from the typed text and makes the paste fail.
        QTest::newRow("number: no blanks or letters") << "berry_plant_count" << "1 2x,5" << "12,5" << "12.5" << "";
        // A blank between digits may go without changing the number, so this paste is taken: "1
        // 234,5" becomes "1234,5".
        QTest::newRow("number: a blank between thousands") << "berry_plant_count" << "1 234,5" << "1234,5" << "1234.5"
                                                           << "1234,5";
        QTest::newRow("text: anything") << "berry_batch" << "S-1 a,b" << "S-1 a,b" << "S-1 a,b" << "S-1 a,b";
    }

    void editorsFilterWhatIsTyped()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, pastedShown);
        HouseholdRegistryGrid grid(*_controller);
        QVERIFY(widget_helpers::showOffscreen(grid, QSize(1280, 800)));
        ResizableEditableTable *table = grid.table();
        QVERIFY(table->focusCell(1, columnOf(*_controller, key)));
        table->editor()->clear();
        QTest::keyClicks(table->editor(), typed);
        QCOMPARE(table->editor()->text(), shown);
        // Going through a variant to text lets one column of expected strings serve numbers and
        // texts alike: the number 12.5 compares as "12.5".
        QCOMPARE(_controller->rows().at(1)->value(key).toVariant().toString(), stored);
        // Emptied again before the paste, so that a refused one shows as an empty cell and cannot
        // be confused with the typed text.
        table->editor()->clear();
        // insert() puts the whole text in as a single change, the way a paste does, where
        // keyClicks() would send it character by character.
        table->editor()->insert(typed);
        QCOMPARE(table->editor()->text(), pastedShown);
    }

    // Odd numbers pasted over a number cell: refused whole when dropping a character would
    // leave another number, kept as typed otherwise; the row holds what the cell shows.
    void pastedNumberIsRefusedOrKept_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        // Without its letter 1e309 would read 1309, and 12 kg would read 12, so both leave the old
        // content. Nothing has to be dropped from -0 or 1,5, and they stay as they are.
        QTest::newRow("an exponent") << "" << "1e309" << "";
        QTest::newRow("NaN") << "5" << "NaN" << "5";
        QTest::newRow("a unit") << "3" << "12 kg" << "3";
        QTest::newRow("minus zero") << "" << "-0" << "-0";
        QTest::newRow("a decimal comma") << "" << "1,5" << "1,5";
    }

    void pastedNumberIsRefusedOrKept()
    {
        QFETCH(QString, old);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        HouseholdRegistryGrid grid(*_controller);
        QVERIFY(widget_helpers::showOffscreen(grid, QSize(1280, 800)));
        ResizableEditableTable *table = grid.table();
        const QString key = QStringLiteral("berry_plant_count");
        QVERIFY(table->focusCell(2, columnOf(*_controller, key)));
        table->editor()->selectAll();
        // An empty old value is reached by typing 0 over the row's own 806 and deleting it. Typing
        // nothing would leave the 806 in the cell.
        QTest::keyClicks(table->editor(), old.isEmpty() ? QStringLiteral("0") : old);
        if (old.isEmpty())
            QTest::keyClick(table->editor(), Qt::Key_Backspace);
        QCOMPARE(table->editor()->text(), old);
        // Taken after the old value has been typed, since typing already changes the row. What is
        // compared later is the effect of the paste alone.
        const QVariant before = _controller->rows().at(2)->value(key).toVariant();
        table->editor()->selectAll();
        table->editor()->insert(pasted);
        QCOMPARE(table->editor()->text(), shown);
        // An expected text equal to the old one marks the refused pastes; for these the row must
        // be as untouched as the cell.
        if (shown == old)
            QCOMPARE(_controller->rows().at(2)->value(key).toVariant(), before);
    }

    void anEmptyDateCellShowsItsMask()
    {
        HouseholdRegistryGrid grid(*_controller);
        QVERIFY(widget_helpers::showOffscreen(grid, QSize(1280, 800)));
        QVERIFY(grid.table()->focusCell(1, columnOf(*_controller, "berry_planting_date")));
        // Row 1 has a date, so the mask is not drawn yet. It is set as the placeholder and appears
        // once the text is deleted.
        QCOMPARE(grid.table()->editor()->placeholderText(), QStringLiteral("dd.mm.yyyy"));
    }

    // A date cell left however the user leaves it saves its row only when its date changed:
    // one left as it opened (or typed back to it) sends nothing.
    void aDateCellLeftUnchangedSendsNothing_data()
    {
        QTest::addColumn<QString>("leaving");
        QTest::addColumn<QString>("typed"); // empty: left as it opened
        QTest::addColumn<QString>("stored");
        // Four ways of leaving with three contents each make twelve cases. "Typed back" is the
        // telling one: the editor was cleared and filled again, yet the row ends with the date it
        // had.
        for (const char *leaving : {"tab", "enter", "click", "away"}) {
            QTest::addRow("%s, unchanged", leaving) << leaving << QString() << QStringLiteral("2021-04-02");
            QTest::addRow("%s, typed back", leaving) << leaving << QStringLiteral("02042021") << QStringLiteral("2021-04-02");
            QTest::addRow("%s, changed", leaving) << leaving << QStringLiteral("03052022") << QStringLiteral("2022-05-03");
        }
    }

    void aDateCellLeftUnchangedSendsNothing()
    {
        QFETCH(QString, leaving);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QString rowPath = QStringLiteral("/farm/api/v1/registries/r-berry/rows/1");
        // Answered for the unchanged cases too, so a request sent by mistake would be counted
        // rather than fail for want of a reply.
        _session->backend.backend.on("PUT", rowPath, FakeReply::json(200, berryRegistry(60)));
        QWidget host;
        // The grid shares its window with a plain line edit, which gives the "away" case a place
        // outside the table to take the focus. Both belong to the host and are deleted with it.
        auto *grid = new HouseholdRegistryGrid(*_controller, &host);
        auto *elsewhere = new QLineEdit(&host);
        grid->setGeometry(0, 40, 1280, 760);
        QVERIFY(widget_helpers::showOffscreen(host, QSize(1280, 800)));
        ResizableEditableTable *table = grid->table();
        const int planted = columnOf(*_controller, "berry_planting_date");
        QVERIFY(table->focusCell(1, planted));
        // Focus comes through the event loop. Leaving the cell means something only once the
        // editor really has it, above all in the "away" case.
        QTRY_VERIFY(table->editor()->hasFocus());
        QCOMPARE(table->editor()->text(), QStringLiteral("02.04.2021"));
        if (!typed.isEmpty()) {
            table->editor()->clear();
            QTest::keyClicks(table->editor(), typed);
        }
        if (leaving == u"tab")
            QTest::keyClick(table->editor(), Qt::Key_Tab);
        else if (leaving == u"enter")
            QTest::keyClick(table->editor(), Qt::Key_Return);
        else if (leaving == u"click")
            tapAt(table, table->cellRect(3, columnOf(*_controller, "berry_batch")).center());
        else
            elsewhere->setFocus(Qt::MouseFocusReason);
        widget_helpers::settle();
        // Tab, Return or a click may move on to another cell, or no cell may be focused at all.
        // Only staying in the same date cell would mean that it was not left.
        QVERIFY(!table->focusedCell() || table->focusedCell()->row != 1 || table->focusedCell()->column != planted);
        QCOMPARE(_controller->rows().at(1)->value("berry_planting_date").toString(), stored);
        const bool changed = stored != u"2021-04-02";
        QCOMPARE(_controller->dirtyRows(), changed ? QList<int>{1} : QList<int>{});
        // The delay passes in every case, so an unchanged row had its chance to send a request
        // before the count of 0 is checked.
        _session->clock().advance(HouseholdRegistryTablePageController::rowSaveDelay);
        // Only a changed row has a request to wait for. An unchanged one goes straight to
        // settling, after which the count must still be 0.
        if (changed)
            QVERIFY(QTest::qWaitFor([&] { return _session->backend.backend.requestsTo("PUT", rowPath).size() == 1; }, zelvane_tests::patientWaitMs));
        widget_helpers::settle();
        QCOMPARE(_session->backend.backend.requestsTo("PUT", rowPath).size(), changed ? 1 : 0);
    }

    // A dragged column shows its new width at once, and a grid built again over the same
    // table (Settings, then back) shows it too.
    void aResizedColumnKeepsItsWidthWhenTheGridIsBuiltAgain()
    {
        const int batch = columnOf(*_controller, "berry_batch");
        // Kept outside the inner scope, because the widths are compared again after the first grid
        // is destroyed.
        double before = 0;
        {
            HouseholdRegistryGrid grid(*_controller);
            QVERIFY(widget_helpers::showOffscreen(grid, QSize(1280, 800)));
            ResizableEditableTable *table = grid.table();
            before = table->columns().at(batch).width;
            // The column's right edge is its handle, and 1 px inside still takes hold of it.
            const QPointF handle(table->cellRect(0, batch).right() - 1, 30);
            drag(table, handle, handle + QPointF(60, 0));
            // Read without settling first: the new width has to be there as soon as the drag
            // returns.
            QCOMPARE(table->columns().at(batch).width, before + 60);
        }
        // The first grid is gone by now, so the width has to have reached the controller, from
        // which the second grid takes it.
        QCOMPARE(_controller->columns.value().at(batch).width, before + 60);
        HouseholdRegistryGrid again(*_controller);
        QCOMPARE(again.table()->columns().at(batch).width, before + 60);
        // Writing the width to the database waits for its own delay. Reading it back by area shows
        // that it is stored and not merely held by the controller.
        _session->clock().advance(HouseholdRegistryTablePageController::widthSaveDelay);
        widget_helpers::settle();
        QCOMPARE(runTask(DataRepository::getColumnWidths(RegistryTableSession::areaId)).value("berry_batch"), before + 60);
    }

    // The user types, pauses past the autosave (its request and its reply) and types on: the
    // cell keeps its focus, its caret and what was typed, and the row is saved again.
    void aTypedCellKeepsFocusCaretAndTextAcrossTheAutosave()
    {
        const QString rowPath = QStringLiteral("/farm/api/v1/registries/r-berry/rows/2");
        // The reply still carries "S-24-03" for row 2. A cell refilled from it would lose what the
        // user typed, and the checks after the save would notice.
        _session->backend.backend.on("PUT", rowPath, FakeReply::json(200, berryRegistry(60)));
        HouseholdRegistryGrid grid(*_controller);
        QVERIFY(widget_helpers::showOffscreen(grid, QSize(1280, 800)));
        ResizableEditableTable *table = grid.table();
        QLineEdit *editor = table->editor();
        QVERIFY(table->focusCell(2, columnOf(*_controller, "berry_batch")));
        QTRY_VERIFY(editor->hasFocus());
        editor->clear();
        QTest::keyClicks(editor, "Plot 7");
        QTest::keyClick(editor, Qt::Key_Home); // the arrows move between cells; Home stays in it
        const int caret = editor->cursorPosition();
        QCOMPARE(caret, 0);
        _session->clock().advance(HouseholdRegistryTablePageController::rowSaveDelay);
        QVERIFY(QTest::qWaitFor([&] { return _session->backend.backend.requestsTo("PUT", rowPath).size() == 1; }, zelvane_tests::patientWaitMs));
        // A sent request is not yet an answered one. The row leaves the dirty list when the reply
        // has been dealt with, which is the moment the cell could be disturbed.
        QVERIFY(QTest::qWaitFor([&] { return _controller->dirtyRows().isEmpty(); }, zelvane_tests::patientWaitMs));
        widget_helpers::settle();
        QVERIFY(editor->isVisible());
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->text(), QStringLiteral("Plot 7"));
        QCOMPARE(editor->cursorPosition(), caret);
        // Typed at the kept caret, position 0, this gives "My Plot 7". A caret thrown to the end
        // would give "Plot 7My ".
        QTest::keyClicks(editor, "My ");
        QCOMPARE(editor->text(), QStringLiteral("My Plot 7"));
        // The second typing has to make the row dirty again and start a new delay; a save that
        // took the row for finished would send nothing.
        _session->clock().advance(HouseholdRegistryTablePageController::rowSaveDelay);
        QVERIFY(QTest::qWaitFor([&] { return _session->backend.backend.requestsTo("PUT", rowPath).size() == 2; }, zelvane_tests::patientWaitMs));
        QCOMPARE(_session->backend.backend.requestsTo("PUT", rowPath).last().json()["row"]["berry_batch"].toString(),
                 QStringLiteral("My Plot 7"));
        QVERIFY(editor->hasFocus());
    }

    // The deletion dialog loads until the deletion and the reading of the renumbered rows have
    // their answers. When that reading fails, the next deletion or edit reads the rows again
    // and goes by the new numbers, or the user is told that it did not go.
    void deletionsAndEditsAfterAFailedReading_data()
    {
        QTest::addColumn<bool>("nextIsDeletion");
        QTest::addColumn<bool>("readingAnswers");
        QTest::newRow("next deletion, the rows are read") << true << true;
        QTest::newRow("next deletion, the rows cannot be read") << true << false;
        QTest::newRow("next edit, the rows are read") << false << true;
        QTest::newRow("next edit, the rows cannot be read") << false << false;
    }

    void deletionsAndEditsAfterAFailedReading()
    {
        QFETCH(bool, nextIsDeletion);
        QFETCH(bool, readingAnswers);
        FakeBackend &backend = _session->backend.backend;
        const QString deletePath = QStringLiteral("/farm/api/v1/registries/r-berry/rows/");
        const QString registryPath = QStringLiteral("/farm/api/v1/growing-areas/area-1/registry");
        const QString rowPath = QStringLiteral("/farm/api/v1/registries/r-berry/rows/4");
        // The first deletion is answered after 300 ms, long enough to find the dialog loading. The
        // second is answered at once.
        backend.on("DELETE", deletePath,
                   QList<FakeReply>{FakeReply::empty(204).delayed(std::chrono::milliseconds(300)), FakeReply::empty(204)});
        const FakeReply renumbered = FakeReply::json(200, QJsonObject{{"registry", berryRegistry(59)}});
        // The replies are handed out in order: the first reading fails in all four cases, and the
        // second decides which branch is tested.
        backend.on("GET", registryPath,
                   QList<FakeReply>{FakeReply::json(500, QJsonObject()), readingAnswers ? renumbered : FakeReply::json(500, QJsonObject())});
        backend.on("PUT", rowPath, FakeReply::json(200, berryRegistry(59)));
        GridPage page(*_controller);
        ResizableEditableTable *table = page.grid->table();
        // Opens the dialog from the row's delete slot, 5 px from the table's left edge, and
        // confirms it. The result is null when no dialog came up, so callers verify it.
        const auto confirmDeletionOf = [&](int row) {
            tapAt(table, QPointF(5, table->cellRect(row, 0).center().y()));
            OverlayEntry *entry = page.grid->deleteDialog();
            auto *dialog = entry ? entry->content()->findChild<TwoButtonDialog *>() : nullptr;
            // findChild() looks at descendants only, so the case in which the overlay's content is
            // itself the dialog is tried separately.
            if (!dialog && entry)
                dialog = qobject_cast<TwoButtonDialog *>(entry->content());
            if (dialog)
                tapAt(dialog->confirmButton(), QPointF(dialog->confirmButton()->rect().center()));
            return dialog;
        };

        // The overlay may delete the dialog when it closes; the QPointer then turns null instead
        // of dangling.
        QPointer<TwoButtonDialog> first = confirmDeletionOf(2);
        QVERIFY(first);
        // The deletion's reply is still on its way, so the dialog has to be open and loading.
        // Closing on the tap would hide a failure from the user.
        QVERIFY(first->isLoading());
        QVERIFY(!page.grid->deleteDialog()->isClosed());
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR") && nextIsDeletion && readingAnswers)
            widget_helpers::grabPng(page.host, QStringLiteral("registry-delete-dialog-loading-1280x800"));
        // The reading is requested after the deletion's answer, so its request also shows that the
        // deletion went through.
        QVERIFY(QTest::qWaitFor([&] { return backend.requestsTo("GET", registryPath).size() == 1; }, zelvane_tests::patientWaitMs));
        // The reading's failure ends the deletion once its reply came (a busy machine's moment later).
        QVERIFY(QTest::qWaitFor([&] { return !_controller->isDeletingRow.value(); }, zelvane_tests::patientWaitMs));
        widget_helpers::settle();
        _session->clock().advance(std::chrono::seconds(1)); // the dialog's fade
        widget_helpers::settle();
        // An entry may be gone already or still exist marked as closed; both count as closed.
        QVERIFY(!page.grid->deleteDialog() || page.grid->deleteDialog()->isClosed());
        // The row goes out by its number in a list, even when it is a single one.
        QCOMPARE(backend.requestsTo("DELETE", deletePath).first().json(), QJsonValue(QJsonObject{{"indices", QJsonArray{2}}}));
        _session->clock().advance(std::chrono::seconds(2)); // the overlays fade
        widget_helpers::settle();

        if (nextIsDeletion) {
            QVERIFY(confirmDeletionOf(2));
            QVERIFY(QTest::qWaitFor([&] { return !_controller->isDeletingRow.value(); }, zelvane_tests::patientWaitMs));
            widget_helpers::settle();
            // One reading has failed already, and the next deletion begins with another. If that
            // one answers, the deletion is sent and followed by a third reading; if it fails,
            // nothing more is sent and the count stays at 2.
            QCOMPARE(backend.requestsTo("GET", registryPath).size(), readingAnswers ? 3 : 2);
            if (readingAnswers) {
                QCOMPARE(backend.requestsTo("DELETE", deletePath).size(), 2);
                // The row goes out under its number in the renumbered registry, where the row in
                // third place is 2.
                QCOMPARE(backend.requestsTo("DELETE", deletePath).last().json(),
                         QJsonValue(QJsonObject{{"indices", QJsonArray{2}}}));
            } else {
                // Still the first deletion alone: with the numbers unknown, a second request could
                // delete another row than the one tapped.
                QCOMPARE(backend.requestsTo("DELETE", deletePath).size(), 1);
                QCOMPARE(visibleResultOverlays(page.host), 1);
            }
            // Whether the deletion went or not, the dialog must not stay open and loading.
            _session->clock().advance(std::chrono::seconds(1));
            widget_helpers::settle();
            QVERIFY(!page.grid->deleteDialog() || page.grid->deleteDialog()->isClosed());
            return;
        }
        QVERIFY(table->focusCell(4, columnOf(*_controller, "berry_batch")));
        // Lands behind the existing text, so the edit can be recognised later by the last
        // character.
        QTest::keyClicks(table->editor(), "!");
        _session->clock().advance(HouseholdRegistryTablePageController::rowSaveDelay);
        // The save reads the rows before it sends anything, since the row's number in its path may
        // be out of date.
        QVERIFY(QTest::qWaitFor([&] { return backend.requestsTo("GET", registryPath).size() == 2; }, zelvane_tests::patientWaitMs));
        widget_helpers::settle();
        if (readingAnswers) {
            // Bound again with the new numbers, the edit carried over to its row.
            QVERIFY(QTest::qWaitFor([&] { return _controller->rows().at(4)->value("index").toInt() == 4; }, zelvane_tests::patientWaitMs));
            widget_helpers::settle();
            // The edit carried over is saved after a delay of its own, so the clock has to pass
            // rowSaveDelay a second time before the PUT appears.
            _session->clock().advance(HouseholdRegistryTablePageController::rowSaveDelay);
            QVERIFY(QTest::qWaitFor([&] { return backend.requestsTo("PUT", rowPath).size() == 1; }, zelvane_tests::patientWaitMs));
            QVERIFY(backend.requestsTo("PUT", rowPath).first().json()["row"]["berry_batch"].toString().endsWith(u'!'));
        } else {
            QVERIFY(QTest::qWaitFor([&] { return _controller->isRowMarkedNotSaved(4); }, zelvane_tests::patientWaitMs));
            widget_helpers::settle();
            // The user is told once, and the text stays in the cell, so a failed save loses no
            // typing.
            QCOMPARE(visibleResultOverlays(page.host), 1);
            QVERIFY(_controller->cellText(4, "berry_batch").endsWith(u'!'));
            // The mark explains itself on a hover and also serves as the button for trying again.
            const QPointF mark = table->rowMarkRect(4).center();
            hover(table, mark);
            QCOMPARE(table->shownHint(), translate("registry_row_not_saved"));
            if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
                widget_helpers::grabPng(page.host, QStringLiteral("registry-row-not-saved-1280x800"));
                page.host.resize(520, 800);
                widget_helpers::settle();
                // The rectangle is asked for again because the resize may have moved the mark.
                hover(table, table->rowMarkRect(4).center());
                widget_helpers::grabPng(page.host, QStringLiteral("registry-row-not-saved-520x800"));
            }
            // Trying again reads the rows again.
            tapAt(table, mark);
            QVERIFY(QTest::qWaitFor([&] { return backend.requestsTo("GET", registryPath).size() == 3; }, zelvane_tests::patientWaitMs));
        }
    }

    // The section menu is never narrower than the culture cell it opens from, also when the
    // column is dragged wider than the menu's usual width.
    void sectionMenuIsAtLeastAsWideAsItsCell_data()
    {
        QTest::addColumn<double>("columnWidth");
        // One width below the menu's usual 300 px and the widest a column can have, so both sides
        // of the rule are met.
        QTest::newRow("usual column") << 160.0;
        QTest::newRow("widest column") << ResizableEditableTable::maxColumnWidth;
    }
    void sectionMenuIsAtLeastAsWideAsItsCell()
    {
        QFETCH(double, columnWidth);
        GridPage page(*_controller);
        ResizableEditableTable *table = page.grid->table();
        const int culture = columnOf(*_controller, "section_ids");
        // The width goes through the controller and not through a drag; the grid has to follow it
        // before the cell is measured.
        _controller->resizeColumn(culture, columnWidth);
        widget_helpers::settle();
        const QRectF cell = table->cellRect(1, culture);
        QCOMPARE(cell.width(), columnWidth);
        tapAt(table, cell.center());
        QVERIFY(_controller->isSectionPickerOpen.value());
        // The menu is found by its type alone, as the null name matches any.
        auto *menu = shown<DropdownKeyboardScope>(page.host, QString());
        QVERIFY(menu);
        // A column of 160 px leaves the menu at 300, and a column wider than 300 sets the menu's
        // width itself.
        QCOMPARE(menu->width(), std::max(300, int(columnWidth)));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR") && columnWidth > 300)
            widget_helpers::grabPng(page.host, QStringLiteral("registry-section-menu-wide-column-1280x800"));
        tapWindowAt(page.host, QPoint(5, 5)); // outside the menu
        QVERIFY(!_controller->isSectionPickerOpen.value());
    }

    // The cells that are picked rather than typed, on a page of a navigator (their menus and
    // dialogs are overlays).
    void pickedCellsOpenTheirPickers()
    {
        GridPage page(*_controller);
        QWidget &host = page.host;
        HouseholdRegistryGrid *grid = page.grid;
        // Counts the taps that reach the callback, so the check near the end shows one call for
        // one tap.
        int addColumn = 0;
        grid->setOnAddColumn([&] { ++addColumn; });
        ResizableEditableTable *table = grid->table();
        const int culture = columnOf(*_controller, "section_ids");
        const int staff = columnOf(*_controller, "staff");

        // A row without sections: its other cells are locked, and a pick elsewhere offers the copy.
        _controller->rows().at(5)->insert("section_ids", QJsonArray());
        // Writing through rows() changes the controller's own row directly, with no edit and no
        // save involved, and the lock follows at once. Row 5 is emptied for this; it came with one
        // section.
        QVERIFY(!_controller->canFocusCell(5, columnOf(*_controller, "berry_plant_count")));
        tapAt(table, table->cellRect(1, culture).center());
        QVERIFY(_controller->isSectionPickerOpen.value());
        tapWindowAt(host, QPoint(5, 5)); // outside the menu
        QVERIFY(!_controller->isSectionPickerOpen.value());
        // The hint belongs to row 1, whose picker was just closed, not to row 5, which lacks the
        // sections.
        QCOMPARE(_controller->cultureDuplicateHintRow.value(), std::optional<int>(1));
        QVERIFY(grid->duplicateBubble());
        auto *bubble = shown<QWidget>(host, "RegistryDuplicateBubble");
        QVERIFY(bubble);
        tapAt(bubble, QPointF(bubble->rect().center()));
        // Row 1 has sec-1 alone, so that is what the copy brings to row 5. Using the offer also
        // ends it: the hint's row is cleared and the bubble goes.
        QCOMPARE(_controller->rowSectionIds(5), QStringList{"sec-1"});
        QVERIFY(!_controller->cultureDuplicateHintRow.value());
        QVERIFY(!shown<QWidget>(host, "RegistryDuplicateBubble"));

        // The staff cell draws the people it names, looked up once each, with their names as its
        // hint; a tap opens the picker of the company's staff.
        RegistryTableHooks::installed().fetchUser = [](QString id) -> QCoro::Task<std::optional<AdditionalUserDataShort>> {
            // u5 comes back without a name, to show that such a person still takes a line in the
            // hint, as a dash.
            co_return AdditionalUserDataShort{.id = id, .name = id == "u5" ? std::nullopt : std::optional<QString>("Person " + id),
                                              .avatarUrl = {}};
        };
        _controller->rows().at(0)->insert("staff", QJsonArray{"u1", "u2", "u3", "u4", "u5"});
        table->setOffsets(table->maxHorizontalOffset(), 0); // staff is the last column
        widget_helpers::settle();
        const QRectF staffCell = table->cellRect(0, staff);
        // 24 px in from the cell's left edge is over the avatars, not over the empty rest of the
        // cell.
        const QPointF overAvatars(staffCell.left() + 24, staffCell.center().y());
        hover(table, overAvatars);
        QCOMPARE(table->shownHint(), QStringLiteral("Person u1\nPerson u2\nPerson u3\nPerson u4\n—"));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(host, QStringLiteral("registry-staff-avatars-1280x800"));
        tapAt(table, table->cellRect(0, staff).center());
        QVERIFY(_controller->isStaffPickerOpen.value());
        QVERIFY(shown<QWidget>(host, "RegistryStaffPicker"));
        // Closes the picker as a dialog route. The second on the clock lets its fade end before
        // the controller's flag is checked.
        DialogFrame::closeTopmostRoute();
        _session->clock().advance(std::chrono::seconds(1));
        widget_helpers::settle();
        QVERIFY(!_controller->isStaffPickerOpen.value());

        // The trailing add-column button and, in the first empty row, the add-row button.
        table->setOffsets(table->maxHorizontalOffset(), table->maxVerticalOffset());
        widget_helpers::settle();
        tapAt(table, table->addColumnButtonRect().center());
        QCOMPARE(addColumn, 1);
        // Row 59 is the last one with data and has a delete slot at its left; row 60 below it is
        // the padding row.
        const QPointF overDelete(5, table->cellRect(59, 0).center().y());
        hover(table, overDelete);
        QCOMPARE(table->shownHint(), translate("delete_subobject_title"));
        // 20 px in and 18 px down from the cell's corner is on the add-row button.
        // buttonsAnswerWhereTheyAreDrawn() covers a tap beside it.
        tapAt(table, table->cellRect(60, 0).topLeft() + QPointF(20, 18));
        QVERIFY(shown<QWidget>(host, "AddSubObjectDialog"));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(host, QStringLiteral("registry-add-rows-dialog-1280x800"));
    }

    // The add buttons answer where they are drawn, and the pointer and the hints follow the
    // same boxes: an empty staff cell's button has its hint, the first empty row's name cell
    // asks for rows only on its button, and the delete slot, the add-column button and the
    // cell buttons show a pointing hand.
    void buttonsAnswerWhereTheyAreDrawn_data()
    {
        QTest::addColumn<QString>("what");
        // Each case gets its own page and controller, so scrolling or an opened dialog in one does
        // not carry over to the next.
        QTest::newRow("an empty staff cell's button") << "staff";
        QTest::newRow("beside the first empty row's button") << "beside";
        QTest::newRow("on the first empty row's button") << "on";
        QTest::newRow("a data row's delete slot") << "delete";
        QTest::newRow("the add-column button") << "addColumn";
    }

    void buttonsAnswerWhereTheyAreDrawn()
    {
        QFETCH(QString, what);
        GridPage page(*_controller);
        ResizableEditableTable *table = page.grid->table();
        const int staff = columnOf(*_controller, "staff");
        // Points are counted from the cell's corner, which is asked for at each call, so they
        // still fit after the table has been scrolled.
        const auto inCell = [table](int row, int column, QPointF at) { return table->cellRect(row, column).topLeft() + at; };
        if (what == "staff") {
            // Without people the cell draws its add button in place of the avatars. The row is
            // changed directly, before the scroll to the last column.
            _controller->rows().at(0)->insert("staff", QJsonArray());
            table->setOffsets(table->maxHorizontalOffset(), 0);
            widget_helpers::settle();
            // The button begins 14 px in, and 9 px more are well inside it. The point at 60 px
            // further down is past the button but in the same cell, so it must give neither hint
            // nor hand.
            const QPointF button = inCell(0, staff, QPointF(14 + 9, 18));
            hover(table, button);
            QCOMPARE(table->shownHint(), translate("add_employee"));
            QCOMPARE(table->cursorAt(button), Qt::PointingHandCursor);
            // cursorAt() tells which pointer belongs to a point, while cursor() is the one the
            // hover has really set. Both are checked, as one could be right without the other.
            QCOMPARE(table->cursor().shape(), Qt::PointingHandCursor);
            const QPointF beside = inCell(0, staff, QPointF(60, 18));
            hover(table, beside);
            QCOMPARE(table->shownHint(), QString());
            QCOMPARE(table->cursorAt(beside), Qt::ArrowCursor);
        } else if (what == "beside" || what == "on") {
            table->setOffsets(0, table->maxVerticalOffset());
            widget_helpers::settle();
            // Both points are in the same name cell of the padding row, one on the button and one
            // 50 px in, beside it.
            const QPointF at = inCell(60, 0, what == "on" ? QPointF(14 + 9, 18) : QPointF(50, 18));
            QCOMPARE(table->cursorAt(at), what == "on" ? Qt::PointingHandCursor : Qt::ArrowCursor);
            tapAt(table, at);
            // A tap beside the button has to open nothing; a cell that answered over its whole
            // area would fail "beside".
            QCOMPARE(shown<QWidget>(page.host, "AddSubObjectDialog") != nullptr, what == "on");
        } else if (what == "delete") {
            table->setOffsets(0, table->maxVerticalOffset());
            widget_helpers::settle();
            QCOMPARE(table->cursorAt(QPointF(5, table->cellRect(59, 0).center().y())), Qt::PointingHandCursor);
            QCOMPARE(table->cursorAt(QPointF(5, table->cellRect(60, 0).center().y())), Qt::ArrowCursor); // no data
        } else {
            table->setOffsets(table->maxHorizontalOffset(), 0);
            widget_helpers::settle();
            QCOMPARE(table->cursorAt(table->addColumnButtonRect().center()), Qt::PointingHandCursor);
        }
    }

    // A staff avatar draws the person's initial until their picture is here, then the
    // picture; the grid repaints when a picture arrives, not when one fails, and a failed or
    // refused address keeps the initial without being asked for again.
    void staffAvatarsDrawTheirPictureOnceItArrives()
    {
        auto owned = std::make_unique<HeldImageCache>();
        // install() takes the cache over. The plain pointer is kept to read `asked` and holds
        // until the guard below takes the cache out.
        HeldImageCache *cache = owned.get();
        ImageCache::install(std::move(owned));
        // Declared before the grid, so the grid is destroyed first and the cache is still
        // installed while it goes.
        const auto uninstall = qScopeGuard([] { ImageCache::install(nullptr); });
        RegistryTableHooks::installed().fetchUser = [](QString id) -> QCoro::Task<std::optional<AdditionalUserDataShort>> {
            // u1 gets the picture that arrives, u2 the one that fails, and u3 an address that is
            // no web address and is refused before any request.
            const QString address = id == "u1" ? redPicture : id == "u2" ? missingPicture : QStringLiteral("file:///etc/hosts");
            co_return AdditionalUserDataShort{.id = id, .name = "Person " + id, .avatarUrl = address};
        };
        _controller->rows().at(0)->insert("staff", QJsonArray{"u1", "u2", "u3"});
        HouseholdRegistryGrid grid(*_controller);
        QVERIFY(widget_helpers::showOffscreen(grid, QSize(1280, 800)));
        ResizableEditableTable *table = grid.table();
        table->setOffsets(table->maxHorizontalOffset(), 0);
        widget_helpers::settle();
        const QRectF cell = table->cellRect(0, columnOf(*_controller, "staff"));
        // Left of the avatar's centre: clear of the initial and of the next avatar over it.
        const auto avatarPixel = [&](int avatar) {
            // The first avatar starts 14 px in and each next one 15 px later; 4 px more reach into
            // it. Avatar 1 is therefore read 14 + 15 + 4 = 33 px from the cell's left edge.
            return table->grab().toImage().pixelColor(QPoint(int(cell.left()) + 14 + avatar * 15 + 4, int(cell.center().y())));
        };
        const QColor red(Qt::red);
        const QList<QColor> initials{avatarPixel(0), avatarPixel(1), avatarPixel(2)};
        // Neither red nor white: no picture is drawn yet, and the point lies on the avatar and not
        // on the bare cell.
        for (const QColor &colour : initials)
            QVERIFY(colour != red && colour != QColor(Qt::white));
        // Two requests for three people: the file address of u3 does not reach the cache.
        QCOMPARE(cache->asked, (QStringList{redPicture, missingPicture}));

        PaintCounter counter;
        table->installEventFilter(&counter);
        widget_helpers::settle();
        // Zeroed after settling, so paints left from the scrolling do not count. grab() paints the
        // table too, so no pixel is read until the counting is over.
        counter.paints = 0;
        _session->clock().advance(std::chrono::milliseconds(50)); // the missing picture fails
        widget_helpers::settle();
        // The avatar looks the same after a failure, so a repaint would be wasted.
        QCOMPARE(counter.paints, 0);
        // The waits of 50 and 100 ms began together. The first step ended only the shorter one,
        // and this one brings the clock to 100.
        _session->clock().advance(std::chrono::milliseconds(50)); // the red one arrives
        widget_helpers::settle();
        QVERIFY(counter.paints > 0);
        table->removeEventFilter(&counter);

        QCOMPARE(avatarPixel(0), red);
        // Compared with the colour read before, because the initial has to stay as it was and not
        // merely be something other than red.
        QCOMPARE(avatarPixel(1), initials.at(1));
        QCOMPARE(avatarPixel(2), initials.at(2));
        // The table has been painted again since the failure, and the list is still the same two
        // addresses: painting does not ask again for a picture that failed.
        QCOMPARE(cache->asked, (QStringList{redPicture, missingPicture}));
    }

    void cultureGuideShowsOnlyOnTheRegistryTab()
    {
        GridPage page(*_controller);
        // The hook reads this variable by reference, so the test switches the tab by writing to
        // it.
        bool tabShown = false;
        RegistryTableHooks::installed().isRegistryTabShown = [&] { return tabShown; };
        page.grid->showCultureGuide();
        // Three seconds are far more than the 50 ms that are enough below, so a guide that is
        // absent now was held back and is not just late.
        _session->clock().advance(std::chrono::seconds(3));
        widget_helpers::settle();
        QVERIFY(!page.grid->cultureGuide());

        tabShown = true;
        page.grid->showCultureGuide();
        _session->clock().advance(std::chrono::milliseconds(50));
        // After its delay on the clock the guide still needs the event loop to come up, hence the
        // wait.
        QVERIFY(QTest::qWaitFor([&] { return page.grid->cultureGuide() != nullptr; }, zelvane_tests::patientWaitMs));
        widget_helpers::settle();
        auto *guide = shown<QWidget>(page.host, "RegistryInlineGuide");
        QVERIFY(guide);
        // Under the first culture cell, 36 px in and 6 px below it.
        const int culture = columnOf(*_controller, "section_ids");
        const QRect cell = page.grid->table()->cellRect(0, culture).toRect();
        // The guide and the table have different parents, so both corners are brought to the
        // host's coordinates before they are compared.
        QCOMPARE(guide->mapTo(&page.host, QPoint(0, 0)),
                 page.grid->table()->mapTo(&page.host, cell.bottomLeft() + QPoint(36, 6)));
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(page.host, QStringLiteral("registry-culture-guide-1280x800"));
        tapWindowAt(page.host, QPoint(600, 700)); // any tap closes it
        _session->clock().advance(std::chrono::seconds(1)); // the layer's fade
        widget_helpers::settle();
        // After the fade the grid may have let go of the entry or still hold it marked as closed.
        QVERIFY(page.grid->cultureGuide() == nullptr || page.grid->cultureGuide()->isClosed());
    }

    // The guide belongs to the grid that opened it: when the window narrows it moves with its
    // cell, and when the grid goes (another tab, another layout) the guide goes too.
    void theGuideGoesWithItsGrid()
    {
        GridPage page(*_controller);
        RegistryTableHooks::installed().isRegistryTabShown = [] { return true; };
        // The call reports whether the guide is going to show. The guide itself comes a little
        // later.
        QVERIFY(page.grid->showCultureGuide());
        _session->clock().advance(std::chrono::milliseconds(50));
        QVERIFY(QTest::qWaitFor([&] { return page.grid->cultureGuide() != nullptr; }, zelvane_tests::patientWaitMs));
        const int culture = columnOf(*_controller, "section_ids");
        // The cell and the guide are looked up at every call, so the same check serves before and
        // after the resize.
        const auto guideSitsUnderItsCell = [&] {
            const QRect cell = page.grid->table()->cellRect(0, culture).toRect();
            const QWidget *guide = page.grid->cultureGuide()->content();
            return guide->mapTo(&page.host, QPoint(0, 0))
                   == page.grid->table()->mapTo(&page.host, cell.bottomLeft() + QPoint(36, 6));
        };
        QVERIFY(guideSitsUnderItsCell());

        page.host.resize(520, 800);
        widget_helpers::settle();
        // Gives the clock as much time as a fade takes, so a guide that the resize had begun to
        // close would be gone by the check.
        _session->clock().advance(std::chrono::seconds(1));
        widget_helpers::settle();
        QVERIFY(page.grid->cultureGuide() && !page.grid->cultureGuide()->isClosed());
        QVERIFY(guideSitsUnderItsCell());
        if (!qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR"))
            widget_helpers::grabPng(page.host, QStringLiteral("registry-culture-guide-520x800"));

        // Taken before the grid is hidden, because afterwards the grid no longer gives its guide
        // out. The QPointer allows for the entry being deleted.
        QPointer<OverlayEntry> guide = page.grid->cultureGuide();
        // Hiding stands for the change of tab or layout. The grid object lives on, so it can still
        // be asked for its guide below.
        page.grid->hide();
        _session->clock().advance(std::chrono::seconds(1)); // the layer's fade
        widget_helpers::settle();
        // Both sides are checked: the overlay is closed, so nothing is left floating over another
        // tab, and the grid no longer refers to it.
        QVERIFY(!guide || guide->isClosed());
        QVERIFY(!page.grid->cultureGuide());
    }
};

ZELVANE_TEST_MAIN(RegistryGridTest)

} // namespace registry_grid_test

#include "registry_grid_test.moc"
