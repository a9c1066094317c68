/*
 * Tests the table that shows each section's stages as bars over days, from the bars' dates to
 * their pixels, together with the stage dialog and the changes sent to a backend. The first half
 * works on plain values with "today" passed in. The rest calls start for a window, a navigator and
 * a controller, launches a change, lets answer click the confirmation, and then checks requests,
 * the shown section and result overlays. The controller registry and the hooks outlive a single
 * test, so cleanup empties the registry and the filter hook, and tests that replace
 * RegistryTabAccess functions restore them.
 */
#include "../models/record_fixtures.h"
#include "async_test.h"
#include "backend_fixture.h"
#include "monitoring_fixtures.h"
#include "result_overlays.h"
#include "test_main.h"
#include "widget_helpers.h"

#include "app/inner_page_wiring.h"
#include "common/pop_ups/confirmation_dialogs.h"
#include "common/widgets/text/clamped_text.h"
#include "household_registry/application/household_registry_page_controller.h"
#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "common/widgets/buttons/kit_button.h"
#include "inner_page/inner_page_controller.h"
#include "inner_page/monitoring_table/all_stages_table/application/all_stages_table_controller.h"
#include "inner_page/monitoring_table/all_stages_table/application/all_stages_table_hooks.h"
#include "inner_page/monitoring_table/all_stages_table/presentation/stage_bar_geometry.h"
#include "inner_page/monitoring_table/dialogs/register_data_tab.h"
#include "inner_page/monitoring_table/dialogs/stage_with_register_dialog.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_stage_segments.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_table_controller.h"
#include "inner_page/page/warmhouse/application/inner_growing_area_page_controller.h"
#include "platform/controllers/controller_registry.h"
#include "platform/async/launch.h"
#include "platform/navigation/navigator.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

namespace all_stages_table_test {

using namespace monitoring_fixtures;
using namespace monitoring_fixtures::weekLoad;

namespace {

using Segments = QList<StageBarSegment>;

// A name left out becomes the id in capitals, so "b" is called "B". Only a null name is replaced;
// an empty one that is passed on purpose stays.
SimpleStage stage(const QString &id, StageType type = StageType::ordinary, const QString &name = {})
{
    SimpleStage s;
    s.id = id;
    s.name = name.isNull() ? id.toUpper() : name;
    s.type = type;
    return s;
}

// The default hour of 8 keeps the same calendar day at +03:00, the offset of the segment tests.
// Rows that want the day to shift give a late UTC hour themselves.
DateTime utcDay(int month, int day, int hour = 8)
{
    return DateTime::utc(2025, month, day, hour);
}

// A section on a map of an initial stage "i", then "a", "b" and "c"; stage "b" current.
SectionModel mapSection()
{
    SectionModel section;
    section.id = u"s1"_qs;
    section.variety.title = u"Tomato"_qs;
    section.stage = stage(u"b"_qs);
    section.techmap.id = u"m1"_qs;
    section.techmap.stages = {stage(u"i"_qs, StageType::initial), stage(u"a"_qs), stage(u"b"_qs), stage(u"c"_qs)};
    // The planned days do not touch: "a" ends on the 9th and "b" starts on the 10th. Bars made
    // from history share a day instead, which lets the expected dates show where a bar came from.
    section.stageIntervals.insert(u"a"_qs, {utcDay(3, 1, 0), utcDay(3, 9, 0)});
    section.stageIntervals.insert(u"b"_qs, {utcDay(3, 10, 0), utcDay(3, 20, 0)});
    section.stageIntervals.insert(u"c"_qs, {utcDay(3, 21, 0), utcDay(3, 30, 0)});
    return section;
}

// An expected segment. Its label falls back in the same way as the name in stage(), so bars for
// default stages need no label.
StageBarSegment bar(const QString &id, QDate from, QDate to, bool overdue = false, const QString &label = {})
{
    return {.stageId = id, .label = label.isNull() ? id.toUpper() : label, .fromDate = from, .toDate = to,
            .isOverdue = overdue};
}

QDate march(int day)
{
    return QDate(2025, 3, day);
}

// Consecutive days starting with the first. The position in this list is the column number in the
// geometry tests.
QList<QDate> daysFrom(QDate first, int count)
{
    QList<QDate> days;
    for (int i = 0; i < count; ++i)
        days.append(first.addDays(i));
    return days;
}

// Both paths hold the id "s1", so they fit only as long as the section reply used by sectionJson
// carries that id.
const QString copyPath = QStringLiteral("/farm/api/v1/sections/s1/techmap/copy");
const QString sectionPath = QStringLiteral("/farm/api/v1/sections/s1");

// Passing no days leaves the key out. The default of 10 is also the duration that the "unchanged"
// row of durationChanges relies on.
QJsonObject stageJson(const QString &id, const QString &type = u"ordinary"_qs, std::optional<int> days = 10)
{
    QJsonObject json{{"id", id}, {"name", id.toUpper()}, {"type", type}};
    if (days)
        json.insert("duration_days", *days);
    return json;
}

// The section on map `mapId` at stage "st2" of the stages "st1" (initial), "st2", "st3".
QJsonObject sectionJson(const QString &mapId, bool published, const QStringList &ids = {u"st1"_qs, u"st2"_qs, u"st3"_qs})
{
    // The shared reply supplies the fields that do not matter here. The ids are used by position
    // and three are needed: the initial stage, the current one and the one after it.
    QJsonObject json = jsonOf(sectionReply);
    json.insert("stage", QJsonObject{{"id", ids[1]}, {"name", "Bloom"}, {"type", "ordinary"}});
    json.insert("stage_transitions", QJsonArray{});
    json.insert("techmap", QJsonObject{{"id", mapId}, {"name", "Plan"}, {"is_published", published},
                                       {"original_company_id", "c0"},
                                       {"stages", QJsonArray{QJsonObject{{"id", ids[0]}, {"name", "Start"}, {"type", "initial"}},
                                                             QJsonObject{{"id", ids[1]}, {"name", "Bloom"}},
                                                             QJsonObject{{"id", ids[2]}, {"name", "Fruit"}}}}});
    return json;
}

QJsonObject techmapJson(const QString &id, const QStringList &ids = {u"st1"_qs, u"st2"_qs, u"st3"_qs})
{
    // The placeholder for a stage is emptied because the whole list is replaced below. The order
    // of the stages must match sectionJson, since a copied map is matched to its source by
    // position.
    QJsonObject json = jsonOf(QByteArray(techmapReply).replace("%STAGE%", ""));
    json.insert("id", id);
    json.insert("stages", QJsonArray{stageJson(ids[0], u"initial"_qs), stageJson(ids[1]), stageJson(ids[2])});
    return json;
}

// The stages of a copied map, in the same positions as "st1", "st2" and "st3". A change aimed at
// "st3", at position 2, must therefore reach "k3".
const QStringList copyIds{u"k1"_qs, u"k2"_qs, u"k3"_qs};

// Lists all recorded requests in order, so one comparison shows the sequence and also that nothing
// else was sent.
QStringList methodsAndPaths(const FakeBackend &backend)
{
    QStringList list;
    for (const RecordedRequest &request : backend.requests())
        list.append(QString::fromLatin1(request.method) + u' ' + request.path);
    return list;
}

} // namespace

// Qt Test calls the private slots: a test runs once for each row of its _data partner if it has
// one, and cleanup follows each run. The object is the same throughout, so members keep their
// values until start or cleanup sets them again.
class AllStagesTableTest : public BackendTestCase {
    Q_OBJECT

public:
    AllStagesTableTest()
        : BackendTestCase(true)
    {
    }

private:
    // The navigator works on this widget through a plain pointer, so the widget has to outlive it.
    std::unique_ptr<QWidget> _host;
    std::unique_ptr<Navigator> _navigator;
    // Owned by the controller registry, not by the test. The pointer is valid from start until
    // cleanup clears the registry.
    AllStagesTableController *_stages = nullptr;
    // The journal's stage-filter resets the section changes asked for, in order.
    QList<bool> _stageFilterResets;

