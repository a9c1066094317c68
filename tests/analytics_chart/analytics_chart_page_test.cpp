// The analytics page and its parts: the height and scrollbar rules, the viewport scrollbar,
// the range selector and its calendar, the series table against a loaded controller
// (search, visibility, a group dragged and stored), the no-data state, and pictures.

#include "async_test.h"
#include "backend_fixture.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "analytics_chart/application/analytics_chart_hooks.h"
#include "analytics_chart/application/analytics_chart_page_controller.h"
#include "analytics_chart/application/use_cases/series_order_storage_use_case.h"
#include "analytics_chart/presentation/analytics_chart_page.h"
#include "analytics_chart/presentation/analytics_value_format.h"
#include "analytics_chart/presentation/empty_state/analytics_no_data_state.h"
#include "analytics_chart/presentation/page_parts/analytics_chart_control_button.h"
#include "analytics_chart/presentation/page_parts/range_selector.h"
#include "common/utils/translation_lookup.h"
#include "common/widgets/checkbox/custom_check_box.h"
#include "common/widgets/scrollbars/horizontal_viewport_scrollbar.h"
#include "localisation/language.h"
#include "platform/async/manual_clock.h"
#include "platform/controllers/controller_registry.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <chrono>

namespace analytics_chart_page_test {

using namespace std::chrono;

namespace {

// The address the page's plot requests go to; init registers plotReply for it.
const QString plotPath = QStringLiteral("/scada/api/v1/measurements/plot");
// The one "now" of these tests. init freezes the clock at it and plotReply ends its readings at
// it, so the replies and the controller agree on the time.
const DateTime nowUtc = DateTime::utc(2024, 5, 10, 12, 0);

// Hourly readings of three sensor series of two indicators over two days, and a few
// manual ones.
QJsonArray plotReply(const RecordedRequest &request, bool empty)
{
    // An empty list is the reply that makes the controller report its no-data state.
    if (empty)
        return {};
    // The reply honours the range asked for, so a request for a shorter range gets fewer readings.
    // The end is capped at nowUtc, so no reading lies in the future.
    const DateTime start = DateTime::parseIso(request.queryValue(QStringLiteral("start")));
    const DateTime end = std::min(DateTime::parseIso(request.queryValue(QStringLiteral("end"))), nowUtc);
    struct S {
        const char *indicator;
        const char *sensor;
        double base;
    };
    // Two temperature sensors and one humidity sensor give three series in two groups, the counts
    // the table tests rely on. Humidity has a single series, so a search for it can be expected to
    // leave one row.
    const S all[] = {{"air_temperature", "s1", 21}, {"air_temperature", "s2", 19}, {"air_humidity", "s3", 62}};
    QJsonArray items;
    for (const char *indicator : {"air_temperature", "air_humidity"}) {
        QJsonArray measurements;
        for (const S &s : all) {
            if (QLatin1String(s.indicator) != QLatin1String(indicator))
                continue;
            // The index counts hours from 48 hours before now, not from the requested start, and
            // the loop header raises it for skipped hours too. A given hour therefore has the same
            // value whichever range is asked for.
            int i = 0;
            for (DateTime t = nowUtc.addHours(-48); t <= end; t = t.addHours(1), ++i) {
                if (t < start)
                    continue;
                // The value swings by up to 3 around the base: s1 runs between 18 and 24, s2
                // between 16 and 22, s3 between 59 and 65. With the limits below, both temperature
                // series can leave their band of 18 to 23, while humidity stays inside 55 to 70.
                measurements.append(QJsonObject{{"source_type", "sensor"},
                                                {"sensor_id", s.sensor},
                                                {"sensor_name", QStringLiteral("Probe ") + QLatin1String(s.sensor)},
                                                {"value", s.base + 3 * std::sin(i / 4.0)},
                                                {"measured_at", t.toIsoString()},
                                                {"status", "ok"}});
            }
        }
        // One interval from 72 hours before now to 24 hours after it, wider than the 48 hours of
        // readings, so each reading has limits that apply to it.
        QJsonArray limits;
        limits.append(QJsonObject{{"start", nowUtc.addHours(-72).toIsoString()},
                                  {"end", nowUtc.addHours(24).toIsoString()},
                                  {"min", QLatin1String(indicator) == QLatin1String("air_humidity") ? 55 : 18},
                                  {"max", QLatin1String(indicator) == QLatin1String("air_humidity") ? 70 : 23}});
        items.append(QJsonObject{{"indicator", indicator}, {"indicator_limits", limits}, {"measurements", measurements}});
    }
    return items;
}

// Runs the event loop until the condition holds or the patient wait is over, and returns whether
// it held. The answer is taken before the final settle, so it tells of the moment the wait ended,
// not of the state after it.
bool waitUntil(const std::function<bool()> &condition)
{
    const bool met = QTest::qWaitFor(condition, zelvane_tests::patientWaitMs);
    widget_helpers::settle();
    return met;
}

// Sends a press and a release straight to the given widget, with the position in that widget's own
// coordinates. No child is looked up under the point, and sendEvent is synchronous, so both
// handlers have run when this returns.
void click(QWidget *w, QPoint pos)
{
    QMouseEvent pressEvent(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
    QApplication::sendEvent(w, &pressEvent);
    // The buttons argument is the state after the event: the press above reports the left button
    // held, the release reports none.
    QMouseEvent releaseEvent(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                             Qt::NoModifier);
    QApplication::sendEvent(w, &releaseEvent);
}

} // namespace

// Drives the real page and controller against a fake backend. init, which Qt Test runs before each
// test and each data row, sets up the backend, the frozen clock and the hooks; a test then calls
// loadedController and hands the result to page. Pages are locals of their test, so they are gone
// before cleanup clears the registry that owns the controller.
class AnalyticsChartPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BackendFixture> _backend;
    // This and the section below are handed out by the hooks as bindables to the members
    // themselves, so the fixture has to outlive whatever reads them; cleanup drops the hooks after
    // the controllers.
    QProperty<int> _tab{AnalyticsChartPageController::analyticsTab};
    QProperty<std::optional<SectionModel>> _section;
    // Read by the backend handler at each request, so a test has to set it before it calls
    // loadedController.
    bool _empty = false;
    // Counts the calls of the page's onGoToIndicators callback.
    int _goToIndicators = 0;

