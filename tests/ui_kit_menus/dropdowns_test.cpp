/*
 * Checks the single and multiple choice dropdowns and the wheel picker: where they open, which
 * taps and keys close them, and in which order their callbacks run. MenuPage puts an anchor and a
 * button on a kit page and collects the callbacks in one log, so an order of events is tested by
 * comparing a list. Placement is tested first as plain arithmetic through DropdownMenu::layoutFor
 * and then on a menu that is really open, with the same expected numbers.
 */
#include "test_main.h"

#include "../ui_kit/kit_fixture.h"

#include "common/widgets/buttons/labelled_buttons.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/dropdowns/cupertino_picker_dialog.h"
#include "common/widgets/dropdowns/custom_dropdown.h"
#include "common/widgets/dropdowns/dropdown_keyboard_scope.h"
#include "common/widgets/dropdowns/dropdown_row.h"
#include "common/widgets/dropdowns/wheel_picker.h"
#include "common/widgets/wrappers/enter_submit_scope.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace dropdowns_test {

namespace {

// A page with a field at a given place that opens the menus, and a button that notes taps.
struct MenuPage {
    QStringList log; // outlives the fixture, whose layers may still report closing
    KitFixture f;
    QWidget *anchor;
    QPushButton *button;

    // Closes what is still open while the members are alive, since the callbacks of a closing menu
    // write to the log. Settling then lets any work queued by the closing run before the fixture
    // goes.
    ~MenuPage()
    {
        while (f.overlay().closeTopmost()) {
        }
        widget_helpers::settle();
    }

    explicit MenuPage(QRect anchorRect = QRect(600, 100, 320, 44))
    {
        anchor = new QWidget(f.page);
        anchor->setGeometry(anchorRect);
        button = new QPushButton("page", f.page);
        // Covers x 20 to 120 and y 700 to 740, clear of the menus opened by the default anchor.
        // The taps at (60, 720) below aim at it.
        button->setGeometry(20, 700, 100, 40);
        QObject::connect(button, &QPushButton::clicked, [this] { log << "page"; });
        // Lies beneath the menus as a trap: an Enter key that got past an open menu would leave
        // "page submit" in the log.
        new EnterSubmitScope(f.page, [this] { log << "page submit"; });
        anchor->show();
        button->show();
        widget_helpers::settle();
    }

    // The items are their own indices, so "selected 2" in the log means the third row. A selected
    // value of -1 matches no row. Returns null when no menu was shown.
    OverlayEntry *openSingle(int count, int selected, DropdownOptions options = {})
    {
        // Replaces any onDismissed the caller put in the options, so the log notes the closing in
        // every test that opens a menu this way.
        options.onDismissed = [this] { log << "dismissed"; };
        OverlayEntry *entry = buildCustomDropdownDialogBuilder<int>(
            anchor, [selected](const int &item) { return item == selected; }, [](int i) { return i; }, count,
            [](int i) { return QString("Item %1").arg(i); }, [this](const int &item) { log << QString("selected %1").arg(item); },
            std::move(options));
        widget_helpers::settle();
        return entry;
    }

    // Searches the window's widget tree only. The rows of a turned menu live in a graphics scene
    // and are not found here.
    QList<DropdownRow *> rows() const { return f.host.findChildren<DropdownRow *>(); }

    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the widget with the focus, as they would from a keyboard. The host is used
        // only when nothing has the focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &f.host;
        QTest::keyClick(target, key, modifiers);
        widget_helpers::settle();
    }
};

