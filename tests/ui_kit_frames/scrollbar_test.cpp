/*
 * Checks a custom horizontal bar that mirrors and drives a scroll area's own scroll bar. Table
 * builds the pair; its page() is called from FrameFixture's lambda, and the tests then click or
 * drag on the bar and read the offset back from the scroll area. The geometry tests fix the
 * arithmetic that the input tests depend on. In the comments R is the scroll range, content minus
 * viewport, and V is the thumb's travel, track minus thumb.
 */
#include "frame_fixture.h"
#include "test_main.h"

#include "common/widgets/scrollbars/horizontal_viewport_scrollbar.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace scrollbar_test {

namespace {

using Options = HorizontalViewportScrollbar::Options;

// A table 2000 px wide in a 500 px viewport, with the bar 1000 px wide below it (or the
// widths given).
struct Table {
    // Both widgets start without a parent; page() hands them to the page it builds, so it must be
    // called once per Table.
    QScrollArea *area = new QScrollArea;
    HorizontalViewportScrollbar *bar = nullptr;

    // The stated width is what the bar is told and contentWidth is the real size. They are
    // separate so that a test can make them disagree.
    explicit Table(double statedContentWidth = 2000, int contentWidth = 2000, int viewportWidth = 500, int barWidth = 1000)
    {
        auto *content = new QWidget;
        content->setFixedSize(contentWidth, 50);
        area->setWidget(content);
        area->setFrameShape(QFrame::NoFrame);
        // Room for the native scroll bar is added below the 50 px content. Otherwise a vertical
        // bar could appear and narrow the viewport, which would change the scroll range.
        area->setFixedSize(viewportWidth, 50 + area->horizontalScrollBar()->sizeHint().height());
        bar = new HorizontalViewportScrollbar(area->horizontalScrollBar(),
                                              {.viewportWidth = double(viewportWidth), .contentWidth = statedContentWidth});
        bar->setFixedWidth(barWidth);
    }

    QWidget *page() const
    {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(area);
        layout->addWidget(bar);
        layout->addStretch(1);
        return page;
    }

    int offset() const { return area->horizontalScrollBar()->value(); }
    void setOffset(int value) const { area->horizontalScrollBar()->setValue(value); }
    // The bar is 8 px high, so y = 4 lies in its middle.
    void tapAt(double x) const { QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(int(x), 4)); }

    // A drag in `moves` equal pointer moves (2: a quick one; one per pixel: a slow one).
    void drag(double fromX, double toX, int moves = 2) const
    {
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(int(fromX), 4));
        for (int i = 1; i <= moves; ++i) {
            // Computed from the start and not summed up, so rounding does not pile up and the last
            // move lands on toX. From 100 to 110 in two moves gives 105 and 110.
            const double x = fromX + (toX - fromX) * i / moves;
            // As in a real drag, the move itself has no button, while the left one is reported as
            // held.
            QMouseEvent move(QEvent::MouseMove, QPointF(x, 4), bar->mapToGlobal(QPointF(x, 4)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &move);
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(int(toX), 4));
    }
};

} // namespace