    // Creates the controller, runs its first refresh and returns it with the data in place. The
    // registry owns it, so the pointer holds until cleanup clears the registry.
    AnalyticsChartPageController *loadedController()
    {
        RetryOptions once;
        // With a single attempt a failed request shows at once instead of being hidden or delayed
        // by retries.
        once.maxAttempts = 1;
        auto *controller = ControllerRegistry::instance().put(std::make_unique<AnalyticsChartPageController>(once));
        runTask(controller->refreshForActiveContext());
        widget_helpers::settle();
        return controller;
    }

    // Builds the page on a loaded controller and shows it offscreen at the given size, so that
    // layout and geometry can be measured. The two picker builders stay empty; the indicators
    // callback only counts.
    std::unique_ptr<AnalyticsChartPage> page(AnalyticsChartPageController &controller, QSize size = QSize(1440, 900))
    {
        auto widget = std::make_unique<AnalyticsChartPage>(
            controller, AnalyticsChartPage::Options{.buildGrowingAreaPicker = {},
                                                    .buildSectionSelector = {},
                                                    .onGoToIndicators = [this] { ++_goToIndicators; }});
        widget_helpers::showOffscreen(*widget, size);
        widget_helpers::settle();
        return widget;
    }

private slots:
    // Runs once, before the first test. The tests compare visible texts such as "May" and look up
    // translated ones such as "average", so the language and the locale are fixed here rather than
    // taken from the machine.
    void initTestCase()
    {
        Language().installInto(Translations::instance());
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        TranslationLookup::install([](const QString &key) { return translate(key); });
    }

    // Gives each test a signed-in backend and resets what an earlier one may have changed: the
    // flag for an empty reply, the counter and the section.
    void init()
    {
        _backend = std::make_unique<BackendFixture>();
        _backend->signIn(secret("access"), secret("refresh"));
        // The clock is frozen before a test creates its controller, so the first refresh already
        // works from nowUtc.
        DateTime::setFixedCurrentTime(nowUtc);
        _empty = false;
        _goToIndicators = 0;
        SectionModel section;
        // groupDragIsStored reads the stored order back under this id, so the two have to match.
        section.id = QStringLiteral("sec1");
        _section = section;
        AnalyticsChartHooks &hooks = AnalyticsChartHooks::installed();
        hooks.innerPageTab = [this] { return QBindable<int>(&_tab); };
        hooks.selectedSection = [this] { return QBindable<std::optional<SectionModel>>(&_section); };
        // The handler captures the fixture and builds its reply per request, which is how a change
        // of _empty takes effect without registering it again.
        _backend->backend.on("GET", plotPath,
                             [this](const RecordedRequest &request) { return reply(200, plotReply(request, _empty)); });
    }

