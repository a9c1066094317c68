/*
 * Runs the monitoring table's grid, header, dialogs and tab against a fake backend, and checks
 * both what they show and which requests they send. A test usually calls startWithWeek, which
 * fixes the clock, registers the controllers and loads one week, then opens a bare grid, a whole
 * tab or a tab inside a navigator. It acts through key, mouse, drop or accessibility events, and
 * registers further replies before the action that needs them. Delayed replies and hand-ended
 * compressions hold an operation half done while its state is checked. cleanup() takes everything
 * down after each test, since the registry and the clock are shared.
 */
#include "../models/record_fixtures.h"
#include "accessible_walk.h"
#include "async_test.h"
#include "backend_fixture.h"
#include "log_capture.h"
#include "result_overlays.h"
#include "monitoring_fixtures.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "app/inner_page_wiring.h"
#include "common/utils/translation_lookup.h"
#include "common/widgets/buttons/kit_button.h"
#include "common/widgets/containers/tap_area.h"
#include "common/widgets/text/clamped_text.h"
#include "common/widgets/text/text_editing_controller.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/dialogs/monitoring_photo_dialog.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/dialogs/monitoring_value_dialogs.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_grid.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/grid/monitoring_stage_row.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/header/monitoring_header.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_geometry.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/layout/monitoring_table_layout.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "localisation/language.h"
#include "platform/async/launch.h"
#include "platform/controllers/controller_registry.h"
#include "platform/navigation/navigator.h"
#include "platform/host/engine.h"
#include "platform/host/method_channel.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QClipboard>
#include <QCoroFuture>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QMimeData>
#include <QPromise>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace monitoring_screens_test {

using namespace monitoring_fixtures;
using namespace monitoring_fixtures::weekLoad;
using namespace monitoring_geometry;
using namespace std::chrono_literals;
using Direction = MonitoringEditableCell::Direction;

namespace {

// Leaf length and width are typed by growers; the average air temperature is calculated.
const QString leafLength = QStringLiteral("leaf_length_cm");
const QString leafWidth = QStringLiteral("leaf_width_cm");
const QString airTemperature = QStringLiteral("air_temperature_average_c");
// The first day of the loaded week, a Monday. Day column n of a grid cell stands for
// monday.addDays(n): cell {row, 2} is Wednesday, 5 March.
const QDate monday(2025, 3, 3);

// A small picture file in the directory, as a picked photo.
QString greenPicture(const QTemporaryDir &directory, const QString &name)
{
    const QString path = directory.filePath(name);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    image.save(path);
    return path;
}

// The dialog's save as a task with a value, for Started.
QCoro::Task<int> photoSaveOf(MonitoringPhotoDialogContent *content)
{
    co_await content->save();
    co_return 0;
}

// Compressions the test ends itself, in the order they started: each waits for its promise.
class CompressionGate {
public:
    // Ends what a test left waiting, so that no promise is dropped unanswered. Each round takes
    // one entry from the queue, and the empty path hands the original file back.
    ~CompressionGate()
    {
        while (!_pending.isEmpty())
            finish(QString());
    }

    // The returned function keeps a pointer to this gate, so the gate must outlive each dialog
    // that may still start a compression. The tests declare the gate before the dialog for that
    // reason.
    MonitoringPhotoDialogContent::Compression compression()
    {
        return [this](UniversalFile original) {
            // QPromise can be moved but not copied, while the queue's pairs are copied around; the
            // shared pointer makes them copyable. The promise stays alive in the queue until
            // fail() or finish() takes it out.
            auto promise = std::make_shared<QPromise<UniversalFile>>();
            promise->start();
            // The original file is queued with its promise because finish() with an empty path
            // answers with that very file.
            _pending.append({original, promise});
            return awaitResult(promise->future());
        };
    }

    int pending() const { return int(_pending.size()); }

    // Ends the oldest compression with a failure.
    void fail()
    {
        // takeFirst needs an entry, so a compression must have started before this is called. The
        // exception has to be stored before finish(), as a finished promise accepts nothing more;
        // the code that awaits the future then gets it thrown.
        const auto [original, promise] = _pending.takeFirst();
        promise->setException(std::make_exception_ptr(std::runtime_error("cannot encode")));
        promise->finish();
    }

    // Ends the oldest compression with the file at `path` (the original without one).
    void finish(const QString &path)
    {
        // Needs a waiting compression, like fail(). The result goes in before finish(), since a
        // promise that has finished takes no further results and the waiting coroutine would find
        // none.
        const auto [original, promise] = _pending.takeFirst();
        promise->addResult(path.isEmpty() ? original : UniversalFile::fromMobile(path));
        promise->finish();
    }

private:
    // A function of its own that takes the future by value: a coroutine's parameters live in its
    // frame for as long as it is suspended. Were the lambda above the coroutine, its captures
    // would live only as long as the lambda object.
    static QCoro::Task<UniversalFile> awaitResult(QFuture<UniversalFile> future) { co_return co_await future; }

    // Oldest first: new compressions are appended, and fail() and finish() take from the front. A
    // test with two running compressions therefore ends them in the order the dialog started them.
    QList<std::pair<UniversalFile, std::shared_ptr<QPromise<UniversalFile>>>> _pending;
};

} // namespace

class MonitoringScreensTest : public BackendTestCase {
    Q_OBJECT

public:
    // One object of this class runs all the tests, so language and lookup are installed once here
    // and not in startWithWeek.
    MonitoringScreensTest()
        : BackendTestCase(true)
    {
        // The pictures show the English texts.
        Language().installInto(Translations::instance());
        // Tests compare with literal English texts such as "See all" and "Filled in
        // automatically", so the locale must not follow the machine.
        Translations::instance().setLocale(QLocale(QStringLiteral("en_US")));
        TranslationLookup::install([](const QString &key) { return translate(key); });
    }

private:
    // Both pointers are borrowed: the controller registry owns the objects. They are valid from
    // startWithWeek until cleanup() clears the registry. A test that removes a controller itself
    // has to set the pointer again before using it.
    MonitoringTableController *_monitoring = nullptr;
    InnerGrowingAreaPageController *_inner = nullptr;

    static ControllerRegistry &registry() { return ControllerRegistry::instance(); }
    FakeBackend &backend() { return _fixture->backend; }

    // Week 10 of 2025 (3–9 March) with its table loaded.
    void startWithWeek(const QStringList &parameters, const QJsonObject &entries = {}, const QJsonObject &keyDates = {})
    {
        // The clock stands at Wednesday, 5 March 2025, 10:00 UTC, so "today" lies inside the
        // loaded week. It is set before the controllers are made, so that whatever they read of
        // the time is already this day.
        DateTime::setFixedCurrentTime(DateTime::utc(2025, 3, 5, 10));
        registry().put(std::make_unique<InnerPageController>());
        _inner = registry().put(std::make_unique<InnerGrowingAreaPageController>(once()));
        // The load at the end works on the selected section, so the section must be chosen before
        // it runs.
        _inner->selectedSection = section(u"s1"_qs);
        _monitoring = registry().put(std::make_unique<MonitoringTableController>(once()));
        // The reply is built from the week the request asks for: from_date=2025-03-10 gets a table
        // from 10 to 17 March, so moving to another week works without a second handler. The
        // parameters and entries are captured by value because the handler goes on answering after
        // this method has returned.
        backend().on("GET", readPath, [=](const RecordedRequest &request) {
            const QDate from = QDate::fromString(request.queryValue(u"from_date"_qs), Qt::ISODate);
            return FakeReply::json(200, table(monitoringDateText(from), monitoringDateText(from.addDays(7)), parameters,
                                              entries, keyDates));
        });
        // Waits for the load to end, so a caller can use the rows and values at once. A test that
        // wants to see a load under way starts a second one itself.
        runTask(_monitoring->loadForCurrentSection());
    }

    // A grid in a window of its own, as the tab lays it out.
    std::unique_ptr<QWidget> showGrid(MonitoringGrid *&grid, QSize size = QSize(1280, 600))
    {
        // The window owns the scroll bar and the grid, and the caller owns the window. `grid` is
        // an output that becomes invalid when the returned window is destroyed, so the caller has
        // to keep the return value even where it never uses it.
        auto window = std::make_unique<QWidget>();
        QScrollBar *bar = new QScrollBar(Qt::Horizontal, window.get());
        bar->hide();
        grid = new MonitoringGrid(*_monitoring, bar, MonitoringResponsiveLayout::resolve(size), window.get());
        grid->setGeometry(0, 0, size.width(), size.height());
        widget_helpers::showOffscreen(*window, size);
        // Keyboard focus goes to widgets of the active window. Without this the checks of
        // hasFocus() and focusWidget() could not hold for a window shown off screen.
        QApplication::setActiveWindow(window.get());
        widget_helpers::settle();
        return window;
    }

    // The tab as the inner page shows it, in a window of its own, its table ready.
    std::unique_ptr<MonitoringTableLayout> showTab(QSize size = QSize(1280, 800))
    {
        // Set before the tab is built, so that it opens on the table and not on a wait for the
        // indicators.
        _inner->isIndicatorsLoading = false;
        auto layout = std::make_unique<MonitoringTableLayout>(*_monitoring, *_inner);
        widget_helpers::showOffscreen(*layout, size);
        QApplication::setActiveWindow(layout.get());
        widget_helpers::settle();
        return layout;
    }

    // The tab as the page of a navigator, so that its overlays and menus open over it.
    MonitoringTableLayout *showNavigatedTab(Navigator &navigator, QWidget &host, QSize size)
    {
        _inner->isIndicatorsLoading = false;
        // The page is made by the navigator when it shows the route, so the tab is looked up in
        // the host afterwards. The returned pointer belongs to the host's widget tree and is null
        // when no such tab was found, which is why the callers check it first.
        navigator.toPage({.name = "/",
                          .page = [this] { return new MonitoringTableLayout(*_monitoring, *_inner); },
                          .transition = RouteTransition::None});
        widget_helpers::showOffscreen(host, size);
        QApplication::setActiveWindow(&host);
        widget_helpers::settle();
        return host.findChild<MonitoringTableLayout *>();
    }

    // Translates a parameter's key into the row number that cellRect, focusCell and cellText take.
    // An entry's place in the body is not its place in the controller's rows: the first category
    // title is pinned and left out of the body, so body entry 0 can stand for row 1. Gives -1 when
    // the grid has no such row.
    static int entryOf(const MonitoringGrid &grid, const QString &key)
    {
        const auto &entries = grid.entries();
        for (int i = 0; i < entries.size(); ++i) {
            const MonitoringRow &row = registry().find<MonitoringTableController>()->rows.value()[entries[i].rowIndex];
            if (row.key == key)
                return i;
        }
        return -1;
    }

    // Settles after the key, so the move to another cell is complete before the caller looks.
    // Callers ask for grid->editor() again at each press instead of keeping the pointer, because
    // the press may close one editor and open another.
    void pressKey(QWidget *target, Qt::Key key)
    {
        QTest::keyClick(target, key);
        widget_helpers::settle();
    }

private slots:
    void cleanup()
    {
        // Qt Test calls this after each test and each data row, also after a failed one. The short
        // wait lets replies and tasks still under way come to an end while their controllers
        // exist. The controllers go before the fixture, as they send their requests to its
        // backend, and the clock is released for the next test.
        QTest::qWait(20);
        registry().clear();
        QCoreApplication::processEvents();
        DateTime::setFixedCurrentTime(std::nullopt);
        _fixture.reset();
    }

    // --- pure measures ---

    void contentAndViewportLayouts()
    {
        // The width is what the two paddings leave, 1000 − 20 − 20 = 960, as long as that stays
        // below the third argument, here 2000.
        const auto keep = MonitoringTableContentLayout::resolve(1000, 20, 2000);
        QCOMPARE((QList<double>{keep.leftPadding, keep.rightPadding, keep.width}), (QList<double>{20, 20, 960}));
        // With false as the last argument the right padding is given up, so the content reaches
        // the window's edge: 1000 − 20 = 980.
        const auto drop = MonitoringTableContentLayout::resolve(1000, 20, 2000, false);
        QCOMPARE((QList<double>{drop.leftPadding, drop.rightPadding, drop.width}), (QList<double>{20, 0, 980}));
        // The third argument caps the width: 960 would be free, but the content takes no more than
        // 500. Both paddings stay at 20.
        const auto narrow = MonitoringTableContentLayout::resolve(1000, 20, 500);
        QCOMPARE((QList<double>{narrow.leftPadding, narrow.rightPadding, narrow.width}), (QList<double>{20, 20, 500}));

        // The left part and the right part together need 300 + 640 = 940, which fits, so the
        // viewport is just as wide as its content and nothing scrolls.
        const auto fits = MonitoringTableViewportLayout::resolve(1000, 20, 300, 640);
        QCOMPARE(fits.width, 940.0);
        QCOMPARE(fits.visibleRightWidth, 640.0);
        QVERIFY(!fits.needsHorizontalScroll);
        // 300 + 800 = 1100 does not fit. The viewport then runs to the window's right edge, 1000 −
        // 20 = 980, and 980 − 300 = 680 of the 800 are visible at a time.
        const auto overflows = MonitoringTableViewportLayout::resolve(1000, 20, 300, 800);
        QCOMPARE(overflows.width, 980.0);
        QCOMPARE(overflows.visibleRightWidth, 680.0);
        QVERIFY(overflows.needsHorizontalScroll);
    }