    FakeBackend &backend() { return _fixture->backend; }

    // A window with a navigator for the dialogs and the controller over one section.
    void start(bool published)
    {
        _host = std::make_unique<QWidget>();
        _navigator = std::make_unique<Navigator>(_host.get(), ControllerRegistry::instance());
        // An empty first page gives the navigator something to show dialogs over.
        _navigator->toPage({.name = "/", .page = [] { return new QWidget; }, .transition = RouteTransition::None});
        widget_helpers::showOffscreen(*_host, QSize(1280, 800));
        const SectionModel section = SectionModel::fromJson(sectionJson(u"m1"_qs, published));
        _stages = ControllerRegistry::instance().put(
            std::make_unique<AllStagesTableController>(QList<SectionModel>{section}, 400, once()));
        // The test object is reused, so resets recorded by an earlier test would otherwise still
        // be in the list.
        _stageFilterResets.clear();
        // The hook holds this test object, which is why cleanup empties it again.
        AllStagesTableHooks::installed().syncTaskFiltersAfterSectionsChanged = [this](bool reset) {
            _stageFilterResets.append(reset);
        };
    }

    // Reads the controller's current list on each call, so after a change it gives the section
    // that replaced the first one.
    SectionModel section() const { return _stages->sections.value().first(); }
    // The map as it was before any change, "m1" with "st1" to "st3". It does not follow the
    // controller, even after the section has moved to a copy.
    TechmapModel shownMap() const { return TechmapModel::fromJson(techmapJson(u"m1"_qs)); }
    // Index 0 is the initial stage, 1 the current one and 2 the next.
    StageModel mapStage(int index) const { return shownMap().stages->at(index); }

    // Answers the confirmation once it shows.
    bool answer(bool confirm)
    {
        // The launched change raises its dialog only once the event loop runs, so the dialog is
        // waited for. If it does not come the result is false, and the caller's QVERIFY stops the
        // test there.
        if (!QTest::qWaitFor([&] { return _host->findChild<CustomDialogDoneAndWhite *>() != nullptr; }, zelvane_tests::patientWaitMs))
            return false;
        auto *dialog = _host->findChild<CustomDialogDoneAndWhite *>();
        KitButton *button = confirm ? dialog->confirmButton() : dialog->cancelButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return true;
    }

    // Returns at once when the controller is not busy, which is also the case before a change has
    // begun. Call it after waiting for the requests or for the new section.
    bool idle()
    {
        return QTest::qWaitFor([&] { return !_stages->isBusy.value(); }, zelvane_tests::patientWaitMs);
    }

    // The stage dialog's registry tab for the first section, alone in a window.
    RegisterDataTab *showRegisterDataTab(QWidget &window) const
    {
        // The window is the parent and deletes the tab. No sector is given, so the registry row is
        // looked up by section id.
        auto *tab = new RegisterDataTab({.title = u"Registry"_qs,
                                         .stageLabel = u"Flowering"_qs,
                                         .section = section(),
                                         .sector = std::nullopt,
                                         .durationLabel = u"02.03-08.03"_qs},
                                        &window);
        return widget_helpers::showOffscreen(window, QSize(560, 420)) ? tab : nullptr;
    }

private slots:
    // Takes things down from the users to the used. The short wait runs the event loop while the
    // controllers still exist; then the controllers go, then the navigator before its host widget,
    // and the fixture with the backend last. The fixed clock is released as well, as it would
    // otherwise hold for the next test.
    void cleanup()
    {
        QTest::qWait(20);
        ControllerRegistry::instance().clear();
        AllStagesTableHooks::installed().syncTaskFiltersAfterSectionsChanged = {};
        _navigator.reset();
        _host.reset();
        QCoreApplication::processEvents();
        DateTime::setFixedCurrentTime(std::nullopt);
        _fixture.reset();
    }

    // --- segments ---

