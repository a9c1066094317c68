// The interactive plot driven by real events with its callbacks recorded: taps and pans,
// the per-turn coalescing of drag pans, pinch, trackpad and wheel, the arrow keys, the hint
// on the fake clock, the values panel and its geometry, the time and value labels.

#include "test_main.h"
#include "widget_helpers.h"

#include "analytics_chart/presentation/analytics_value_format.h"
#include "analytics_chart/presentation/widgets/analytics_plot_canvas.h"
#include "localisation/language.h"
#include "platform/async/manual_clock.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <chrono>

namespace analytics_plot_canvas_test {

using namespace std::chrono;

namespace {

// The canvas window starts here and covers 10 hours. With a plot 1000 px wide from x = 58, an hour
// is 100 px and a pixel is 36 s, so x = 558 is 05:00.
const DateTime t0 = DateTime::wallClock(2024, 5, 10, 0, 0);

// What the canvas asked of the controller, in order.
struct Calls {
    // An empty optional means the canvas reported that there is no active time any more, as after
    // a tap beside the panel.
    QList<std::optional<DateTime>> activeTimes;
    QList<std::optional<QString>> focused;
    QList<int> directions;
    // Signed: a positive shift moves the window later, a negative one earlier.
    QList<microseconds> shifts;
    QList<QPointF> scrollZooms;
    QList<double> factors;
    QList<bool> locks;
    QList<bool> panelFlags;

