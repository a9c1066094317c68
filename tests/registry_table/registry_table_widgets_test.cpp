// The registry table's widgets offscreen: keyboard moves between editable cells, the
// scrollbar's thumb, column resizing and wheel scrolling over the frozen column.

#include "test_main.h"
#include "widget_helpers.h"

#include "household_registry/household_registry_table/resizable_editable_table.h"
#include "household_registry/household_registry_table/table_navigation.h"
#include "household_registry/household_registry_table/table_scrollbar.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace registry_table_widgets_test {

using TableNavigation::Cell;
using TableNavigation::Move;

namespace {

// 5 x 5: column 1 locked entirely, and the cells (2,0) and (3,3).
bool canFocus(int row, int column)
{
    if (column == 1)
        return false;
    return !(row == 2 && column == 0) && !(row == 3 && column == 3);
}

// Returns the optional type the "expected" column is registered with. QTest checks the type of
// each value streamed into a row, so a bare Cell would not match a column of std::optional<Cell>.
std::optional<Cell> cell(int row, int column)
{
    return Cell{row, column};
}

// Builds the table shared by the widget tests, with the same canFocus rule that moves() checks
// without a widget. The table has no parent, so the caller owns the pointer and each test puts it
// in a unique_ptr.
ResizableEditableTable *fiveByFive()
{
    auto *table = new ResizableEditableTable;
    ResizableEditableTable::Source source;
    // The text is worked out from the cell's position, so a test can tell from "0:0" which cell an
    // editor opened on. Commits are not written back here: a cell reads the same after an edit.
    source.text = [](int row, int column) { return QStringLiteral("%1:%2").arg(row).arg(column); };
    source.editText = source.text;
    source.footer = [](int) { return QStringLiteral("0"); };
    source.canFocus = canFocus;
    source.rowHasData = [](int) { return true; };
    source.isComputed = [](int column) { return column == 1; };
    table->setSource(source);
    QList<ResizableEditableTable::Column> columns;
    // The 160 holds for columns 1 to 4, which gives 640 px of scrolled columns. Column 0, the
    // frozen one, comes out 70 wide whatever is asked, as resizeClampsAndReportsTheWidth checks.
    for (int c = 0; c < 5; ++c)
        columns.append({QStringLiteral("Column %1").arg(c), {}, 160, c == 0});
    table->setColumns(columns);
    table->setRowCount(5);
    return table;
}

// Delivers the event straight to the widget and returns once it is handled, so a check can follow
// at once. No hit testing takes place: a position far outside the widget still reaches it, which
// the long drags below rely on. The buttons are those held after the event, hence NoButton on a
// release.
void sendMouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void sendWheel(QWidget *widget, QPointF at, int dy)
{
    // The pixel delta stays empty and dy goes in as the angle delta, where 120 is one notch of an
    // ordinary wheel. A negative dy scrolls towards the later rows.
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data first fills the rows for the
// slot of the same name. The moves and the thumb arithmetic are checked as plain values; the other
// tests send events to a real widget. Each of them builds its own, so no offset, width or focus
// carries over.
class RegistryTableWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void moves_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<Move>("move");
        QTest::addColumn<std::optional<Cell>>("expected");
        // Next runs down a column before it goes on to the column to the right, so the order is by
        // column and not by row.
        QTest::newRow("tab down the column") << 0 << 0 << Move::next << cell(1, 0);
        QTest::newRow("tab skips a locked cell") << 1 << 0 << Move::next << cell(3, 0);
        // From the bottom of column 0 the walk passes all five locked cells of column 1 and lands
        // at the top of column 2.
        QTest::newRow("tab skips a locked column") << 4 << 0 << Move::next << cell(0, 2);
        QTest::newRow("shift tab back over it") << 0 << 2 << Move::previous << cell(4, 0);
        // An empty optional means there is no cell to go to; the target does not wrap round to
        // (0,0).
        QTest::newRow("tab at the last cell stays") << 4 << 4 << Move::next << std::optional<Cell>();
        QTest::newRow("shift tab at the first stays") << 0 << 0 << Move::previous << std::optional<Cell>();
        // Down and up are not mirror images. Down from the last row goes on at the top of the next
        // column, while up from the first row finds no target, as the row for (0,3) shows.
        QTest::newRow("down at the column end") << 4 << 2 << Move::down << cell(0, 3);
        QTest::newRow("down skips a locked cell") << 2 << 3 << Move::down << cell(4, 3);
        QTest::newRow("up at the top stays") << 0 << 3 << Move::up << std::optional<Cell>();
        // (3,3) is locked, so up from (4,3) passes it and stops at (2,3), the reverse of the down
        // row from (2,3).
        QTest::newRow("up stays in its column") << 4 << 3 << Move::up << cell(2, 3);
        QTest::newRow("right skips a locked column") << 0 << 0 << Move::right << cell(0, 2);
        QTest::newRow("right at the row end stays") << 2 << 4 << Move::right << std::optional<Cell>();
        QTest::newRow("left skips a locked column") << 0 << 2 << Move::left << cell(0, 0);
    }