    void sectionSegments_data()
    {
        QTest::addColumn<SectionModel>("section");
        QTest::addColumn<int>("today"); // of March, 09:00 area time
        QTest::addColumn<Segments>("expected");

        const int early = 12;

        {
            // "a" then "b": "a" ends where "b" starts; "b" and "c" follow with their plans.
            SectionModel section = mapSection();
            // The history is given newest first, yet the bars come out by date. "a" started at
            // 22:00 UTC on the 1st, which is 01:00 on the 2nd at +03:00, so its bar starts on the
            // 2nd. Its blank name is replaced by the name from the map.
            section.stageTransitions = {{u"b"_qs, u"B"_qs, utcDay(3, 10), std::nullopt},
                                        {u"a"_qs, u"  "_qs, DateTime::utc(2025, 3, 1, 22), std::nullopt}};
            QTest::newRow("history then plan") << section << early
                                               << Segments{bar(u"a"_qs, march(2), march(10)),
                                                           bar(u"b"_qs, march(10), march(20)),
                                                           bar(u"c"_qs, march(21), march(30))};
        }
        {
            // Back to "a" after "b": the history stops at the first "a".
            SectionModel section = mapSection();
            // The moves on the 5th and the 8th leave no trace in the expected bars: "a" ends on
            // its planned 9th, and "b" starts on its planned 10th.
            section.stageTransitions = {{u"a"_qs, u"A"_qs, utcDay(3, 1), std::nullopt},
                                        {u"b"_qs, u"B"_qs, utcDay(3, 5), std::nullopt},
                                        {u"a"_qs, u"A"_qs, utcDay(3, 8), std::nullopt}};
            QTest::newRow("stage entered again") << section << early
                                                 << Segments{bar(u"a"_qs, march(1), march(9)),
                                                             bar(u"b"_qs, march(10), march(20)),
                                                             bar(u"c"_qs, march(21), march(30))};
        }
        {
            // Current stage not on the map: one bar per planned interval, initial ones left out.
            SectionModel section = mapSection();
            // "x" has no place on the map, so nothing can be split into before and after it. The
            // interval added for "i" would become the first bar if initial stages were not
            // skipped.
            section.stage = stage(u"x"_qs);
            section.stageIntervals.insert(u"i"_qs, {utcDay(2, 20, 0), utcDay(2, 28, 0)});
            QTest::newRow("current not on the map") << section << early
                                                    << Segments{bar(u"a"_qs, march(1), march(9)),
                                                                bar(u"b"_qs, march(10), march(20)),
                                                                bar(u"c"_qs, march(21), march(30))};
        }
        {
            // The current stage's plan ended and a next stage exists: overdue; a late UTC
            // hour already counts as the next day at +03:00.
            SectionModel section = mapSection();
            // 22:00 UTC on the 9th is 01:00 on the 10th in the area. With today the 25th, the plan
            // for "b" ended five days ago and "c" comes next, so "b" is overdue; "c" still keeps
            // its planned days. "a" has neither history nor a place after the current stage, so it
            // gets no bar.
            section.stageTransitions = {{u"b"_qs, u"B"_qs, DateTime::utc(2025, 3, 9, 22), std::nullopt}};
            QTest::newRow("overdue, area day")
                << section << 25
                << Segments{bar(u"b"_qs, march(10), march(20), true), bar(u"c"_qs, march(21), march(30))};
        }
    }

    void sectionSegments()
    {
        QFETCH(SectionModel, section);
        QFETCH(int, today);
        QFETCH(Segments, expected);
        // The builder takes the area's offset in microseconds and the area's wall clock time, so
        // no test here depends on the real date or the machine's time zone.
        const StageSegmentBuilder builder(3 * DateTime::microsecondsPerHour, DateTime::wallClock(2025, 3, today, 9));
        QCOMPARE(builder.forSection(section), expected);
    }

    // A table of a section the page does not know: its own transitions, each ending at its
    // planned end, else its own end, else the table's last day.
    void tableFallback()
    {
        MonitoringTableModel table;
        // The three bars take one rule each: "a" has no plan and ends with its own end on the 4th,
        // "b" ends with its plan on the 6th, and "c" has neither and runs to the 9th. A planned
        // start is not used: "b" starts on the 4th, when it was entered, not on the planned 5th.
        table.toDate = march(9);
        table.stageTransitions = {{u"a"_qs, u"A"_qs, utcDay(3, 1), utcDay(3, 4)},
                                  {u"b"_qs, u"B"_qs, utcDay(3, 4), std::nullopt},
                                  {u"c"_qs, u"C"_qs, utcDay(3, 6), std::nullopt}};
        table.stageIntervals.insert(u"b"_qs, {utcDay(3, 5, 0), utcDay(3, 6, 0)});
        // Today lies after all the bars, yet none is expected to be overdue: the fallback does not
        // mark them.
        const StageSegmentBuilder builder(0, DateTime::wallClock(2025, 3, 30));
        QCOMPARE(builder.fallbackFromTable(table), (Segments{bar(u"a"_qs, march(1), march(4)),
                                                             bar(u"b"_qs, march(4), march(6)),
                                                             bar(u"c"_qs, march(6), march(9))}));
    }

    // --- rows and days ---

    void rowsPerSector()
    {
        // A blank name counts as no name, so this row shows the variety's title.
        SectionModel plain = mapSection();
        plain.name = u"  "_qs;
        SectionModel split = mapSection();
        split.id = u"s2"_qs;
        split.name = u"Bed 2"_qs;
        // One row is made per sector. "East " is trimmed and put after the section name; the
        // sector without id or name adds nothing to the name, and its row id gets "no-sector",
        // just like a section that has no sectors.
        split.sectors = {{u"e"_qs, u"East "_qs}, {u""_qs, u""_qs}};
        const QList<StageTableSectionRow> rows = AllStagesTableController::buildDisplayRows({plain, split});
        QCOMPARE(rows.size(), 3);
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE((QStringList{rows[0].displayName, rows[1].displayName, rows[2].displayName}),
                 (QStringList{u"Tomato"_qs, u"Bed 2 East"_qs, u"Bed 2"_qs}));
        QCOMPARE((QStringList{rows[0].id, rows[1].id, rows[2].id}),
                 (QStringList{u"s1:no-sector"_qs, u"s2:e"_qs, u"s2:no-sector"_qs}));
    }