// The columns of a widget's picture where the text of the band's row is painted: dark
// pixels on the band's middle line of text.
std::pair<int, int> inkColumns(QWidget &widget)
{
    const QImage picture = widget.grab().toImage();
    // Both stay -1 when no dark pixel is found; the caller's check that first is at least 16 then
    // fails, so an empty picture cannot pass.
    int first = -1;
    int last = -1;
    const int middle = widget.height() / 2;
    for (int x = 0; x < picture.width(); ++x) {
        // Looks at 17 pixel rows around the middle, which keeps the text of the neighbouring wheel
        // rows out of the result.
        for (int y = middle - 8; y <= middle + 8; ++y) {
            if (qGray(picture.pixel(x, y)) < 128) {
                // Columns are visited from left to right, so the first hit is the left end of the
                // ink, and last is overwritten until it holds the right end. One dark pixel is
                // enough to count a column.
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

class DropdownsTest : public QObject {
    Q_OBJECT
private slots:
    void geometry_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected");
        QTest::addColumn<double>("maxHeight"); // 0: not given
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("scrollable");
        QTest::addColumn<int>("scroll");
        const QRect anchor(600, 100, 320, 44);
        // Right edges aligned: 600 + 320 - 300 = 620; 100 + 44 + 12 = 156.
        QTest::newRow("5 items fit") << 5 << 2 << 0.0 << anchor << QRect(620, 156, 300, 192) << false << 0;
        // A row is 36 high and the menu adds 12 in all. Five rows take 5 × 36 + 12 = 192 and fit;
        // six would take 228, so the height stops at 210 and the menu scrolls.
        QTest::newRow("6 items scroll") << 6 << 0 << 0.0 << anchor << QRect(620, 156, 300, 210) << true << 0;
        // The scroll is 10 × 36 + 18 - 210 / 2 = 273: the middle of row 10, counted from the first
        // row, brought to half the menu's height.
        QTest::newRow("20 items, 10 selected") << 20 << 10 << 0.0 << anchor << QRect(620, 156, 300, 210) << true << 273;
        QTest::newRow("20 items, none selected") << 20 << -1 << 0.0 << anchor << QRect(620, 156, 300, 210) << true << 0;
        // A given limit is kept between 80 and 210: 238 comes down to 210 here, and 50 is raised
        // to 80 in the next row.
        QTest::newRow("limit above range") << 20 << -1 << 238.0 << anchor << QRect(620, 156, 300, 210) << true << 0;
        QTest::newRow("limit below range") << 20 << -1 << 50.0 << anchor << QRect(620, 156, 300, 80) << true << 0;
        // Three rows take 120, which needs no scrolling by default but does under a limit of 80.
        QTest::newRow("low limit keeps few rows reachable") << 3 << -1 << 80.0 << anchor << QRect(620, 156, 300, 80)
                                                            << true << 0;
        // Aligning the right edges would put the menu at 1200 + 400 - 300 = 1300, outside the
        // window, so it is held 16 from the window's right edge, at 964.
        QTest::newRow("near the right edge") << 3 << -1 << 0.0 << QRect(1200, 100, 400, 44)
                                             << QRect(1280 - 16 - 300, 156, 300, 120) << false << 0;
        // Here the alignment would give 0 + 100 - 300 = -200, so the menu is held 8 from the left
        // edge.
        QTest::newRow("near the left edge") << 3 << -1 << 0.0 << QRect(0, 100, 100, 44) << QRect(8, 156, 300, 120)
                                            << false << 0;
        QTest::newRow("near the bottom") << 3 << -1 << 0.0 << QRect(600, 780, 320, 44) << QRect(620, 792, 300, 120)
                                         << false << 0;
    }

    void geometry()
    {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(double, maxHeight);
        QFETCH(QRect, anchor);
        QFETCH(QRect, rect);
        QFETCH(bool, scrollable);
        QFETCH(int, scroll);
        DropdownSpec spec{.itemCount = count, .isSelectedAt = [selected](int i) { return i == selected; }};
        // For 0 the field is left alone, so the default limit of the spec applies and not a limit
        // of zero.
        if (maxHeight > 0)
            spec.maxHeight = maxHeight;
        const DropdownLayout layout = DropdownMenu::layoutFor(anchor, QSize(1280, 800), spec);
        QCOMPARE(layout.rect, rect);
        QCOMPARE(layout.scrollable, scrollable);
        QCOMPARE(layout.initialScroll, scroll);
    }

    void opensUnderAnchorScrolledToSelection()
    {
        MenuPage p;
        OverlayEntry *entry = p.openSingle(20, 10);
        QVERIFY(entry);
        QCOMPARE(entry->content()->geometry(), QRect(620, 156, 300, 210));
        auto *scroll = entry->content()->findChild<QScrollArea *>();
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        QCOMPARE(scroll->verticalScrollBar()->value(), 273);
        const auto rows = p.rows();
        QCOMPARE(rows.size(), 20);
        QVERIFY(rows[10]->showsSelectedMark());
        QVERIFY(!rows[9]->showsSelectedMark());

        // A resize does not move an open menu.
        p.f.host.resize(1000, 700);
        // The resize has to be delivered before the comparison, or an unchanged position would
        // prove nothing.
        widget_helpers::settle();
        QCOMPARE(entry->content()->geometry(), QRect(620, 156, 300, 210));
    }

    // A turned menu covers the turned size at the upright menu's corner, and its rows take
    // taps where they show.
    void turnedMenuShowsTurnedAndTakesTaps()
    {
        MenuPage p;
        DropdownOptions options;
        options.menuQuarterTurns = 1;
        OverlayEntry *entry = p.openSingle(4, 1, options);
        QVERIFY(entry);
        // Upright, four rows take 300 × 156. The quarter turn swaps the sides to 156 × 300, while
        // the corner stays at (620, 156).
        QCOMPARE(entry->content()->geometry(), QRect(620, 156, 156, 300));
        auto *view = entry->content()->findChild<QGraphicsView *>();
        QVERIFY(view);
        const QList<QGraphicsItem *> items = view->scene()->items();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->rotation(), 90.0);
        widget_helpers::grabPng(p.f.host, QStringLiteral("dropdown-turned-1280x800"));

        // The turned card lives in the graphics view, outside the window's widget tree.
        auto *proxy = static_cast<QGraphicsProxyWidget *>(items.first());
        const QList<DropdownRow *> rows = proxy->widget()->findChildren<DropdownRow *>();
        QCOMPARE(rows.size(), 4);
        DropdownRow *row = rows[2];
        // The point passes through three systems: from the row to the card, through the rotated
        // proxy into the scene, and from there to the pixels of the view.
        const QPoint inCard = row->mapTo(proxy->widget(), row->rect().center());
        const QPoint onScreen = view->mapFromScene(proxy->mapToScene(QPointF(inCard)));
        QVERIFY(view->viewport()->rect().contains(onScreen));
        // Clicks the viewport, where a graphics view receives its mouse events, so the click has
        // to find its way back through the rotation. A click sent straight to the row would skip
        // that.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onScreen);
        widget_helpers::settle();
        QCOMPARE(p.log, QStringList({"dismissed", "selected 2"}));
    }

    void rowTapClosesThenSelects()
    {
        MenuPage p;
        QPointer<OverlayEntry> entry = p.openSingle(4, 1);
        QCOMPARE(p.rows()[1]->height(), 36);
        p.f.tap(p.rows()[2]);
        // The menu reports its closing first, so the code that handles the choice runs with the
        // menu already dismissed.
        QCOMPARE(p.log, QStringList({"dismissed", "selected 2"}));
        QVERIFY(!entry);
    }

    void tapOutsideClosesWithoutReachingPage()
    {
        MenuPage p;
        QPointer<OverlayEntry> entry = p.openSingle(4, 1);
        // This is where the page's button lies. The first tap is spent on closing the menu, and
        // the same tap made again reaches the button.
        p.f.tapWindowAt(QPoint(60, 720));
        QCOMPARE(p.log, QStringList({"dismissed"}));
        QVERIFY(!entry);
        p.f.tapWindowAt(QPoint(60, 720));
        QCOMPARE(p.log, QStringList({"dismissed", "page"}));
    }

    void keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        // Qt marks keys of the number pad with KeypadModifier, so a test for no modifiers at all
        // would miss this Enter.
        QTest::newRow("numpad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Control+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
        QTest::newRow("arrow") << int(Qt::Key_Down) << int(Qt::NoModifier) << false;
    }

    void keyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        MenuPage p;
        QPointer<OverlayEntry> entry = p.openSingle(4, 1);
        // Makes sure the menu has the focus. Otherwise pressKey() would send the key elsewhere,
        // and the rows that expect the menu to stay open would pass without testing it.
        QVERIFY(qobject_cast<DropdownKeyboardScope *>(QApplication::focusWidget()));
        p.pressKey(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(bool(entry), !closes);
        // Never a choice, and the page's Enter scope below never hears the key.
        QCOMPARE(p.log, closes ? QStringList({"dismissed"}) : QStringList());
    }

    void multiSelectTogglesAndReportsOnClose()
    {
        MenuPage p;
        QList<QList<QString>> reports;
        QPointer<OverlayEntry> entry = buildCustomMultiSelectDropdownDialogBuilder<QString>(
            p.anchor, [](int i) { return QString("S%1").arg(i); }, 3, [](int i) { return QString("Section %1").arg(i); },
            [&] { p.log << "dismissed"; }, [&](const QList<QString> &selection) { reports << selection; },
            QList<QString>{"S0", "S1"});
        widget_helpers::settle();
        QVERIFY(entry);
        const auto boxes = entry->content()->findChildren<CustomCheckBoxGray *>();
        QCOMPARE(boxes.size(), 3);
        QVERIFY(boxes[0]->value() && boxes[1]->value() && !boxes[2]->value());

        // From S0, S1 the first tap takes S0 out, the second puts it back behind S1, and the third
        // adds S2. The selection thus keeps the order of choosing, not the order of the rows.
        p.f.tap(p.rows()[0]);
        p.f.tap(p.rows()[0]);
        p.f.tap(p.rows()[2]);
        QVERIFY(entry);
        QCOMPARE(reports, QList<QList<QString>>({{"S1"}, {"S1", "S0"}, {"S1", "S0", "S2"}}));
        QVERIFY(boxes[0]->value() && boxes[2]->value());

        p.pressKey(Qt::Key_Return);
        QVERIFY(!entry);
        // Closing reports the selection once more, though nothing has changed since the third tap.
        QCOMPARE(reports.size(), 4);
        QCOMPARE(reports.last(), QList<QString>({"S1", "S0", "S2"}));
        QCOMPARE(p.log, QStringList({"dismissed"}));
    }

    void hiddenAnchorShowsNothing()
    {
        MenuPage p;
        p.anchor->hide();
        QVERIFY(!p.openSingle(4, 1));
        // As nothing was opened, nothing is reported as dismissed either.
        QVERIFY(p.log.isEmpty());
    }

    // The band's row is painted centred by default and flush with the start or end when told;
    // the inner 16 px of each side stay free in every case.
    void wheelRowAlignment_data()
    {
        QTest::addColumn<bool>("byDefault");
        QTest::addColumn<int>("alignment");
        QTest::newRow("default is centred") << true << int(Qt::AlignHCenter);
        QTest::newRow("start") << false << int(Qt::AlignLeft);
        QTest::newRow("end") << false << int(Qt::AlignRight);
    }
    void wheelRowAlignment()
    {
        QFETCH(bool, byDefault);
        QFETCH(int, alignment);
        WheelPicker wheel({"Tomato bed", "Pepper bed"}, 0, {});
        // The default row skips this call, so it tests the alignment the wheel is constructed
        // with.
        if (!byDefault)
            wheel.setRowAlignment(Qt::Alignment(alignment));
        QCOMPARE(wheel.rowAlignment(), Qt::Alignment(alignment));
        // An odd number of rows puts the middle of the band's row at half the height, which is
        // where inkColumns() looks.
        wheel.resize(320, 7 * WheelPicker::itemExtent);
        const auto [first, last] = inkColumns(wheel);
        QVERIFY(first >= 16 && last < wheel.width() - 16);
        const int before = first - 16;
        // The last column inside the margin is 320 - 16 - 1 = 303; ink that ends at column 300
        // leaves 3 after it.
        const int after = wheel.width() - 16 - 1 - last;
        const QString gaps = QString("%1 before, %2 after").arg(before).arg(after);
        // The 3 px allow for the blank space that glyphs carry at their sides. Over 100 px free on
        // the other side shows that the text really moved there.
        if (alignment == Qt::AlignHCenter)
            QVERIFY2(std::abs(before - after) <= 3, qPrintable(gaps));
        else if (alignment == Qt::AlignLeft)
            QVERIFY2(before <= 3 && after > 100, qPrintable(gaps));
        else
            QVERIFY2(after <= 3 && before > 100, qPrintable(gaps));
    }

    void pickerSelectRunsBeforeDismissed()
    {
        MenuPage p;
        int current = 0;
        QPointer<OverlayEntry> entry = showCustomCupertinoPickerDialog(
            new WheelPicker({"1", "2", "3", "4"}, 0, [&](int index) { current = index; }),
            [&] { p.log << QString("select %1").arg(current); }, [&] { p.log << "dismissed"; });
        widget_helpers::settle();
        QVERIFY(entry);
        auto *wheel = entry->content()->findChild<WheelPicker *>();
        QCOMPARE(wheel->parentWidget()->height(), 216);
        // An angle of 120 is one notch of a usual mouse wheel, and a negative one turns towards
        // higher indices, so sending it twice goes from 0 to 2.
        QWheelEvent turn(QPointF(10, 10), wheel->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(wheel, &turn);
        QApplication::sendEvent(wheel, &turn);
        QCOMPARE(current, 2);
        p.f.tap(entry->content()->findChild<BlackButton *>());
        // The reverse of the dropdown's order: the choice is handled first and the closing is
        // reported after it.
        QCOMPARE(p.log, QStringList({"select 2", "dismissed"}));
        QVERIFY(!entry);

        p.log.clear();
        entry = showCustomCupertinoPickerDialog(new WheelPicker({"a"}, 0, {}), [&] { p.log << "select"; },
                                                [&] { p.log << "dismissed"; });
        widget_helpers::settle();
        // A tap beside the dialog only dismisses it; the select callback does not run.
        p.f.tapWindowAt(QPoint(100, 100));
        QCOMPARE(p.log, QStringList({"dismissed"}));
        QVERIFY(!entry);
    }
};

ZELVANE_TEST_MAIN(DropdownsTest)

} // namespace dropdowns_test

#include "dropdowns_test.moc"