    // Takes things down in reverse: the controllers go first, while the hooks, the frozen clock
    // and the backend they were loaded with still exist. The hooks are emptied because their
    // lambdas capture this fixture, and the backend goes last.
    void cleanup()
    {
        ControllerRegistry::instance().clear();
        widget_helpers::settle();
        AnalyticsChartHooks::installed() = {};
        DateTime::setFixedCurrentTime(std::nullopt);
        _backend.reset();
    }

    // The rows stand on both sides of the two steps: 1440 is the first width with the tallest
    // plot, and 1200 still has the lowest. 1439 and 1201 share 327, so the height is constant
    // between the steps rather than scaled.
    void plotHeights_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1440") << 1440.0 << 402;
        QTest::newRow("1439") << 1439.0 << 327;
        QTest::newRow("1201") << 1201.0 << 327;
        QTest::newRow("1200") << 1200.0 << 283;
    }

    void plotHeights()
    {
        QFETCH(double, width);
        QFETCH(int, height);
        QCOMPARE(AnalyticsChartLayout::chartHeightForWidth(width), height);
    }

    // The limit is 800 less the half pixel: 799.5 still counts as wide enough, 799.4 does not.
    // Rounding in a layout therefore does not bring up a scrollbar.
    void tableOverflowHasHalfAPixelOfMargin()
    {
        QVERIFY(AnalyticsChartLayout::tableOverflows(799.4));
        QVERIFY(!AnalyticsChartLayout::tableOverflows(799.5));
        QVERIFY(!AnalyticsChartLayout::tableOverflows(900));
    }

    // Expected geometry on a track of 1000 px. The thumb's share is window over buffer: 12 of 24
    // hours gives 500 px, and an offset of 12 out of 12 possible hours puts it at the end of its
    // 500 px of travel. One hour of 720 would be about 1.4 px and is raised to 18.
    void viewportThumb_data()
    {
        QTest::addColumn<double>("bufferHours");
        QTest::addColumn<double>("windowHours");
        QTest::addColumn<double>("offsetHours");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("thumbWidth");
        QTest::addColumn<double>("thumbLeft");
        QTest::newRow("window covers the buffer") << 12.0 << 12.0 << 0.0 << false << 0.0 << 0.0;
        QTest::newRow("half, at the end") << 24.0 << 12.0 << 12.0 << true << 500.0 << 500.0;
        QTest::newRow("short window keeps 18 px") << 720.0 << 1.0 << 0.0 << true << 18.0 << 0.0;
    }

    void viewportThumb()
    {
        QFETCH(double, bufferHours);
        QFETCH(double, windowHours);
        QFETCH(double, offsetHours);
        QFETCH(bool, shown);
        QFETCH(double, thumbWidth);
        QFETCH(double, thumbLeft);
        const DateTime start = DateTime::wallClock(2024, 5, 1);
        // Turns hours into a moment after start; 3600e6 is the number of microseconds in an hour.
        const auto at = [&](double h) { return start.addMicroseconds(qint64(h * 3600e6)); };
        // "Now" lies 10000 hours after start, beyond the longest buffer of 720 hours, so the rule
        // that cuts a buffer at now plays no part in these rows.
        AnalyticsViewportScrollbar::Inputs inputs{.bufferStart = start,
                                                  .bufferEnd = at(bufferHours),
                                                  .visibleStart = at(offsetHours),
                                                  .visibleEnd = at(offsetHours + windowHours),
                                                  .now = at(10000),
                                                  .valuesOverlayOpen = false};
        const auto g = AnalyticsViewportScrollbar::geometryFor(inputs, 1000, std::nullopt);
        QCOMPARE(g.has_value(), shown);
        // Without a thumb there is nothing to measure, so the zeros in the first row are only
        // fillers.
        if (g) {
            QCOMPARE(g->thumbWidth, thumbWidth);
            QCOMPARE(g->thumbLeft, thumbLeft);
        }
    }