    void dayRange_data()
    {
        QTest::addColumn<Segments>("segments");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");

        QTest::newRow("bars") << Segments{bar(u"a"_qs, march(3), march(6)), bar(u"b"_qs, march(6), march(12))}
                              << false << march(3) << march(12);
        // The bar ends on the 6th, but an overdue one needs columns up to today, the 15th.
        QTest::newRow("overdue reaches today")
            << Segments{bar(u"a"_qs, march(3), march(6), true)} << false << march(3) << march(15);
        // A section in its initial stage needs the days from two before today to three after it,
        // here the 13th to the 18th. The bar from the 14th to the 16th lies inside that range and
        // changes nothing.
        QTest::newRow("initial stage widens")
            << Segments{bar(u"a"_qs, march(14), march(16))} << true << march(13) << march(18);
        QTest::newRow("initial stage alone") << Segments{} << true << march(13) << march(18);
        // Invalid dates stand for an empty list of days.
        QTest::newRow("nothing") << Segments{} << false << QDate() << QDate();
    }

    void dayRange()
    {
        QFETCH(Segments, segments);
        QFETCH(bool, initial);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        SectionModel section = mapSection();
        if (initial)
            section.stage = stage(u"i"_qs, StageType::initial);
        // The segments are passed by section id, separately from the sections, so the range can be
        // tested without a builder.
        const QList<QDate> days =
            AllStagesTableController::buildDays({section}, {{section.id, segments}}, march(15));
        QCOMPARE(days.isEmpty() ? QDate() : days.first(), first);
        QCOMPARE(days.isEmpty() ? QDate() : days.last(), last);
        // The count shows that no day is missing or doubled: the 3rd to the 12th must give ten
        // days.
        if (!days.isEmpty())
            QCOMPARE(days.size(), first.daysTo(last) + 1);
    }

    // --- bar geometry ---

    // A day shared by two bars goes to the next one; a running bar is hatched up to
    // yesterday and joins today's solid block square.
    void barColumns()
    {
        const QList<QDate> days = daysFrom(march(1), 14);
        // Both bars contain the 4th. It goes to "b", so "a" fills columns 0 to 2 and "b" columns 3
        // to 8.
        const auto bars = StageBarGeometry::layout(
            {bar(u"a"_qs, march(1), march(4)), bar(u"b"_qs, march(4), march(9))}, days, march(6));
        QCOMPARE(bars.size(), 2);
        QCOMPARE((QList<int>{bars[0].firstColumn, bars[0].lastColumn}), (QList<int>{0, 2}));
        QCOMPARE((QList<int>{bars[1].firstColumn, bars[1].lastColumn}), (QList<int>{3, 8}));
        QVERIFY(bars[0].isDone());
        // A column is 80 wide and a bar is inset by 4 at each end: three columns give 240, less 8
        // is 232.
        QCOMPARE(bars[0].bar, QRectF(4, 5, 232, 30));
        QCOMPARE(bars[0].highlightWidth, 232.0);

        const StageBarGeometry &running = bars[1];
        QVERIFY(!running.isPast && !running.isFuture);
        QVERIFY(running.elapsed && running.elapsedJoinsToday);
        // "b" starts at column 3, so at 240 plus the inset of 4. The hatched part ends flush with
        // column 4, at 400, with no inset there, since today's block continues it.
        QCOMPARE(*running.elapsed, QRectF(244, 5, 156, 30)); // 4 March to 5 March
        QCOMPARE(*running.today, QRectF(400, 5, 80, 30));
        // Today is neither the first nor the last day of the bar, so the block has no rounded
        // side.
        QVERIFY(!running.todayRoundsLeft && !running.todayRoundsRight);
        QCOMPARE(running.highlightStart, 0.0);
        // The hatched 156 and today's 80 together; the days still to come are not highlighted.
        QCOMPARE(running.highlightWidth, 236.0);
    }

    void overdueButton_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("overdueColumns");
        QTest::addColumn<double>("buttonWidth");

        QTest::newRow("one day, no button") << march(5) << 1 << 0.0;
        // Two columns are 160 wide, and a gap of 6 at each side leaves 148. One column would leave
        // only 68, and no button is made; six columns would allow 468, but the width stops at 170.
        QTest::newRow("two days") << march(6) << 2 << 148.0;
        QTest::newRow("many days, capped") << march(10) << 6 << 170.0;
    }

    void overdueButton()
    {
        QFETCH(QDate, today);
        QFETCH(int, overdueColumns);
        QFETCH(double, buttonWidth);
        const auto bars = StageBarGeometry::layout({bar(u"a"_qs, march(1), march(4), true)}, daysFrom(march(1), 10),
                                                   today);
        const StageBarGeometry &overdue = bars.first();
        // The plan ends on the 4th, in column 3, so the overdue stretch starts in the next column
        // and runs through today.
        QCOMPARE(overdue.overdueFirstColumn, 4);
        QCOMPARE(overdue.overdueLastColumn - overdue.overdueFirstColumn + 1, overdueColumns);
        // An overdue bar is past but not done. Code that asks only isPast would treat it like a
        // finished stage.
        QVERIFY(overdue.isPast && !overdue.isDone());
        // A missing button counts as width 0, so the first row can share this check.
        QCOMPARE(overdue.overdueButton ? overdue.overdueButton->width() : 0.0, buttonWidth);
        if (overdue.overdueButton)
            QCOMPARE(overdue.overdueButton->right(), (overdue.overdueLastColumn + 1) * 80.0 - 6);
    }

    // The week's row: today on the first shown day has no hatched part and rounds on the
    // left; the first visible segment wins a shared day.
    void stageRowGeometry()
    {
        // The columns are the 3rd to the 9th. "a" passes visibleSegments because it touches the
        // 3rd, but layout then hands that day to "b". The entry for "a" stays in the result, so
        // callers have to ask hasBar before drawing.
        const QList<QDate> week = daysFrom(march(3), 7);
        const Segments segments{bar(u"a"_qs, march(1), march(3)), bar(u"b"_qs, march(3), march(20))};
        const Segments visible = StageBarGeometry::visibleSegments(segments, week);
        QCOMPARE(visible.size(), 2);
        const auto bars = StageBarGeometry::layout(visible, week, march(4));
        // "a" gives its last day to "b" and has no day left in the week.
        QVERIFY(!bars[0].hasBar());
        // "b" runs on to the 20th and is cut at the last shown day, column 6.
        QCOMPARE((QList<int>{bars[1].firstColumn, bars[1].lastColumn}), (QList<int>{0, 6}));
        // Only the 3rd has passed: inset by 4 on the left, where the bar begins, and flush on the
        // right, where today follows.
        QCOMPARE(*bars[1].elapsed, QRectF(4, 5, 76, 30));

        const auto first = StageBarGeometry::layout({bar(u"b"_qs, march(3), march(20))}, week, march(3));
        QVERIFY(!first[0].elapsed);
        // Here today is itself the first day of the bar, so the block takes over the left inset
        // and the rounding. The bar goes on after it, so the right side stays square.
        QCOMPARE(*first[0].today, QRectF(4, 5, 76, 30));
        QVERIFY(first[0].todayRoundsLeft && !first[0].todayRoundsRight);
    }