class ScrollbarTest : public QObject {
    Q_OBJECT

private slots:
    void geometryFormula_data()
    {
        QTest::addColumn<double>("barWidth");
        QTest::addColumn<double>("viewport");
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("offset"); // -1: not attached
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("thumb");
        QTest::addColumn<double>("travel");
        QTest::addColumn<double>("thumbLeft");
        // The track is 1000 - 2 × 12 = 976, the thumb 976 × 500 / 2000 = 244 and the travel 732.
        // An offset of 750 out of 1500 puts the thumb at 366.
        QTest::newRow("half way") << 1000.0 << 500.0 << 2000.0 << 750.0 << 1500.0 << 244.0 << 732.0 << 366.0;
        QTest::newRow("at the end") << 1000.0 << 500.0 << 2000.0 << 1500.0 << 1500.0 << 244.0 << 732.0 << 732.0;
        QTest::newRow("offset past the end") << 1000.0 << 500.0 << 2000.0 << 9000.0 << 1500.0 << 244.0 << 732.0 << 732.0;
        QTest::newRow("not attached") << 1000.0 << 500.0 << 2000.0 << -1.0 << 1500.0 << 244.0 << 732.0 << 0.0;
        // The proportional thumb would be 976 × 100 / 100000, less than 1 px, so the minimum of 24
        // applies and the travel is 976 - 24 = 952.
        QTest::newRow("minimum thumb") << 1000.0 << 100.0 << 100000.0 << 0.0 << 99900.0 << 24.0 << 952.0 << 0.0;
        // The range is held at 0 instead of going to -100, and the thumb fills the whole track.
        QTest::newRow("content fits") << 1000.0 << 500.0 << 400.0 << 0.0 << 0.0 << 976.0 << 0.0 << 0.0;
        // The track is just 40 - 24 = 16 px, so the thumb shrinks below its minimum and the travel
        // is 0, not negative.
        QTest::newRow("bar narrower than a thumb") << 40.0 << 100.0 << 1000.0 << 0.0 << 900.0 << 16.0 << 0.0 << 0.0;
    }

    void geometryFormula()
    {
        QFETCH(double, barWidth);
        QFETCH(double, viewport);
        QFETCH(double, content);
        QFETCH(double, offset);
        // The 12 is the width of an arrow at either end. A negative offset in a row becomes
        // nullopt, the state without a scroll position.
        const auto g = HorizontalViewportScrollbar::geometryFor(barWidth, viewport, content, 12,
                                                                 offset < 0 ? std::nullopt : std::optional(offset));
        QTEST(g.range, "range");
        QTEST(g.thumb, "thumb");
        QTEST(g.travel, "travel");
        QTEST(g.thumbLeft, "thumbLeft");
    }

    void contentThatFitsShowsNoBar()
    {
        HorizontalViewportScrollbar fits(nullptr, {.viewportWidth = 500, .contentWidth = 500});
        // Content exactly as wide as the viewport still counts as fitting; one pixel more brings
        // the bar up.
        QVERIFY(!fits.isShown());
        QCOMPARE(fits.sizeHint().height(), 0);
        fits.setWidths(500, 501);
        QVERIFY(fits.isShown());
        QCOMPARE(fits.height(), 8);
    }

    void arrowsTapsAndDragsDriveTheTable()
    {
        Table table;
        FrameFixture fixture([&] { return table.page(); });
        QCOMPARE(table.area->horizontalScrollBar()->maximum(), 1500);

        // Just 50 px remain to the end, so the arrow's step is cut off at 1500 instead of
        // overshooting.
        table.setOffset(1450);
        table.tapAt(995); // right arrow
        QCOMPARE(table.offset(), 1500);
        table.setOffset(60);
        table.tapAt(5); // left arrow
        QCOMPARE(table.offset(), 0);
        table.tapAt(5);
        QCOMPARE(table.offset(), 0);

        table.tapAt(12 + 1); // the very left of the track
        QCOMPARE(table.offset(), 0);
        table.tapAt(1000 - 12 - 1); // the very right
        QCOMPARE(table.offset(), 1500);
        // The click is 488 px into the track. Less half the thumb, 122, the thumb starts at 366,
        // which is half the travel and so half of 1500.
        table.tapAt(12 + 488); // the track's middle: the thumb centres there
        QCOMPARE(table.offset(), 750);

        // 10 px of pointer move over 732 px of travel scroll 1500 / 732 * 10 = 20.5 px.
        table.setOffset(300);
        table.drag(100, 110);
        QVERIFY2(qAbs(table.offset() - 320) <= 1, qPrintable(QString::number(table.offset())));
        // The drag may start on the track away from the thumb.
        table.drag(900, 890);
        QVERIFY(qAbs(table.offset() - 300) <= 1);
        // The thumb follows the table when it scrolls by itself.
        table.setOffset(750);
        // The geometry is read from the scroll area's current value, so a change made without the
        // bar moves the thumb too.
        QCOMPARE(table.bar->geometry().thumbLeft, 366.0);
    }