    // A data buffer that ends in the future ends at now; a tap puts the thumb's left edge at
    // the tap and shifts at once.
    void viewportTapMovesTheLeftEdge()
    {
        const DateTime start = DateTime::wallClock(2024, 5, 1);
        QList<std::pair<microseconds, bool>> shifts;
        AnalyticsViewportScrollbar bar([&](microseconds s, bool immediate) { shifts.append({s, immediate}); });
        // The buffer runs to 48 hours but now is at 24, so the bar has to count 24 hours. Were the
        // whole buffer counted, the thumb would be 250 px wide and the shift below would differ.
        bar.setInputs({.bufferStart = start,
                       .bufferEnd = start.addHours(48),
                       .visibleStart = start,
                       .visibleEnd = start.addHours(12),
                       .now = start.addHours(24),
                       .valuesOverlayOpen = false});
        // The track begins 58 px from the bar's left edge, so the widget is that much wider and
        // each position is given as 58 plus the place on the track.
        widget_helpers::showOffscreen(bar, QSize(58 + 1000, 8));
        // T = 24 h (to now), thumb 500 px, S = 12 h; a tap at 250 px is half of the travel.
        click(&bar, QPoint(58 + 250, 4));
        QCOMPARE(shifts.size(), 1);
        // 250 px of the 500 px of travel, times the 12 hours the window can move, gives 6 hours.
        QCOMPARE(shifts.first().first, microseconds(qint64(6 * 3600e6)));
        QVERIFY(shifts.first().second);
    }

    // A drag that starts on the thumb moves the window by what the pointer moved, from where
    // the thumb was grabbed; a tap on the thumb still puts its left edge at the tap.
    void thumbDragKeepsTheGrabPoint()
    {
        const DateTime start = DateTime::wallClock(2024, 5, 1);
        AnalyticsViewportScrollbar::Inputs inputs{.bufferStart = start,
                                                  .bufferEnd = start.addHours(48),
                                                  .visibleStart = start,
                                                  .visibleEnd = start.addHours(12),
                                                  .now = start.addHours(24),
                                                  .valuesOverlayOpen = false};
        QList<std::pair<microseconds, bool>> shifts;
        // The callback is written before the scrollbar exists, so it reaches it through this
        // pointer, which is set right after construction and before the first event.
        AnalyticsViewportScrollbar *bar = nullptr;
        // The page moves the window as the controller would.
        AnalyticsViewportScrollbar scrollbar([&](microseconds s, bool immediate) {
            shifts.append({s, immediate});
            inputs.visibleStart = inputs.visibleStart->addMicroseconds(s.count());
            inputs.visibleEnd = inputs.visibleEnd->addMicroseconds(s.count());
            bar->setInputs(inputs);
        });
        bar = &scrollbar;
        scrollbar.setInputs(inputs);
        widget_helpers::showOffscreen(scrollbar, QSize(58 + 1000, 8));
        // T = 24 h (to now), a thumb of 500 px from 0, S = 12 h over 500 px of travel.
        const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(58 + x, 4), scrollbar.mapToGlobal(QPointF(58 + x, 4)), Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(&scrollbar, &event);
        };
        send(QEvent::MouseButtonPress, 250, Qt::LeftButton);
        // The press lands on the thumb, which covers 0 to 500, so it must not shift yet: whether
        // it is a tap or a drag is known only from what follows.
        QVERIFY(shifts.isEmpty());
        // Two moves rather than one, since the thumb has already moved when the second arrives; a
        // grab point measured wrongly from the moved thumb would show in the sum.
        send(QEvent::MouseMove, 275, Qt::LeftButton);
        send(QEvent::MouseMove, 300, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, 300, Qt::NoButton);
        // The pointer moved from 250 to 300, and 50 px of 500 px of travel is a tenth of 12 hours,
        // so 1.2. Had the left edge jumped to the pointer, it would be 7.2.
        QCOMPARE(inputs.visibleStart->microsecondsSince(start), qint64(1.2 * 3600e6));
        // Drag shifts are reported as not immediate, unlike the shift of a tap.
        QVERIFY(!shifts.first().second);

