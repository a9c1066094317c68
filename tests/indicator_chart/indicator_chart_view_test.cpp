// The chart of one indicator on screen: the painters' axes, ticks and colours, the pointer
// layer's slot and series, the bubble and the time label, the page's cards, buttons and
// range menu, and pictures of both layouts.

#include "../ui_kit/kit_fixture.h"
#include "backend_fixture.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "charts/data/range_model.h"
#include "common/pop_ups/support/messenger_show_dialog.h"
#include "common/pop_ups/support/sensor_issue_description.h"
#include "common/utils/translation_lookup.h"
#include "localisation/language.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_hooks.h"
#include "specific_mark_chart_of_sensors/application/specific_mark_chart_page_controller.h"
#include "specific_mark_chart_of_sensors/presentation/custom_chart2.h"
#include "specific_mark_chart_of_sensors/presentation/group_sensor_chart_page.h"
#include "specific_mark_chart_of_sensors/presentation/line_chart_painters.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointingDevice>
#include <QTest>

namespace indicator_chart_view_test {

namespace {

// The fixed moment the tests count from: 12:00 on 10 May 2024. Points are placed back from it, so
// now.addMinutes(-1) is 11:59 and now.addHours(-12) is midnight, the start of a 12-hour window.
const DateTime now = DateTime::wallClock(2024, 5, 10, 12, 0);

// Builds one measured point. The defaults describe a healthy reading of sensor "s1", so a test
// spells out only what differs.
MeasurementPlotPoint at(double value, const DateTime &time, std::optional<SourceType> type = SourceType::sensor,
                        const QString &sensorId = QStringLiteral("s1"), const QString &status = QStringLiteral("ok"))
{
    MeasurementPlotPoint point;
    point.sourceType = type;
    point.value = value;
    point.measuredAt = time;
    point.status = status;
    // Only a sensor's point carries an id and a name; for the other sources the sensorId argument
    // is ignored. The name is the id in capitals, which is why the cards of "s1" and "s2" are
    // looked up as "S1" and "S2".
    if (type == SourceType::sensor) {
        point.sensorId = sensorId;
        point.sensorName = sensorId.toUpper();
    }
    return point;
}

// A controller laid on a 12-hour window to `now`, filled as if a reply had come.
std::unique_ptr<SpecificMarkChartPageController> filled(const QList<MeasurementPlotPoint> &points,
                                                        const QString &mark = QStringLiteral("air_temperature"),
                                                        const QString &range = RangeKeys::hours12)
{
    auto controller = std::make_unique<SpecificMarkChartPageController>();
    controller->mark = mark;
    controller->title = mark;
    controller->selectedRange = range;
    // The window comes from the controller's own rule, with `now` passed in, so slots and ticks
    // match those of a real request for this range key.
    const IndicatorChartRange window = SpecificMarkChartPageController::plotRange(range, std::nullopt, now);
    controller->rangeStart = controller->displayStart = window.start;
    controller->rangeEnd = window.end;
    // The end of the drawn axis is worked out from the window's end and the range key, and is kept
    // apart from rangeEnd, the end of the data asked for.
    controller->displayEnd = SpecificMarkChartPageController::displayEndFor(window.end, range);
    controller->stepMinutes = window.stepMinutes;
    // The points go in last, when the mark, the range and both windows are already in place.
    controller->setList(points);
    return controller;
}

} // namespace

// Each slot builds its own controller with filled() and drives the painters, the pointer layer or
// the whole page with it. What outlives a slot is static: the hooks, the controller registry, the
// current time and CustomChartDynamic::indicatorX. init() and cleanup() look after these.
class IndicatorChartViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set up once for the whole run. Expected texts are mostly taken through translate() as
        // well, so a reworded translation does not break the tests, while a wrong key does.
        Language().installInto(Translations::instance());
        TranslationLookup::install([](const QString &key) { return translate(key); });
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
    }

    // Runs before every test and every data row. The code under test then sees `now` as the
    // current time, marked as UTC, whatever the machine's clock says.
    void init() { DateTime::setFixedCurrentTime(now.withUtcFlag(true)); }

    // Runs after every test and data row, also after a failed check, which leaves its test early.
    // Static state is therefore put back here and not at the end of each test.
    void cleanup()
    {
        ControllerRegistry::instance().clear();
        // Pending work is let through while the test's hooks and the fixed time are still in
        // place; only then are they taken away.
        widget_helpers::settle();
        SpecificMarkChartHooks::installed() = {};
        // A static member, shared by every pointer layer: a position left by one test would show
        // up in the next.
        CustomChartDynamic::indicatorX.reset();
        DateTime::setFixedCurrentTime(std::nullopt);
    }

    // Without data the axis still reads 0 to 100; a percent indicator never goes past 100.
    void valueAxisBounds()
    {
        auto empty = filled({});
        // The frame is computed from the controller and a size alone, so the axis can be checked
        // without a widget or a painter.
        const IndicatorChartFrame frame = IndicatorChartFrame::build(*empty, QSizeF(800, 400));
        QCOMPARE(frame.axis.displayMin, 0.0);
        QVERIFY(frame.axis.displayMax >= 100);
        // The margins take 76 of the 800 pixels across and 36 of the 400 down, which leaves 724 by
        // 364 for the plot.
        QCOMPARE(frame.plotWidth, 724.0);
        QCOMPARE(frame.plotHeight, 364.0);

        // The span is 99 - 60 = 39 and a fifth of it is 7.8, so the controller's own maximum comes
        // to about 106.8. The frame has to cut that back to 100 for humidity.
        auto humid = filled({at(60, now.addHours(-1)), at(99, now.addMinutes(-10))}, QStringLiteral("air_humidity"));
        QVERIFY(humid->maxValueVertical > 100); // 99 + a fifth of the span
        QVERIFY(IndicatorChartFrame::build(*humid, QSizeF(800, 400)).axis.displayMax <= 100);
    }

    void pointColours_data()
    {
        // The source travels as an int because a test column needs a type known to Qt's meta-type
        // system; pointColours() casts it back to SourceType.
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("OK") << int(SourceType::sensor) << "OK" << QColor(Qt::black);
        QTest::newRow("Normal") << int(SourceType::sensor) << "Normal" << QColor(Qt::black);
        // A blank status counts as healthy, and "OK" and "Normal" pass in capitals or mixed case.
        QTest::newRow("blank status") << int(SourceType::sensor) << "" << QColor(Qt::black);
        QTest::newRow("error") << int(SourceType::sensor) << "error" << IndicatorChartColors::error;
        QTest::newRow("manual") << int(SourceType::manual) << "ok" << IndicatorChartColors::grey;
        QTest::newRow("weather") << int(SourceType::meteo) << "normal" << IndicatorChartColors::grey;
        // The status is judged before the source: a manual value with a bad status gets the error
        // colour, not the grey of manual values.
        QTest::newRow("manual in error") << int(SourceType::manual) << "stale" << IndicatorChartColors::error;
        QTest::newRow("formula") << int(SourceType::calculated) << "ok" << QColor(Qt::black);
    }

    void pointColours()
    {
        QFETCH(int, source);
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        QCOMPARE(LineChartPainterStatic::pointColor(at(1, now, SourceType(source), "s1", status)), colour);
    }

    // The limits zone lays its green over the plot at 0.3: the pixel is the blend, not the
    // solid colour.
    void limitsZoneIsTranslucent()
    {
        // A flat line at 20 that starts at 30, so the axis reaches past the zone at 24…26.
        QList<MeasurementPlotPoint> points;
        // Seventy points ten minutes apart. The oldest, at i = 690, lies 11.5 hours back and so
        // still inside the window; it alone has the value 30. The line passes through the zone's
        // values only between the two oldest points and leaves the rest of the row free.
        for (int i = 0; i < 700; i += 10)
            points.append(at(i == 690 ? 30 : 20, now.addMinutes(-i)));
        auto controller = filled(points);
        MeasurementPlotItem item;
        item.indicator = controller->mark;
        // The zone starts before the 12-hour window and ends after `now`, so it has to cover the
        // whole width of the plot. The last two numbers are the lower and upper limit.
        item.indicatorLimits = {{now.addHours(-24), now.addHours(1), 24, 26}};
        controller->plotItem = item;
        const QSizeF size(900, 400);
        QImage image(size.toSize(), QImage::Format_ARGB32);
        // The expected colour below is a blend with white, so the ground must be opaque white
        // before painting.
        image.fill(Qt::white);
        {
            // The painter lives in a block of its own, so it has finished with the image before
            // pixels are read from it.
            QPainter p(&image);
            LineChartPainterStatic(*controller, size, false).paint(p);
        }
        // Built from the same controller and size as the painting, so that the value 24.5 can be
        // turned into a pixel row of the image.
        const IndicatorChartFrame frame = IndicatorChartFrame::build(*controller, size);
        const int y = int(std::lround(frame.y(24.5))); // clear of the grid line at 25
        // 0x4D is 77, and 77 / 255 is about 0.302. White contributes 178 to each channel, and the
        // green 0x29, 0x93, 0x20 adds 12, 44 and 10, which gives about (190, 222, 188).
        const double a = 0x4D / 255.0;
        const QColor expected(int(std::lround(255 * (1 - a) + 0x29 * a)), int(std::lround(255 * (1 - a) + 0x93 * a)),
                              int(std::lround(255 * (1 - a) + 0x20 * a)));
        // Counts the columns of the row that show the blend. More than eight in ten must do so;
        // asking for all of them would fail on the grid lines and on the data line.
        int blended = 0;
        // Two pixels are left out at either end, so whatever is drawn on the plot's edges does not
        // count.
        const int from = int(IndicatorChartFrame::left) + 2;
        const int to = int(IndicatorChartFrame::left + frame.plotWidth) - 2;
        for (int x = from; x < to; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Two steps of slack in each channel allow for rounding while blending. The solid
            // green is far outside it: its red is 41 against an expected 190.
            if (std::abs(c.red() - expected.red()) <= 2 && std::abs(c.green() - expected.green()) <= 2
                && std::abs(c.blue() - expected.blue()) <= 2)
                ++blended;
        }
        // Grid lines cross the row here and there; the rest is the blend.
        QVERIFY2(blended * 10 > (to - from) * 8, qPrintable(QStringLiteral("%1 of %2").arg(blended).arg(to - from)));
    }

    void timeTicks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<DateTime>("start");
        QTest::addColumn<DateTime>("end");
        QTest::addColumn<QStringList>("labels");
        // The start at 09:15 is no full hour, so the first tick is 10 and the rest follow every
        // two hours. The next after 16 would be 18, past the end; the window's end at 17 gets the
        // last label instead.
        QTest::newRow("24h from 09:15") << RangeKeys::hours24 << DateTime::wallClock(2024, 5, 9, 9, 15)
                                        << DateTime::wallClock(2024, 5, 9, 17, 0)
                                        << QStringList{"10", "12", "14", "16", "17"};
        // 6 and 13 May 2024 are Mondays.
        QTest::newRow("30d on Mondays") << RangeKeys::days30 << DateTime::wallClock(2024, 5, 1)
                                        << DateTime::wallClock(2024, 5, 20) << QStringList{"06.05", "13.05", "20.05"};
    }

    // Compares the labels and their order only; the times the ticks stand at are not checked here.
    void timeTicks()
    {
        QFETCH(QString, key);
        QFETCH(DateTime, start);
        QFETCH(DateTime, end);
        QFETCH(QStringList, labels);
        QStringList got;
        for (const auto &[tick, label] : LineChartPainterStatic::xAxisTicks(key, start, end))
            got.append(label);
        QCOMPARE(got, labels);
    }

    // Left of the plot is slot 0, right of it the last slot; an error point wins a tie.
    void pointerPicksSlotAndSeries()
    {
        // One point at the very start of the window and two at 11:59 from different sensors, so
        // the pointer meets a tie in the last slot.
        auto controller = filled({at(20, now.addHours(-12)), at(21, now.addMinutes(-1), SourceType::sensor, "s1"),
                                  at(22, now.addMinutes(-1), SourceType::sensor, "s2", "error")});
        CustomChartDynamic layer(*controller);
        // At a width of 876 both pointer positions, x = 5 and x = 870, fall in the margins outside
        // the plot, so the index has to be clamped to a slot.
        layer.resize(876, 400);
        layer.updateActiveIndex(QPointF(5, 100), QSizeF(876, 400));
        QCOMPARE(controller->activeIndex, std::optional<int>(0));
        layer.updateActiveIndex(QPointF(870, 100), QSizeF(876, 400));
        // The last slot means the last one that holds data, here 11:59, and not the one for `now`.
        const int last = controller->buildIndexForTime(now.addMinutes(-1));
        QCOMPARE(controller->activeIndex, std::optional<int>(last));
        // Sensor series are numbered from 1000000 in the order their sensors first appear: s1 is
        // 1000000 and s2 is 1000001.
        QCOMPARE(controller->activeSensorId, std::optional<int>(1000001)); // s2, in error
    }

    // In manual mode a move that keeps the same nearest manual value changes nothing.
    void manualModeHoldsItsValue()
    {
        auto controller = std::make_unique<SpecificMarkChartPageController>();
        controller->isManual = true;
        // Manual values stand at 02:00 and 10:00, formula values at 03:00 and 04:00. The formula
        // points give the pointer a place with data that must not count in manual mode.
        auto source = filled({at(1, now.addHours(-10), SourceType::manual), at(2, now.addHours(-2), SourceType::manual),
                              at(3, now.addHours(-9), SourceType::calculated), at(4, now.addHours(-8), SourceType::calculated)});
        source->isManual = true;
        // The mode is switched after the points went in, so validIndexes is emptied lest indexes
        // worked out for the other mode be used for the moves below.
        source->validIndexes.reset();
        CustomChartDynamic layer(*source);
        layer.resize(876, 400);
        const IndicatorChartFrame frame = IndicatorChartFrame::build(*source, QSizeF(876, 400));
        // Turns a time into the x of its slot, so each move lands exactly on a point.
        const auto xOf = [&](const DateTime &t) { return frame.xOfSlot(source->buildIndexForTime(t)); };
        layer.updateActiveIndex(QPointF(xOf(now.addHours(-10)), 100), QSizeF(876, 400));
        const std::optional<int> first = source->activeIndex;
        // The formula value at 03:00 lies one hour from the manual value at 02:00 and seven from
        // the one at 10:00. The nearest manual value is unchanged, and so is the index.
        layer.updateActiveIndex(QPointF(xOf(now.addHours(-9)), 100), QSizeF(876, 400));
        QCOMPARE(source->activeIndex, first);
        layer.updateActiveIndex(QPointF(xOf(now.addHours(-2)), 100), QSizeF(876, 400));
        QVERIFY(source->activeIndex != first);
    }

    // The bubble belongs to one-sensor charts only; the newest point on "12Ч" reads
    // "right now", any other range the date.
    void bubbleAndTimeLabel()
    {
        auto controller = filled({at(20, now.addHours(-2)), at(21.5, now.addMinutes(-1))});
        CustomChartDynamic layer(*controller);
        layer.resize(876, 400);
        // Goes through the full pointer handling, which also marks a value as selected;
        // updateActiveIndex() alone is enough where only the slot matters.
        layer.pointerAt(QPointF(870, 100));
        QVERIFY(controller->isValueSelected.value());
        QVERIFY(!layer.showsBubble());
        // An empty Sensors is enough: what makes this a one-sensor chart is that selectedSensor
        // holds something.
        controller->selectedSensor = Sensors{};
        QVERIFY(layer.showsBubble());
        QVERIFY(layer.bubbleText().startsWith(QStringLiteral("21.5")));
        // The pointer is at x = 870, yet the bubble has to stay 20 pixels clear of the right edge,
        // so it is pushed back to 856 at most.
        QVERIFY(layer.bubbleRect().right() <= 876 - 20);
        QCOMPARE(layer.selectedTimeLabel(), translate("right_now"));
        // Only the range key changes; the selected point stays the one at 11:59, so the label must
        // switch from words to the date and time.
        controller->selectedRange = RangeKeys::hours24;
        QCOMPARE(layer.selectedTimeLabel(), QStringLiteral("10 ") + CustomChartDynamic::shortMonthLabel(5) + " 11:59");
        // Manual mode hides the bubble although a sensor and a value are still selected.
        controller->isManual = true;
        QVERIFY(!layer.showsBubble());
        // Leaving the chart clears the selection, the slot and the shared static position
        // together; one left behind would keep part of the marker on screen.
        layer.pointerLeft();
        QVERIFY(!controller->isValueSelected.value());
        QVERIFY(!controller->activeIndex);
        QVERIFY(!CustomChartDynamic::indicatorX);
    }

    void dragEndClearsTheSelection_data()
    {
        // The same checks run for both kinds of input, since mouse and touch reach the widget as
        // different events.
        QTest::addColumn<bool>("finger");
        QTest::newRow("mouse button released") << false;
        QTest::newRow("finger lifted") << true;
    }

    // The end of a drag clears what the pointer selected, as leaving the chart does; the
    // series under the cursor is kept.
    void dragEndClearsTheSelection()
    {
        QFETCH(bool, finger);
        auto controller = filled({at(20, now.addHours(-2)), at(21.5, now.addMinutes(-1))});
        controller->selectedSensor = Sensors{};
        CustomChartDynamic layer(*controller);
        // Here the layer gets real input events instead of direct calls, so it has to be shown
        // first.
        QVERIFY(widget_helpers::showOffscreen(layer, QSize(876, 400)));
        const QPoint start(400, 100);
        const QPoint end(860, 100);
        // Static, so the two rows share one device and a second is not registered for the second
        // row.
        static QPointingDevice *const touchScreen = QTest::createTouchDevice();
        if (finger) {
            // Each touch sequence is a temporary that sends its event when the statement ends.
            // Press and move therefore arrive as two events, as from a real finger.
            QTest::touchEvent(&layer, touchScreen).press(0, start);
            QTest::touchEvent(&layer, touchScreen).move(0, end);
        } else {
            QTest::mousePress(&layer, Qt::LeftButton, {}, start);
            QTest::mouseMove(&layer, end);
        }
        // Checked with a retry because the selection may arrive only after events have been
        // processed.
        QTRY_VERIFY(controller->isValueSelected.value());
        QVERIFY(layer.showsBubble());
        if (finger)
            QTest::touchEvent(&layer, touchScreen).release(0, end);
        else
            QTest::mouseRelease(&layer, Qt::LeftButton, {}, end);
        QTRY_VERIFY(!controller->isValueSelected.value());
        QVERIFY(!controller->activeIndex);
        QVERIFY(!CustomChartDynamic::indicatorX);
        // Kept on purpose while the index is cleared: it names the series, not the value under the
        // pointer.
        QVERIFY(controller->activeSensorId);
        QVERIFY(!layer.showsBubble());
    }

    // A sensor's issue in the settings dialog ends in the support link, which takes the
    // grower from the dialog to the support choice.
    void sensorIssueOffersSupport()
    {
        KitFixture kit;
        BackendSensor faulty;
        faulty.id = QStringLiteral("sen1");
        faulty.name = QStringLiteral("Probe A");
        faulty.status = QStringLiteral("error");
        // The sensor is captured by value, so the hook stays usable for as long as it is
        // installed.
        SpecificMarkChartHooks::installed().sectionSensors = [faulty] { return QList<BackendSensor>{faulty}; };
        SpecificMarkChartHooks::installed().canManageSensors = [] { return true; };
        auto controller = filled({at(20, now.addHours(-1))});
        controller->hasSectionSensors = true;
        auto *page = new GroupSensorChartPage(*controller, kit.page);
        // The page is a plain child without a layout to size it, so it is given the host page's
        // size by hand.
        page->resize(kit.page->size());
        page->show();
        page->openSensorSettingsDialog();
        widget_helpers::settle();
        auto *issue = kit.find<SensorIssueDescription>();
        QVERIFY(issue);
        issue->activateSupportLink();
        widget_helpers::settle();
        // The link must close the settings dialog as well as open the support choice; otherwise
        // the two would lie on top of each other.
        QVERIFY(!page->settingsDialog());
        QVERIFY(kit.find<MessengerShowDialog>());
        // closeTopmost() returns false once nothing is left to close, so the loop empties the
        // overlay however many dialogs are open.
        while (kit.overlay().closeTopmost()) {
        }
        // Locals go in reverse order, the controller before the kit. As a child of kit.page the
        // page would outlive the controller it was built on, so it is deleted first.
        delete page;
    }

    // The settings dialog of a chart lists only its own indicator's sensors: the inner page's
    // list still holds another indicator's when it opens, and the title names what it shows.
    void sensorSettingsListTheChartsIndicatorOnly()
    {
        KitFixture kit;
        // The inner page's section-sensors state, as another indicator left it.
        struct Held {
            QString indicator = QStringLiteral("air_humidity");
            QList<BackendSensor> sensors;
            bool loading = false;
        };
        // Shared ownership, because the hooks and the delayed reply all read or change this state
        // and may outlive the lambda that started them.
        auto held = std::make_shared<Held>();
        BackendSensor humidity;
        humidity.id = QStringLiteral("h1");
        humidity.name = QStringLiteral("Humidity probe");
        held->sensors = {humidity};
        SpecificMarkChartHooks &hooks = SpecificMarkChartHooks::installed();
        hooks.canManageSensors = [] { return true; };
        hooks.sectionSensors = [held] { return held->sensors; };
        hooks.isSectionSensorsLoading = [held] { return held->loading; };
        hooks.sectionSensorsTitleWithUnit = [held] { return held->indicator; };
        hooks.growingAreaName = [] { return QStringLiteral("Area a1"); };
        // An ordinary function that returns a task: the indicator, the emptied list and the
        // loading flag are set at once, before anything is awaited. The dialog thus never has to
        // show the old sensors.
        hooks.loadSectionSensors = [held](QString indicator) -> QCoro::Task<> {
            held->indicator = indicator;
            held->sensors.clear();
            held->loading = true;
            // The state is passed as a parameter and not captured. A coroutine copies its
            // parameters into its own frame, while captures would die with this temporary lambda
            // during the wait.
            return [](std::shared_ptr<Held> state) -> QCoro::Task<> {
                // The delay keeps the list empty and loading when the dialog opens, so the test
                // can look at it before the reply as well as after.
                co_await QCoro::sleepFor(std::chrono::milliseconds(100));
                BackendSensor probe;
                probe.id = QStringLiteral("t1");
                probe.name = QStringLiteral("Temperature probe");
                state->sensors = {probe};
                state->loading = false;
            }(held);
        };
        auto controller = filled({at(20, now.addHours(-1))});
        controller->hasSectionSensors = true;
        auto *page = new GroupSensorChartPage(*controller, kit.page);
        page->resize(kit.page->size());
        page->show();
        // Joins the texts of the labels that are visible relative to the host, which works whether
        // or not the host itself is on a screen.
        const auto texts = [&kit] {
            QStringList list;
            for (const QLabel *label : kit.host.findChildren<QLabel *>())
                if (label->isVisibleTo(&kit.host))
                    list.append(label->text());
            return list.join(u'|');
        };
        // The middle part comes from the hook that returns the held indicator. It reads
        // "air_temperature" only if the dialog has asked for this chart's sensors; before that it
        // would be "air_humidity".
        const QString title = translate(QStringLiteral("sensor_settings_title")) + QStringLiteral(". air_temperature. Area a1");
        page->openSensorSettingsDialog();
        widget_helpers::settle();
        QVERIFY(page->settingsDialog());
        QVERIFY2(!texts().contains(QStringLiteral("Humidity probe")), qPrintable(texts()));
        QVERIFY2(texts().contains(title), qPrintable(texts()));
        // Waits for the delayed reply; the title is then checked again, since the arrival of the
        // sensors must not change it.
        QTRY_VERIFY(texts().contains(QStringLiteral("Temperature probe")));
        QVERIFY2(texts().contains(title), qPrintable(texts()));
        QVERIFY(!texts().contains(QStringLiteral("Humidity probe")));
        while (kit.overlay().closeTopmost()) {
        }
        delete page;
    }

    // The page drawn a quarter turn round (a portrait window) opens its range menu turned
    // as well, beside the range field where the field shows.
    void turnedPageTurnsItsRangeMenu()
    {
        // Higher than wide, which is what makes the page draw itself turned.
        KitFixture kit(QSize(500, 800));
        auto controller = filled({at(20, now.addHours(-1)), at(21, now.addHours(-2))});
        auto *page = new GroupSensorChartPage(*controller, kit.page);
        page->resize(kit.page->size());
        page->show();
        widget_helpers::settle();
        QVERIFY(page->isTurned());
        auto *turnedView = page->findChild<QGraphicsView *>(QStringLiteral("turnedChartView"));
        QVERIFY(turnedView);
        // A scene lists its items from the top of the stack down, so the last one is the bottom
        // item, the proxy that carries the page's content.
        auto *content = static_cast<QGraphicsProxyWidget *>(turnedView->scene()->items().last())->widget();
        QVERIFY(content);
        // A widget embedded in a scene has no parent widget, so the field cannot be found from the
        // page; the search has to start at the content.
        auto *field = content->findChild<QWidget *>(QStringLiteral("rangeField"));
        QVERIFY(field);
        page->openRangeMenu(field);
        widget_helpers::settle();
        // The turned menu is a graphics view of its own, so it is recognised as the visible view
        // that is not the chart's.
        QGraphicsView *menu = nullptr;
        for (auto *view : kit.host.findChildren<QGraphicsView *>())
            if (view != turnedView && view->isVisibleTo(&kit.host))
                menu = view;
        QVERIFY(menu);
        QCOMPARE(menu->scene()->items().first()->rotation(), 90.0);
        // Upright it would be 220 wide; turned, it is 220 high and inside the window.
        const QRect shown(menu->mapTo(&kit.host, QPoint(0, 0)), menu->size());
        QCOMPARE(shown.height(), 220);
        // The menu must lie wholly inside the host; a part beyond the edge would be cut off. The
        // message gives its place and size.
        QVERIFY2(QRect(QPoint(0, 0), kit.host.size()).contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
            .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        widget_helpers::grabPng(kit.host, QStringLiteral("indicator_chart_turned_range_menu_500x800"));
        while (kit.overlay().closeTopmost()) {
        }
        delete page;
    }

    // The flags are switched on one after another and none is taken back, so each step also shows
    // which one wins: a load error over an empty chart, and loading, which shows no text, over
    // both.
    void errorText()
    {
        auto controller = filled({});
        ChartErrorText text(*controller);
        text.resize(900, 400);
        controller->isChartEmpty = true;
        QCOMPARE(text.bodyText(), translate("chart_data_error_body"));
        controller->hasLoadError = true;
        QCOMPARE(text.bodyText(), translate("chart_server_error_body"));
        controller->isChartLoading = true;
        QVERIFY(text.bodyText().isEmpty());
    }

    // Hovering a slot where one sensor is in error puts its card first.
    void hoveredErrorCardFirst()
    {
        // Both points share one time and so one slot; only the status of s2 differs.
        auto controller = filled({at(20, now.addHours(-1), SourceType::sensor, "s1"),
                                  at(30, now.addHours(-1), SourceType::sensor, "s2", "error")});
        GroupSensorChartPage page(*controller);
        widget_helpers::showOffscreen(page, QSize(1280, 465));
        QCOMPARE(page.buildSensorCardsData().size(), 2);
        const int slot = controller->buildIndexForTime(now.addHours(-1));
        controller->activeIndex = slot;
        // Selects s1, the healthy series, so that the error card is first because of its error and
        // not because it was chosen.
        controller->setSensorValue(1000000, slot);
        const QList<SensorCardData> cards = page.buildSensorCardsData();
        QCOMPARE(cards.size(), 2);
        QVERIFY(cards.front().isError);
        QCOMPARE(cards.front().titleText, QStringLiteral("S2"));
        QVERIFY(cards.front().valueText.startsWith(QStringLiteral("30.0")));
        QVERIFY(!cards.back().isError);
    }

    // The value cards follow the series by title in place: a hovered slot whose sensor is in
    // error puts that card first and sets the values, and a new series brings a card of its
    // own; every other card stays the widget it was.
    void valueCardsFollowInPlace()
    {
        // S2 is in error at its newest point, 11:00, but healthy at 10:00, where S1 has no point.
        // Moving between the two slots therefore has to change the order of the cards.
        auto controller = filled({at(20, now.addHours(-1), SourceType::sensor, "s1"),
                                  at(30, now.addHours(-1), SourceType::sensor, "s2", "error"),
                                  at(22, now.addHours(-2), SourceType::sensor, "s2")});
        GroupSensorChartPage page(*controller);
        widget_helpers::showOffscreen(page, QSize(1280, 465));
        widget_helpers::settle();
        const auto shownCards = [&page] {
            QList<QWidget *> cards = page.findChildren<QWidget *>(QStringLiteral("sensorValueCard"));
            // Cards may exist without being shown, so hidden ones are dropped before counting.
            cards.removeIf([](const QWidget *card) { return !card->isVisible(); });
            // Sorts by row and then by column, so the list is in the order a reader sees, whatever
            // order the widgets were created in.
            std::sort(cards.begin(), cards.end(), [](const QWidget *a, const QWidget *b) {
                return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
            });
            return cards;
        };
        const auto valueOf = [](const QWidget *card) { return card->findChild<QLabel *>(QStringLiteral("cardValue"))->text(); };
        const QList<QWidget *> before = shownCards();
        QCOMPARE(before.size(), 2);
        const QList<SensorCardData> data = page.buildSensorCardsData();
        QCOMPARE(data.front().titleText, QStringLiteral("S2")); // the latest value is in error
        // These pointers become null if their widget is deleted. A page that rebuilt its cards
        // instead of moving them would fail the comparisons below.
        const QPointer<QWidget> s1 = before.at(1);
        const QPointer<QWidget> s2 = before.at(0);

        const int slot = controller->buildIndexForTime(now.addHours(-2));
        controller->activeIndex = slot;
        controller->setSensorValue(1000000, slot);
        widget_helpers::settle();
        QCOMPARE(page.buildSensorCardsData().front().titleText, QStringLiteral("S1")); // S2 is fine at that slot
        // The same two widgets in swapped places: the cards were moved, not made anew.
        QCOMPARE(shownCards(), (QList<QWidget *>{s1, s2}));
        QVERIFY(valueOf(s2).startsWith(QStringLiteral("22")));

        // The same series as before plus s3, as after a new reply. Only s3 may bring a new widget.
        controller->setList({at(20, now.addHours(-1), SourceType::sensor, "s1"),
                             at(30, now.addHours(-1), SourceType::sensor, "s2", "error"),
                             at(22, now.addHours(-2), SourceType::sensor, "s2"),
                             at(25, now.addHours(-1), SourceType::sensor, "s3")});
        // The hover is taken back by hand, so the cards go by the newest values again and S2, in
        // error at 11:00, returns to the front with 30.
        controller->activeIndex.reset();
        controller->isValueSelected = false;
        widget_helpers::settle();
        const QList<QWidget *> after = shownCards();
        QCOMPARE(after.size(), 3);
        QVERIFY(after.contains(s1.data()) && after.contains(s2.data()));
        QCOMPARE(after.front(), s2.data());
        QVERIFY(valueOf(s2).startsWith(QStringLiteral("30")));
    }

    // A formula chart opened in manual mode shows one card that follows the selection.
    void oneCardFollowsSelection()
    {
        // Two calculated points and no sensor, which is what makes the page a one-card chart.
        auto controller = filled({at(3, now.addHours(-3), SourceType::calculated), at(4, now.addHours(-1), SourceType::calculated)},
                                 QStringLiteral("vpd"));
        GroupSensorChartPage page(*controller);
        QVERIFY(page.isOneCardChart());
        QCOMPARE(page.buildSensorCardsData().size(), 1);
        QCOMPARE(page.buildSensorCardsData().front().titleText, translate("formula"));
        // With nothing selected the card shows the newest value, 4 from 11:00.
        QVERIFY(page.buildSensorCardsData().front().valueText.startsWith(QStringLiteral("4")));
        // The formula series goes by the id -2, outside the numbers from 1000000 used for sensors.
        // Selecting its point at 09:00 brings the value 3 to the card.
        controller->setSensorValue(-2, controller->buildIndexForTime(now.addHours(-3)));
        QVERIFY(page.buildSensorCardsData().front().valueText.startsWith(QStringLiteral("3")));
    }

    // The settings button only for a role that may manage sensors, and only with section
    // sensors; the manual-value button only with the monitoring table's dialog.
    void headerButtons_data()
    {
        QTest::addColumn<bool>("hasSectionSensors");
        QTest::addColumn<int>("role"); // -1: no main menu, 0: may not manage, 1: may
        QTest::addColumn<bool>("shown");
        QTest::newRow("owner or admin") << true << 1 << true;
        QTest::newRow("employee or expert") << true << 0 << false;
        // With a role below 0 no hook is installed, and cleanup() has emptied those of the row
        // before. A missing answer must hide the button just as a refusal does.
        QTest::newRow("role unknown") << true << -1 << false;
        QTest::newRow("no section sensors") << false << 1 << false;
    }

    void headerButtons()
    {
        QFETCH(bool, hasSectionSensors);
        QFETCH(int, role);
        QFETCH(bool, shown);
        if (role >= 0)
            SpecificMarkChartHooks::installed().canManageSensors = [role] { return role == 1; };
        auto controller = filled({at(20, now.addHours(-1))});
        controller->hasSectionSensors = hasSectionSensors;
        GroupSensorChartPage page(*controller);
        widget_helpers::showOffscreen(page, QSize(1280, 700));
        QCOMPARE(page.showsSettingsButton(), shown);
        // Looks for the widget as well as asking the page, so the answer and what was really built
        // cannot drift apart.
        QCOMPARE(page.findChild<QWidget *>("sensorSettingsButton") != nullptr, shown);
        // No row installs a dialog for manual values, so this button is absent in all of them.
        QVERIFY(!page.showsManualValueButton());
    }

    // A one-sensor chart has no card column on the mobile layout.
    void oneSensorMobileLayout()
    {
        auto controller = filled({at(20, now.addHours(-1))});
        controller->selectedSensor = Sensors{};
        // Declared after the controller and so destroyed before it, together with the pages it
        // owns.
        QWidget window;
        auto *page = new GroupSensorChartPage(*controller, &window);
        widget_helpers::showOffscreen(window, QSize(900, 500));
        page->resize(window.size());
        widget_helpers::settle();
        QVERIFY(page->isMobileLayout());
        QVERIFY(!page->findChild<QWidget *>("valueCardColumn"));
        // The card column is tested on a second page, built after the sensor is taken away; the
        // first was built for a one-sensor chart.
        controller->selectedSensor.reset();
        auto *other = new GroupSensorChartPage(*controller, &window);
        other->resize(window.size());
        widget_helpers::settle();
        QVERIFY(other->findChild<QWidget *>("valueCardColumn"));
    }

    // While a request loads, choosing another range changes nothing.
    void rangeChangeWhileLoadingIgnored()
    {
        auto controller = filled({at(20, now.addHours(-1))});
        GroupSensorChartPage page(*controller);
        // Set only after the page is built, as when a request starts on a page already open.
        controller->isChartLoading = true;
        page.chooseRange(RangeKeys::days7);
        QCOMPARE(controller->selectedRange.value(), RangeKeys::hours12);
        // The title is checked too, so the range field cannot show a choice that was not carried
        // out.
        QCOMPARE(page.rangeTitle(), RangeModel::getFullTitle(RangeKeys::hours12));
    }

    // Pointer moves leave the static drawing's cache alone.
    void hoverDoesNotRepaintTheStaticLayer()
    {
        QList<MeasurementPlotPoint> points;
        // Six hundred points, one a minute, with values running from 20 to 26, so the lines are a
        // drawing worth caching.
        for (int i = 0; i < 600; ++i)
            points.append(at(20 + (i % 7), now.addMinutes(-i)));
        auto controller = filled(points);
        CustomChart2 chart(*controller);
        widget_helpers::showOffscreen(chart, QSize(900, 400));
        // The first grab makes the static layer paint itself, so the count taken next already
        // includes that one necessary painting.
        chart.staticLayer()->grab();
        const int painted = chart.staticLayer()->paintCount();
        // Twenty moves, from x = 80 to x = 840.
        for (int x = 80; x < 860; x += 40)
            chart.dynamicLayer()->pointerAt(QPointF(x, 100));
        // Draws the whole chart once more after the moves. If the count is still the same, the
        // static part came from its cache.
        chart.grab();
        QCOMPARE(chart.staticLayer()->paintCount(), painted);
    }

    void pictures()
    {
        QList<MeasurementPlotPoint> points;
        // Covers 700 minutes, a little under the 12 hours of the window, with a point of each
        // sensor every five minutes.
        for (int i = 0; i <= 700; i += 5) {
            points.append(at(21 + 2 * std::sin(i / 60.0), now.addMinutes(-i), SourceType::sensor, "s1"));
            // The points of s2 from 105 to 135 minutes back are in error, seven in a row, so the
            // pictures show an error stretch with healthy line on both sides.
            points.append(at(19 + 1.5 * std::cos(i / 45.0), now.addMinutes(-i), SourceType::sensor, "s2",
                             i > 100 && i < 140 ? QStringLiteral("error") : QStringLiteral("ok")));
        }
        auto controller = filled(points);
        controller->title = QStringLiteral("Air temperature (°C)");
        // The stage's limits, drawn as the translucent zone behind the lines.
        MeasurementPlotItem item;
        item.indicator = controller->mark;
        // The first wave runs between 19 and 23 and the second between 17.5 and 20.5, so each
        // crosses one edge of the zone from 18.5 to 21.5.
        item.indicatorLimits = {{now.addHours(-24), now.addHours(1), 18.5, 21.5}};
        controller->plotItem = item;
        QWidget window;
        auto *page = new GroupSensorChartPage(*controller, &window);
        // The wide overlay is 465 high in a 1280 × 800 window.
        for (const QSize size : {QSize(1280, 800), QSize(900, 500), QSize(550, 800), QSize(500, 800)}) {
            widget_helpers::showOffscreen(window, size);
            // Only the width of 1280 gets the overlay's height; at the other sizes the page fills
            // the window.
            page->resize(size.width(), size.width() == 1280 ? 465 : size.height());
            widget_helpers::settle();
            // The chart is fetched anew for each size and may be absent. The pointer is put at six
            // tenths of its width, so the picture also shows a selected value.
            if (page->chart())
                page->chart()->dynamicLayer()->pointerAt(QPointF(page->chart()->width() * 0.6, 100));
            widget_helpers::settle();
            // An empty result means that no picture was made, which fails the test; how the
            // picture looks is not compared.
            QVERIFY(!widget_helpers::grabPng(*page, QStringLiteral("indicator_chart_%1x%2").arg(size.width()).arg(size.height()))
                         .isEmpty());
            QCOMPARE(page->isMobileLayout(), size.width() != 1280);
        }
        // Holds for the last size of the loop, 500 by 800, so the order of the sizes matters here.
        QVERIFY(page->isTurned());
    }
};

// Stands inside the namespace, where the class can be named without a prefix. The .moc include
// after it is needed because a class with Q_OBJECT is defined in this .cpp.
ZELVANE_TEST_MAIN(IndicatorChartViewTest)

} // namespace indicator_chart_view_test

#include "indicator_chart_view_test.moc"