    // Adds the reported shifts, so a drag split over several turns can be compared with one
    // expected distance.
    microseconds totalShift() const
    {
        microseconds sum{0};
        for (microseconds s : shifts)
            sum += s;
        return sum;
    }
};

// Makes 11 hourly points from t0 to t0 + 10 h, rising by 1 per hour from `value`. One point falls
// exactly on each hour line, which the snapping and label tests rely on.
AnalyticsChartSeries series(const QString &key, const QString &indicator, double value,
                            std::optional<SourceType> source = SourceType::sensor)
{
    AnalyticsChartSeries s;
    s.key = key;
    s.indicator = indicator;
    s.indicatorTitle = indicator;
    s.title = indicator;
    s.unit = QStringLiteral("°C");
    s.color = Qt::blue;
    s.sourceType = source;
    for (int i = 0; i <= 10; ++i)
        s.points.append({t0.addHours(i), value + i});
    return s;
}

void send(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // sendEvent delivers before it returns, so the event can live on the stack and whatever the
    // handler reports directly is already in the recorded calls.
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void press(QWidget *w, QPointF pos)
{
    send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

void drag(QWidget *w, QPointF pos)
{
    // A move names no changed button; the held one appears only in the button state. That state is
    // the sole difference between this and hover().
    send(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}

void release(QWidget *w, QPointF pos)
{
    // The button state of a release describes the moment after it, so the left button is named as
    // the cause but no longer listed as held.
    send(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

void hover(QWidget *w, QPointF pos)
{
    send(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

} // namespace

// Each test builds a canvas, sends it events and then checks both its public state and the calls
// it made. The canvas never reaches a real controller, so where a test needs the window to move it
// must hand in the new inputs itself.
class AnalyticsPlotCanvasTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> _clock;
    Calls _calls;

    // A canvas 1058 × 420 (a plot 1000 px wide) showing the 10 hours from t0.
    std::unique_ptr<AnalyticsPlotCanvas> canvas(QList<AnalyticsChartSeries> list = {})
    {
        // Two different indicators by default, so that no single series is selected and the cursor
        // stays at the exact time under the pointer instead of snapping to a point.
        if (list.isEmpty())
            list = {series(QStringLiteral("t"), QStringLiteral("air_temperature"), 20),
                    series(QStringLiteral("h"), QStringLiteral("air_humidity"), 60)};
        AnalyticsPlotCanvasInputs inputs{.series = list,
                                         .overlayFocusedSeriesKey = std::nullopt,
                                         .axisMin = 0,
                                         .axisMax = 100,
                                         .visibleStart = t0,
                                         .visibleEnd = t0.addHours(10),
                                         .selectedRange = QStringLiteral("24Ч"),
                                         .activeIndicatorLimits = {},
                                         .limitsByIndicator = {},
                                         .stageTransitions = {},
                                         .noMoreDataBefore = std::nullopt};
        // The callbacks write into a member of the test object, which outlives the canvas, so
        // calls made while the canvas is being destroyed are still recorded.
        AnalyticsPlotCanvasCallbacks callbacks{
            .onActiveTimeChanged = [this](std::optional<DateTime> t) { _calls.activeTimes.append(t); },
            .onOverlayFocusedSeriesChanged = [this](std::optional<QString> k) { _calls.focused.append(k); },
            .onShiftByDirection = [this](int d) { _calls.directions.append(d); },
            .onShiftByDuration = [this](microseconds s, bool) { _calls.shifts.append(s); },
            .onZoomByScrollDelta = [this](QPointF d, double, double) { _calls.scrollZooms.append(d); },
            .onZoomByScaleFactor = [this](double f, double, double) { _calls.factors.append(f); },
            .onInteractionLockChanged = [this](bool l) { _calls.locks.append(l); },
            .onValuesOverlayOpenChanged = [this](bool o) { _calls.panelFlags.append(o); }};
        auto widget = std::make_unique<AnalyticsPlotCanvas>(std::move(inputs), std::move(callbacks));
        widget_helpers::showOffscreen(*widget, QSize(1058, 420));
        // Forgets whatever was reported while the widget was built and shown; the tests count
        // calls and look at the first one, so they must start from an empty record.
        _calls = {};
        return widget;
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this before any data function, and labelPicks_data() already needs the
        // translations for its expected texts.
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    void init()
    {
        // Runs before each test and each data row, so the fake clock is in place before a canvas
        // is created and no elapsed time carries over.
        _clock = std::make_unique<ManualClock>();
        Clock::setInstance(_clock.get());
        // Two days after the plotted window, so the tests don't depend on the day they run.
        DateTime::setFixedCurrentTime(DateTime::utc(2024, 5, 12));
    }

    void cleanup()
    {
        // The global pointer must be cleared before the clock is destroyed, or it would dangle.
        Clock::setInstance(nullptr);
        _clock.reset();
        DateTime::setFixedCurrentTime(std::nullopt);
    }

    // A press and release within 6 px is a tap: the panel opens at the release point, lists
    // every series and releases the lock.
    void tapOpensTheValuesPanel()
    {
        auto c = canvas();
        press(c.get(), {558, 200});
        // 3 px each way is about 4.2 px from the press, and the release at (4, 3) is exactly 5 px
        // away, so both stay below the 6 px limit.
        drag(c.get(), {561, 203});
        release(c.get(), {562, 203});
        QVERIFY(c->isValuesPanelOpen());
        QCOMPARE(_calls.panelFlags, QList<bool>{true});
        QCOMPARE(_calls.locks.last(), false);
        // The release at x = 562 is 504 px into the plot: 5.04 h, or 05:02:24. The press point
        // would have given 05:00, so this also proves which of the two is used.
        QCOMPARE(c->activeTime(), t0.addMicroseconds(std::llround(10.0 * 3600e6 * 504 / 1000)));
        QVERIFY(_calls.shifts.isEmpty());
        QVERIFY(c->valuesPanel()->isVisible());
        QCOMPARE(c->valuesPanel()->rowKeys(), (QStringList{QStringLiteral("t"), QStringLiteral("h")}));
        // A tap beside the panel ends the interaction.
        QWidget *dismiss = c->childAt(QPoint(20, 400));
        // With the panel open, another widget covers the canvas at this point and receives the
        // tap, so the events go to that child and not to the canvas.
        QVERIFY(dismiss);
        press(dismiss, {20, 400});
        release(dismiss, {20, 400});
        QVERIFY(!c->isValuesPanelOpen());
        QVERIFY(!c->activeTime());
        QCOMPARE(_calls.activeTimes.last(), std::nullopt);
    }

    // 6 px sideways turns the press into a pan; the release clears the cursor.
    void sixPixelsPanAndReleaseClears()
    {
        auto c = canvas();
        press(c.get(), {558, 200});
        // Exactly 6 px from the press: the limit itself already counts as a pan.
        drag(c.get(), {552, 200});
        // Drag shifts are gathered and reported once per event loop turn, so the turn has to end
        // before they can be counted.
        widget_helpers::settle();
        QCOMPARE(_calls.shifts.size(), 1);
        QVERIFY(_calls.shifts.first() > microseconds(0)); // dragging left moves later
        release(c.get(), {552, 200});
        QVERIFY(!c->isValuesPanelOpen());
        QVERIFY(!c->activeTime());
        QCOMPARE(_calls.locks.last(), false);
    }

    // Hovering repaints no series; a drag moves the series layer and paints only strips that
    // come into view; the release paints it whole once more, exactly.
    void dragScrollsTheSeriesLayer()
    {
        auto c = canvas();
        // Paints the widget once so that the layer holds a picture; the count taken next is the
        // baseline for the rest of the test.
        c->grab();
        const int whole = c->seriesLayer().wholeRepaints();
        for (int x = 100; x < 1000; x += 150) {
            hover(c.get(), {double(x), 200});
            c->grab();
        }
        QCOMPARE(c->seriesLayer().wholeRepaints(), whole);

        // Each 10 px step asks for 3.9 min, which is 6.5 px of the window. This is under the cap
        // on a single shift, so five turns give five full shifts.
        press(c.get(), {700, 200});
        double x = 700;
        for (int i = 0; i < 5; ++i) {
            x -= 10;
            drag(c.get(), {x, 200});
            widget_helpers::settle();
            // The page hands the moved window back, with the slice it had.
            AnalyticsPlotCanvasInputs moved = c->inputs();
            moved.visibleStart = moved.visibleStart.addMicroseconds(_calls.shifts.last().count());
            moved.visibleEnd = moved.visibleEnd.addMicroseconds(_calls.shifts.last().count());
            c->setInputs(moved);
            c->grab();
        }
        QCOMPARE(_calls.shifts.size(), 5);
        QCOMPARE(c->seriesLayer().wholeRepaints(), whole);
        QVERIFY(c->seriesLayer().stripRepaints() >= 1);
        release(c.get(), {x, 200});
        c->grab();
        QCOMPARE(c->seriesLayer().wholeRepaints(), whole + 1);
        // During the pan the picture moves by whole pixels and may sit up to half a pixel, 18 s,
        // off the requested window. The whole repaint after the release removes that difference.
        QCOMPARE(c->seriesLayer().shown()->start, c->inputs().visibleStart);
    }

    void dragPansCoalescePerTurn_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<qint64>("expectedMinutesTimes10");
        // 100 px over 1000 px of 10 h would be 39 min; one shift is at most 4.5 % = 27 min.
        QTest::newRow("one turn") << 1 << qint64(270);
        QTest::newRow("five turns") << 5 << qint64(390);
    }

    void dragPansCoalescePerTurn()
    {
        QFETCH(int, turns);
        QFETCH(qint64, expectedMinutesTimes10);
        auto c = canvas();
        press(c.get(), {700, 200});
        double x = 700;
        for (int turn = 0; turn < turns; ++turn) {
            // One turn makes four steps of 25 px, five turns make steps of 5 px. In the second
            // case the first step is still below the pan limit, yet the total is the full 39 min,
            // so the distance before the pan begins is not lost.
            const double step = 100.0 / turns / 4;
            for (int i = 0; i < 4; ++i) {
                x -= step;
                drag(c.get(), {x, 200});
            }
            widget_helpers::settle();
        }
        QCOMPARE(_calls.shifts.size(), turns);
        // The expected value is in tenths of a minute, which are 6 s: 270 × 6 s = 1620 s = 27 min.
        // In the one-turn case the 12 min above the cap are dropped, not carried over to a later
        // shift.
        QCOMPARE(_calls.totalShift().count(), expectedMinutesTimes10 * 6 * 1000 * 1000);
        release(c.get(), {x, 200});
        QCOMPARE(_calls.shifts.size(), turns); // nothing left to flush
    }

    // Two fingers that double their distance between updates zoom by 1.15 at most.
    void pinchZoomIsClamped()
    {
        auto c = canvas();
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        QPointingDevice *touchscreen = device.get();
        // The temporary sequence sends its event when it is destroyed at the end of the statement,
        // so both fingers arrive in one touch event.
        QTest::touchEvent(c.get(), touchscreen).press(0, QPoint(400, 200)).press(1, QPoint(500, 200));
        QTest::touchEvent(c.get(), touchscreen).move(0, QPoint(400, 200)).move(1, QPoint(600, 200));
        // The distance grows from 100 to 200 px, a factor of 2, which is cut to 1.15.
        QCOMPARE(_calls.factors, QList<double>{1.15});
        QCOMPARE(_calls.locks.first(), true);
        QTest::touchEvent(c.get(), touchscreen).release(0, QPoint(400, 200)).release(1, QPoint(600, 200));
        QVERIFY(!c->activeTime());
        QVERIFY(_calls.shifts.isEmpty());
    }

    // A trackpad scroll pans by its larger component; a mouse wheel zooms with the whole delta.
    void trackpadPansAndWheelZooms()
    {
        auto c = canvas();
        QPointingDevice trackpad(QStringLiteral("trackpad"), 42, QInputDevice::DeviceType::TouchPad,
                                 QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 2, 0);
        // Qt's deltas follow the content: (−3, 5) scrolls the view by (3, −5).
        QWheelEvent pad(QPointF(300, 200), c->mapToGlobal(QPointF(300, 200)), QPoint(-3, 5), QPoint(-3, 5),
                        Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false, Qt::MouseEventNotSynthesized, &trackpad);
        QApplication::sendEvent(c.get(), &pad);
        QCOMPARE(_calls.shifts.size(), 1);
        // The larger component by size is −5 px: 5 × 36 s × 0.65 = 117 s, and the minus sign means
        // earlier.
        QCOMPARE(_calls.shifts.first().count(), std::llround(-5 * 10 * 3600e6 / 1000 * 0.65));
        QVERIFY(_calls.scrollZooms.isEmpty());

        // No pixel delta, no scroll phase and no touchpad device, unlike the event above; the same
        // angle delta now has to zoom.
        QWheelEvent wheel(QPointF(300, 200), c->mapToGlobal(QPointF(300, 200)), QPoint(), QPoint(-3, 5), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c.get(), &wheel);
        QCOMPARE(_calls.scrollZooms, QList<QPointF>{QPointF(3, -5)});
        QCOMPARE(_calls.shifts.size(), 1);
    }

    void arrowKeysShiftByDirection()
    {
        auto c = canvas();
        QTest::keyClick(c.get(), Qt::Key_Left);
        QTest::keyClick(c.get(), Qt::Key_Right);
        // With Shift held the arrow is ignored, so three key clicks leave two directions.
        QTest::keyClick(c.get(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(_calls.directions, (QList<int>{-1, 1}));
    }

    // Resting a second shows the hint; a press hides it again.
    void hintAfterOneSecondOfRest()
    {
        auto c = canvas();
        hover(c.get(), {400, 200});
        // Stopping 1 ms short and then adding it pins the delay to exactly one second, without any
        // real waiting.
        _clock->advance(milliseconds(999));
        QVERIFY(!c->isHintVisible());
        _clock->advance(milliseconds(1));
        QVERIFY(c->isHintVisible());
        press(c.get(), {400, 200});
        QVERIFY(!c->isHintVisible());
    }

    // One series and a closed panel: that series is selected; the panel unselects it.
    void oneSeriesIsSelectedUntilThePanelOpens()
    {
        auto c = canvas({series(QStringLiteral("t"), QStringLiteral("air_temperature"), 20)});
        QCOMPARE(c->selectedSeriesKeyForPlot(), QStringLiteral("t"));
        press(c.get(), {400, 200});
        release(c.get(), {400, 200});
        QVERIFY(c->isValuesPanelOpen());
        QCOMPARE(c->selectedSeriesKeyForPlot(), std::nullopt);
    }

    // Focusing a series plots only its indicator's series, and the cursor snaps to its point.
    void focusedSeriesNarrowsThePlotAndSnaps()
    {
        auto c = canvas({series(QStringLiteral("t1"), QStringLiteral("air_temperature"), 20),
                         series(QStringLiteral("h"), QStringLiteral("air_humidity"), 60),
                         series(QStringLiteral("t2"), QStringLiteral("air_temperature"), 25)});
        hover(c.get(), {58 + 520, 200}); // 5.2 h
        AnalyticsPlotCanvasInputs inputs = c->inputs();
        inputs.overlayFocusedSeriesKey = QStringLiteral("t2");
        c->setInputs(inputs);
        QStringList plotted;
        for (const AnalyticsChartSeries &s : c->plotSeries())
            plotted.append(s.key);
        QCOMPARE(plotted, (QStringList{QStringLiteral("t1"), QStringLiteral("t2")}));
        // The pointer stays at 5.2 h; the nearest hourly point of the focused series is 05:00,
        // drawn at 58 + 500 = 558 px.
        QCOMPARE(c->activeTime(), t0.addHours(5));
        QCOMPARE(*c->cursorX(), 558.0);
    }

    void disposingWithThePanelOpenReportsItClosed()
    {
        auto c = canvas();
        press(c.get(), {400, 200});
        release(c.get(), {400, 200});
        QVERIFY(c->isValuesPanelOpen());
        // Destroys the canvas with the panel open. Without a closing report, the listener would go
        // on believing that the panel is open and the interaction locked.
        c.reset();
        QCOMPARE(_calls.panelFlags.last(), false);
        QCOMPARE(_calls.locks.last(), false);
    }

    void panelGeometry_data()
    {
        QTest::addColumn<double>("canvasWidth");
        QTest::addColumn<double>("cursorX");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        // The panel keeps 12 px from the cursor: 950 − 12 − 440 = 498 on the left side, 100 + 12 =
        // 112 on the right side in the next row.
        QTest::newRow("near the right edge opens left") << 1000.0 << 950.0 << 498.0 << 440.0;
        QTest::newRow("near the left edge opens right") << 1000.0 << 100.0 << 112.0 << 440.0;
        // Neither side has room: on the right the panel would end at 150 + 12 + 180 = 342, on the
        // left it would start at −42. It is pushed back to end at 292, 8 px inside the canvas.
        QTest::newRow("narrow: 180 wide, pushed back") << 300.0 << 150.0 << 112.0 << 180.0;
    }

    void panelGeometry()
    {
        QFETCH(double, canvasWidth);
        QFETCH(double, cursorX);
        QFETCH(double, left);
        QFETCH(double, width);
        const ValuesPanelGeometry g = AnalyticsPlotCanvas::valuesPanelGeometry(canvasWidth, cursorX);
        QCOMPARE(g.left, left);
        QCOMPARE(g.width, width);
    }

    void valueFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1234.567") << 1234.567 << QStringLiteral("1235");
        QTest::newRow("1234.4") << 1234.4 << QStringLiteral("1234");
        QTest::newRow("150.04") << 150.04 << QStringLiteral("150");
        QTest::newRow("12.5") << 12.5 << QStringLiteral("12.5");
        QTest::newRow("0.12345") << 0.12345 << QStringLiteral("0.123");
        // Trailing zeros are cut only after a decimal point: 100 must not shrink to 1, while
        // 99.999 rounds up to a plain 100.
        QTest::newRow("100") << 100.0 << QStringLiteral("100");
        QTest::newRow("5") << 5.0 << QStringLiteral("5");
        QTest::newRow("-0.5") << -0.5 << QStringLiteral("-0.5");
        QTest::newRow("99.999") << 99.999 << QStringLiteral("100");
    }

    void valueFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatAnalyticsValue(value), text);
    }

    // A manual point within 4 px of the cursor turns the time label into three lines; a stage
    // transition within 12 px of the middle line wins over it.
    void labelPicks_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("manual at 3 px") << 3.0 << 60.0 << translate(QStringLiteral("manual_input"));
        // 5 px right of 05:00 is 3 min, so the label shows the cursor's own time, 05:03, and not
        // that of the manual point.
        QTest::newRow("manual at 5 px") << 5.0 << 60.0 << QStringLiteral("10 may. 05:03");
        // Both candidates lie 3 px from the cursor here, so only the height decides: 12 px from
        // the middle still picks the stage, 13 px in the next row falls back to the manual point.
        QTest::newRow("stage 12 px above") << 3.0 << -12.0 << translate(QStringLiteral("new_stage"));
        QTest::newRow("stage 13 px above") << 3.0 << -13.0 << translate(QStringLiteral("manual_input"));
    }

    void labelPicks()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(QString, firstLine);
        auto c = canvas({series(QStringLiteral("m"), QStringLiteral("soil_ph"), 5, SourceType::manual)});
        AnalyticsPlotCanvasInputs inputs = c->inputs();
        // Placed at the same time as a manual point, so the two compete for the label.
        inputs.stageTransitions = {{QStringLiteral("s1"), QStringLiteral("Flowering"), t0.addHours(5)}};
        c->setInputs(inputs);
        // The plot is 420 − 48 = 372 px high and starts at y = 14, so its middle is at 200. A `dy`
        // of 60 is well outside the stage's reach.
        const double mid = (420 - 48) / 2.0 + 14;
        hover(c.get(), {558 + dx, mid + dy});
        QCOMPARE(c->timeLabelText().split(QLatin1Char('\n')).first(), firstLine);
    }
};

ZELVANE_TEST_MAIN(AnalyticsPlotCanvasTest)

} // namespace analytics_plot_canvas_test

#include "analytics_plot_canvas_test.moc"