    // However the pointer moves, a drag of d px ends within a pixel of d × R / V from where the
    // view was at the press: a slow drag over the whole travel reaches the end.
    void dragFollowsThePointer_data()
    {
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("viewport");
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<int>("start");
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("moves");
        // The analytics chart: 800 px of content in 600, a 600 px bar: R 200, V 144.
        QTest::newRow("chart, slow, 72 px") << 800 << 600 << 600 << 0 << 72.0 << 72;
        // 144 moves of 1 px, each worth 200 / 144 = 1.39 px of scrolling. Rounding every step to
        // whole pixels would add up and miss the end.
        QTest::newRow("chart, slow, the whole travel") << 800 << 600 << 600 << 0 << 144.0 << 144;
        // Moves of half a pixel to the left; the drag ends at 200 - 72 × 200 / 144 = 100.
        QTest::newRow("chart, slow, back half way") << 800 << 600 << 600 << 200 << -72.0 << 144;
        QTest::newRow("chart, quick, 72 px") << 800 << 600 << 600 << 0 << 72.0 << 1;
        // R 1500, V 732.
        QTest::newRow("wide table, slow, 300 px") << 2000 << 500 << 1000 << 100 << 300.0 << 300;
        QTest::newRow("wide table, quick, 300 px") << 2000 << 500 << 1000 << 100 << 300.0 << 2;
    }

    void dragFollowsThePointer()
    {
        QFETCH(int, content);
        QFETCH(int, viewport);
        QFETCH(int, barWidth);
        QFETCH(int, start);
        QFETCH(double, distance);
        QFETCH(int, moves);
        Table table(content, content, viewport, barWidth);
        FrameFixture fixture([&] { return table.page(); });
        const HorizontalViewportScrollbar::Geometry g = table.bar->geometry();
        QCOMPARE(g.range, double(content - viewport));
        table.setOffset(start);
        // Presses 20 px inside the track, at the end that leaves room for the drag's direction.
        const double from = distance > 0 ? 12 + 20 : barWidth - 12 - 20;
        table.drag(from, from + distance, moves);
        // The whole drag is converted at once. For the wide table, 100 + 300 × 1500 / 732 gives
        // about 714.8.
        const double expected = std::clamp(start + distance * g.range / g.travel, 0.0, g.range);
        QVERIFY2(qAbs(table.offset() - expected) <= 1,
                 qPrintable(QStringLiteral("%1, not %2").arg(table.offset()).arg(expected)));
    }

    void overstatedContentNeverScrollsPastTheRealEnd()
    {
        // The bar is told 3000 px while the table has 2000, so its own range is 2500 but the
        // scroll area stops at 1500.
        Table table(3000);
        FrameFixture fixture([&] { return table.page(); });
        table.tapAt(1000 - 12 - 1);
        QCOMPARE(table.offset(), 1500);
        table.tapAt(995);
        QCOMPARE(table.offset(), 1500);
        table.drag(500, 900);
        QCOMPARE(table.offset(), 1500);
    }

    void unattachedControllerIgnoresInput()
    {
        auto *area = new QScrollArea;
        HorizontalViewportScrollbar *bar = nullptr;
        FrameFixture fixture([&] {
            auto *page = new QWidget;
            auto *layout = new QVBoxLayout(page);
            layout->addWidget(bar = new HorizontalViewportScrollbar(area->horizontalScrollBar(),
                                                                    {.viewportWidth = 500, .contentWidth = 2000}));
            // The bar has to be built first because it takes the area's scroll bar, which is
            // destroyed here together with the area.
            delete area; // the table went away
            return page;
        });
        // One click on the right arrow and one on the track; with no scroll bar left, both must do
        // nothing.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, 4));
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 4));
        // The thumb rests at the left, as in the "not attached" row of the geometry test.
        QCOMPARE(bar->geometry().thumbLeft, 0.0);
    }
};

ZELVANE_TEST_MAIN(ScrollbarTest)

} // namespace scrollbar_test

#include "scrollbar_test.moc"