    void initialStagePrompt_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<QRectF>("expected");

        // The prompt is four columns wide, 320 less 8. With today in column 5 it covers columns 3
        // to 6, which is as far right as it can go in this week.
        QTest::newRow("today in the week") << march(8) << 7 << QRectF(244, 4, 312, 32);
        QTest::newRow("today at the start") << march(3) << 7 << QRectF(4, 4, 312, 32);
        // When today is not among the days the prompt goes to the left edge.
        QTest::newRow("today not shown") << march(20) << 7 << QRectF(4, 4, 312, 32);
        // With fewer than four days it shrinks to what is there: two columns, 160 less 8.
        QTest::newRow("two days") << march(20) << 2 << QRectF(4, 4, 152, 32);
    }

    void initialStagePrompt()
    {
        QFETCH(QDate, today);
        QFETCH(int, days);
        QFETCH(QRectF, expected);
        // The result is optional because without any days there is no place for the prompt, as the
        // next check shows.
        QCOMPARE(StageBarGeometry::initialStagePrompt(daysFrom(march(3), days), today), std::optional(expected));
        QVERIFY(!StageBarGeometry::initialStagePrompt({}, today));
    }

    // --- the stage dialog ---

    void durationTabRules()
    {
        StageModel withoutDuration;
        withoutDuration.id = u"b"_qs;
        // With no duration of its own, the stage takes the length of its bar counting both ends:
        // the 3rd to the 9th is seven days. A duration that is set wins over the bar, as the 12
        // below shows.
        QCOMPARE(StageDurationTab::initialDurationDays(withoutDuration, bar(u"b"_qs, march(3), march(9))), 7);
        StageModel planned = withoutDuration;
        planned.durationDays = 12;
        QCOMPARE(StageDurationTab::initialDurationDays(planned, bar(u"b"_qs, march(3), march(9))), 12);

        StageDialogContext context;
        context.segmentStage = planned;
        context.currentStage = planned;
        QVERIFY(StageDurationTab::isCurrentStage(context));
        QVERIFY(!StageDurationTab::targetStage(context)); // the last stage: nowhere to go
        // Once the dialog's stage is not the section's current one, the dialog's own stage becomes
        // the target of the move.
        context.currentStage.id = u"a"_qs;
        QCOMPARE(StageDurationTab::targetStage(context)->id, u"b"_qs);
    }

    void registryRowValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonValue>("sent"); // undefined: refused

        // The grouping space is dropped and the comma is read as the decimal sign, so a JSON
        // number is sent, not the typed text.
        QTest::newRow("grouped decimal comma") << int(RegistryValueKind::number) << u"1 234,5"_qs << QJsonValue(1234.5);
        QTest::newRow("percent") << int(RegistryValueKind::percent) << u"87"_qs << QJsonValue(87.0);
        QTest::newRow("not a number") << int(RegistryValueKind::number) << u"12a"_qs << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("dotted day") << int(RegistryValueKind::date) << u"05.03.2025"_qs << QJsonValue(u"2025-03-05"_qs);
        // A day needs two digits for day and month and four for the year; a shortened one is
        // refused, not guessed.
        QTest::newRow("short day") << int(RegistryValueKind::date) << u"5.3.25"_qs << QJsonValue(QJsonValue::Undefined);
        // A blank field is valid and sends null, which differs from a refusal.
        QTest::newRow("blank") << int(RegistryValueKind::date) << u"  "_qs << QJsonValue(QJsonValue::Null);
        QTest::newRow("text") << int(RegistryValueKind::text) << u" East bed "_qs << QJsonValue(u"East bed"_qs);
    }

    void registryRowValues()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QJsonValue, sent);
        const RegistryEditableField field{.key = u"k"_qs, .title = u"K"_qs, .isEditable = true,
                                          .kind = RegistryValueKind(kind), .text = text};
        // The result holds either the finished row or, when a value cannot be read, the key of the
        // field that caused it. The key and title differ in case here, so the check below can tell
        // them apart.
        const auto row = RegisterDataTab::buildRow({field});
        if (sent.isUndefined()) {
            QCOMPARE(std::get<QString>(row), u"k"_qs);
            return;
        }
        QCOMPARE(std::get<QJsonObject>(row).value(u"k"), sent);
    }

    // A sector's row by its sector id, a section's by its section ids; rows without an
    // index never match.
    void registryRowMatch()
    {
        RegistryModel registry;
        auto row = [](const QJsonObject &json) { return std::make_shared<RegistryRow>(json); };
        // The first row would match both the sector "e" and the section "s1", but it has no index
        // and is skipped. The others show loose reading: the index "4" is taken as a number, the
        // sector id 7 matches the text "7", and blanks around ids are ignored.
        registry.table.data = {row({{"sector_id", "e"}, {"section_ids", QJsonArray{"s1"}}}),
                               row({{"index", "4"}, {"sector_id", 7}, {"section_ids", QJsonArray{" s1 "}}}),
                               row({{"index", 5}, {"sector_id", "e"}, {"section_ids", QJsonArray{"s2"}}})};
        QCOMPARE(RegisterDataTab::findRegistryRow(registry, u" e"_qs, u"s1"_qs)->index, 5);
        // Once a sector is given it decides alone: the section "s9" is not in this row, and the
        // row is found all the same.
        QCOMPARE(RegisterDataTab::findRegistryRow(registry, u"7"_qs, u"s9"_qs)->index, 4);
        // Without a sector the section ids are compared, and " s1 " in the second row matches.
        QCOMPARE(RegisterDataTab::findRegistryRow(registry, {}, u"s1"_qs)->index, 4);
        QVERIFY(!RegisterDataTab::findRegistryRow(registry, {}, u"s3"_qs));
    }

    // The registry tab on screen: the section's row of the open area's registry in fields;
    // Save sends the typed numbers and days in their stored form and hands the saved registry
    // to the registry tab, while a day that cannot be read is refused before anything is sent.
    void registryTabSavesTheSectionsRow()
    {
        start(false);
        auto *inner = ControllerRegistry::instance().put(std::make_unique<InnerGrowingAreaPageController>(once()));
        inner->currentGrowingAreaModel = GrowingAreaModel::fromJson(jsonOf(growingAreaReply));
        const auto field = [](const char *name) { return QJsonObject{{"name", name}, {"type", "string"}}; };
        // The first row belongs to another section, and the wanted row has index 3 although it is
        // second in the list. Taking the first row, or using the position in place of the index,
        // would miss the path rows/3. The planting date has no value yet, so its field starts out
        // empty.
        const QJsonObject registryJson{
            {"id", "r1"},
            {"growing_area_id", "a1"},
            {"sector_type", "rows"},
            {"table",
             QJsonObject{{"schema", QJsonObject{{"fields", QJsonArray{field("index"), field("section_ids"),
                                                                      field("mushroom_production_area_m2"),
                                                                      field("berry_planting_date")}}}},
                         {"data", QJsonArray{QJsonObject{{"index", 0}, {"section_ids", QJsonArray{"s9"}}},
                                             QJsonObject{{"index", 3},
                                                         {"section_ids", QJsonArray{section().id}},
                                                         {"mushroom_production_area_m2", 12}}}}}}};
        RegistryTabAccess &access = RegistryTabAccess::installed();
        // RegistryTabAccess is shared, and a failing QVERIFY leaves the function early, so the
        // copy is put back by a scope guard and not at the end of the test.
        const RegistryTabAccess kept = access;
        const auto restore = qScopeGuard([&] { access = kept; });
        // Clears any functions set earlier, so the tab sees only what this test provides.
        access = {};
        access.registry = [registryJson] { return std::optional(RegistryModel::fromJson(registryJson)); };
        int applied = 0;
        access.applySavedRegistry = [&applied](RegistryModel) {
            ++applied;
            // The coroutine lambda captures nothing: captures live in the lambda object, which is
            // gone once this statement ends, while the task may still run. The counting is done
            // before it for that reason.
            return []() -> QCoro::Task<> { co_return; }();
        };
        const QString rowPath = u"/farm/api/v1/registries/r1/rows/3"_qs;
        // The reply is ready before the refused attempt too, so the count of 0 below comes from
        // the tab not sending and not from a missing route.
        backend().on("PUT", rowPath, FakeReply::json(200, registryJson));

        QWidget window;
        RegisterDataTab *tab = showRegisterDataTab(window);
        QVERIFY(tab);
        widget_helpers::settle();
        QCOMPARE(tab->state(), RegisterDataTab::State::ready);
        QVERIFY(tab->metaShown());
        QCOMPARE(tab->findChild<ClampedText *>(u"registerDataCulture"_qs)->text(),
                 RegisterDataTab::cultureAndRowLabel(section()));
        QLineEdit *area = tab->fieldEditor(u"mushroom_production_area_m2"_qs);
        QLineEdit *planted = tab->fieldEditor(u"berry_planting_date"_qs);
        QVERIFY(area && planted);
        QCOMPARE(area->text(), u"12"_qs);
        auto *save = tab->findChild<QWidget *>(u"registerDataSave"_qs);
        QVERIFY(save);
        QVERIFY(tab->saveButton()->isActive());

        // Typing replaces the selected "12"; otherwise the new text would be added to it.
        area->selectAll();
        QTest::keyClicks(area, u"1 234,5"_qs);
        QTest::keyClicks(planted, u"5.3.25"_qs);
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        // The short day shows one result overlay. The number beside it is valid, but one
        // unreadable field holds back the whole row.
        QTRY_COMPARE(visibleResultOverlays(*_host), 1);
        QCOMPARE(backend().requestsTo("PUT", rowPath).size(), 0);

        // While the row is saved Cancel waits and both buttons show that it works.
        backend().on("PUT", rowPath, FakeReply::json(200, registryJson).delayed(std::chrono::milliseconds(150)));
        planted->clear();
        QTest::keyClicks(planted, u"05.03.2025"_qs);
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        // Checked right after the click, without waiting. The reply's delay of 150 ms keeps the
        // save running while these four states are read.
        QVERIFY(!tab->cancelButton()->isActive());
        QVERIFY(tab->cancelButton()->isLoading());
        QVERIFY(tab->saveButton()->isLoading());
        QVERIFY(!tab->saveButton()->isActive());
        QTRY_COMPARE(backend().requestsTo("PUT", rowPath).size(), 1);
        // The request is recorded before its reply has been handled, so the end of the loading
        // state needs a wait of its own.
        QTRY_VERIFY(!tab->saveButton()->isLoading());
        QVERIFY(tab->cancelButton()->isActive());
        const QJsonObject row = backend().requestsTo("PUT", rowPath).first().json()[u"row"].toObject();
        QCOMPARE(row.value(u"mushroom_production_area_m2"), QJsonValue(1234.5));
        QCOMPARE(row.value(u"berry_planting_date"), QJsonValue(u"2025-03-05"_qs));
        // Exactly one hand-over is expected: the refused attempt must not have counted.
        QTRY_COMPARE(applied, 1);

        // The registry goes away while it is read again: the loading grid shows the titles of
        // the fields last shown, not the defaults.
        access.registry = [] { return std::optional<RegistryModel>(); };
        access.phase = [] { return RegistryTabAccess::Phase::loading; };
        // Two titles come from the two fields shown before; a tab that has shown nothing yet gives
        // six.
        QCOMPARE(tab->loadingTitles(), (QStringList{tab->fields()[0].title, tab->fields()[1].title}));
    }

    // Without a row for the section the tab offers the set-up alone: no meta lines, no buttons.
    void registryTabWithoutARowOffersTheSetUp()
    {
        start(false);
        auto *inner = ControllerRegistry::instance().put(std::make_unique<InnerGrowingAreaPageController>(once()));
        inner->currentGrowingAreaModel = GrowingAreaModel::fromJson(jsonOf(growingAreaReply));
        RegistryTabAccess &access = RegistryTabAccess::installed();
        const RegistryTabAccess kept = access;
        const auto restore = qScopeGuard([&] { access = kept; });
        access = {};
        // No registry function is set after the reset above, so this phase is what the tab has to
        // go by.
        access.phase = [] { return RegistryTabAccess::Phase::setup; };
        QWidget window;
        RegisterDataTab *tab = showRegisterDataTab(window);
        QVERIFY(tab);
        QCOMPARE(tab->state(), RegisterDataTab::State::setup);
        QVERIFY(!tab->metaShown());
        // The button exists even without a row, so it can be asked for, but it is hidden.
        QVERIFY(!tab->saveButton()->isVisible());
        QCOMPARE(tab->loadingTitles().size(), 6); // nothing shown yet: the defaults
    }

    void cultureAndRowLabel_data()
    {
        QTest::addColumn<QString>("variety");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("variety alone") << u"Tomato"_qs << u""_qs << u"Tomato"_qs;
        QTest::newRow("name alone") << u""_qs << u" Bed 4 "_qs << u"Bed 4"_qs;
        QTest::newRow("both") << u"Tomato"_qs << u"Bed 4"_qs << u"Tomato Bed 4"_qs;
        // A name equal to the variety's title is shown once and not as "Tomato Tomato". In the
        // table's rows, by contrast, a section name takes the place of the variety.
        QTest::newRow("name is the variety") << u"Tomato"_qs << u"Tomato"_qs << u"Tomato"_qs;
    }

    void cultureAndRowLabel()
    {
        QFETCH(QString, variety);
        QFETCH(QString, name);
        QFETCH(QString, label);
        SectionModel section;
        section.variety.title = variety;
        section.name = name;
        QCOMPARE(RegisterDataTab::cultureAndRowLabel(section), label);
    }

    // The registry's owner is the registry table's controller: a row deleted on the registry
    // tab renumbers the rows there, while the registry tab's own copy keeps the old numbers.
    // The stage dialog edits the section's row by its new number; the row that took the old
    // number keeps its values.
    void registryTabEditsTheTablesRowAfterADeletion()
    {
        start(false);
        // Connects the real owners to the dialog's hooks, where the other registry tests put in
        // functions of their own.
        installInnerPageHooks(ControllerRegistry::instance());
        auto *inner = ControllerRegistry::instance().put(std::make_unique<InnerGrowingAreaPageController>(once()));
        inner->currentGrowingAreaModel = GrowingAreaModel::fromJson(jsonOf(growingAreaReply));
        const QString areaId = inner->currentGrowingAreaModel.value()->id;
        const auto field = [](const char *name) { return QJsonObject{{"name", name}, {"type", "string"}}; };
        const auto registryWith = [&](const QJsonArray &rows) {
            return QJsonObject{
                {"id", "r1"},
                {"growing_area_id", areaId},
                {"sector_type", "rows"},
                {"table", QJsonObject{{"schema", QJsonObject{{"fields", QJsonArray{field("index"), field("section_ids"),
                                                                                  field("mushroom_production_area_m2")}}}},
                                      {"data", rows}}}};
        };
        // Builds one registry row; the area value makes it easy to see which section a row belongs
        // to.
        const auto row = [](int index, const QString &sectionId, double area) {
            return QJsonObject{{"index", index}, {"section_ids", QJsonArray{sectionId}}, {"mushroom_production_area_m2", area}};
        };
        // Deleting row 0 moves every later row up by one: the section's row goes from 1 to 0, and
        // the row of "s8" from 2 to 1, the section's old number.
        const QJsonObject before = registryWith({row(0, u"s9"_qs, 5), row(1, section().id, 12), row(2, u"s8"_qs, 30)});
        const QJsonObject after = registryWith({row(0, section().id, 12), row(1, u"s8"_qs, 30)});
        // The registry tab loads the registry as it was.
        const QString registryPath = u"/farm/api/v1/growing-areas/%1/registry"_qs.arg(areaId);
        backend().on("GET", registryPath, FakeReply::json(200, QJsonObject{{"registry", before}}));
        auto *page = ControllerRegistry::instance().put(std::make_unique<HouseholdRegistryPageController>());
        // The page must have loaded the three old rows before the reply to the same path is
        // changed below; otherwise it could read the new ones, and there would be no outdated copy
        // to test against.
        QTRY_VERIFY(page->registry.value() && page->registry.value()->table.data.size() == 3);
        auto *table = ControllerRegistry::instance().put(std::make_unique<HouseholdRegistryTablePageController>());
        // The table starts from the same three rows as the page, so the two differ only through
        // the deletion.
        runTask(table->bindRegistry(RegistryModel::fromJson(before)));
        backend().on("DELETE", u"/farm/api/v1/registries/r1/rows/"_qs, FakeReply::empty(204));
        backend().on("GET", registryPath, FakeReply::json(200, QJsonObject{{"registry", after}}));
        runTask(table->deleteRow(0));
        QCOMPARE(page->registry.value()->table.data.size(), 3); // the tab's copy is the old one
        // The reply already holds the new area of 99, which is the value that later has to appear
        // in the table.
        backend().on("PUT", u"/farm/api/v1/registries/r1/rows/0"_qs,
                     FakeReply::json(200, registryWith({row(0, section().id, 99), row(1, u"s8"_qs, 30)})));

        QWidget window;
        RegisterDataTab *tab = showRegisterDataTab(window);
        QVERIFY(tab);
        widget_helpers::settle();
        QCOMPARE(tab->state(), RegisterDataTab::State::ready);
        QLineEdit *area = tab->fieldEditor(u"mushroom_production_area_m2"_qs);
        QVERIFY(area);
        QCOMPARE(area->text(), u"12"_qs);
        area->selectAll();
        QTest::keyClicks(area, u"99"_qs);
        launch(tab->save(), u"registry row"_qs);
        // The index 0 comes from the table's registry. The page's old copy would have led to
        // rows/1, which the next check rules out.
        QTRY_COMPARE(backend().requestsTo("PUT", u"/farm/api/v1/registries/r1/rows/0"_qs).size(), 1);
        QCOMPARE(backend().requestsTo("PUT", u"/farm/api/v1/registries/r1/rows/1"_qs).size(), 0);
        QCOMPARE(backend().requestsTo("PUT", u"/farm/api/v1/registries/r1/rows/0"_qs).first().json()["row"]
                     ["mushroom_production_area_m2"].toDouble(),
                 99.0);
        // The saved registry reaches its owner.
        QTRY_COMPARE(table->cellText(0, u"mushroom_production_area_m2"_qs), u"99"_qs);
        // Row 1 now belongs to "s8" and must still hold 30; a save under the old number would have
        // written over it.
        QCOMPARE(table->cellText(1, u"mushroom_production_area_m2"_qs), u"30"_qs);
    }

    // --- changes against the backend ---

    // A published map is copied first; the section then moves to the copy's stage at the
    // target's position, and the returned section replaces the shown one.
    void moveCopiesAPublishedMapFirst()
    {
        start(true);
        // The copy's reply brings the section and the new map together, both with the ids "k1" to
        // "k3", so the old stage ids are of no use for the next request.
        backend().on("POST", copyPath,
                     reply(200, QJsonObject{{"section", sectionJson(u"m2"_qs, false, copyIds)},
                                            {"techmap", techmapJson(u"m2"_qs, copyIds)}}));
        QJsonObject moved = sectionJson(u"m2"_qs, false, copyIds);
        moved.insert("stage", QJsonObject{{"id", "k3"}, {"name", "Fruit"}, {"type", "ordinary"}});
        backend().on("PUT", sectionPath, reply(200, moved));
        // Goes from "st2" to "st3". The target is at position 2 of the shown map, so the section
        // has to be sent to "k3" in the copy.
        launch(_stages->moveToStage(mapStage(1), section(), shownMap(), mapStage(2)), u"move"_qs);
        QVERIFY(answer(true));
        QTRY_COMPARE(methodsAndPaths(backend()), (QStringList{u"POST "_qs + copyPath, u"PUT "_qs + sectionPath}));
        QCOMPARE(backend().requests()[1].json()["stage_id"].toString(), u"k3"_qs);
        // Waited for separately, since a request is recorded before its reply reaches the
        // controller.
        QTRY_COMPARE(section().stage.id, u"k3"_qs);
        QVERIFY(idle());
        QCOMPARE(visibleResultOverlays(*_host), 0);
        // A move asks once for the journal's stage filter to be reset; a new duration passes false
        // instead.
        QCOMPARE(_stageFilterResets, QList<bool>{true});
    }

    void durationChanges_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<int>("sentDays");

        // The stage gets its new duration first, and the section is updated after it. The map is
        // not published in this test, so no copy comes before them and "st2" is changed directly.
        const QStringList change{u"PUT /farm/api/v1/stages/st2"_qs, u"PUT "_qs + sectionPath};
        // A duration below one day is raised: 0 is typed and 1 is sent.
        QTest::newRow("zero sends one day") << 0 << true << change << 1;
        QTest::newRow("new duration") << 14 << true << change << 14;
        QTest::newRow("declined") << 14 << false << QStringList{} << 0;
        // 10 is the duration the stage already has, so there is neither a question nor a request.
        // In this table, 0 sent days means that nothing goes out.
        QTest::newRow("unchanged") << 10 << true << QStringList{} << 0;
    }

    void durationChanges()
    {
        QFETCH(int, days);
        QFETCH(bool, confirm);
        QFETCH(QStringList, requests);
        QFETCH(int, sentDays);
        start(false);
        backend().on("PUT", u"/farm/api/v1/stages/st2"_qs, reply(200, stageJson(u"st2"_qs)));
        backend().on("PUT", sectionPath, reply(200, sectionJson(u"m1"_qs, false)));
        launch(_stages->updateStageDuration(days, section(), shownMap(), mapStage(1)), u"duration"_qs);
        // No dialog appears for the unchanged duration, and waiting for one would fail the row.
        if (days != 10)
            QVERIFY(answer(confirm));
        // An empty list matches at once, so a request that should not be sent is given time to
        // turn up before the comparison.
        if (requests.isEmpty())
            QTest::qWait(300);
        QTRY_COMPARE(methodsAndPaths(backend()), requests);
        QVERIFY(idle());
        if (sentDays > 0) {
            QCOMPARE(backend().requests()[0].json()["duration_days"].toInt(), sentDays);
            QCOMPARE(backend().requests()[1].json()["stage_id"].toString(), u"st2"_qs);
        }
        // A new duration keeps the journal's stage filter as the user chose it.
        QCOMPARE(_stageFilterResets, sentDays > 0 ? QList<bool>{false} : QList<bool>{});
    }

    // The copy went through but the section update failed: the failure shows, and the
    // section the copy returned (now on its own map) replaces the shown one.
    void failedUpdateAfterCopyKeepsTheCopy()
    {
        start(true);
        backend().on("POST", copyPath,
                     reply(200, QJsonObject{{"section", sectionJson(u"m2"_qs, false, copyIds)},
                                            {"techmap", techmapJson(u"m2"_qs, copyIds)}}));
        backend().on("PUT", u"/farm/api/v1/stages/k2"_qs, reply(200, stageJson(u"k2"_qs)));
        // Only the last of the three steps fails: by then the copy exists and its stage "k2" has
        // the new duration.
        backend().on("PUT", sectionPath, reply(400, QJsonObject{{"detail", "no"}}));
        launch(_stages->updateStageDuration(20, section(), shownMap(), mapStage(1)), u"duration"_qs);
        QVERIFY(answer(true));
        QTRY_COMPARE(methodsAndPaths(backend()),
                     (QStringList{u"POST "_qs + copyPath, u"PUT /farm/api/v1/stages/k2"_qs, u"PUT "_qs + sectionPath}));
        // The failed update returns no section, so "m2" can only come from the reply to the copy.
        // Had the old section stayed, later changes would still go to the published map "m1".
        QTRY_COMPARE(section().techmap.id, u"m2"_qs);
        QVERIFY(idle());
        QTRY_COMPARE(visibleResultOverlays(*_host), 1);
    }
};

ZELVANE_TEST_MAIN(AllStagesTableTest)

} // namespace all_stages_table_test

#include "all_stages_table_test.moc"