    void breakpoints_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("average");
        QTest::addColumn<int>("dates");
        QTest::addColumn<bool>("compact");
        QTest::newRow("1400") << QSizeF(1400, 800) << 400.0 << 120.0 << 3 << false;
        QTest::newRow("1250") << QSizeF(1250, 800) << 400.0 << 120.0 << 2 << true;
        QTest::newRow("1100") << QSizeF(1100, 800) << 280.0 << 100.0 << 1 << true;
        // The average column does not shrink steadily with the window: it is 100 at 1100 but 102
        // at 1050. A width between two rows therefore cannot be worked out from its neighbours.
        QTest::newRow("1050") << QSizeF(1050, 800) << 220.0 << 102.0 << 1 << true;
        QTest::newRow("768 inclusive") << QSizeF(768, 800) << 180.0 << 98.0 << 1 << true;
        QTest::newRow("700") << QSizeF(700, 800) << 168.0 << 98.0 << 1 << true;
        // Narrower than all the rows above, yet it gets the same measures as 1400: the steps by
        // width do not apply to a window this small.
        QTest::newRow("560x480 is not large") << QSizeF(560, 480) << 400.0 << 120.0 << 3 << false;
    }

    void breakpoints()
    {
        QFETCH(QSizeF, window);
        const auto layout = MonitoringResponsiveLayout::resolve(window);
        QFETCH(double, left);
        QFETCH(double, average);
        QFETCH(int, dates);
        QFETCH(bool, compact);
        QCOMPARE(layout.leftColumnWidth, left);
        QCOMPARE(layout.averageColumnWidth, average);
        QCOMPARE(layout.headerKeyDateCount, dates);
        QCOMPARE(layout.compactHeader, compact);
        // The day columns keep one width in each of these windows; what gives way is the title
        // column, the average and the number of key dates.
        QCOMPARE(layout.dayColumnWidth, 80.0);
    }

    void photoBubblePlacement_data()
    {
        QTest::addColumn<QRectF>("cell");
        QTest::addColumn<bool>("photos");
        QTest::addColumn<QPointF>("topLeft");
        // The bubble starts 60 right of the cell's left edge and 10 below its bottom: 100 + 60 =
        // 160 and 100 + 40 + 10 = 150.
        QTest::newRow("below, 60 right") << QRectF(100, 100, 80, 40) << false << QPointF(160, 150);
        // Below the cell the bubble would start at 540 + 40 + 10 = 590, ten short of the lower
        // bound at 600, so it goes above: its top is 460, 80 higher than the cell's.
        QTest::newRow("flipped above near the bottom") << QRectF(100, 540, 80, 40) << true << QPointF(160, 460);
        // 700 + 60 = 760 would leave only 40 up to the right bound at 800, so the bubble moves
        // left to 586. Its height below the cell stays as usual, 150.
        QTest::newRow("shifted left at the right end") << QRectF(700, 100, 80, 40) << true << QPointF(586, 150);
        // A cell scrolled partly out at the top ends at −30 + 40 = 10. Ten below that is 20, which
        // already lies past the margin of 16.
        QTest::newRow("kept 16 inside the top") << QRectF(100, -30, 80, 40) << false << QPointF(160, 20);
    }

    void photoBubblePlacement()
    {
        QFETCH(QRectF, cell);
        QFETCH(bool, photos);
        QFETCH(QPointF, topLeft);
        const QRectF bounds(0, 0, 800, 600);
        QCOMPARE(photoBubbleTopLeft(cell, photos, bounds, bounds), topLeft);
    }

    void pinnedTitleAndEnd()
    {
        // Two categories with their parameters; true marks a category title. Five rows give four
        // body entries, because the title "A" is shown pinned above the body.
        const QList<RowInfo> rows{{true, u"A"_qs}, {false, u"a1"_qs}, {false, u"a2"_qs}, {true, u"B"_qs}, {false, u"b1"_qs}};
        const QList<BodyEntry> entries = bodyEntries(rows);
        // The first category is pinned, not a body row.
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries.first().rowIndex, 1);
        QVERIFY(entries.last().isLastRow);
        // Body rows are 40 high, so a1 and a2 cover 0 to 80. Up to an offset of 79 a part of a2 is
        // still in view and "A" stays pinned; at 80 the title "B" reaches the top and takes its
        // place.
        QCOMPARE(pinnedTitle(entries, 0), u"A"_qs);
        QCOMPARE(pinnedTitle(entries, 79), u"A"_qs);
        QCOMPARE(pinnedTitle(entries, 80), u"B"_qs);
        QCOMPARE(pinnedTitle({}, 0), QString());
        QVERIFY(bodyEntries({}).isEmpty());
        QCOMPARE(bodyViewportHeight(500, 0), 0.0);
        // Four rows need 4 × 40 = 160, less than the space offers, so the body is no higher than
        // its rows. With 200 to share, only 120 are left for it and the rest has to scroll.
        QCOMPARE(bodyViewportHeight(500, 4), 160.0);
        QCOMPARE(bodyViewportHeight(200, 4), 120.0);
        // Offsets are fractional, so a remainder of 0.4 still counts as the end. An exact
        // comparison could miss the end by a rounding error.
        QVERIFY(isAtEnd(0, 0.4));
        QVERIFY(isAtEnd(99.6, 100));
        QVERIFY(!isAtEnd(50, 100));
    }

    void scrollToTodayOncePerSignature()
    {
        QList<QDate> week;
        for (int i = 0; i < 7; ++i)
            week.append(monday.addDays(i));
        // The object remembers what it last scrolled for. The calls below build on one another, so
        // their order matters.
        ScrollToTodayOnce once;
        const QDate wednesday = monday.addDays(2);
        // Today is column 2: 2 × 80 − (240 − 80) / 2 = 80.
        QCOMPARE(once.next(u"main"_qs, week, wednesday, 240, 1000), std::optional<double>(80));
        // The same table, week and width again gives no offset: a user who has scrolled away is
        // not pulled back by the next layout.
        QCOMPARE(once.next(u"main"_qs, week, wednesday, 240, 1000), std::nullopt);
        // Another width counts as a new situation: 2 × 80 − (320 − 80) / 2 = 160 − 120 = 40.
        QCOMPARE(once.next(u"main"_qs, week, wednesday, 320, 1000), std::optional<double>(40));
        QList<QDate> next;
        for (const QDate &day : week)
            next.append(day.addDays(7));
        // The week from 10 to 16 March does not contain 5 March, so there is no column to centre.
        QCOMPARE(once.next(u"main"_qs, next, wednesday, 320, 1000), std::nullopt);
        // Back to the week of today at another width: it scrolls again, clamped to what can scroll.
        QCOMPARE(once.next(u"main"_qs, week, wednesday, 200, 10), std::optional<double>(10));
    }

    void weatherAndMockTexts()
    {
        QCOMPARE(temperatureText(12), u"12°"_qs);
        QCOMPARE(temperatureText(-3), u"-3°"_qs);
        // Fractions appear only where the value has them: 12 gets no decimal point, and 12.25
        // below keeps both its digits.
        QCOMPARE(temperatureText(12.5), u"12.5°"_qs);
        QCOMPARE(temperatureText(12.25), u"12.25°"_qs);
        QCOMPARE(temperatureText(-0.02), u"-0.02°"_qs);
        QCOMPARE(temperatureText(std::nullopt), QString());
        // The stage row carries its three stages over the nine days.
        const QList<MockStageSegment> stages = mockTableStageSegments(1);
        QCOMPARE(mockTableRowTitle(1), u"Этап развития"_qs);
        QCOMPARE(stages.size(), 3);
        QCOMPARE(stages[1].label, u"Бутонизация"_qs);
        QCOMPARE(stages[1].startDay, 3);
        // The last stage ends exactly at the ninth day, so the bars neither leave a gap at the end
        // nor run past the mock table's columns.
        QCOMPARE(stages[2].startDay + stages[2].days, 9);
        QVERIFY(mockTableStageSegments(2).isEmpty());
        QStringList bbch;
        for (int day = 0; day < 9; ++day)
            bbch.append(mockTableValue(2, day));
        QCOMPARE(mockTableRowTitle(2), u"BBCH"_qs);
        QCOMPARE(bbch, (QStringList{u"10"_qs, u"16"_qs, u"22"_qs, u"28"_qs, u"31"_qs, u"37"_qs, u"43"_qs, u"49"_qs, u"51"_qs}));
        QCOMPARE(mockTableRowCount(), 66);
        // Without given days the mock table starts at the Monday of the date's week: 6 March 2025
        // is a Thursday, which gives 3 March. Given days win, as the next check shows, and the
        // list is filled up to nine days in either case.
        QCOMPARE(mockTableDays({}, QDate(2025, 3, 6)).first(), QDate(2025, 3, 3));
        QCOMPARE(mockTableDays({QDate(2025, 3, 10)}, QDate(2025, 3, 6)).first(), QDate(2025, 3, 10));
        QCOMPARE(mockTableDays({}, QDate(2025, 3, 6)).size(), 9);
    }

    void cellTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("submitted"); // null: refused
        // Rounds to one decimal and keeps the separator as typed, so a comma does not turn into a
        // point.
        QTest::newRow("number rounded, comma kept") << int(MonitoringCellKind::number) << u"12,34"_qs << u"12,3"_qs;
        QTest::newRow("zero fraction dropped") << int(MonitoringCellKind::number) << u"7.0"_qs << u"7"_qs;
        QTest::newRow("unfinished number") << int(MonitoringCellKind::number) << u"12."_qs << QString();
        // Clearing a cell is an accepted input with an empty text. It must stay distinct from a
        // refusal, which the rows write as a null string.
        QTest::newRow("cleared") << int(MonitoringCellKind::number) << u" "_qs << u""_qs;
        QTest::newRow("time") << int(MonitoringCellKind::time) << u"9:30"_qs << u"0930"_qs;
        // The hours end at 23: 24:00 is refused instead of being read as midnight.
        QTest::newRow("no such time") << int(MonitoringCellKind::time) << u"24:00"_qs << QString();
        QTest::newRow("range") << int(MonitoringCellKind::timeRange) << u"8:00-20:00"_qs << u"0800-2000"_qs;
        QTest::newRow("text as typed") << int(MonitoringCellKind::text) << u" green "_qs << u"green"_qs;
        // A parameter without values yet is a text row: its first numbers are stored with one
        // decimal as in a number row.
        QTest::newRow("text row, comma number") << int(MonitoringCellKind::text) << u"12,34"_qs << u"12,3"_qs;
        QTest::newRow("text row, long number") << int(MonitoringCellKind::text) << u"12.3456"_qs << u"12.3"_qs;
        QTest::newRow("text row, words") << int(MonitoringCellKind::text) << u"abc"_qs << u"abc"_qs;
        // A half is rounded up as it is written in decimal. The double nearest to 12.35 lies
        // slightly below it, so rounding the binary value to one decimal would give 12.3.
        QTest::newRow("number row, long number") << int(MonitoringCellKind::number) << u"12.35"_qs << u"12.4"_qs;
    }

    void cellTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, submitted);
        const auto result = MonitoringEditableCell::submitText(MonitoringCellKind(kind), typed);
        // isNull and not isEmpty: the row "cleared" expects an accepted, empty text, and only a
        // null string stands for a refusal.
        QCOMPARE(result.has_value(), !submitted.isNull());
        if (result)
            QCOMPARE(*result, submitted);
    }

    void storedValuesShown()
    {
        // Builds a stored value from its raw text and, where given, its number; the other members
        // do not matter for the text shown.
        const auto shown = [](MonitoringCellKind kind, const QString &raw, std::optional<double> number = {}) {
            return MonitoringEditableCell::displayText(kind, MonitoringValue{raw, number, {}, {}, false});
        };
        // A time may be stored as a plain number. 930.0 is read as 930, whose last two digits are
        // the minutes and the rest the hours, padded to 09:30.
        QCOMPARE(shown(MonitoringCellKind::time, u"930.0"_qs), u"09:30"_qs);
        // Without a raw text the number alone is used and gives the same time.
        QCOMPARE(shown(MonitoringCellKind::time, QString(), 930), u"09:30"_qs);
        QCOMPARE(shown(MonitoringCellKind::timeRange, u"0800-2000"_qs), u"08:00-20:00"_qs);
        // 12.25 lies exactly halfway and goes up to 12.3; rounding halves to the even digit would
        // show 12.2.
        QCOMPARE(shown(MonitoringCellKind::number, u"12.25"_qs), u"12.3"_qs);
        QCOMPARE(MonitoringEditableCell::displayText(MonitoringCellKind::number, std::nullopt), QString());
    }

    // --- the grid ---

    void arrowsSkipWhatCannotBeEditedAndStopAtEdges()
    {
        // Leaf area is calculated: its Tuesday was typed over by hand, its Wednesday was not.
        const QString area = QStringLiteral("leaf_area_cm2");
        const QString internode = QStringLiteral("internode_length_cm");
        startWithWeek({leafWidth, area, internode},
                      {{area, QJsonArray{entry("2025-03-04", "20", {{"source_type", "manual"}}),
                                         entry("2025-03-05", "21"),
                                         entry("2025-03-06", "22", {{"source_type", "manual"}})}}});
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid);
        const int width = entryOf(*grid, leafWidth);
        const int calculated = entryOf(*grid, area);
        const int last = entryOf(*grid, internode);
        // The three rows must follow each other directly. With a category row in between, a jump
        // over two rows would not prove that the calculated cell was the one skipped.
        QCOMPARE(calculated, width + 1);
        QCOMPARE(last, width + 2);

        // Down from Monday skips the calculated cell; on Tuesday it stops at the typed one.
        QVERIFY(grid->focusCell({width, 0}));
        pressKey(grid->editor(), Qt::Key_Down);
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({last, 0}));
        QVERIFY(grid->focusCell({width, 1}));
        pressKey(grid->editor(), Qt::Key_Down);
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({calculated, 1}));
        // Along that row Wednesday is calculated: right goes on to Thursday, typed over again.
        pressKey(grid->editor(), Qt::Key_Right);
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({calculated, 3}));
        // Edges: the last day and the first row stay where they are; no wrap. The first
        // category row above the first parameter is skipped as well.
        QVERIFY(grid->focusCell({last, 6}));
        pressKey(grid->editor(), Qt::Key_Right);
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({last, 6}));
        // Both keys are pressed in the corner cell: neither may wrap to the last day or the last
        // row, so the cell stays the same after the two of them.
        QVERIFY(grid->focusCell({width, 0}));
        pressKey(grid->editor(), Qt::Key_Up);
        pressKey(grid->editor(), Qt::Key_Left);
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({width, 0}));
    }

    // Every arrow leaves the cell, whatever modifier it carries: Shift, or the keypad's with
    // NumLock off. None moves the caret or selects.
    void everyArrowLeavesTheCell_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("plain") << int(Qt::NoModifier);
        QTest::newRow("shift") << int(Qt::ShiftModifier);
        QTest::newRow("keypad") << int(Qt::KeypadModifier);
        QTest::newRow("shift on the keypad") << int(Qt::ShiftModifier | Qt::KeypadModifier);
    }

    void everyArrowLeavesTheCell()
    {
        QFETCH(int, modifiers);
        // Tuesday holds a two-character value, so that a caret moved or a selection made by an
        // arrow would show when the cell is entered again.
        startWithWeek({leafLength, leafWidth}, {{leafLength, QJsonArray{entry("2025-03-04", "52")}}});
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid);
        const int length = entryOf(*grid, leafLength);
        // Sends the modifiers of the data row with the key; pressKey sends none.
        const auto press = [&](Qt::Key key) {
            QTest::keyClick(grid->editor(), key, Qt::KeyboardModifiers(modifiers));
            widget_helpers::settle();
        };
        QVERIFY(grid->focusCell({length, 1}));
        press(Qt::Key_Right);
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({length, 2}));
        press(Qt::Key_Left);
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({length, 1}));
        // Back in the cell with "52": nothing is selected, and the caret stands at 2, behind both
        // characters. An arrow handled by the line edit itself would have moved the caret or, with
        // Shift, marked text.
        QCOMPARE(grid->editor()->selectedText(), QString());
        QCOMPARE(grid->editor()->cursorPosition(), 2);
        press(Qt::Key_Down);
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({entryOf(*grid, leafWidth), 1}));
        press(Qt::Key_Up);
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({length, 1}));
    }

    void refusedTextGoesBackAndTheArrowMovesOn()
    {
        startWithWeek({leafLength}, {{leafLength, QJsonArray{entry("2025-03-03", "5")}}});
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid);
        const int length = entryOf(*grid, leafLength);
        QVERIFY(grid->focusCell({length, 0}));
        // Typing then replaces the stored 5; otherwise the characters would be added to it.
        grid->editor()->selectAll();
        QTest::keyClicks(grid->editor(), u"12."_qs);
        QCOMPARE(grid->editor()->text(), u"12."_qs);
        // "12." is an unfinished number, which submitText refuses. The cell falls back to the
        // stored 5 without a request, and the refusal does not hold the arrow up.
        pressKey(grid->editor(), Qt::Key_Right);
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({length, 1}));
        QCOMPARE(grid->cellText({length, 0}), u"5"_qs);
        QCOMPARE(backend().requestsTo("POST", valuePath(leafLength, u"2025-03-03"_qs)).size(), 0);
    }

    void aRebuildKeepsFocusAndTypedText()
    {
        startWithWeek({leafLength, leafWidth});
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid);
        const int width = entryOf(*grid, leafWidth);
        // Column 2 is Wednesday, 5 March, the date in the path of the request expected at the end.
        QVERIFY(grid->focusCell({width, 2}));
        QTest::keyClicks(grid->editor(), u"4"_qs);
        // Another cell's reply replaces the table while the user types.
        backend().on("POST", valuePath(leafLength, u"2025-03-03"_qs),
                     FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {leafLength, leafWidth},
                                                {{leafLength, QJsonArray{entry("2025-03-03", "9")}}})));
        // The controller is called directly, so the value of the other cell changes without a
        // click that would take the focus. The reply replaces the whole table, which makes the
        // grid build its rows again around the open editor.
        QVERIFY(runTask(_monitoring->setValueFromRaw(leafLength, monday, u"9"_qs)));
        widget_helpers::settle();
        QVERIFY(grid->editor());
        QVERIFY(grid->editor()->hasFocus());
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({width, 2}));
        QCOMPARE(grid->editor()->text(), u"4"_qs);
        QCOMPARE(grid->cellText({entryOf(*grid, leafLength), 0}), u"9"_qs);
        // Leaving the cell sends what was typed.
        grid->editor()->clearFocus();
        QTRY_COMPARE(backend().requestsTo("POST", valuePath(leafWidth, u"2025-03-05"_qs)).size(), 1);
        // Gives the request just sent time to end while the grid and its controller still exist.
        QTest::qWait(50);
    }

    void aSecondClickOnAnUnchangedCellLeavesIt()
    {
        startWithWeek({leafLength});
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid);
        const int length = entryOf(*grid, leafLength);
        // The first click goes to the grid, which opens an editor over the cell. The second has to
        // be sent to the editor, because that is the widget now lying under the pointer.
        const QPoint centre = grid->cellRect({length, 1}).center().toPoint();
        QTest::mouseClick(grid, Qt::LeftButton, {}, centre);
        widget_helpers::settle();
        QVERIFY(grid->editor());
        QVERIFY(grid->editor()->hasFocus());
        QTest::mouseClick(grid->editor(), Qt::LeftButton, {}, grid->editor()->rect().center());
        widget_helpers::settle();
        QVERIFY(!grid->editor());
    }

    // A press inside the cell being typed in places its caret: the cell keeps the focus, the
    // typed text and its photo bubble. A press that no control of the tab takes (here on the grid's day headers)
    // leaves the cell and its bubble; a press on a row title still selects the row.
    void aPressInTheTabAndTheEditedCell_data()
    {
        QTest::addColumn<bool>("inside");
        QTest::newRow("inside the edited cell") << true;
        QTest::newRow("beside the cells") << false;
    }

    void aPressInTheTabAndTheEditedCell()
    {
        QFETCH(bool, inside);
        startWithWeek({leafLength, leafWidth});
        const auto layout = showTab();
        MonitoringGrid *grid = layout->ready()->grid();
        const int length = entryOf(*grid, leafLength);
        QVERIFY(grid->focusCell({length, 1}));
        widget_helpers::settle();
        QVERIFY(grid->editor() && grid->editor()->hasFocus());
        // The photo bubble belongs to the cell the controller holds as focused, so the cell and
        // its bubble are checked as two separate states, before the press and after it.
        QVERIFY(_monitoring->isFocusedPhotoCell(leafLength, monday.addDays(1)));
        if (inside) {
            // Typed in first: a click on an untouched focused cell leaves it by design.
            QLineEdit *editor = grid->editor();
            QTest::keyClicks(editor, u"4"_qs);
            // Presses close to the editor's left edge, away from the end of the text. The caret
            // may move there, while focus and text have to stay.
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(4, editor->height() / 2));
        } else {
            // Takes the cell's own column but a height of 4, which lies in the day headers at the
            // top of the grid and outside the rows.
            const QRectF cell = grid->cellRect({length, 1});
            QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(int(cell.center().x()), 4));
        }
        widget_helpers::settle();
        QCOMPARE(grid->editor() && grid->editor()->hasFocus(), inside);
        QCOMPARE(_monitoring->isFocusedPhotoCell(leafLength, monday.addDays(1)), inside);
        if (inside) {
            QVERIFY(grid->editor()->text().endsWith(u'4'));
            return;
        }
        // x = 20 lies in the title column, and the height is taken from the row's first day cell,
        // so the press meets the title of that row.
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(20, int(grid->cellRect({length, 0}).center().y())));
        widget_helpers::settle();
        QVERIFY(_monitoring->selectedRowIndex.value() >= 0);
    }

    // A value the backend refuses goes back to the stored one, and the cell opens again for it
    // to be typed at once: the failure overlay takes the focus for its second and gives it back
    // to the cell, never to the header's first key-date field.
    void aRefusedCellKeepsTheFocus()
    {
        // The key date matters: it puts a field into the header that could receive the focus when
        // the overlay closes.
        startWithWeek({leafLength}, {{leafLength, QJsonArray{entry("2025-03-03", "5")}}},
                      {{"sowing_date", "2025-01-20"}});
        // The host is declared before the navigator that works on it, so it is destroyed after it.
        QWidget host;
        Navigator navigator(&host, registry());
        MonitoringTableLayout *layout = showNavigatedTab(navigator, host, QSize(1280, 800));
        QVERIFY(layout && layout->ready());
        MonitoringGrid *grid = layout->ready()->grid();
        const int length = entryOf(*grid, leafLength);
        backend().on("POST", valuePath(leafLength, u"2025-03-03"_qs), FakeReply::json(500, QJsonObject{}));
        QVERIFY(grid->focusCell({length, 0}));
        grid->editor()->selectAll();
        QTest::keyClicks(grid->editor(), u"7"_qs);
        QTest::keyClick(grid->editor(), Qt::Key_Return);
        QTRY_COMPARE(backend().requestsTo("POST", valuePath(leafLength, u"2025-03-03"_qs)).size(), 1);
        // The overlay must be seen to appear before its end is awaited. A single wait for zero
        // overlays would pass at once, before the refusal had even arrived. The longer limit on
        // the second wait covers the time the overlay stays.
        QTRY_COMPARE(visibleResultOverlays(host), 1);
        QTRY_COMPARE_WITH_TIMEOUT(visibleResultOverlays(host), 0, zelvane_tests::patientWaitMs);
        widget_helpers::settle();
        QWidget *sowing = host.findChild<QWidget *>(u"sowing_date"_qs);
        QVERIFY(sowing);
        QVERIFY(!sowing->hasFocus());
        QVERIFY(grid->editor());
        // Compares with the application's focus widget, so any other widget that took the focus
        // would be named in the failure.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid->editor()));
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({length, 0}));
        // The refused 7 is gone and the stored value stands in the editor, unselected, so the user
        // can go on typing at its end.
        QCOMPARE(grid->editor()->text(), u"5"_qs);
        QCOMPARE(grid->editor()->selectedText(), QString());
    }

    // Passing through cells changes nothing: a stored 12.34 (shown 12.3) opens as typed, and
    // focusing it, travelling on with the arrows and leaving sends no request at all.
    void anUnchangedCellSendsNothing()
    {
        startWithWeek({leafLength, u"irrigation_start_time_hh_mm"_qs},
                      {{leafLength, QJsonArray{entry("2025-03-03", "12.34"), entry("2025-03-04", "12.34")}},
                       {u"irrigation_start_time_hh_mm"_qs, QJsonArray{entry("2025-03-03", "930.0")}}});
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid);
        const int length = entryOf(*grid, leafLength);
        const int irrigation = entryOf(*grid, u"irrigation_start_time_hh_mm"_qs);
        // The painted cell rounds, the editor below shows the value as stored. If the editor
        // opened with 12.3, leaving it would look like a change and overwrite 12.34 with the
        // rounded value.
        QCOMPARE(grid->cellText({length, 0}), u"12.3"_qs);
        QVERIFY(grid->focusCell({length, 0}));
        QCOMPARE(grid->editor()->text(), u"12.34"_qs);
        pressKey(grid->editor(), Qt::Key_Right);
        QCOMPARE(grid->editor()->text(), u"12.34"_qs);
        pressKey(grid->editor(), Qt::Key_Right);
        pressKey(grid->editor(), Qt::Key_Left);
        QVERIFY(grid->focusCell({irrigation, 0}));
        // The stored "930.0" opens as 09:30. The text differs from the stored one although the
        // time is the same, and leaving the cell must not send it.
        QCOMPARE(grid->editor()->text(), u"09:30"_qs);
        grid->editor()->clearFocus();
        // A request would go out from the event loop, so the absence of one means something only
        // after the loop has run for a while.
        QTest::qWait(100);
        QCOMPARE(backend().requestsTo("POST", valuePath(leafLength, u"2025-03-03"_qs)).size(), 0);
        QCOMPARE(backend().requestsTo("POST", valuePath(leafLength, u"2025-03-04"_qs)).size(), 0);
        QCOMPARE(backend().requestsTo("POST", valuePath(u"irrigation_start_time_hh_mm"_qs, u"2025-03-03"_qs)).size(), 0);
        // Neither the display nor the editor has touched the model: the raw text still has both
        // decimals.
        QCOMPARE(_monitoring->getValue(leafLength, monday)->rawValue, u"12.34"_qs);
        QCOMPARE(grid->cellText({length, 1}), u"12.3"_qs);
    }

    // A pasted time the cell would read otherwise without what it drops ("06:30 PM" as 06:30,
    // "-01:00" as 01:00) leaves the cell as it was, and leaving it sends nothing; a time that
    // only loses its blanks is taken.
    void aPastedTimeThatWouldReadOtherwiseIsRefused()
    {
        const QString irrigation = QStringLiteral("irrigation_start_time_hh_mm");
        startWithWeek({irrigation}, {{irrigation, QJsonArray{entry("2025-03-03", "0700")}}});
        const auto layout = showTab();
        MonitoringGrid *grid = layout->ready()->grid();
        const int start = entryOf(*grid, irrigation);
        // Opens the cell, selects all of it and pastes, so an accepted text replaces the old one
        // and a refused one leaves it standing. A failed QVERIFY in here ends only this lambda;
        // the test itself goes on after the call.
        const auto pasteInto = [&](MonitoringGrid::Cell cell, const QString &text) {
            QVERIFY(grid->focusCell(cell));
            QApplication::clipboard()->setText(text);
            QTest::keyClick(grid->editor(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(grid->editor(), Qt::Key_V, Qt::ControlModifier);
            widget_helpers::settle();
        };
        // Dropping the minus sign would turn the text into a valid 01:00, a time nobody meant. The
        // paste is refused as a whole, so the empty cell stays empty.
        pasteInto({start, 1}, u"-01:00"_qs);
        QCOMPARE(grid->editor()->text(), QString());
        // Digits of another script are refused as well, not converted.
        pasteInto({start, 2}, u"\u0660\u0666:\u0663\u0660"_qs);
        QCOMPARE(grid->editor()->text(), QString());
        // The cell with a stored value goes last: it keeps showing 07:00, and the paste does not
        // clear it either.
        pasteInto({start, 0}, u"06:30 PM"_qs);
        QCOMPARE(grid->editor()->text(), u"07:00"_qs);
        widget_helpers::grabPng(*layout, u"monitoring-time-cell-refused-paste-1280x800"_qs);
        grid->editor()->clearFocus();
        QTest::qWait(100);
        for (const int day : {0, 1, 2})
            QCOMPARE(backend().requestsTo("POST", valuePath(irrigation, monitoringDateText(monday.addDays(day)))).size(), 0);
        QCOMPARE(grid->cellText({start, 0}), u"07:00"_qs);

        const QString tuesday = valuePath(irrigation, u"2025-03-04"_qs);
        // The reply is registered only now, since no request for these days may have gone out
        // before.
        backend().on("POST", tuesday, FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {irrigation})));
        pasteInto({start, 1}, u" 06:30 "_qs);
        QCOMPARE(grid->editor()->text(), u"06:30"_qs);
        grid->editor()->clearFocus();
        QTRY_COMPARE(backend().requestsTo("POST", tuesday).size(), 1);
        // The time travels in its stored form, four digits without the colon, however it was typed
        // or pasted.
        QCOMPARE(backend().requestsTo("POST", tuesday).first().json().toObject().value(u"value").toString(), u"0630"_qs);
    }

    // As a person types: a value in one cell, an arrow on (the cell's save goes out), typing
    // in the next cell while the save's reply comes; the reply takes neither the focus, nor
    // the caret, nor the text, and typing goes on where it was.
    void typingSurvivesTheSaveOfTheCellLeft()
    {
        startWithWeek({leafLength});
        const QString mondayPath = valuePath(leafLength, u"2025-03-03"_qs);
        // The delay of 300 ms holds the save open while the next cell is typed into. The wait of
        // 500 ms further down reaches past it, so the reply arrives between the "4" and the "2".
        backend().on("POST", mondayPath,
                     FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {leafLength},
                                                {{leafLength, QJsonArray{entry("2025-03-03", "7")}}}))
                         .delayed(300ms));
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid);
        const int length = entryOf(*grid, leafLength);
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect({length, 0}).center().toPoint());
        widget_helpers::settle();
        QTest::keyClicks(grid->editor(), u"7"_qs);
        pressKey(grid->editor(), Qt::Key_Right);
        // Waits until the save is really on its way before typing goes on; only then does the
        // reply fall into the typing.
        QTRY_COMPARE(backend().requestsTo("POST", mondayPath).size(), 1);
        QTest::keyClicks(grid->editor(), u"4"_qs);
        QTest::qWait(500); // past the reply
        QCOMPARE(grid->cellText({length, 0}), u"7"_qs);
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({length, 1}));
        QVERIFY(grid->editor()->hasFocus());
        QCOMPARE(grid->editor()->text(), u"4"_qs);
        // The caret stands behind the "4". Had the reply put it at the start, the next key would
        // give 24 instead of 42.
        QCOMPARE(grid->editor()->cursorPosition(), 1);
        QTest::keyClicks(grid->editor(), u"2"_qs);
        QCOMPARE(grid->editor()->text(), u"42"_qs);
        // Registered before the focus leaves the cell, because leaving it sends the value.
        const QString tuesdayPath = valuePath(leafLength, u"2025-03-04"_qs);
        backend().on("POST", tuesdayPath, FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {leafLength})));
        grid->editor()->clearFocus();
        QTRY_COMPARE(backend().requestsTo("POST", tuesdayPath).size(), 1);
        QCOMPARE(backend().requestsTo("POST", tuesdayPath).first().json().toObject().value(u"value").toString(), u"42"_qs);
    }

    // A load of the table on screen (the open area's record or the selected section changed
    // while the tab shows) answers while a cell is typed into: the grid stays, and with it the
    // editor, its focus and its text; the answer shows in the other cells, and leaving the cell
    // sends what was typed. Another week is another table: the loading picture shows.
    void aReloadOfTheShownTableKeepsTheCellBeingTyped()
    {
        startWithWeek({leafLength, leafWidth});
        const auto layout = showTab();
        // A guarded pointer: if the reload destroyed the grid, it would become null and the check
        // below would fail cleanly instead of reading a deleted widget.
        const QPointer<MonitoringGrid> grid = layout->ready()->grid();
        const int width = entryOf(*grid, leafWidth);
        QVERIFY(grid->focusCell({width, 2}));
        QTest::keyClicks(grid->editor(), u"35.5"_qs);
        // Answers later than at once, so the tab can be examined while the load runs. The range
        // starts at the day asked for, which also serves the move to the next week at the end.
        const auto weekReply = [](const QDate &from, const QJsonObject &entries) {
            return FakeReply::json(200, table(monitoringDateText(from), monitoringDateText(from.addDays(7)),
                                              {leafLength, leafWidth}, entries))
                .delayed(300ms);
        };
        // Meanwhile the backend took another cell's value.
        backend().on("GET", readPath, [=](const RecordedRequest &request) {
            return weekReply(QDate::fromString(request.queryValue(u"from_date"_qs), Qt::ISODate),
                             {{leafLength, QJsonArray{entry("2025-03-03", "9")}}});
        });
        // The lambda captures nothing and gets the controller as an argument. Arguments are kept
        // in the coroutine's frame, while captures would go with the temporary lambda as soon as
        // the coroutine is suspended.
        const Started<int> reload([](MonitoringTableController *monitoring) -> QCoro::Task<int> {
            co_await monitoring->loadForCurrentSection();
            co_return 0;
        }(_monitoring));
        widget_helpers::settle();
        // The load is running and the tab still shows the table: loading alone does not switch to
        // the loading picture while the answer is for the table on screen.
        QVERIFY(_monitoring->isLoading.value());
        QCOMPARE(layout->shown(), MonitoringTableLayout::Shown::ready);
        QVERIFY(reload.wait());
        widget_helpers::settle();
        // The same object must still be there, not an equal new one. A new grid could show the
        // same values and would still have lost the editor and its caret.
        QVERIFY2(grid && layout->ready() && layout->ready()->grid() == grid, "the grid was torn down by the reload");
        QVERIFY(grid->editor());
        QVERIFY(grid->editor()->hasFocus());
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({width, 2}));
        QCOMPARE(grid->editor()->text(), u"35.5"_qs);
        QCOMPARE(grid->cellText({entryOf(*grid, leafLength), 0}), u"9"_qs);
        const QString wednesdayPath = valuePath(leafWidth, u"2025-03-05"_qs);
        backend().on("POST", wednesdayPath, FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {leafLength, leafWidth})));
        grid->editor()->clearFocus();
        QTRY_COMPARE(backend().requestsTo("POST", wednesdayPath).size(), 1);
        QCOMPARE(backend().requestsTo("POST", wednesdayPath).first().json().toObject().value(u"value").toString(), u"35.5"_qs);
        // The contrast to the reload above: for other dates the old table may not stay on screen,
        // so the loading picture shows until the week from 10 March has come.
        _monitoring->goToNextWeek();
        widget_helpers::settle();
        QCOMPARE(layout->shown(), MonitoringTableLayout::Shown::loading);
        QTRY_COMPARE(layout->shown(), MonitoringTableLayout::Shown::ready);
        QCOMPARE(_monitoring->table.value()->fromDate, QDate(2025, 3, 10));
    }

    // A load of the table on screen that fails while a cell is typed into: the grid stays with
    // the editor and the values shown, and the failure overlay tells it. The overlay takes the
    // focus for its second, so the cell is left and what was typed is sent (once); the editor
    // gets the focus back with it. The error view would have taken both.
    void aFailedReloadOfTheShownTableKeepsTheCellBeingTyped_data()
    {
        // The two rows fail in different ways, by an error status and by a connection that ends
        // without a reply. The tab must treat both alike.
        QTest::addColumn<FakeReply>("answer");
        QTest::newRow("refused") << FakeReply::json(500, QJsonObject{}).delayed(300ms);
        QTest::newRow("dropped") << FakeReply::dropped().delayed(300ms);
    }

    void aFailedReloadOfTheShownTableKeepsTheCellBeingTyped()
    {
        QFETCH(FakeReply, answer);
        startWithWeek({leafLength, leafWidth}, {{leafLength, QJsonArray{entry("2025-03-03", "5")}}});
        QWidget host;
        Navigator navigator(&host, registry());
        MonitoringTableLayout *layout = showNavigatedTab(navigator, host, QSize(1280, 800));
        QVERIFY(layout && layout->ready());
        const QPointer<MonitoringGrid> grid = layout->ready()->grid();
        const int width = entryOf(*grid, leafWidth);
        const QString wednesdayPath = valuePath(leafWidth, u"2025-03-05"_qs);
        // Has to stand before the failed load: the overlay takes the focus, which leaves the cell
        // and sends the typed 35.5 without the test doing anything. The reply holds that value, so
        // it counts as stored afterwards.
        backend().on("POST", wednesdayPath,
                     FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {leafLength, leafWidth},
                                                {{leafLength, QJsonArray{entry("2025-03-03", "5")}},
                                                 {leafWidth, QJsonArray{entry("2025-03-05", "35.5")}}})));
        QVERIFY(grid->focusCell({width, 2}));
        QTest::keyClicks(grid->editor(), u"35.5"_qs);
        backend().on("GET", readPath, answer);
        const Started<int> reload([](MonitoringTableController *monitoring) -> QCoro::Task<int> {
            co_await monitoring->loadForCurrentSection();
            co_return 0;
        }(_monitoring));
        QVERIFY(reload.wait());
        // First the overlay has to appear, then to go. Only after that does the focus return to
        // the editor, which the checks below rely on.
        QTRY_COMPARE(visibleResultOverlays(host), 1);
        QTRY_COMPARE_WITH_TIMEOUT(visibleResultOverlays(host), 0, zelvane_tests::patientWaitMs);
        widget_helpers::settle();
        QCOMPARE(layout->shown(), MonitoringTableLayout::Shown::ready);
        QVERIFY2(grid && layout->ready() && layout->ready()->grid() == grid, "the grid was torn down by the reload");
        QVERIFY(!_monitoring->isLoading.value());
        QVERIFY(grid->editor());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid->editor()));
        QCOMPARE(grid->focusedCell(), std::optional<MonitoringGrid::Cell>({width, 2}));
        QCOMPARE(grid->editor()->text(), u"35.5"_qs);
        QCOMPARE(grid->cellText({entryOf(*grid, leafLength), 0}), u"5"_qs);
        // Leaves the cell a second time, now with the text equal to the stored value. The wait of
        // 200 ms gives a wrong second request the time to show up in the count.
        grid->editor()->clearFocus();
        QTRY_COMPARE(backend().requestsTo("POST", wednesdayPath).size(), 1);
        QCOMPARE(backend().requestsTo("POST", wednesdayPath).first().json().toObject().value(u"value").toString(), u"35.5"_qs);
        QTest::qWait(200);
        QCOMPARE(backend().requestsTo("POST", wednesdayPath).size(), 1);
        QCOMPARE(grid->cellText({width, 2}), u"35.5"_qs);
        QCOMPARE(visibleResultOverlays(host), 0);
    }

    // A cell without photos offers "Add photo" while it has the focus; the bubble opens the
    // photo dialog, and once photos are saved the bubble shows them instead.
    void aFocusedCellOffersItsPhotos()
    {
        startWithWeek({leafLength});
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid);
        const int length = entryOf(*grid, leafLength);
        // The grid only asks for the dialog through this signal. No tab listens here, so no dialog
        // opens and the signal can be counted by itself.
        QSignalSpy opened(grid, &MonitoringGrid::openPhotoDialog);
        QVERIFY(grid->focusCell({length, 1}));
        widget_helpers::settle();
        QVERIFY(grid->photoBubble()->isVisible());
        QCOMPARE(grid->photoBubble()->photoCount(), 0);
        QTest::mouseClick(grid->photoBubble(), Qt::LeftButton, {}, QPoint(10, 10));
        widget_helpers::settle();
        QCOMPARE(opened.size(), 1);
        // The second argument is the day of the cell, Tuesday for column 1.
        QCOMPARE(opened.first().at(1).toDate(), monday.addDays(1));
        // Asking for the dialog hides the bubble, although the cell it belongs to has not been
        // left by a click elsewhere.
        QVERIFY(!grid->photoBubble()->isVisible());

        const QJsonArray images{QJsonObject{{"original_url", "https://x/a.jpg"}, {"thumbnail_url", "https://x/a_t.jpg"}},
                                QJsonObject{{"original_url", "https://x/b.jpg"}, {"thumbnail_url", "https://x/b_t.jpg"}}};
        // The entry in the reply has an empty value and two images: a cell can carry photos
        // without a measured value.
        backend().on("POST", valuePath(leafLength, u"2025-03-04"_qs) + u"/images"_qs,
                     FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {leafLength},
                                                {{leafLength, QJsonArray{entry("2025-03-04", "", {{"images", images}})}}})));
        // Saves through the controller, as no dialog is open. What is sent does not matter here;
        // the photos shown come from the reply's table.
        QVERIFY(runTask(_monitoring->saveCellPhotoEntry(std::nullopt, QString(), monday.addDays(1), leafLength, {})));
        // Going to another cell and back opens the bubble anew, now with the two photos of the
        // reply.
        QVERIFY(grid->focusCell({length, 0}));
        QVERIFY(grid->focusCell({length, 1}));
        widget_helpers::settle();
        QVERIFY(grid->photoBubble()->isVisible());
        QCOMPARE(grid->photoBubble()->photoCount(), 2);
        // Leaving the cell takes its bubble away.
        grid->editor()->clearFocus();
        widget_helpers::settle();
        QVERIFY(!grid->photoBubble()->isVisible());
    }

    // The hints of the grid: a row's info sign, a value filled in automatically (cell and
    // average) and the day's weather.
    void gridHints()
    {
        // Registered before startWithWeek makes the controllers, so the forecast has its answer
        // however early it is asked for.
        backend().on("GET", u"/scada/api/v1/sections/s1/daily-forecast"_qs,
                     FakeReply::json(200, QJsonArray{QJsonObject{{"date", "2025-03-06"}, {"condition", "partly_cloudy"},
                                                                 {"temperature_min", 1}, {"temperature_max", 9}}}));
        startWithWeek({u"bbch_code"_qs, u"weather_forecast"_qs, airTemperature},
                      {{airTemperature, QJsonArray{entry("2025-03-03", "21")}}});
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid);
        const int bbch = entryOf(*grid, u"bbch_code"_qs);
        const int weather = entryOf(*grid, u"weather_forecast"_qs);
        const int air = entryOf(*grid, airTemperature);
        // The title area of the row: from the grid's left edge to the first day cell, one row
        // high.
        const QRectF bbchTitle(0, grid->cellRect({bbch, 0}).top(), grid->cellRect({bbch, 0}).left(), 40);
        QString infoHint;
        // The sign's place depends on the width of the title before it, so the row is searched in
        // steps of 2 until a hint turns up. If none does, the text stays empty and the comparison
        // fails.
        for (double x = bbchTitle.left(); x < bbchTitle.right() && infoHint.isEmpty(); x += 2)
            infoHint = grid->hintAt(QPointF(x, bbchTitle.center().y()));
        QCOMPARE(infoHint, translate(u"monitoring_tooltip_bbch_scale"_qs));
        const QRectF cell = grid->cellRect({air, 0});
        // The mark for an automatic value sits in the cell's lower right corner. The point 12 from
        // the right and 10 from the bottom hits it; 20 left of the centre, in the same cell, there
        // is no hint.
        QCOMPARE(grid->hintAt(cell.bottomRight() - QPointF(12, 10)), u"Filled in automatically"_qs);
        QVERIFY(grid->hintAt(cell.center() - QPointF(20, 0)).isEmpty());
        // The average column begins where Sunday ends. Its 120 is the average width that the
        // breakpoints give for 1250 and 1400, between which this window lies.
        const QRectF average(grid->cellRect({air, 6}).right(), cell.top(), 120, 40);
        QCOMPARE(grid->hintAt(average.bottomRight() - QPointF(12, 10)), u"Filled in automatically"_qs);
        const QRectF thursday = grid->cellRect({weather, 3});
        // The forecast in the reply is for 6 March, which is column 3. Wednesday has none, so the
        // same place one column earlier stays without a hint.
        QCOMPARE(grid->hintAt(QPointF(thursday.left() + 18, thursday.center().y())), u"Partly cloudy"_qs);
        QVERIFY(grid->hintAt(QPointF(grid->cellRect({weather, 2}).left() + 18, thursday.center().y())).isEmpty());
        // The pointer shows the hint where it rests.
        const QPointF at = cell.bottomRight() - QPointF(12, 10);
        // hintAt only answers a question. This event goes the way of a real pointer, with no
        // button pressed, and makes the grid show the hint.
        QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &move);
        QCOMPARE(grid->shownHint(), u"Filled in automatically"_qs);
    }

    // A hovered row is highlighted and keeps the vertical lines between its cells.
    void aHoveredRowKeepsItsCellLines()
    {
        startWithWeek({leafLength, leafWidth});
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid);
        const int length = entryOf(*grid, leafLength);
        // The row is set as hovered through the controller, without a pointer, so nothing but the
        // highlight changes in the picture.
        _monitoring->setHoveredRow(grid->entries()[length].rowIndex);
        widget_helpers::settle();
        const QImage picture = grid->grab().toImage();
        const QRectF cell = grid->cellRect({length, 2});
        const int y = int(cell.center().y());
        // The points are widget coordinates used as pixels of the picture, which fits as long as
        // the picture has a ratio of 1. The middle of an empty cell shows the highlight's colour.
        QCOMPARE(picture.pixelColor(int(cell.center().x()), y), QColor(0xFFF6F6F6u));
        // The right edge of one cell is the left edge of the next, so the two checks cover the
        // lines on both sides. A highlight painted over the whole row after the lines would hide
        // them.
        QCOMPARE(picture.pixelColor(int(cell.right()), y), QColor(0xFFDCDCDCu));
        QCOMPARE(picture.pixelColor(int(cell.left()), y), QColor(0xFFDCDCDCu));
    }

    // Only a row's title highlights the row under the pointer; a day cell leaves it as it is.
    void onlyTheTitleHighlightsTheRow()
    {
        startWithWeek({leafLength, leafWidth});
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid);
        const int length = entryOf(*grid, leafLength);
        const QRectF day = grid->cellRect({length, 2});
        QTest::mouseMove(grid, day.center().toPoint());
        widget_helpers::settle();
        // −1 stands for no row. The day cell is tried first, while nothing is highlighted yet, so
        // a highlight it caused would show.
        QCOMPARE(_monitoring->hoveredRowIndex.value(), -1);
        // The same height as before with x = 20: only the column differs, so the title and not the
        // row makes the difference.
        QTest::mouseMove(grid, QPoint(20, int(day.center().y())));
        widget_helpers::settle();
        QCOMPARE(_monitoring->hoveredRowIndex.value(), grid->entries()[length].rowIndex);
    }

    void scrollingMovesOnlyThePinnedTitle()
    {
        // The parameters come from more than one category; otherwise the pinned title could not
        // change on the way down.
        startWithWeek({u"bbch_code"_qs, leafLength, leafWidth, airTemperature, u"stem_diameter_mm"_qs});
        MonitoringGrid *grid = nullptr;
        // A height of 200 is less than the rows need, which makes room to scroll.
        const auto window = showGrid(grid, QSize(1280, 200));
        const int rebuilds = grid->rebuildCount();
        const QString first = grid->pinnedTitle.value();
        grid->setVerticalOffset(grid->maxVerticalOffset());
        widget_helpers::settle();
        QVERIFY(grid->pinnedTitle.value() != first);
        // The scroll changed the pinned title without building the rows again. A rebuild at each
        // step would be slow and could disturb an open editor.
        QCOMPARE(grid->rebuildCount(), rebuilds);
    }

    // The stage row's hint follows the pointer along a bar with its text, and goes off the
    // bar, when the grid scrolls and when the pointer leaves the grid.
    void stageBarHint()
    {
        startWithWeek({u"stage_timeline"_qs, leafLength, leafWidth, airTemperature, u"stem_diameter_mm"_qs});
        // The stage runs from 2 to 7 March. It begins before the week, so its bar covers the
        // columns 0 to 4, Monday to Friday, and leaves the weekend free.
        _monitoring->stageSegments = QList<StageBarSegment>{
            {.stageId = u"b"_qs, .label = u"Flowering"_qs, .fromDate = QDate(2025, 3, 2), .toDate = QDate(2025, 3, 7)}};
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid, QSize(1280, 200));
        const int stageRow = entryOf(*grid, u"stage_timeline"_qs);
        QVERIFY(stageRow >= 0);
        // Sends the move straight to the grid without a button pressed, so the place of the real
        // pointer has no part in it.
        const auto hover = [grid](QPointF at) {
            QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(grid, &move);
        };
        const QString text = MonitoringStageRow::hoverText(u"Flowering"_qs);
        hover(grid->cellRect({stageRow, 1}).center());
        QCOMPARE(grid->shownHint(), text);
        // Friday, 7 March, is the stage's last day and still belongs to the bar.
        hover(grid->cellRect({stageRow, 4}).center());
        QCOMPARE(grid->shownHint(), text);
        hover(grid->cellRect({stageRow, 6}).center()); // 9 March: no stage
        QVERIFY(grid->shownHint().isEmpty());
        // Each of the following cases first brings the hint back, so that its going can be put
        // down to the one step in between.
        hover(grid->cellRect({stageRow, 2}).center());
        QVERIFY(!grid->shownHint().isEmpty());
        hover(grid->cellRect({stageRow + 1, 2}).center()); // the row below
        QVERIFY(grid->shownHint().isEmpty());
        hover(grid->cellRect({stageRow, 2}).center());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(grid, &leave);
        QVERIFY(grid->shownHint().isEmpty());
        hover(grid->cellRect({stageRow, 2}).center());
        // Makes sure that the next call can scroll at all; without a way to go the hint would have
        // no reason to disappear.
        QVERIFY(grid->maxVerticalOffset() > 0);
        grid->setVerticalOffset(grid->maxVerticalOffset());
        // Checked without settling first: the hint goes within the call that scrolls. The bar has
        // moved away from under the pointer, and no mouse event tells the grid so.
        QVERIFY(grid->shownHint().isEmpty());
        // Another tab taking the grid's place sends no leave.
        grid->setVerticalOffset(0);
        hover(grid->cellRect({stageRow, 2}).center());
        QVERIFY(!grid->shownHint().isEmpty());
        grid->hide();
        QVERIFY(grid->shownHint().isEmpty());
    }

    // A screen reader finds the painted grid's rows by their titles, each stage bar by its
    // action text with "See all" after the bars, and each day's value in its cell; a press on
    // any of them does what a click on the place it reports does.
    void aScreenReaderReadsAndPressesTheGrid()
    {
        // Has to come before the grid is queried. Qt keeps the interface it has made for an
        // object, and without the installed one it would be that of an ordinary widget, with no
        // rows.
        installMonitoringTableAccessibility();
        startWithWeek({u"stage_timeline"_qs, leafLength}, {{leafLength, QJsonArray{entry("2025-03-04", "12.5")}}});
        // The first stage starts before the week and ends on Tuesday, the second takes Wednesday
        // to Friday, so two bars lie side by side.
        _monitoring->stageSegments = QList<StageBarSegment>{
            {.stageId = u"a"_qs, .label = u"Seedlings"_qs, .fromDate = QDate(2025, 2, 24), .toDate = QDate(2025, 3, 4)},
            {.stageId = u"b"_qs, .label = u"Flowering"_qs, .fromDate = QDate(2025, 3, 5), .toDate = QDate(2025, 3, 7)}};
        MonitoringGrid *grid = nullptr;
        const auto window = showGrid(grid);
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(root);
        QCOMPARE(root->role(), QAccessible::Table);
        // The rows are found by the title they show, so the expected title is read from the
        // controller and not written here as a text.
        const auto titleOf = [&](const QString &key) {
            return _monitoring->rows.value()[grid->entries()[entryOf(*grid, key)].rowIndex].title;
        };

        QAccessibleInterface *stages = accessible_walk::find(root, QAccessible::Row, titleOf(u"stage_timeline"_qs));
        QVERIFY(stages);
        QStringList spoken;
        // Each bar is a button whose parent is the row, so a reader can walk down and up again.
        // The order is that of the days, followed by "See all".
        for (int i = 0; i < stages->childCount(); ++i) {
            QCOMPARE(stages->child(i)->role(), QAccessible::Button);
            QCOMPARE(stages->child(i)->parent(), stages);
            spoken << stages->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(spoken, (QStringList{MonitoringStageRow::actionText(u"Seedlings"_qs),
                                      MonitoringStageRow::actionText(u"Flowering"_qs), u"See all"_qs}));
        QCOMPARE(stages->child(1)->text(QAccessible::Description), MonitoringStageRow::hoverText(u"Flowering"_qs));

        QAccessibleInterface *length = accessible_walk::find(root, QAccessible::Row, titleOf(leafLength));
        QVERIFY(length);
        // One cell for each day of the week; the average is not among the children. Child 1 is
        // therefore Tuesday, like day column 1.
        QCOMPARE(length->childCount(), 7);
        QAccessibleInterface *tuesday = length->child(1);
        QCOMPARE(tuesday->role(), QAccessible::Cell);
        QCOMPARE(tuesday->text(QAccessible::Name), u"12.5"_qs);
        QCOMPARE(tuesday->text(QAccessible::Description), u"04.03.2025"_qs);
        // The rectangles are in screen coordinates, and each level answers with its direct child:
        // the table gives the row, and the row gives the cell. A reader goes down in these steps
        // to find what lies under the pointer.
        QCOMPARE(root->childAt(tuesday->rect().center().x(), tuesday->rect().center().y()), length);
        QCOMPARE(length->childAt(tuesday->rect().center().x(), tuesday->rect().center().y()), tuesday);

        // What a click or a press sets going: the requests it sends, the stage it looks for on
        // the section's map (which has none here), the page the tab shows and the cell that
        // takes the editor.
        struct Effect
        {
            QStringList requests;
            QStringList soughtStages;
            MonitoringPage page = MonitoringPage::mainTable;
            std::optional<MonitoringGrid::Cell> editing;
            // Compares all four members, so a press matches a click only if requests, sought
            // stages, page and edited cell are all the same.
            bool operator==(const Effect &) const = default;
        };
        // Brings the grid back to one starting state, performs the action and gathers what came of
        // it. Click and press both go through here, so their results can be compared directly.
        const auto effectOf = [&](const std::function<void()> &act) {
            // An editor left open by the target before would count as an effect of the next one.
            // Its focus goes first, then the main table is shown again, and both settle before the
            // requests are counted.
            if (grid->editor())
                grid->editor()->clearFocus();
            _monitoring->backToMonitoring();
            widget_helpers::settle();
            const qsizetype before = backend().requests().size();
            // Listens only while the action and its consequences run, so lines from the steps
            // before do not end up in the result.
            const LogCapture log({.category = "zelvane.monitoring", .allZelvaneLines = true});
            act();
            // What the act sets going may come after a busy machine's moment; what follows
            // it is let come too.
            (void)QTest::qWaitFor([&] {
                return backend().requests().size() > before || _monitoring->page.value() != MonitoringPage::mainTable
                    || grid->focusedCell();
            }, zelvane_tests::patientWaitMs);
            // The wait above ends with the first sign of an effect. This one lets further requests
            // or log lines arrive, so that a second effect is not missed in one run and seen in
            // the other.
            QTest::qWait(200);
            widget_helpers::settle();
            Effect effect{.requests = {}, .soughtStages = {}, .page = _monitoring->page.value(),
                          .editing = grid->focusedCell()};
            // Skips what was sent before the action. Method and path are kept together, so reading
            // and writing the same address remain different effects.
            for (const RecordedRequest &request : backend().requests().mid(before))
                effect.requests << QString::fromLatin1(request.method) + u' ' + request.path;
            for (const QString &line : log.lines())
                if (line.contains(u"not on the map"_qs))
                    effect.soughtStages << line;
            return effect;
        };
        // The cell comes last on purpose: the check after the loop expects it to be the one still
        // edited.
        for (QAccessibleInterface *target : {stages->child(0), stages->child(1), stages->child(2), tuesday}) {
            const QString name = target->text(QAccessible::Name);
            QVERIFY2(accessible_walk::canPress(target), qPrintable(name));
            const Effect clicked = effectOf([&] {
                // The target reports its rectangle in screen coordinates, the click needs those of
                // the grid. A wrongly reported place would click on something else and give
                // another effect.
                QTest::mouseClick(grid, Qt::LeftButton, {}, grid->mapFromGlobal(target->rect().center()));
            });
            // The click has to do something. Otherwise a press without any effect would equal it
            // and the comparison would prove nothing.
            QVERIFY2(!clicked.requests.isEmpty() || clicked.page != MonitoringPage::mainTable || clicked.editing,
                     qPrintable(name));
            const Effect pressed = effectOf([&] { accessible_walk::press(target); });
            QVERIFY2(pressed == clicked, qPrintable(name + u": "_qs + pressed.requests.join(u", "_qs) + u" / "_qs
                                                    + clicked.requests.join(u", "_qs)));
        }
        QCOMPARE(grid->focusedCell(), (MonitoringGrid::Cell{entryOf(*grid, leafLength), 1}));

        // The rows follow the grid: a section still at its first stage offers "Select stage".
        SectionModel initial = *_inner->selectedSection.value();
        initial.stage.type = StageType::initial;
        // The section is copied, changed and set again as a whole. The assignment is what tells
        // the grid; nothing is reloaded.
        _inner->selectedSection = initial;
        widget_helpers::settle();
        QAccessibleInterface *select = accessible_walk::find(root, QAccessible::Button, u"Select stage"_qs);
        QVERIFY(select);
        // The bars are no longer offered to the reader, although the list of stage segments is
        // still the same.
        QVERIFY(!accessible_walk::find(root, QAccessible::Button, MonitoringStageRow::actionText(u"Seedlings"_qs)));
        const auto *tabs = registry().find<InnerPageController>();
        QCOMPARE(tabs->tabIndex.value(), 0);
        // "Select stage" leads out of the table: it switches the inner page from tab 0 to tab 1.
        accessible_walk::press(select);
        QCOMPARE(tabs->tabIndex.value(), 1);
    }

    // --- header and dialogs ---

    void aDateFieldReportsOnceForEnterThenLeaving()
    {
        TextEditingController text;
        QWidget window;
        auto *field = new MonitoringDateTextField(&text, &window);
        // A second field, because leaving the first needs something else that can take the focus.
        auto *other = new QLineEdit(&window);
        other->move(0, 60);
        widget_helpers::showOffscreen(window, QSize(300, 120));
        QApplication::setActiveWindow(&window);
        QSignalSpy submitted(field, &MonitoringDateTextField::submitted);
        field->setFocus();
        // Only digits are typed; the field puts the dots in itself.
        QTest::keyClicks(field, u"01032025"_qs);
        QCOMPARE(field->text(), u"01.03.2025"_qs);
        QTest::keyClick(field, Qt::Key_Return);
        // Enter has already reported the date. Leaving the field is the second occasion to do so,
        // and it must not send the same text again.
        other->setFocus();
        widget_helpers::settle();
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(submitted.first().first().toString(), u"01.03.2025"_qs);
        QCOMPARE(text.text(), u"01.03.2025"_qs);
    }

    // A save that failed puts the field back to the stored date; the date typed again is
    // reported again although it is the text reported last.
    void aDateTypedAgainIsReportedAgain()
    {
        TextEditingController text;
        QWidget window;
        auto *field = new MonitoringDateTextField(&text, &window);
        widget_helpers::showOffscreen(window, QSize(300, 120));
        QApplication::setActiveWindow(&window);
        QSignalSpy submitted(field, &MonitoringDateTextField::submitted);
        field->setFocus();
        QTest::keyClicks(field, u"01032025"_qs);
        QTest::keyClick(field, Qt::Key_Return);
        // Stands for the failed save: the shared text is set from outside, past the keyboard. The
        // field has to forget what it reported last, or the same date typed again would be taken
        // for a repetition.
        text.setText(u"15.02.2025"_qs);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, u"01032025"_qs);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(submitted.size(), 2);
        QCOMPARE(submitted.last().first().toString(), u"01.03.2025"_qs);
        // Enter again with nothing typed since reports nothing.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(submitted.size(), 2);
    }

    // As a person types: a cell left (its value goes out), then a click into the sowing date
    // while the cell's reply comes. The reply leaves the field being typed in alone; leaving
    // it sends what was typed, and a field left untyped shows the date the reply brought.
    void aKeyDateBeingTypedSurvivesACellsReply_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("replyDate");
        QTest::addColumn<QString>("shownAfter");
        // In the first row the reply repeats the old date, so 22 January can only come from
        // typing. In the second the reply brings a new date, which the field may take over once it
        // is left.
        QTest::newRow("a date typed") << "22012025" << "2025-01-20" << "22.01.2025";
        QTest::newRow("nothing typed") << "" << "2025-01-25" << "25.01.2025";
    }

    void aKeyDateBeingTypedSurvivesACellsReply()
    {
        QFETCH(QString, typed);
        QFETCH(QString, replyDate);
        QFETCH(QString, shownAfter);
        startWithWeek({leafLength}, {}, {{"sowing_date", "2025-01-20"}});
        const QString mondayPath = valuePath(leafLength, u"2025-03-03"_qs);
        backend().on("POST", mondayPath,
                     FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {leafLength},
                                                {{leafLength, QJsonArray{entry("2025-03-03", "7")}}}, {{"sowing_date", replyDate}}))
                         .delayed(300ms));
        const QString sowingPath = tablePath + u"/key-dates/sowing_date"_qs;
        // Answers with 22 January, the date typed in the first row, so the header keeps it after
        // the save.
        backend().on("POST", sowingPath,
                     FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {leafLength},
                                                {{leafLength, QJsonArray{entry("2025-03-03", "7")}}}, {{"sowing_date", "2025-01-22"}})));
        const auto layout = showTab();
        MonitoringGrid *grid = layout->ready()->grid();
        auto *sowing = layout->findChild<MonitoringDateTextField *>(u"sowing_date"_qs);
        QVERIFY(sowing);
        QVERIFY(grid->focusCell({entryOf(*grid, leafLength), 0}));
        QTest::keyClicks(grid->editor(), u"7"_qs);
        // Moving the focus leaves the grid's cell, which sends its value. The reply is held back
        // for 300 ms and so comes while the date field has the focus.
        sowing->setFocus();
        widget_helpers::settle();
        QTRY_COMPARE(backend().requestsTo("POST", mondayPath).size(), 1);
        const QString before = sowing->text();
        if (!typed.isEmpty()) {
            QTest::keyClick(sowing, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(sowing, typed);
        }
        const QString asTyped = sowing->text();
        QTest::qWait(500); // past the cell's reply
        // The reply has reached the model although the field still shows its old or half-typed
        // text. Model and field differ until the field is left.
        QCOMPARE(_monitoring->table.value()->keyDate(u"sowing_date"_qs), QDate::fromString(replyDate, Qt::ISODate));
        QVERIFY(sowing->hasFocus());
        // Without typing the field also keeps its text while it has the focus, so it does not
        // change under the user's caret.
        QCOMPARE(sowing->text(), typed.isEmpty() ? before : asTyped);
        sowing->clearFocus();
        widget_helpers::settle();
        QTRY_COMPARE(sowing->text(), shownAfter);
        QTest::qWait(100);
        // Taking over the reply's date is no edit: the untyped row sends nothing, the typed one
        // exactly one request.
        QCOMPARE(backend().requestsTo("POST", sowingPath).size(), typed.isEmpty() ? 0 : 1);
        if (!typed.isEmpty())
            QCOMPARE(backend().requestsTo("POST", sowingPath).first().json().toObject().value(u"value").toString(),
                     u"2025-01-22"_qs);
    }

    void manualValueDialog()
    {
        startWithWeek({airTemperature, u"irrigation_start_time_hh_mm"_qs},
                      {{u"irrigation_start_time_hh_mm"_qs, QJsonArray{entry("2025-03-04", "930")}}});
        const QString path = valuePath(airTemperature, u"2025-03-05"_qs);
        backend().on("POST", path, FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {airTemperature})));
        // A stored 930 opens as 09:30, selected so typing replaces it.
        QWidget window;
        // Shown in a window because the selection needs the focus. The dialogs further down are
        // used without being shown.
        auto *irrigation = new MonitoringManualValueContent(*_monitoring, u"irrigation_start_time_hh_mm"_qs,
                                                            monday.addDays(1), false, &window);
        widget_helpers::showOffscreen(window, QSize(640, 400));
        QApplication::setActiveWindow(&window);
        widget_helpers::settle();
        QCOMPARE(irrigation->field()->text(), u"09:30"_qs);
        QCOMPARE(irrigation->field()->selectedText(), u"09:30"_qs);

        MonitoringManualValueContent dialog(*_monitoring, airTemperature, monday.addDays(2), false);
        QSignalSpy finished(&dialog, &MonitoringManualValueContent::finished);

        // Empty is refused with the number message; nothing is sent.
        dialog.field()->clear();
        // Runs the save to its end. An empty field is refused in the dialog itself, so the message
        // stands and the backend hears nothing.
        runTask(dialog.save());
        QCOMPARE(dialog.errorText(), translate(u"monitoring_manual_value_dialog_validation"_qs));
        QCOMPARE(backend().requestsTo("POST", path).size(), 0);

        // While the save runs the field and Cancel take nothing.
        dialog.field()->setText(u"12,34"_qs);
        // Started without waiting for the end, so the next lines see the dialog while the request
        // is under way. The signal then tells when it is done.
        launch(dialog.save(), u"manual value"_qs);
        QVERIFY(!dialog.field()->isEnabled());
        QVERIFY(!dialog.cancelButton()->isActive());
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        const QJsonObject body = backend().requestsTo("POST", path).last().json().toObject();
        // Goes through the same rounding as a cell, 12,34 to 12,3 with the comma kept, and is
        // marked as entered by hand.
        QCOMPARE(body.value(u"value").toString(), u"12,3"_qs);
        QCOMPARE(body.value(u"source_type").toString(), u"manual"_qs);

        // The same value again, now stored by hand: nothing is sent and the dialog stays open.
        const QJsonObject manual = table(u"2025-03-03"_qs, u"2025-03-10"_qs, {airTemperature},
                                         {{airTemperature, QJsonArray{entry("2025-03-05", "12,3", {{"source_type", "manual"}})}}});
        // Puts the stored value into the controller without a request, so the count of requests
        // still stands at the one from before.
        _monitoring->applyMonitoringTable(MonitoringTableModel::fromJson(manual));
        MonitoringManualValueContent again(*_monitoring, airTemperature, monday.addDays(2), false);
        QSignalSpy closed(&again, &MonitoringManualValueContent::finished);
        QCOMPARE(again.field()->text(), u"12,3"_qs);
        // Field and button are checked after this as well: a save that ends without sending must
        // not leave them locked.
        runTask(again.save());
        QCOMPARE(closed.size(), 0);
        QCOMPARE(backend().requestsTo("POST", path).size(), 1);
        QVERIFY(again.field()->isEnabled());
        QVERIFY(again.cancelButton()->isActive());

        // Negative numbers are valid here; a refusal is a result without a value, as for the time
        // 24:00 below.
        QVERIFY(MonitoringManualValueContent::check(MonitoringCellKind::number, u"-5"_qs).value);
        QCOMPARE(*MonitoringManualValueContent::check(MonitoringCellKind::number, u"-5"_qs).value, u"-5"_qs);
        QVERIFY(!MonitoringManualValueContent::check(MonitoringCellKind::time, u"24:00"_qs).value);

    }

    // A date typed again while the one before is on its way, and the tab left: the tab opened
    // again reads the table before the second date is stored, and shows that date once its
    // answer comes.
    void aKeyDateSavedAfterTheTabWasLeftShowsInTheTabOpenedAgain()
    {
        startWithWeek({}, {}, {{"sowing_date", "2025-01-20"}});
        const QString sowingPath = tablePath + u"/key-dates/sowing_date"_qs;
        const auto storing = [](const char *date) {
            return FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {}, {}, {{"sowing_date", date}}));
        };
        // The handler may be copied when it is stored, so the counter is shared. The first request
        // is answered with 21 January, each later one with 22 January.
        auto answered = std::make_shared<int>(0);
        backend().on("POST", sowingPath, [=](const RecordedRequest &) {
            return storing(++*answered == 1 ? "2025-01-21" : "2025-01-22").delayed(300ms);
        });
        launch(_monitoring->saveKeyDateValues({{u"sowing_date"_qs, u"21.01.2025"_qs}}), u"first date"_qs);
        QTRY_COMPARE(backend().requestsTo("POST", sowingPath).size(), 1);
        // Started while the first save waits for its answer. The second request is sent only after
        // that answer, which is why the count is 1 here and reaches 2 further down.
        launch(_monitoring->saveKeyDateValues({{u"sowing_date"_qs, u"22.01.2025"_qs}}), u"second date"_qs);
        // The saves outlive the controller that began them. Until the new one is registered,
        // _monitoring points to a deleted object and must not be used.
        QVERIFY(registry().remove<MonitoringTableController>());
        // The backend holds the first date by now; the second waits behind its answer.
        backend().on("GET", readPath, [=](const RecordedRequest &) {
            return FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {}, {}, {{"sowing_date", "2025-01-21"}}));
        });
        _monitoring = registry().put(std::make_unique<MonitoringTableController>(once()));
        runTask(_monitoring->loadForCurrentSection());
        // The tab opened again starts with the first date, as the table says. The second arrives
        // through the save still running, without another load.
        QCOMPARE(_monitoring->keyDateTextController(u"sowing_date"_qs).text(), u"21.01.2025"_qs);
        QTRY_COMPARE(backend().requestsTo("POST", sowingPath).size(), 2);
        QTRY_COMPARE(_monitoring->keyDateTextController(u"sowing_date"_qs).text(), u"22.01.2025"_qs);
        QCOMPARE(_monitoring->table.value()->keyDate(u"sowing_date"_qs), QDate(2025, 1, 22));
    }

    void cancellingAllDatesLeavesTheHeader()
    {
        startWithWeek({}, {}, {{"sowing_date", "2025-02-01"}, {"planting_date", QJsonValue::Null}});
        TextEditingController &sowing = _monitoring->keyDateTextController(u"sowing_date"_qs);
        QCOMPARE(sowing.text(), u"01.02.2025"_qs);
        MonitoringAllDatesContent dialog(*_monitoring, 1280);
        // The date that is null in the reply has a field too, so it can be filled in.
        QCOMPARE(dialog.fields().size(), 2);
        // The dialog's fields have texts of their own. Typing there does not reach the header's
        // text before a save, so closing the dialog needs no undoing.
        dialog.fields().first()->setText(u"05.02.2025"_qs);
        QSignalSpy finished(&dialog, &MonitoringAllDatesContent::finished);
        QCOMPARE(sowing.text(), u"01.02.2025"_qs);
        // The first argument is the window's width, the second the room inside the dialog; the
        // narrower they are, the fewer columns are used.
        QCOMPARE(MonitoringAllDatesContent::columnsFor(1280, 760), 3);
        QCOMPARE(MonitoringAllDatesContent::columnsFor(500, 460), 2);
        QCOMPARE(MonitoringAllDatesContent::columnsFor(330, 300), 1);
    }

    // The dialog lists the key dates as the reply wrote them, not by name.
    void allDatesFollowTheReplysOrder()
    {
        startWithWeek({});
        // The reply is raw text because QJsonObject sorts its keys. A table built as an object
        // would list the dates by name, and the order in question would be lost before it was
        // sent.
        backend().on("GET", readPath,
                     FakeReply::raw(200,
                                    withKeyDatesAsWritten(table(u"2025-03-03"_qs, u"2025-03-10"_qs, {}),
                                                          R"({"transplant_date":"2025-02-03","sowing_date":"2025-02-01","cut_date":"2025-02-02"})"),
                                    "application/json"));
        runTask(_monitoring->loadForCurrentSection());
        MonitoringAllDatesContent dialog(*_monitoring, 1280);
        QStringList texts;
        for (const MonitoringDateTextField *field : dialog.fields())
            texts.append(field->text());
        // The order is neither that of the names nor that of the dates: 3, 1 and 2 February.
        // Sorting by either would fail here.
        QCOMPARE(texts, (QStringList{u"03.02.2025"_qs, u"01.02.2025"_qs, u"02.02.2025"_qs}));
    }

    // The dialogs that close once saved take no typing while their save runs: what they close
    // with is what was sent. The field typed in before has the focus again once a refused save
    // gives the dialog back.
    void aDialogThatClosesOnceSavedTakesNoTypingMeanwhile_data()
    {
        QTest::addColumn<bool>("photos");
        QTest::addColumn<int>("status");
        QTest::newRow("all key dates") << false << 200;
        QTest::newRow("all key dates refused") << false << 500;
        QTest::newRow("cell photo's comment") << true << 200;
        QTest::newRow("cell photo's comment refused") << true << 500;
    }
    void aDialogThatClosesOnceSavedTakesNoTypingMeanwhile()
    {
        QFETCH(bool, photos);
        QFETCH(int, status);
        startWithWeek({leafLength}, {{leafLength, QJsonArray{entry("2025-03-04", "5", {{"comment", "spots"}})}}},
                      {{"sowing_date", "2025-02-01"}});
        const QString path = photos ? valuePath(leafLength, u"2025-03-04"_qs) + u"/images"_qs : tablePath + u"/key-dates/sowing_date"_qs;
        // Held back for 400 ms, which leaves time to type into the dialog while its save runs. The
        // refused rows get an empty object with status 500.
        backend().on("POST", path,
                     FakeReply::json(status, status == 200 ? table(u"2025-03-03"_qs, u"2025-03-10"_qs, {leafLength}) : QJsonObject{})
                         .delayed(400ms));
        QWidget window;
        MonitoringPhotoDialogContent *photoDialog = nullptr;
        MonitoringAllDatesContent *datesDialog = nullptr;
        QLineEdit *field = nullptr;
        if (photos) {
            photoDialog = new MonitoringPhotoDialogContent(*_monitoring, leafLength, monday.addDays(1), {}, &window);
            field = photoDialog->commentField();
        } else {
            datesDialog = new MonitoringAllDatesContent(*_monitoring, 1280, &window);
            field = datesDialog->fields().first();
        }
        QWidget *dialog = photos ? static_cast<QWidget *>(photoDialog) : datesDialog;
        // The old string form of the signal, since the two dialogs share only QWidget as a base
        // and that class has no `finished`.
        QSignalSpy finished(dialog, SIGNAL(finished(bool)));
        widget_helpers::showOffscreen(window, QSize(800, 600));
        QApplication::setActiveWindow(&window);
        field->setFocus();
        const QString sent = photos ? u"rust"_qs : u"05.02.2025"_qs;
        field->setText(sent);

        if (photos)
            launch(photoDialog->save(), u"photo entry"_qs);
        else
            launch(datesDialog->save(), u"all dates"_qs);
        QTRY_COMPARE(backend().requestsTo("POST", path).size(), 1);
        // The key goes straight to the field. A disabled widget ignores it, so the text stays what
        // was sent.
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), sent);
        QVERIFY(!field->isEnabled());
        if (status == 200) {
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(field->text(), sent);
            return;
        }
        // Disabling a widget takes its focus away, so a refused save has to give it back besides
        // enabling the field. The dialog stays open: finished() is not emitted.
        QTRY_VERIFY(field->isEnabled());
        QVERIFY(field->hasFocus());
        QCOMPARE(finished.size(), 0);
    }

    // --- photos ---

    void photoDialog()
    {
        startWithWeek({leafLength},
                      {{leafLength, QJsonArray{entry("2025-03-04", "5",
                                                     {{"images", QJsonArray{QJsonObject{{"original_url", "https://x/a.jpg"},
                                                                                        {"thumbnail_url", "https://x/a_t.jpg"}},
                                                                            QJsonObject{{"original_url", "https://x/b.jpg"},
                                                                                        {"thumbnail_url", "https://x/b_t.jpg"}}}}})}}});
        QTemporaryDir directory;
        const QString picked = directory.filePath(u"picked.jpg"_qs);
        const QString fitted = directory.filePath(u"fitted.jpg"_qs);
        // The files need only exist. The gate stands in for the compression, so they do not have
        // to hold a real picture.
        for (const QString &path : {picked, fitted}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("jpeg");
        }
        Engine engine;
        QList<int> limits;
        // Stands for the system's file panel: it notes the limit it is given and returns three
        // paths regardless. The dialog thus has to keep to the limit itself.
        engine.messenger().setHandler(u"zelvane/macos_file_picker"_qs, [&](const MethodCall &call, MethodReply reply) {
            limits.append(call.arguments.toMap().value(u"limit"_qs).toInt());
            reply(MethodResult::success(QStringList{picked, picked, picked}));
        });

        CompressionGate gate;
        auto dialog = std::make_unique<MonitoringPhotoDialogContent>(*_monitoring, leafLength, monday.addDays(1),
                                                                     gate.compression());
        QVERIFY(dialog->showsEditor());
        QCOMPARE(dialog->photos().size(), 2);
        // Two photos: one more may be picked, and only the first path is taken.
        runTask(dialog->pick());
        QCOMPARE(limits, QList<int>{1});
        QCOMPARE(dialog->photos().size(), 3);
        QCOMPARE(gate.pending(), 1);
        QCOMPARE(dialog->runningCompressions(), 1);
        // Removed while its copy is being written: the copy does not come back.
        dialog->removePhoto(2);
        QSignalSpy done(dialog.get(), &MonitoringPhotoDialogContent::compressionsDone);
        gate.finish(fitted);
        widget_helpers::settle();
        // The signal comes although the photo is gone: what waits for the compressions must be
        // released in this case too.
        QCOMPARE(done.count(), 1);
        QCOMPARE(dialog->photos().size(), 2);

        // Save waits for a running compression before anything is sent, then sends the copy.
        const QString imagesPath = valuePath(leafLength, u"2025-03-04"_qs) + u"/images"_qs;
        backend().on("POST", imagesPath,
                     FakeReply::json(200, table(u"2025-03-03"_qs, u"2025-03-10"_qs, {leafLength})).delayed(3s));
        runTask(dialog->pick());
        QCOMPARE(gate.pending(), 1);
        LogCapture log;
        // Started but not awaited: the save stops at the running compression, and the test has to
        // end that one itself.
        Started<int> saving(photoSaveOf(dialog.get()));
        widget_helpers::settle();
        QVERIFY(dialog->isSaving());
        QCOMPARE(backend().requestsTo("POST", imagesPath).size(), 0);
        gate.finish(fitted);
        QTRY_COMPARE_WITH_TIMEOUT(backend().requestsTo("POST", imagesPath).size(), 1, zelvane_tests::patientWaitMs);
        QList<QByteArray> files;
        // The stored photos are not sent again as files. The one file part bears the name of the
        // compressed copy, not that of the picked original.
        for (const MultipartPart &part : backend().requestsTo("POST", imagesPath).first().multipartParts())
            if (part.isFile())
                files.append(part.fileName);
        QCOMPARE(files, QList<QByteArray>{"fitted.jpg"});
        // Closing while saving cancels the request: the slow reply is never applied.
        dialog.reset();
        QVERIFY(saving.wait());
        // The reply's table has no entry for this cell. Had it been applied, the two photos would
        // be gone.
        QCOMPARE(_monitoring->getCellPhotos(leafLength, monday.addDays(1)).size(), 2);
        QVERIFY(!log.contains(u"[MonitoringTable]"_qs));
    }

    // A pick lasts until the last compression of what it added ended: meanwhile the pick button
    // and the add tile show a loader, and neither a tap on the tile nor another pick opens a
    // second panel. The comment field carries its hint.
    void pickingLastsUntilTheLastCompression()
    {
        startWithWeek({leafLength});
        QTemporaryDir directory;
        const QString first = greenPicture(directory, u"leaf1.png"_qs);
        const QString second = greenPicture(directory, u"leaf2.png"_qs);
        Engine engine;
        QList<int> limits;
        engine.messenger().setHandler(u"zelvane/macos_file_picker"_qs, [&](const MethodCall &call, MethodReply reply) {
            limits.append(call.arguments.toMap().value(u"limit"_qs).toInt());
            reply(MethodResult::success(QStringList{first, second}));
        });
        CompressionGate gate;
        MonitoringPhotoDialogContent dialog(*_monitoring, leafLength, monday.addDays(2), gate.compression());
        dialog.resize(512, 400);
        dialog.show();
        QCOMPARE(dialog.commentField()->placeholderText(), u"Comment"_qs);
        auto *select = dialog.findChild<KitButton *>(u"selectPhotos"_qs);
        QVERIFY(select);
        QVERIFY(!dialog.isPicking());

        runTask(dialog.pick());
        // An empty dialog may take three photos and says so to the panel.
        QCOMPARE(limits, QList<int>{3});
        QCOMPARE(gate.pending(), 2);
        // The tiles are made again as photos come and go; the old ones go on the next turn.
        widget_helpers::settle();
        // Looks the tile up again at each call, since the tiles are replaced when the photos
        // change and a kept pointer could belong to a deleted one.
        const auto addTileLoads = [&] {
            QWidget *add = dialog.findChild<QWidget *>(u"addPhoto"_qs);
            return add && add->findChild<QWidget *>(u"addPhotoLoader"_qs) != nullptr;
        };
        // (finished compressions, picking, a second pick asks the host)
        for (int finished = 0; finished < 2; ++finished) {
            QVERIFY(dialog.isPicking());
            QVERIFY(select->isLoading());
            QVERIFY(addTileLoads());
            if (finished == 0 && !qEnvironmentVariableIsEmpty("ZELVANE_SCREENSHOT_DIR")) {
                QTest::qWait(250); // the faces' cross-fade
                widget_helpers::grabPng(dialog, u"monitoring-photo-dialog-picking"_qs);
            }
            // Two further attempts, one by the call and one by a click on the tile. The number of
            // limits noted stays at 1, so neither has reached the panel.
            runTask(dialog.pick());
            QTest::mouseClick(dialog.findChild<QWidget *>(u"addPhoto"_qs), Qt::LeftButton);
            widget_helpers::settle();
            QCOMPARE(limits.size(), 1);
            // The first compression succeeds and the second fails. After the first the pick still
            // counts as running, which the second round of the loop checks.
            if (finished == 0)
                gate.finish(first);
            else
                gate.fail();
            widget_helpers::settle();
        }
        // The last compression failed: the pick is over all the same.
        QVERIFY(!dialog.isPicking());
        QVERIFY(!select->isLoading());
        QVERIFY(!addTileLoads());
        // The failed picture is left out, so one photo remains and the next pick may take 3 − 1 =
        // 2.
        QCOMPARE(dialog.photos().size(), 1);
        QTest::mouseClick(dialog.findChild<QWidget *>(u"addPhoto"_qs), Qt::LeftButton);
        QTRY_COMPARE(limits, (QList<int>{3, 2}));
        widget_helpers::settle();
        // The click has started new compressions. They are ended here, while the dialog still
        // exists to receive the results.
        while (gate.pending() > 0)
            gate.finish(QString());
        widget_helpers::settle();
    }

    // Closed while Save waits for a compression: the save ends with the dialog instead of
    // waiting for good.
    void closingWhileSaveWaitsForACompression()
    {
        startWithWeek({leafLength});
        QTemporaryDir directory;
        const QString picture = greenPicture(directory, u"leaf.png"_qs);
        CompressionGate gate;
        auto dialog = std::make_unique<MonitoringPhotoDialogContent>(*_monitoring, leafLength, monday.addDays(2),
                                                                     gate.compression());
        dialog->appendFiles({picture});
        QCOMPARE(dialog->runningCompressions(), 1);
        Started<int> saving(photoSaveOf(dialog.get()));
        widget_helpers::settle();
        QVERIFY(dialog->isSaving());
        // The gate still holds the promise unanswered, so the waiting save cannot be released by
        // the compression. It has to end because the dialog goes; otherwise the wait below would
        // run into its limit.
        dialog.reset();
        QVERIFY(saving.wait());
    }

    // Pictures dragged onto the empty face join the photos like picked ones (within the
    // limit), and the editor face fades in over the empty one.
    void droppedPicturesJoinThePhotos()
    {
        startWithWeek({leafLength});
        QTemporaryDir directory;
        QStringList pictures;
        for (int i = 0; i < 4; ++i)
            pictures.append(greenPicture(directory, u"leaf%1.png"_qs.arg(i)));
        CompressionGate gate;
        MonitoringPhotoDialogContent dialog(*_monitoring, leafLength, monday.addDays(2), gate.compression());
        dialog.resize(652, 400);
        dialog.show();
        QVERIFY(!dialog.showsEditorFace());

        // Goes through a drag in its two steps, as the system would: only when the entering drag
        // is accepted does the drop follow. Gives false when either is refused.
        const auto drop = [&](const QList<QUrl> &urls) {
            QMimeData data;
            data.setUrls(urls);
            QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &enter);
            if (!enter.isAccepted())
                return false;
            QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &event);
            return event.isAccepted();
        };
        // Only local files count; a web address is left out.
        QVERIFY(!drop({QUrl(u"https://x/leaf.png"_qs)}));
        // A mixed drag is accepted for its local file. The web address is passed over without an
        // error.
        QVERIFY(drop({QUrl::fromLocalFile(pictures[0]), QUrl(u"https://x/leaf.png"_qs)}));
        QCOMPARE(dialog.photos().size(), 1);
        QCOMPARE(gate.pending(), 1);
        QVERIFY(dialog.showsEditorFace());
        // Both faces are on screen while they cross-fade; then the empty face goes.
        QWidget *emptyFace = dialog.findChild<QWidget *>(u"pickPhotos"_qs)->parentWidget();
        QVERIFY(emptyFace->isVisible());
        QTRY_VERIFY(!emptyFace->isVisible());

        // Three more dropped, two taken; a full dialog refuses the drag.
        QVERIFY(drop({QUrl::fromLocalFile(pictures[1]), QUrl::fromLocalFile(pictures[2]),
                      QUrl::fromLocalFile(pictures[3])}));
        // One photo was there, so two of the three places were free. Of the three files the first
        // two are taken.
        QCOMPARE(dialog.photos().size(), MonitoringPhotoDialogContent::maxPhotos);
        QVERIFY(!drop({QUrl::fromLocalFile(pictures[3])}));
        // Three compressions are waiting, one from the first drop and two from the second. They
        // are ended in that order.
        for (int i = 0; i < 3; ++i)
            gate.finish(pictures[i]);
        widget_helpers::settle();
        QCOMPARE(dialog.runningCompressions(), 0);
    }

    // A picture that cannot be prepared for upload is left out, and the dialog names it.
    void aPictureThatCannotBePreparedIsLeftOut()
    {
        startWithWeek({leafLength});
        QTemporaryDir directory;
        const QString picture = greenPicture(directory, u"leaf.png"_qs);
        CompressionGate gate;
        MonitoringPhotoDialogContent dialog(*_monitoring, leafLength, monday.addDays(2), gate.compression());
        dialog.appendFiles({picture});
        // The photo is listed as soon as it is added, before its compression ends. A failure
        // therefore has to take it out again.
        QCOMPARE(dialog.photos().size(), 1);
        gate.fail();
        widget_helpers::settle();
        QCOMPARE(dialog.photos().size(), 0);
        auto *notice = dialog.findChild<QLabel *>(u"photoNotice"_qs);
        QVERIFY(notice && !notice->isHidden());
        // The message contains the file's name, so that the user knows which of several pictures
        // is missing.
        QVERIFY(notice->text().contains(u"leaf.png"_qs));
    }

    // Enter runs the face's main action: on the empty face it opens the picker, as the
    // purple "Select" button does.
    void enterPicksOnTheEmptyFace()
    {
        startWithWeek({leafLength});
        Engine engine;
        int asked = 0;
        engine.messenger().setHandler(u"zelvane/macos_file_picker"_qs, [&](const MethodCall &, MethodReply reply) {
            ++asked;
            // An empty answer is a cancelled panel: no photo is added, so the empty face stays and
            // its button can be clicked afterwards.
            reply(MethodResult::success(QStringList{}));
        });
        MonitoringPhotoDialogContent dialog(*_monitoring, leafLength, monday.addDays(2));
        widget_helpers::showOffscreen(dialog, QSize(652, 400));
        QApplication::setActiveWindow(&dialog);
        widget_helpers::settle();
        QVERIFY(!dialog.showsEditorFace());
        // The key goes to the dialog itself and not to a button, so the dialog has to know the
        // main action of the face it shows.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QTRY_COMPARE(asked, 1);
        auto *select = dialog.findChild<KitButton *>(u"selectPhotos"_qs);
        QVERIFY(select && select->isVisible());
        QTest::mouseClick(select, Qt::LeftButton, {}, select->rect().center());
        QTRY_COMPARE(asked, 2);
    }

    void aCommentAloneOpensTheEditor()
    {
        startWithWeek({leafLength}, {{leafLength, QJsonArray{entry("2025-03-04", "", {{"comment", "spots"}})}}});
        MonitoringPhotoDialogContent withComment(*_monitoring, leafLength, monday.addDays(1));
        // Either a photo or a comment is enough for the editor. This cell has only the comment,
        // the next one has neither.
        QVERIFY(withComment.showsEditor());
        QCOMPARE(withComment.comment(), u"spots"_qs);
        MonitoringPhotoDialogContent blank(*_monitoring, leafLength, monday.addDays(2));
        QVERIFY(!blank.showsEditor());
        // Clearing the comment of a cell without photos brings back the empty face; writing
        // one opens the editor again.
        withComment.commentField()->clear();
        QVERIFY(!withComment.showsEditor());
        withComment.commentField()->setText(u"rust"_qs);
        QVERIFY(withComment.showsEditor());
    }

    // The app bar: one row with the settings button before the sector selector when wider
    // than 768; at 768 and below the settings button stays beside the title and the pickers
    // take the second row. The button's label shows only where the header is not compact.
    void appBarRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneRow");
        QTest::addColumn<bool>("settingsLabel");
        QTest::newRow("1400") << 1400 << true << true;
        QTest::newRow("1280, compact") << 1280 << true << false;
        QTest::newRow("769") << 769 << true << false;
        // The limit itself belongs to the narrow layout: 768 has two rows, 769 one.
        QTest::newRow("768") << 768 << false << false;
        QTest::newRow("500") << 500 << false << false;
    }

    void appBarRows()
    {
        QFETCH(int, width);
        QFETCH(bool, oneRow);
        QFETCH(bool, settingsLabel);
        startWithWeek({leafLength});
        SectionModel split = *_inner->selectedSection.value();
        split.name = u"Tomatoes"_qs;
        // A section with a sector gives the sector selector something to show; its place is what
        // the test measures.
        split.sectors = {{u"e1"_qs, u"Bed 4"_qs}};
        _inner->sections = QList<SectionModel>{split};
        _inner->selectedSection = split;
        GrowingAreaModel area;
        area.id = u"a1"_qs;
        area.name = u"North greenhouse"_qs;
        _inner->currentGrowingAreaModel = area;
        MonitoringHeader header(*_monitoring, *_inner, MonitoringResponsiveLayout::resolve(QSizeF(width, 800)), false);
        widget_helpers::showOffscreen(header, QSize(width, 200));
        widget_helpers::settle();
        QCOMPARE(header.appBarIsOneRow(), oneRow);
        QCOMPARE(header.settingsButtonShowsLabel(), settingsLabel);
        const QWidget *settings = header.settingsButton();
        const QWidget *sector = header.sectorSelector();
        QVERIFY(sector->isVisible());
        // Both boxes are expressed in the header's coordinates, as the two widgets may have
        // different parents and their own positions could not be compared.
        const QRect settingsBox(settings->mapTo(&header, QPoint()), settings->size());
        const QRect sectorBox(sector->mapTo(&header, QPoint()), sector->size());
        QVERIFY(sectorBox.right() < width); // nothing is pushed out of the window
        if (oneRow) {
            QCOMPARE(sectorBox.y(), settingsBox.y());
            // On one row the tops are equal and the selector stands to the right of the settings
            // button.
            QVERIFY(sectorBox.left() > settingsBox.right());
        } else {
            // On two rows the selector begins below the button, while the button stays in the
            // right half beside the title.
            QVERIFY(sectorBox.top() > settingsBox.bottom());
            QVERIFY(settingsBox.right() > width / 2); // at the title row's end
        }
        if (width == 1400 || width == 500)
            widget_helpers::grabPng(header, u"monitoring-app-bar-%1"_qs.arg(width));
    }

    // --- the tab ---

    // At 1400 px the dates bar is as wide as the grid's content: the week selector ends where
    // the grid does. With one field or none "View all dates" follows directly; the week
    // selector keeps 12 from two fields or from the button.
    void theDatesBarStandsOverTheGrid_data()
    {
        QTest::addColumn<int>("keyDates");
        QTest::addColumn<int>("viewAllGap");
        QTest::addColumn<int>("weekSelectorGap");
        QTest::newRow("no key dates") << 0 << 0 << 0;
        QTest::newRow("one field") << 1 << 0 << 12;
        // The gaps depend on the number of fields shown. At 1400 wide up to three would fit, so
        // both dates of this row are visible.
        QTest::newRow("two fields") << 2 << 12 << 12;
    }

    void theDatesBarStandsOverTheGrid()
    {
        QFETCH(int, keyDates);
        QFETCH(int, viewAllGap);
        QFETCH(int, weekSelectorGap);
        const QList<std::pair<const char *, const char *>> dates{{"sowing_date", "2025-01-20"},
                                                                 {"transplant_date", "2025-02-14"}};
        QJsonObject chosen;
        for (int i = 0; i < keyDates; ++i)
            chosen.insert(QString::fromLatin1(dates[i].first), QString::fromLatin1(dates[i].second));
        startWithWeek({leafLength}, {}, chosen);
        const auto layout = showTab(QSize(1400, 800));
        MonitoringHeaderDatesBar *bar = layout->ready()->header()->datesBar();
        QVERIFY(bar);
        QCOMPARE(bar->dateColumns().size(), keyDates);
        // Without any key date there is nothing to list, so the button is hidden and the gaps
        // around it are 0.
        QCOMPARE(bar->viewAllButton()->isVisible(), keyDates > 0);
        QCOMPARE(bar->viewAllGap(), viewAllGap);
        QCOMPARE(bar->weekSelectorGap(), weekSelectorGap);
        MonitoringGrid *grid = layout->ready()->grid();
        QWidget *selector = bar->weekSelector();
        // Compares the right edges of the selector and the grid in the tab's coordinates; the line
        // for the bar does the same for the left edges. Together they make the bar exactly as wide
        // as the grid.
        QCOMPARE(selector->mapTo(layout.get(), QPoint(selector->width(), 0)).x(),
                 grid->mapTo(layout.get(), QPoint(grid->width(), 0)).x());
        QCOMPARE(bar->mapTo(layout.get(), QPoint(0, 0)).x(), grid->mapTo(layout.get(), QPoint(0, 0)).x());
        // The columns may not grow past their limit to fill the bar; what is left over goes
        // elsewhere.
        for (MonitoringDateColumn *column : bar->dateColumns())
            QVERIFY(column->width() <= MonitoringDateColumn::maxWidth);
    }

    // The loading and empty pictures hold the dates bar, blurred: the key dates and the week.
    void theLoadingPicturesHoldTheDatesBar_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("width");
        QTest::newRow("loading") << int(MonitoringUiState::loading) << 1400;
        QTest::newRow("empty") << int(MonitoringUiState::empty) << 1400;
        QTest::newRow("loading, 800") << int(MonitoringUiState::loading) << 800;
        QTest::newRow("empty, 800") << int(MonitoringUiState::empty) << 800;
    }

    void theLoadingPicturesHoldTheDatesBar()
    {
        QFETCH(int, state);
        QFETCH(int, width);
        startWithWeek({leafLength}, {}, {{"sowing_date", "2025-01-20"}});
        // Set before the tab is made, so that it opens in this state. The table itself stays
        // loaded, which is where the date and the week in the picture come from.
        _monitoring->uiState = MonitoringUiState(state);
        const auto layout = showTab(QSize(width, 800));
        QCOMPARE(layout->shown(), state == int(MonitoringUiState::loading) ? MonitoringTableLayout::Shown::loading
                                                                          : MonitoringTableLayout::Shown::empty);
        auto *bar = layout->current()->findChild<MonitoringHeaderDatesBar *>();
        QVERIFY(bar);
        QCOMPARE(bar->dateColumns().size(), 1);
        // The selector in the picture bears the label of the week really chosen, not a sample
        // text.
        QCOMPARE(bar->weekSelector()->label(), _monitoring->selectedWeek.value()->label());
        widget_helpers::grabPng(*layout, u"monitoring-%1-%2x800"_qs
                                             .arg(state == int(MonitoringUiState::loading) ? u"loading"_qs
                                                                                           : u"empty-with-dates"_qs)
                                             .arg(width));
        _monitoring->uiState = MonitoringUiState::ready;
    }

    // A press anywhere in the tab leaves the cell being edited and its bubble, on a control
    // too (here the settings button, which opens the settings after).
    void aPressOnAControlLeavesTheEditedCell()
    {
        startWithWeek({leafLength});
        const auto layout = showTab();
        MonitoringGrid *grid = layout->ready()->grid();
        const int length = entryOf(*grid, leafLength);
        QVERIFY(grid->focusCell({length, 1}));
        widget_helpers::settle();
        QVERIFY(_monitoring->isFocusedPhotoCell(leafLength, monday.addDays(1)));
        QWidget *week = layout->ready()->header()->datesBar()->weekSelector();
        // Only the press is sent. The cell must be left at that moment, before a release completes
        // the click, and the release follows at the end so that no button stays down.
        QTest::mousePress(week, Qt::LeftButton, {}, QPoint(2, 2));
        widget_helpers::settle();
        QVERIFY(!grid->editor() || !grid->editor()->hasFocus());
        QVERIFY(!_monitoring->isFocusedPhotoCell(leafLength, monday.addDays(1)));
        QTest::mouseRelease(week, Qt::LeftButton, {}, QPoint(2, 2));
    }

    // The week menu leads the current week's row with the accent dot, and no other row.
    // The pictures: the ready tab with the menu open.
    void weekMenuMarksTheCurrentWeek_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1400") << 1400;
        QTest::newRow("800") << 800;
    }

    void weekMenuMarksTheCurrentWeek()
    {
        QFETCH(int, width);
        startWithWeek({leafLength, leafWidth}, {{leafLength, QJsonArray{entry("2025-03-03", "31.5")}}},
                      {{"sowing_date", "2025-01-20"}});
        QWidget host;
        Navigator navigator(&host, registry());
        MonitoringTableLayout *layout = showNavigatedTab(navigator, host, QSize(width, 800));
        QVERIFY(layout && layout->ready());
        // The week field: the widest tap area of the selector, between its two arrows.
        TapArea *field = nullptr;
        for (TapArea *tap : layout->ready()->header()->datesBar()->weekSelector()->findChildren<TapArea *>())
            if (!field || tap->width() > field->width())
                field = tap;
        QVERIFY(field);
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        // The menu is open once the controller says so and its labels exist. Both are awaited
        // before the rows are examined.
        QTRY_VERIFY(_monitoring->isWeekDropdownOpen.value());
        QTRY_VERIFY(!host.findChildren<QWidget *>(u"weekMenuLabel"_qs).isEmpty());
        QTest::qWait(250); // the menu's entrance
        int dots = 0;
        for (QWidget *label : host.findChildren<QWidget *>(u"weekMenuLabel"_qs)) {
            // Dot and label are children of the same row, so the dot is looked for from the
            // label's parent.
            const bool dotted = label->parentWidget()->findChild<QWidget *>(u"currentWeekDot"_qs) != nullptr;
            const bool current = static_cast<ClampedText *>(label)->text() ==
                                 [&] {
                                     // The current week is the one that contains the controller's
                                     // today, 5 March by the fixed clock, whichever week is
                                     // selected.
                                     for (const MonitoringWeek &week : _monitoring->weeks())
                                         if (week.containsDate(_monitoring->monitoringToday()))
                                             return week.label();
                                     return QString();
                                 }();
            QCOMPARE(dotted, current);
            dots += dotted ? 1 : 0;
        }
        // Two dots would mean two current weeks. None is allowed, in case the current week has no
        // row in the menu.
        QVERIFY(dots <= 1);
        widget_helpers::grabPng(host, u"monitoring-week-menu-%1x800"_qs.arg(width));
        // Closes the menu before the host goes. The key is sent to whatever has the focus, or to
        // the host if nothing has.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &host, Qt::Key_Escape);
    }

    void tabStates()
    {
        // A true first argument wins over a ready table: the tab goes on loading.
        QCOMPARE(MonitoringTableLayout::resolveShown(true, MonitoringUiState::ready), MonitoringTableLayout::Shown::loading);
        QCOMPARE(MonitoringTableLayout::resolveShown(false, MonitoringUiState::empty), MonitoringTableLayout::Shown::empty);
        QCOMPARE(MonitoringTableLayout::resolveShown(false, MonitoringUiState::error), MonitoringTableLayout::Shown::error);

        // A filled week: the tab shows the seeded values, and the pictures are taken.
        const auto days = [](std::initializer_list<const char *> values, int from = 0) {
            QJsonArray list;
            int day = from;
            for (const char *value : values) {
                if (*value)
                    list.append(entry(monitoringDateText(monday.addDays(day)), QString::fromUtf8(value)));
                ++day;
            }
            return list;
        };
        QJsonArray length = days({"31.5", "32", "32.6", "", "", "", ""});
        // Replaces Tuesday's plain entry with one that has the same value and also a comment and a
        // photo. Index 1 is Tuesday because no empty day comes before it.
        length[1] = entry("2025-03-04", "32", {{"comment", "New truss"},
                                              {"images", QJsonArray{QJsonObject{{"original_url", "https://x/a.jpg"},
                                                                                {"thumbnail_url", "https://x/a_t.jpg"}}}}});
        // The values mix points and commas, times and a range, so that each kind of cell appears
        // in the pictures.
        startWithWeek({u"bbch_code"_qs, leafLength, leafWidth, airTemperature, u"irrigation_start_time_hh_mm"_qs,
                       monitoring_keys::daylightPeriod},
                      {{u"bbch_code"_qs, days({"61", "61", "62"})},
                       {leafLength, length},
                       {leafWidth, days({"18", "18,4", "18,9"})},
                       {airTemperature, days({"22.4", "23.1", "21.8", "22.6", "", "", ""})},
                       {u"irrigation_start_time_hh_mm"_qs, days({"0700", "0700", "0730"})},
                       {monitoring_keys::daylightPeriod, days({"0600-2000", "0600-2000", "0600-2000"})}},
                      {{"sowing_date", "2025-01-20"}, {"transplant_date", "2025-02-14"}, {"first_harvest_date", QJsonValue::Null}, {"flowering_start_date", QJsonValue::Null}});
        _inner->isIndicatorsLoading = false;
        for (const int width : {800, 1100, 1240, 1280, 1400}) {
            // A new tab for each width, over the same loaded table. It is destroyed at the end of
            // each round.
            MonitoringTableLayout layout(*_monitoring, *_inner);
            widget_helpers::showOffscreen(layout, QSize(width, 800));
            QApplication::setActiveWindow(&layout);
            widget_helpers::settle();
            QCOMPARE(layout.shown(), MonitoringTableLayout::Shown::ready);
            MonitoringGrid *grid = layout.ready()->grid();
            QCOMPARE(grid->cellText({entryOf(*grid, leafWidth), 1}), u"18,4"_qs);
            QCOMPARE(grid->cellText({entryOf(*grid, u"irrigation_start_time_hh_mm"_qs), 2}), u"07:30"_qs);
            // The number of key dates follows the width: one at 800 and 1100, two at 1240 and
            // 1280, three at 1400. Four dates are loaded, two of them null, so the number is
            // limited by the room.
            QCOMPARE(layout.ready()->header()->dateColumns().size(), width > 1320 ? 3 : (width > 1200 ? 2 : 1));
            // The grid stands inside the tab, so every day it scrolls to is on screen.
            QVERIFY(grid->mapTo(&layout, QPoint(grid->width(), 0)).x() <= layout.width());
            widget_helpers::grabPng(layout, u"monitoring-week-%1x800"_qs.arg(width));
            if (width == 1280) {
                // A cell in focus shows its bubble: the photos of Tuesday's leaf length.
                QVERIFY(grid->focusCell({entryOf(*grid, leafLength), 1}));
                widget_helpers::settle();
                QVERIFY(grid->photoBubble()->isVisible());
                widget_helpers::grabPng(layout, u"monitoring-week-focused-photo-cell-1280x800"_qs);
                // Thursday has no photos, so the bubble offers to add one; Tuesday's above shows
                // the stored photo.
                QVERIFY(grid->focusCell({entryOf(*grid, leafLength), 3}));
                widget_helpers::settle();
                QCOMPARE(grid->photoBubble()->photoCount(), 0);
                widget_helpers::grabPng(layout, u"monitoring-week-add-photo-1280x800"_qs);
                // Leaves the cell while the tab still stands, so that no editor is open when the
                // tab is destroyed.
                grid->editor()->clearFocus();
                widget_helpers::settle();
            }
        }

        // Only the state is changed. The table remains, and the tab follows uiState.
        _monitoring->uiState = MonitoringUiState::empty;
        MonitoringTableLayout empty(*_monitoring, *_inner);
        widget_helpers::showOffscreen(empty, QSize(1280, 800));
        widget_helpers::settle();
        QCOMPARE(empty.shown(), MonitoringTableLayout::Shown::empty);
        QVERIFY(empty.findChild<QWidget *>(u"monitoringEmptyPopup"_qs));
        widget_helpers::grabPng(empty, u"monitoring-empty-1280x800"_qs);
        _monitoring->uiState = MonitoringUiState::ready;

        // The dialogs, as their cards show them.
        const auto card = [](QWidget *content, int width, const QString &name) {
            QWidget frame;
            frame.setStyleSheet(u"background: white;"_qs);
            auto *column = new QVBoxLayout(&frame);
            column->setContentsMargins(24, 24, 24, 24);
            content->setParent(&frame);
            column->addWidget(content);
            // The height is asked for after the content has joined the layout; before that the
            // frame would not know how high it has to be.
            widget_helpers::showOffscreen(frame, QSize(width, frame.sizeHint().height()));
            widget_helpers::settle();
            widget_helpers::grabPng(frame, name);
        };
        card(new MonitoringManualValueContent(*_monitoring, airTemperature, monday.addDays(4), false), 630,
             u"monitoring-manual-value-dialog"_qs);
        card(new MonitoringPhotoDialogContent(*_monitoring, leafLength, monday.addDays(1)), 560,
             u"monitoring-photo-dialog"_qs);
        // Thursday has neither photos nor a comment, which gives the empty face; Tuesday in the
        // picture before gives the editor.
        card(new MonitoringPhotoDialogContent(*_monitoring, leafLength, monday.addDays(3)), 700,
             u"monitoring-photo-dialog-empty"_qs);
        card(new MonitoringAllDatesContent(*_monitoring, 1280), 760, u"monitoring-all-dates-dialog"_qs);
    }
};

ZELVANE_TEST_MAIN(MonitoringScreensTest)

} // namespace monitoring_screens_test

#include "monitoring_screens_test.moc"