        shifts.clear();
        click(&scrollbar, QPoint(58 + 100, 4)); // on the thumb, now at 50…550
        QCOMPARE(shifts.size(), 1);
        QVERIFY(shifts.first().second);
        // The left edge goes to 100 px, a fifth of the travel, so the window starts at 2.4 hours.
        // The shift itself is only the 1.2 hours from where the drag left it.
        QCOMPARE(inputs.visibleStart->microsecondsSince(start), qint64(2.4 * 3600e6));
    }

    // The reset control draws its icon at 12 × 12, the zoom controls at 10 × 10.
    void controlIconSizes()
    {
        AnalyticsChartPageController *controller = loadedController();
        auto p = page(*controller);
        const QList<std::pair<QString, double>> expected{{QStringLiteral("reset_chart_state"), 12},
                                                         {QStringLiteral("zoom_out"), 10},
                                                         {QStringLiteral("zoom_in"), 10}};
        for (const auto &[label, side] : expected) {
            // The controls are found by object name, which is the translation key of their label;
            // the button is then looked up inside that tooltip widget.
            auto *tooltip = p->findChild<QWidget *>(label);
            QVERIFY2(tooltip, qPrintable(label));
            auto *button = tooltip->findChild<AnalyticsChartControlButton *>();
            QVERIFY2(button, qPrintable(label));
            QCOMPARE(button->iconRect().size(), QSizeF(side, side));
            // The button's own size is the same for all three; only the icon differs.
            QCOMPARE(button->size(), QSize(26, 26));
        }
    }

    // The first cell is the Monday of the week that holds the 1st. The last column counts the days
    // at the month's end that 35 cells cannot hold: March 2026 starts on a Sunday, its grid runs
    // from 23 February to 29 March, and the 30th and 31st are left over.
    void calendarRows_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<DateTime>("firstCell");
        QTest::addColumn<int>("daysInTheNextGrid");
        QTest::newRow("31 days from a Saturday") << 2025 << 3 << DateTime::wallClock(2025, 2, 24) << 1;
        QTest::newRow("31 days from a Sunday") << 2026 << 3 << DateTime::wallClock(2026, 2, 23) << 2;
        QTest::newRow("30 days from a Sunday") << 2026 << 11 << DateTime::wallClock(2026, 10, 26) << 1;
        QTest::newRow("February from a Sunday") << 2026 << 2 << DateTime::wallClock(2026, 1, 26) << 0;
        QTest::newRow("from a Monday") << 2024 << 4 << DateTime::wallClock(2024, 4, 1) << 0;
        QTest::newRow("a month with a clock change") << 2024 << 3 << DateTime::wallClock(2024, 2, 26) << 0;
    }

    // Five weeks of consecutive dates; a day of the month that does not fit is one of the
    // leading days of the next month's grid, so it can still be picked.
    void calendarRows()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(DateTime, firstCell);
        QFETCH(int, daysInTheNextGrid);
        // The calendar is asked with the 15th at 13:00, so the grid must depend on the month
        // alone, and its cells must be at midnight to equal firstCell.
        const QList<DateTime> days = RangeCalendar::visibleCalendarDays(DateTime::wallClock(year, month, 15, 13));
        QCOMPARE(days.size(), 35);
        QCOMPARE(days.first(), firstCell);
        for (int i = 1; i < days.size(); ++i)
            QCOMPARE(days[i], days[i - 1].addDays(1));
        const QList<DateTime> next = RangeCalendar::visibleCalendarDays(DateTime::wallClock(year, month + 1, 15, 13));
        // Day 0 of the next month is the last day of this one: for March it is the 31st.
        const DateTime last = DateTime::wallClock(year, month + 1, 0);
        // Checks the last three days of the month, one more than the largest overflow in the rows.
        // For March 2026 the 31st and 30th must be in the next grid only, and the 29th must still
        // be in this one.
        for (int back = 0; back < 3; ++back) {
            const DateTime day = last.addDays(-back);
            const bool inNextGrid = back < daysInTheNextGrid;
            QCOMPARE(days.contains(day), !inNextGrid);
            if (inNextGrid)
                QVERIFY(next.contains(day));
        }
    }

    // The range must come out in order whichever day is tapped first, and two taps on the same day
    // make a range whose start and end are equal.
    void calendarSelections_data()
    {
        QTest::addColumn<DateTime>("first");
        QTest::addColumn<DateTime>("second");
        QTest::addColumn<DateTime>("start");
        QTest::addColumn<DateTime>("end");
        const DateTime a = DateTime::wallClock(2024, 5, 8);
        const DateTime b = DateTime::wallClock(2024, 5, 3);
        QTest::newRow("earlier second tap swaps") << a << b << b << a;
        QTest::newRow("the same day twice") << a << a << a << a;
    }

    void calendarSelections()
    {
        QFETCH(DateTime, first);
        QFETCH(DateTime, second);
        QFETCH(DateTime, start);
        QFETCH(DateTime, end);
        std::optional<std::pair<DateTime, DateTime>> reported;
        RangeCalendar calendar(first, std::nullopt, std::nullopt,
                               [&](DateTime s, DateTime e) { reported = std::make_pair(s, e); }, {});
        widget_helpers::showOffscreen(calendar, calendar.sizeHint());
        // The cell's rectangle is dereferenced directly, so both days of a row have to lie in the
        // grid shown for the first one; here both are in May 2024.
        click(&calendar, calendar.cellRect(first)->center());
        // One tap only sets the pending start; the callback waits for the second.
        QVERIFY(!reported);
        click(&calendar, calendar.cellRect(second)->center());
        QVERIFY(reported);
        QCOMPARE(reported->first, start);
        QCOMPARE(reported->second, end);
        // A third tap starts anew.
        calendar.tapDay(DateTime::wallClock(2024, 5, 20));
        QCOMPARE(calendar.pendingStart(), DateTime::wallClock(2024, 5, 20));
        QCOMPARE(calendar.pendingEnd(), std::nullopt);
        QCOMPARE(calendar.headerText(), QStringLiteral("May"));
    }

    // Picking with the custom range selected shows the new start with the old end; a
    // fixed range is left as it was when the calendar closes without a second tap.
    void rangeSelectorLabel()
    {
        QStringList changes;
        QWidget window;
        // The window owns the selector as its parent. The list of changes is declared before the
        // window, so it outlives the callback that refers to it.
        auto *selector = new RangeSelector({.onRangeChanged = [&](const QString &k) { changes.append(k); },
                                            .onCustomRangeSelected = {},
                                            .onCustomRangeReset = {}},
                                           &window);
        selector->setValues(RangeKeys::customRange, DateTime::wallClock(2024, 5, 1), DateTime::wallClock(2024, 5, 7));
        selector->move(400, 10);
        widget_helpers::showOffscreen(window, QSize(800, 600));
        // No layout manages the selector here, so it is given its preferred size by hand, and only
        // after the values that decide its label are set.
        selector->resize(selector->sizeHint());
        QCOMPARE(selector->labelText(), QStringLiteral("01.05.2024 – 07.05.2024"));
        // Choosing the custom range opens the calendar and reports no change by itself, as the
        // list checked at the end shows.
        selector->choose(RangeKeys::customRange);
        QVERIFY(selector->isCalendarOpen());
        selector->calendar()->tapDay(DateTime::wallClock(2024, 5, 3));
        // After one tap the label joins the new start, the 3rd, with the end set before, the 7th.
        QCOMPARE(selector->labelText(), QStringLiteral("03.05.2024 – 07.05.2024"));
        selector->choose(RangeKeys::hours24);
        QVERIFY(!selector->isCalendarOpen());
        // The single entry shows that neither opening the calendar nor the lone tap was reported
        // as a range change.
        QCOMPARE(changes, QStringList{RangeKeys::hours24});
    }

    // The loaded page: the plot draws the ticked series; the table lists them by indicator;
    // a search narrows only the table; an unticked series shows its last value.
    // The header row at a width too small for it: the title and the pickers scroll sideways,
    // and the range selector keeps the width its label needs.
    void narrowHeaderKeepsTheRangeLabel()
    {
        AnalyticsChartPageController *controller = loadedController();
        auto fixedBox = [](int width) {
            auto *box = new QWidget;
            box->setFixedSize(width, 34);
            return box;
        };
        AnalyticsChartPage narrow(*controller,
                                  AnalyticsChartPage::Options{.buildGrowingAreaPicker = [&] { return fixedBox(150); },
                                                              .buildSectionSelector = [&] { return fixedBox(200); },
                                                              .onGoToIndicators = {}});
        widget_helpers::showOffscreen(narrow, QSize(560, 800));
        widget_helpers::settle();
        RangeSelector *selector = narrow.rangeSelector();
        QCOMPARE(selector->width(), selector->sizeHint().width());
        // The selector's right edge, in page coordinates, must not pass the page's own, so it is
        // neither squeezed nor cut off.
        QVERIFY(selector->mapTo(&narrow, QPoint(selector->width(), 0)).x() <= narrow.width());
    }

    void tableListsSearchesAndHides()
    {
        AnalyticsChartPageController *controller = loadedController();
        auto p = page(*controller);
        QCOMPARE(p->body(), AnalyticsChartPage::Body::chart);
        AnalyticsSeriesTable *table = p->table();
        QVERIFY(table);
        QCOMPARE(table->listedKeys().size(), 3);
        QCOMPARE(table->groupCodes().size(), 2);
        QCOMPARE(p->canvas()->inputs().series.size(), 3);

        const QList<AnalyticsChartSeries> all = controller->series.value();
        // The fixture has one humidity series, so the search finds an element and its result can
        // be dereferenced.
        const auto humiditySeries = *std::find_if(all.cbegin(), all.cend(), [](const AnalyticsChartSeries &s) {
            return s.indicator == QStringLiteral("air_humidity");
        });
        const QString humidity = humiditySeries.key;
        // Five letters of the title are enough to tell humidity from the temperature series. They
        // are typed as keys, so the path from the field to the table is covered too.
        QTest::keyClicks(table->searchField(), humiditySeries.title.left(5));
        widget_helpers::settle();
        QCOMPARE(table->listedKeys(), QStringList{humidity});
        // The search narrows the rows only; the plot still has all three series.
        QCOMPARE(p->canvas()->inputs().series.size(), 3);

        table->searchField()->clear();
        // The query is also emptied on the controller, so what follows does not depend on when the
        // field passes its change on.
        controller->setSearchQuery(QString());
        widget_helpers::settle();
        // With an active time at the start of the window, the check below can tell the last value,
        // expected for an unticked series, from the value at that time.
        controller->setActiveTime(controller->visibleStart.value());
        widget_helpers::settle();
        // A QPointer turns null when its widget is deleted, so it shows whether the tick rebuilt
        // the row or changed it in place.
        const QPointer<CustomCheckBoxGray> ticked = table->checkBoxOf(humidity);
        QTest::mouseClick(ticked, Qt::LeftButton);
        widget_helpers::settle();
        QVERIFY(!controller->visibleSeriesKeys.value().contains(humidity));
        // The box ticked is the one still shown: a tick changes the rows in place.
        QVERIFY(ticked);
        QCOMPARE(table->checkBoxOf(humidity), ticked.data());
        QVERIFY(!ticked->value());
        QCOMPARE(p->canvas()->inputs().series.size(), 2);
        QCOMPARE(p->table()->valueTextOf(humidity), formatAnalyticsValue(humiditySeries.lastValue));
        // The header box stands for all series, so one unticked series is enough to untick it.
        QVERIFY(!p->table()->headerCheckBox()->value());
    }

    // The first group dragged by its handle below the last one goes to the end, and the
    // order is stored for the section.
    void groupDragIsStored()
    {
        AnalyticsChartPageController *controller = loadedController();
        auto p = page(*controller);
        AnalyticsSeriesTable *table = p->table();
        const QStringList before = table->groupCodes();
        QCOMPARE(before.size(), 2);
        const QRect handle = table->handleRectOf(before.first());
        // The handle's rectangle is in the coordinates of the table's content. The events go
        // directly to the widget found there, so the points are mapped into that widget first.
        QWidget *handleWidget = table->content()->childAt(handle.center());
        QVERIFY(handleWidget);
        const QPoint local = handleWidget->mapFrom(table->content(), handle.center());
        // Three row heights and 10 px further down, which takes the pointer past the last group; a
        // shorter way could end between the groups and leave the order as it was.
        const QPoint below = local + QPoint(0, 3 * AnalyticsSeriesTable::rowHeight + 10);
        QMouseEvent pressEvent(QEvent::MouseButtonPress, local, handleWidget->mapToGlobal(local), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handleWidget, &pressEvent);
        // A move has no button that changed, but the left one is held; that is what marks it as
        // part of a drag.
        QMouseEvent move(QEvent::MouseMove, below, handleWidget->mapToGlobal(below), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(handleWidget, &move);
        QMouseEvent releaseEvent(QEvent::MouseButtonRelease, below, handleWidget->mapToGlobal(below), Qt::LeftButton,
                                 Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(handleWidget, &releaseEvent);
        QVERIFY(waitUntil([&] { return table->groupCodes() == QStringList{before.last(), before.first()}; }));
        // Storing runs apart from the change on screen, so the storage is read again and again
        // until it matches the controller's order.
        QVERIFY(waitUntil([&] {
            return runTask(SeriesOrderStorageUseCase().read(QStringLiteral("sec1"))) == controller->seriesOrder.value();
        }));
        // The stored entries are series keys, and a key begins with the code of its group, so the
        // first key tells which group leads.
        QVERIFY(controller->seriesOrder.value().first().startsWith(before.last()));
    }

    void noDataStateSendsToTheIndicators()
    {
        // Set before the controller is loaded, because the reply is made during its first refresh.
        _empty = true;
        AnalyticsChartPageController *controller = loadedController();
        QVERIFY(controller->showNoDataState.value());
        auto p = page(*controller);
        QCOMPARE(p->body(), AnalyticsChartPage::Body::noData);
        auto *button = p->findChild<QWidget *>(QStringLiteral("analytics_go_to_indicators"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(_goToIndicators, 1);
        // At this height the state fills the window less the 190 px the rest of the page takes, so
        // 710.
        QCOMPARE(p->findChild<AnalyticsNoDataState *>()->height(), 900 - 190);
        widget_helpers::grabPng(*p, QStringLiteral("analytics_no_data_1440"));

        // A low window keeps the state's 560 px, and the page scrolls to the rest of it.
        auto low = page(*controller, QSize(900, 600));
        // The height and the scroll range may need further passes of the event loop, hence the
        // retrying checks.
        QTRY_COMPARE(low->findChild<AnalyticsNoDataState *>()->height(), 560);
        // Only a direct child counts, so that a scroll area deeper in the page is not taken for
        // the page's own.
        auto *scroll = low->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        widget_helpers::grabPng(*low, QStringLiteral("analytics_no_data_900x600"));
    }

    // Pictures to look at: the page at three widths, the values panel and the calendar.
    void screenshots()
    {
        AnalyticsChartPageController *controller = loadedController();
        // The three pages share one controller, one after another; each is destroyed at the end of
        // its round.
        for (const QSize size : {QSize(1440, 900), QSize(1280, 800), QSize(700, 800)}) {
            auto p = page(*controller, size);
            // The page's own sideways scrollbar belongs to windows under 900 px, so of these three
            // only the 700 px one has it.
            QCOMPARE(p->isPageScrollbarShown(), size.width() < 900);
            QTest::qWait(200); // the header box's tick, set once the series are read, fades in
            QVERIFY(p->table()->headerCheckBox()->value());
            widget_helpers::grabPng(*p, QStringLiteral("analytics_page_%1").arg(size.width()));
            if (p->isPageScrollbarShown()) {
                // The table is wider than the window: a tap at the right end of the page's
                // scrollbar brings the table's last column into view.
                auto *bar = p->findChild<HorizontalViewportScrollbar *>(QStringLiteral("analytics_page_scrollbar"));
                QVERIFY(bar);
                click(bar, QPoint(bar->width() - 13, bar->height() / 2));
                widget_helpers::settle();
                AnalyticsSeriesTable *table = p->table();
                const QList<AnalyticsTableCell *> cells = table->content()->findChildren<AnalyticsTableCell *>();
                // The column is found by its translated heading, so the lookup holds if the order
                // of the cells changes.
                const auto average = std::find_if(cells.cbegin(), cells.cend(), [](const AnalyticsTableCell *cell) {
                    return cell->text() == translate(QStringLiteral("average"));
                });
                QVERIFY(average != cells.cend());
                // The cell's rectangle in viewport coordinates. The whole cell has to be inside,
                // so a heading cut at the edge fails as well; the message then gives its right
                // edge and the viewport's width.
                const QRect inView((*average)->mapTo(table->viewport(), QPoint()), (*average)->size());
                QVERIFY2(table->viewport()->rect().contains(inView),
                         qPrintable(QStringLiteral("%1 in %2").arg(inView.right()).arg(table->viewport()->width())));
            }
            if (size.width() == 1440) {
                AnalyticsPlotCanvas *canvas = p->canvas();
                // A tap on the plot opens the values panel. The place is given as a share of the
                // width, so it stays inside the canvas if the layout changes.
                click(canvas, QPoint(canvas->width() * 2 / 3, 150));
                widget_helpers::settle();
                QVERIFY(canvas->isValuesPanelOpen());
                widget_helpers::grabPng(*p, QStringLiteral("analytics_values_panel_1440"));
                p->rangeSelector()->choose(RangeKeys::customRange);
                widget_helpers::settle();
                widget_helpers::grabPng(*p, QStringLiteral("analytics_calendar_1440"));
                // Choosing a fixed range closes the calendar before the page is destroyed.
                p->rangeSelector()->choose(RangeKeys::hours12);
            }
        }
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below, after
// the class is complete.
ZELVANE_TEST_MAIN(AnalyticsChartPageTest)

} // namespace analytics_chart_page_test

#include "analytics_chart_page_test.moc"