    void moves()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(Move, move);
        QFETCH(std::optional<Cell>, expected);
        QCOMPARE(TableNavigation::target(Cell{row, column}, move, 5, 5, canFocus), expected);
    }

    void keysMoveTheEditor()
    {
        std::unique_ptr<ResizableEditableTable> table(fiveByFive());
        QVERIFY(widget_helpers::showOffscreen(*table, QSize(900, 500)));
        QVERIFY(!table->focusCell(2, 0)); // locked
        QVERIFY(table->focusCell(0, 0));
        QCOMPARE(table->editor()->text(), QStringLiteral("0:0"));
        // The spy is attached after the first cell is focused, so it counts the commits made from
        // here on.
        QSignalSpy committed(table.get(), &ResizableEditableTable::cellCommitted);
        QTest::keyClicks(table->editor(), "x");
        // Tab commits the changed text and then moves the editor to the next cell. Argument 2 of
        // the signal is the new text: the "0:0" the cell opened with plus the typed "x".
        QTest::keyClick(table->editor(), Qt::Key_Tab);
        QCOMPARE(table->focusedCell(), cell(1, 0));
        QCOMPARE(committed.count(), 1);
        QCOMPARE(committed.first().at(2).toString(), QStringLiteral("0:0x"));
        // A cell left as it opened commits nothing.
        QTest::keyClick(table->editor(), Qt::Key_Return);
        // Return moves as Tab does here: from (1,0) it passes the locked (2,0) and lands on (3,0).
        // The commit count stays at 1 because nothing was typed in (1,0).
        QCOMPARE(table->focusedCell(), cell(3, 0));
        QCOMPARE(committed.count(), 1);
        QTest::keyClick(table->editor(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(table->focusedCell(), cell(1, 0));
        // Right leaves the cell rather than moving the text cursor, and passes the locked column
        // 1.
        QTest::keyClick(table->editor(), Qt::Key_Right);
        QCOMPARE(table->focusedCell(), cell(1, 2));
        // Tab at the last cell is consumed: the focus stays in the table.
        QVERIFY(table->focusCell(4, 4));
        QTest::keyClick(table->editor(), Qt::Key_Tab);
        QCOMPARE(table->focusedCell(), cell(4, 4));
        QVERIFY(table->editor()->hasFocus());
        // A held arrow does not run through the table.
        QTest::keyEvent(QTest::KeyAction::Press, table->editor(), Qt::Key_Up, Qt::NoModifier);
        QCOMPARE(table->focusedCell(), cell(3, 4));
        // Built by hand because the last argument, the auto-repeat flag, is what tells a held key
        // from a new press. The first press has moved from (4,4) to (3,4); the repeat must leave
        // it there.
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(table->editor(), &repeated);
        QCOMPARE(table->focusedCell(), cell(3, 4));
    }

    void scrollbarThumb_data()
    {
        QTest::addColumn<double>("track");
        QTest::addColumn<double>("viewport");
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("thumb");
        QTest::addColumn<double>("start");
        // The thumb takes the share of the track that the view takes of the content: 200 * 500 /
        // 1000 = 100. Offset 250 is half of the 500 that can be scrolled, so the thumb starts at
        // half of the free 100, at 50.
        QTest::newRow("proportional") << 200.0 << 500.0 << 1000.0 << 250.0 << 100.0 << 50.0;
        // The proportional length would be 200 * 50 / 1000 = 10, which is raised to the minimum of
        // 24.
        QTest::newRow("minimum thumb") << 200.0 << 50.0 << 1000.0 << 0.0 << 24.0 << 0.0;
        // The largest offset is 1000 - 500 = 500, so 700 counts as 500 and the thumb stops at 200
        // - 100 = 100.
        QTest::newRow("offset past the end keeps it at the end") << 200.0 << 500.0 << 1000.0 << 700.0 << 100.0 << 100.0;
        // The minimum of 24 gives way to the track's own length, or the thumb would stick out of a
        // track of 10.
        QTest::newRow("track shorter than the minimum") << 10.0 << 50.0 << 1000.0 << 0.0 << 10.0 << 0.0;
        // Content shorter than the view leaves a thumb as long as the track and nothing to divide
        // the offset by, so the start must come out as 0.
        QTest::newRow("nothing to scroll") << 200.0 << 500.0 << 400.0 << 0.0 << 200.0 << 0.0;
    }

    void scrollbarThumb()
    {
        QFETCH(double, track);
        QFETCH(double, viewport);
        QFETCH(double, content);
        QFETCH(double, offset);
        QFETCH(double, thumb);
        QFETCH(double, start);
        const ScrollbarGeometry geometry{track, viewport, content, offset};
        QCOMPARE(geometry.thumbLength(), thumb);
        QCOMPARE(geometry.thumbStart(), start);
    }

    void scrollbarPressAndDrag()
    {
        // Content 1000 in a view of 100: 900 to scroll; track 204 with the minimum thumb leaves 180.
        const ScrollbarGeometry geometry{204, 100, 1000, 300};
        QCOMPARE(geometry.thumbLength(), 24.0);
        // 900 px of offset over 180 px of free track makes 5 px of content for each pixel dragged:
        // 300 + 10 * 5 = 350. The drag the other way is held at 0.
        QCOMPARE(geometry.offsetForDrag(300, 10), 350.0);
        QCOMPARE(geometry.offsetForDrag(300, -1000), 0.0);
        // A press centres the 24 px thumb on the point, so its start is the point less 12, held
        // between 0 and 180. A press at 0 gives 0, at 204 gives 180 and so offset 900, and at 102
        // gives 90 and so 450.
        QCOMPARE(geometry.offsetForPress(0), 0.0);
        QCOMPARE(geometry.offsetForPress(204), 900.0);
        QCOMPARE(geometry.offsetForPress(102), 450.0);
    }

    // The table's own geometry: when the sideways bar shows, where the bars end, the delete
    // slot, the add-column button, the body's floor and the room a focused column gets.
    void geometry_data()
    {
        QTest::addColumn<QString>("check");
        QTest::newRow("columns that fit show no sideways bar") << "fit";
        QTest::newRow("the bars end where the trailing area begins") << "ends";
        QTest::newRow("the delete button shows over its slot only") << "slot";
        QTest::newRow("the add-column button at the area's top left") << "button";
        QTest::newRow("the body is at least 180 high") << "floor";
        QTest::newRow("a column to the right ends 96 px before the edge") << "room";
    }

    void geometry()
    {
        // Each row picks one branch, so a failure is reported under the name of the rule that
        // broke. The branches show or size the table themselves, as each needs its own width.
        QFETCH(QString, check);
        std::unique_ptr<ResizableEditableTable> table(fiveByFive());
        if (check == "fit") {
            // Four scrolled columns of 100 (S 400) in a view of 450: the trailing area's 96 px
            // are no reason for a bar.
            QList<ResizableEditableTable::Column> columns = table->columns();
            // Starts at 1 because column 0 keeps its fixed width. The changed list takes effect
            // when it is handed back through setColumns.
            for (int c = 1; c < columns.size(); ++c)
                columns[c].width = 100;
            table->setColumns(columns);
            // The width is the 20 px delete strip, the 70 px frozen column and the view for the
            // scrolled columns. With 400 px of columns and 96 of trailing area in a view of 450,
            // 46 px can still be scrolled.
            QVERIFY(widget_helpers::showOffscreen(*table, QSize(20 + 70 + 450, 500)));
            QVERIFY(!table->horizontalBar()->isVisible());
            QVERIFY(table->maxHorizontalOffset() > 0); // the trailing area can still be scrolled to
        } else if (check == "ends") {
            // Sixty rows of 36 px overflow the body and 640 px of columns overflow the view of
            // 410, so both bars show.
            table->setRowCount(60);
            QVERIFY(widget_helpers::showOffscreen(*table, QSize(500, 500)));
            QVERIFY(table->horizontalBar()->isVisible() && table->verticalBar()->isVisible());
            // The QWidget:: prefix is needed because TableScrollbar has a geometry() of its own
            // that returns the thumb's arithmetic. The + 1 is there because QRect::right() and
            // bottom() give the last pixel inside the rectangle.
            QCOMPARE(table->verticalBar()->QWidget::geometry().right() + 1, 500);
            QCOMPARE(table->horizontalBar()->QWidget::geometry().bottom() + 1, 500 - ResizableEditableTable::footerHeight);
            QCOMPARE(table->horizontalBar()->QWidget::geometry().right() + 1, 500 - 12);
            // At the largest offset, 640 + 96 - 410 = 326, the whole trailing area is in view.
            // Both bars move left by its width, so they have to be laid out again on scrolling and
            // not just on a resize.
            table->setOffsets(table->maxHorizontalOffset(), 0);
            QCOMPARE(table->verticalBar()->QWidget::geometry().right() + 1, 500 - ResizableEditableTable::trailingWidth);
            QCOMPARE(table->horizontalBar()->QWidget::geometry().right() + 1, 500 - ResizableEditableTable::trailingWidth - 12);
        } else if (check == "slot") {
            QVERIFY(widget_helpers::showOffscreen(*table, QSize(900, 500)));
            const double rowMiddle = table->cellRect(1, 0).center().y();
            // x = 200 lies in column 1, which spans 90 to 250, and x = 10 lies in the 20 px strip
            // at the left edge. Both moves are in row 1, so the column position alone decides
            // whether the button shows.
            sendMouse(table.get(), QEvent::MouseMove, QPointF(200, rowMiddle), Qt::NoButton);
            QCOMPARE(table->deleteButtonRow(), std::optional<int>());
            sendMouse(table.get(), QEvent::MouseMove, QPointF(10, rowMiddle), Qt::NoButton);
            QCOMPARE(table->deleteButtonRow(), std::optional<int>(1));
        } else if (check == "button") {
            QVERIFY(widget_helpers::showOffscreen(*table, QSize(900, 500)));
            const double areaLeft = table->cellRect(0, 4).right();
            QCOMPARE(table->addColumnButtonRect().topLeft(), QPointF(areaLeft + 12, 0));
        } else if (check == "floor") {
            table->setRowCount(60);
            // 200 is less than the minimum height, and QWidget::resize does not go below that, so
            // the body keeps its 180 px. The 60 rows then leave 60 * 36 - 180 = 1980 px to scroll.
            table->resize(900, 200);
            QCOMPARE(table->minimumHeight(), 60 + 180 + 40);
            table->setOffsets(0, 1e9);
            QCOMPARE(table->maxVerticalOffset(), 60 * 36.0 - 180);
        } else if (check == "room") {
            // A view of 410 leaves 314 for cells; column 3 ends at 480 of the scrolled columns.
            QVERIFY(widget_helpers::showOffscreen(*table, QSize(500, 500)));
            QVERIFY(table->focusCell(0, 3));
            // 480 - 314 = 166: the table scrolls just far enough for column 3's right edge to meet
            // the start of the reserved 96 px.
            QCOMPARE(table->horizontalOffset(), 480.0 - (410 - 96));
        }
    }

    // A held Tab or Enter moves once; Enter's repeats go to the text field, Tab's do nothing.
    void heldKeysMoveOnce()
    {
        std::unique_ptr<ResizableEditableTable> table(fiveByFive());
        QVERIFY(widget_helpers::showOffscreen(*table, QSize(900, 500)));
        QVERIFY(table->focusCell(0, 0));
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
            const std::optional<Cell> before = table->focusedCell();
            QKeyEvent repeated(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(table->editor(), &repeated);
            QCOMPARE(table->focusedCell(), before);
            // Focus is checked as well as the cell, because an unhandled Tab would let Qt pass the
            // focus on to another widget.
            QVERIFY(table->editor()->hasFocus());
        }
    }

    // A press anywhere on the track, the thumb included, puts the thumb's centre under the
    // pointer; a drag from there moves it one for one.
    void scrollbarPressesAndDragsFromAnywhere()
    {
        TableScrollbar bar(Qt::Horizontal);
        bar.setExtents(100, 1000, 0);
        // The two arrows are added to the width so that the track is 204 long, the same figures as
        // in scrollbarPressAndDrag: a 24 px thumb, 180 free and 5 px of content for each pixel.
        QVERIFY(widget_helpers::showOffscreen(bar, QSize(204 + 2 * TableScrollbar::arrowLength, TableScrollbar::thickness)));
        QList<double> asked;
        // The bar asks for an offset and its owner sets it. This listener plays the table's part
        // and hands the offset back through setExtents; without it the thumb would stay put and
        // the later presses would start from the wrong place.
        connect(&bar, &TableScrollbar::offsetRequested, &bar, [&](double offset) {
            asked << offset;
            bar.setExtents(100, 1000, offset);
        });
        const double arrow = TableScrollbar::arrowLength;
        // Track positions are counted from the end of the first arrow. A press at 5 would put the
        // thumb's start at -7, which is held at 0.
        sendMouse(&bar, QEvent::MouseButtonPress, QPointF(arrow + 5, 4), Qt::LeftButton); // on the thumb
        QCOMPARE(asked.last(), 0.0);
        sendMouse(&bar, QEvent::MouseButtonRelease, QPointF(arrow + 5, 4), Qt::NoButton);
        sendMouse(&bar, QEvent::MouseButtonPress, QPointF(arrow + 102, 4), Qt::LeftButton); // the track
        QCOMPARE(asked.last(), 450.0);
        // Ten pixels on from the press at 102 add 50 to the 450.
        sendMouse(&bar, QEvent::MouseMove, QPointF(arrow + 112, 4), Qt::LeftButton);
        QCOMPARE(asked.last(), 500.0);
        sendMouse(&bar, QEvent::MouseButtonRelease, QPointF(arrow + 112, 4), Qt::NoButton);
        const double thumbCentre = arrow + bar.geometry().thumbStart() + 24 / 2.0;
        sendMouse(&bar, QEvent::MouseButtonPress, QPointF(thumbCentre + 9, 4), Qt::LeftButton); // off the thumb's centre
        QCOMPARE(asked.last(), 545.0); // the thumb's start at 121 - 12 of a free 180
    }

    // The sideways bar leaves the trailing area out of its thumb, but its end arrow and a drag
    // still scroll the table to its real end: 1000 px of columns in a view of 510 stop at
    // 1000 + 96 - 510 = 586, where the add-column button is in view, not at the bar's 490.
    void scrollbarReachesTheTrailingArea_data()
    {
        QTest::addColumn<bool>("drag");
        QTest::newRow("end arrow") << false;
        QTest::newRow("drag past the end") << true;
    }

    void scrollbarReachesTheTrailingArea()
    {
        QFETCH(bool, drag);
        std::unique_ptr<ResizableEditableTable> table(fiveByFive());
        QList<ResizableEditableTable::Column> columns = table->columns();
        for (int c = 1; c < columns.size(); ++c)
            columns[c].width = 250;
        table->setColumns(columns);
        QVERIFY(widget_helpers::showOffscreen(*table, QSize(20 + 70 + 510, 500)));
        TableScrollbar *bar = table->horizontalBar();
        QVERIFY(bar->isVisible());
        // The bar's own maximum is the columns less the view, 1000 - 510. The table's adds the 96
        // px trailing area, so the two differ on purpose.
        QCOMPARE(bar->geometry().maxOffset(), 490.0);
        QCOMPARE(table->maxHorizontalOffset(), 586.0);
        if (drag) {
            const QPointF middle(bar->width() / 2.0, 4);
            sendMouse(bar, QEvent::MouseButtonPress, middle, Qt::LeftButton);
            sendMouse(bar, QEvent::MouseMove, middle + QPointF(1000, 0), Qt::LeftButton);
            sendMouse(bar, QEvent::MouseButtonRelease, middle + QPointF(1000, 0), Qt::NoButton);
        } else {
            // Six presses have to cover the 586 px. The arrow's position is worked out anew each
            // time because the bar gets shorter as the trailing area scrolls into view.
            for (int step = 0; step < 6; ++step) {
                const QPointF endArrow(bar->width() - TableScrollbar::arrowLength / 2.0, 4);
                sendMouse(bar, QEvent::MouseButtonPress, endArrow, Qt::LeftButton);
                sendMouse(bar, QEvent::MouseButtonRelease, endArrow, Qt::NoButton);
            }
        }
        QCOMPARE(table->horizontalOffset(), 586.0);
        // At offset 586 the columns end at 90 + 1000 - 586 = 504, so the button, 12 px further on,
        // starts at 516 in a table 600 wide.
        QVERIFY(table->rect().contains(table->addColumnButtonRect().toRect()));
    }

    void resizeClampsAndReportsTheWidth()
    {
        std::unique_ptr<ResizableEditableTable> table(fiveByFive());
        QVERIFY(widget_helpers::showOffscreen(*table, QSize(900, 500)));
        QCOMPARE(table->columns().at(0).width, 70.0); // the first column is fixed
        QSignalSpy resized(table.get(), &ResizableEditableTable::columnResized);
        const double border = table->cellRect(0, 1).right();
        // The handle is taken just inside column 1's right border, at 250 - 2 = 248, and within
        // the header's height.
        const QPointF handle(border - 2, 30);
        sendMouse(table.get(), QEvent::MouseButtonPress, handle, Qt::LeftButton);
        // 160 + 600 is held at 420, and 160 - 600 further down is held at 80. Both moves are
        // measured from the same handle point.
        sendMouse(table.get(), QEvent::MouseMove, handle + QPointF(600, 0), Qt::LeftButton);
        QCOMPARE(table->columns().at(1).width, 420.0);
        sendMouse(table.get(), QEvent::MouseMove, handle - QPointF(600, 0), Qt::LeftButton);
        QCOMPARE(table->columns().at(1).width, 80.0);
        sendMouse(table.get(), QEvent::MouseButtonRelease, handle - QPointF(600, 0), Qt::NoButton);
        // Two moves that change the width give two signals in all, each with the column first and
        // the clamped width second.
        QCOMPARE(resized.count(), 2);
        QCOMPARE(resized.last().at(0).toInt(), 1);
        QCOMPARE(resized.last().at(1).toDouble(), 80.0);
        // The limits of 80 and 420 apply to a scrolled column. Column 0 gives 70 for whatever
        // width is passed.
        QCOMPARE(ResizableEditableTable::normalizedWidth(2, 30), 80.0);
        QCOMPARE(ResizableEditableTable::normalizedWidth(2, 1000), 420.0);
        QCOMPARE(ResizableEditableTable::normalizedWidth(0, 300), 70.0);
    }

    void wheelOverTheFrozenColumnScrollsTheBody()
    {
        std::unique_ptr<ResizableEditableTable> table(fiveByFive());
        table->setRowCount(60);
        QVERIFY(widget_helpers::showOffscreen(*table, QSize(900, 500)));
        sendWheel(table.get(), QPointF(10, 200), -120); // the delete strip does not scroll
        QCOMPARE(table->verticalOffset(), 0.0);
        // x = 50 is past the 20 px delete strip and inside the frozen column, which runs from 20
        // to 90.
        sendWheel(table.get(), QPointF(50, 200), -120);
        QVERIFY(table->verticalOffset() > 0);
        const double scrolled = table->verticalOffset();
        // The frozen column's cells move with the others.
        QCOMPARE(table->cellRect(5, 0).top(), table->cellRect(5, 2).top());
        // Row 0 starts right under the header when nothing is scrolled, so its top is the header's
        // height less the offset.
        QCOMPARE(table->cellRect(0, 0).top(), ResizableEditableTable::headerHeight - scrolled);
        // A turn far larger than the distance scrolled stops at 0 and does not leave a negative
        // offset.
        sendWheel(table.get(), QPointF(50, 200), 100000);
        QCOMPARE(table->verticalOffset(), 0.0);
    }
};

ZELVANE_TEST_MAIN(RegistryTableWidgetsTest)

} // namespace registry_table_widgets_test

#include "registry_table_widgets_test.moc"
