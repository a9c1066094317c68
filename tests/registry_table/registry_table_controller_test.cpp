// The registry table's controller against a fake backend on the fake clock: debounced row
// saves and their bodies, one request per row at a time, resending after a failure and not
// after a refusal,
// sending pending edits when the table closes or another registry is bound, row deletion
// with the reload that renumbers the rows, and the stored column widths.

#include "registry_table_fixture.h"
#include "test_main.h"
#include "temp_app_dir.h"
#include "widget_helpers.h"

#include "household_registry/household_registry_table/household_registry_table_page_controller.h"
#include "household_registry/household_registry_table/registry_table_hooks.h"

#include "common/database/data_repository.h"
#include "platform/async/clock.h"
#include "platform/controllers/controller_registry.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

#include <chrono>

namespace registry_table_controller_test {

using namespace std::chrono;

namespace {

// The registries' area, the path of the reload and the key of the stored widths all use this one
// id; they have to name the same area for the tests to meet their replies.
const QString areaId = RegistryTableSession::areaId;

// The registry id is a parameter because some tests bind a second registry, and the path then
// tells which of the two an edit was sent to.
QString rowPath(const QString &registryId, int number)
{
    return QStringLiteral("/farm/api/v1/registries/%1/rows/%2").arg(registryId).arg(number);
}

// A berry registry of `count` data rows numbered from 0; row i's batch is "B<i>".
QJsonObject registryJson(const QString &id, int count)
{
    QJsonArray fields;
    // The schema names more columns than the data rows fill: yields and areas start without a
    // value. What a save body holds for them therefore comes from the test's own edits.
    for (const char *name : {"index", "sector_id", "sector_name", "berry_batch", "berry_planned_total_yield_kg",
                             "berry_planned_total_yield_tonnes", "berry_utilized_area_m2", "berry_planned_yield_per_m2",
                             "staff"})
        fields.append(QJsonObject{{"name", name}, {"type", "string"}});
    QJsonArray data;
    for (int i = 0; i < count; ++i)
        data.append(QJsonObject{{"index", i},
                                {"sector_id", QStringLiteral("s%1").arg(i)},
                                {"sector_name", QString::number(i + 1)},
                                {"berry_batch", QStringLiteral("B%1").arg(i)},
                                {"staff", QJsonArray()}});
    return QJsonObject{{"id", id},
                       {"growing_area_id", areaId},
                       {"sector_type", "rows"},
                       {"table", QJsonObject{{"schema", QJsonObject{{"fields", fields}}}, {"data", data}}}};
}

// Gives a task without a result a dummy one, so that Started<int> can hold it while the test goes
// on. The task is taken by value and moved into the await, so the coroutine itself keeps it alive
// until it has finished.
QCoro::Task<int> finished(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return 0;
}

// Replies arrive in real time while the fake clock stands still, unless the condition moves it, as
// the deletion test does. The condition runs on each poll, so whatever it does is done many times.
bool waitUntil(const std::function<bool()> &condition)
{
    const bool met = QTest::qWaitFor(condition, zelvane_tests::patientWaitMs);
    widget_helpers::settle();
    return met;
}

} // namespace

// Each test gets a new session from init, binds a table with bound(), edits it, and then moves the
// fake clock to let the debounces run out. What was sent is read back from the requests the fake
// backend recorded. Two kinds of time are in play: the controller's delays run on the fake clock,
// the backend's reply delays in real time.
class RegistryTableControllerTest : public QObject {
    Q_OBJECT

    // One application directory for the run: the width box opens once and stays open.
    TempAppDir _appDir;
    std::unique_ptr<RegistryTableSession> _session;

    // Clearing this registry is how the tests close a table. Pointers obtained from bound() must
    // not be used afterwards.
    ControllerRegistry &registry() { return ControllerRegistry::instance(); }
    FakeBackend &backend() { return _session->backend.backend; }

    // Matches by path prefix and returns a copy in the order of sending. A misdirected save shows
    // up when the list is asked for with the other registry's id.
    QList<RecordedRequest> puts(const QString &registryId = QStringLiteral("r1")) const
    {
        QList<RecordedRequest> list;
        for (const RecordedRequest &request : _session->backend.backend.requests())
            if (request.method == "PUT" && request.path.startsWith(QStringLiteral("/farm/api/v1/registries/") + registryId))
                list.append(request);
        return list;
    }

    // Runs the bind to its end, so the caller gets a table whose rows are loaded. The pointer is
    // not owned by the caller and is good only while the controller stays registered.
    HouseholdRegistryTablePageController *bound(int rows = 8, const QString &id = QStringLiteral("r1"))
    {
        HouseholdRegistryTablePageController *controller = _session->putController();
        runTask(controller->bindRegistry(RegistryModel::fromJson(registryJson(id, rows))));
        return controller;
    }

private slots:
    void initTestCase() { runTask(DataRepository::getColumnWidths(QStringLiteral("none"))); }

    // Most saving tests edit row 4, so that row gets an accepting reply here. A test that needs a
    // failure or a delay registers its own reply for the same path, which then takes the place of
    // this one.
    void init()
    {
        _session = std::make_unique<RegistryTableSession>();
        backend().on("PUT", rowPath("r1", 4), FakeReply::json(200, registryJson("r1", 8)));
    }

    void cleanup() { _session.reset(); }

    void bindShowsPaddedRowsAndComputedCells()
    {
        HouseholdRegistryTablePageController *table = bound(8);
        // The eight data rows are padded to 60. Indices 0 to 7 hold data and 8 is the first
        // padding row, which the checks on row 7, row 8 and the first empty row pin from both
        // sides.
        QCOMPARE(table->rows().size(), 60);
        QVERIFY(!table->isPageLoading.value());
        // The schema begins with index and sector_id, yet the first column is the sector name:
        // those two travel with the row without being shown at the front.
        QCOMPARE(table->columns.value().first().key, QStringLiteral("sector_name"));
        QCOMPARE(table->columns.value().last().key, QStringLiteral("staff"));
        QVERIFY(!table->isRowEmpty(7));
        QVERIFY(table->isRowEmpty(8));
        QCOMPARE(table->firstEmptyRowIndex(), 8);
        // The table's rows are the bound registry's own maps.
        table->setCellValue(QStringLiteral("berry_batch"), QStringLiteral("X"), 2);
        // The edit went in through the table and is read from the registry model. It is found
        // there because both hold pointers to the same row, not copies of it.
        QCOMPARE(table->registry.value()->table.data.at(2)->value("berry_batch").toString(), QStringLiteral("X"));
    }

    // The footers fold the numbers they read before, each row read again once it changed: after
    // edits in several rows (a unit twin written beside the typed total, a computed column
    // following 180 ms later) every footer is the one a fresh pass over the rows gives.
    void footersAfterEditsAreThoseOfAFreshRead()
    {
        HouseholdRegistryTablePageController *table = bound();
        // Compares each footer the table keeps with one the rules compute from all the rows at
        // that moment. One column that differs is enough to fail.
        const auto footersAsFresh = [table] {
            for (const TableColumnInfo &column : table->columns.value())
                if (table->footerText(column.key) != table->rules().footerText(table->rows(), column.key))
                    return false;
            return true;
        };
        QVERIFY(footersAsFresh());
        const QString planned = QStringLiteral("berry_planned_total_yield_kg");
        const QString area = QStringLiteral("berry_utilized_area_m2");
        // Kept to prove that the edit reached the footer at all: a table that ignored the edit
        // would still agree with a fresh pass over its unchanged rows.
        const QString before = table->footerText(planned);
        // The decimal comma is accepted, so the text counts as 12.5.
        table->setCellValue(planned, QStringLiteral("12,5"), 4);
        QVERIFY(footersAsFresh());
        QVERIFY(table->footerText(planned) != before);
        // Three edits in two rows follow without a check between them, so the next comparison has
        // more than one changed row to catch up with.
        table->setCellValue(area, QStringLiteral("5"), 4);
        table->setCellValue(planned, QStringLiteral("40"), 1);
        table->setCellValue(area, QStringLiteral("8"), 1);
        QVERIFY(footersAsFresh());
        // The computed column follows only when this delay has run out: row 1 then shows 40 kg
        // over 8 m2, which is 5. Its footer has to notice that change too, though nobody typed
        // into that column.
        _session->clock().advance(HouseholdRegistryTablePageController::recalcDelay);
        QCOMPARE(table->cellText(1, QStringLiteral("berry_planned_yield_per_m2")), QStringLiteral("5"));
        QVERIFY(footersAsFresh());
        // Clearing a cell has to take its amount out of the footer again. Row 4 still has its
        // other cells, so it does not turn into an empty row and the first empty one stays at 8.
        table->setCellValue(planned, QString(), 4);
        QVERIFY(footersAsFresh());
        QCOMPARE(table->firstEmptyRowIndex(), 8);
    }

    // A bind recalculates the computed cells as they are asked for (a row's cells, a column's
    // footer, the rows read as a whole): whichever comes first, and with a row edited before it
    // was shown, they are those of every row recalculated at the bind. The reply's computed
    // cells are stale; one row in seven holds nothing but its number.
    void computedCellsAskedForAreThoseOfTheWholePass()
    {
        const QStringList fields{"index", "sector_id", "sector_name", "berry_planting_date", "berry_plantation_age_years",
                                 "berry_planned_total_yield_kg", "berry_utilized_area_m2", "berry_planned_yield_per_m2",
                                 "berry_production_area_m2", "berry_production_area_utilization", "staff"};
        QJsonArray schema;
        for (const QString &name : fields)
            schema.append(QJsonObject{{"name", name}, {"type", "string"}});
        QJsonArray data;
        for (int i = 0; i < 40; ++i) {
            QJsonObject row{{"index", i}, {"sector_id", QStringLiteral("s%1").arg(i)}};
            // Leaves rows 3, 10, 17, 24, 31 and 38 with only their index and sector id, so bare
            // rows lie between filled ones.
            if (i % 7 != 3) {
                row.insert("sector_name", QString::number(i + 1));
                row.insert("berry_planting_date", QStringLiteral("20%1-04-01").arg(10 + i % 10));
                // Odd rows hold text with a decimal comma, such as "1,5", and even rows a number,
                // so both forms a yield can arrive in go through the calculation.
                row.insert("berry_planned_total_yield_kg", i % 2 ? QJsonValue(QStringLiteral("%1,5").arg(i)) : QJsonValue(i * 3));
                // Every fifth row gets an area of 0, which brings the division by zero into the
                // comparison.
                row.insert("berry_utilized_area_m2", i % 5);
                row.insert("berry_production_area_m2", 10);
                // A value no row would compute: if a cell is shown before its recalculation, the
                // 999 gives it away. The age below is made stale in the same way, for some rows
                // even with text in place of a number.
                row.insert("berry_planned_yield_per_m2", 999);
                row.insert("berry_plantation_age_years", i % 4 ? QJsonValue(1) : QJsonValue("x"));
            }
            data.append(row);
        }
        const QJsonObject reply{{"id", "r1"},
                                {"growing_area_id", areaId},
                                {"sector_type", "rows"},
                                {"table", QJsonObject{{"schema", QJsonObject{{"fields", schema}}}, {"data", data}}}};
        const QString planned = QStringLiteral("berry_planned_total_yield_kg");
        const int edited = 20;
        // Each order of asking needs a table bound anew, since the first read already recalculates
        // the rows and would leave nothing for the second order to show.
        for (const bool footersFirst : {true, false}) {
            HouseholdRegistryTablePageController *table = _session->putController();
            runTask(table->bindRegistry(RegistryModel::fromJson(reply)));
            // Parsed from the reply a second time, so these rows are separate from the table's.
            // They are recalculated at once, all of them, and serve as the measure for the table,
            // which does it on demand.
            QList<SharedRegistryRow> expected = RegistryModel::fromJson(reply).table.data;
            const RegistryTableRules &rules = table->rules();
            QVERIFY(rules.computedColumnsStandAlone());
            for (const SharedRegistryRow &row : expected)
                rules.recalculate(row);
            // The table pads its rows, so the expected list is padded to the same length with
            // separate empty rows; the comparisons below go index by index.
            while (expected.size() < table->rows().size())
                expected.append(std::make_shared<RegistryRow>());
            const auto footersAsExpected = [&] {
                for (const TableColumnInfo &column : table->columns.value())
                    if (table->footerText(column.key) != rules.footerText(expected, column.key))
                        return false;
                return true;
            };
            const auto cellsAsExpected = [&] {
                for (int r = 0; r < expected.size(); ++r)
                    for (const TableColumnInfo &column : table->columns.value())
                        if (table->cellText(r, column.key) != rules.cellText(expected.at(r), column.key))
                            return false;
                return true;
            };
            if (footersFirst) {
                QVERIFY(footersAsExpected());
                QVERIFY(cellsAsExpected());
            } else {
                // Row 2 has a yield of 2 * 3 = 6 and an area of 2 % 5 = 2, so the cell must show 3
                // and not the 999 from the reply. Only this one cell has been asked for when the
                // edit of row 20 follows.
                QCOMPARE(table->cellText(2, QStringLiteral("berry_planned_yield_per_m2")), QStringLiteral("3"));
                table->setCellValue(planned, QStringLiteral("40"), edited);
                // Repeats the same edit on the expected row by way of the rules. applyInput only
                // stores the input, so the recalculation is a step of its own here, while the
                // table does it after the delay that the clock is moved by next.
                QVERIFY(rules.applyInput(expected.at(edited), planned, QStringLiteral("40")));
                rules.recalculate(expected.at(edited));
                _session->clock().advance(HouseholdRegistryTablePageController::recalcDelay);
                QVERIFY(cellsAsExpected());
                QVERIFY(footersAsExpected());
            }
            // Completes the rows not yet recalculated, so that whole rows can be compared. The
            // pointers are dereferenced because the contents must agree; the row objects
            // themselves are different ones.
            table->finishRecalculation();
            for (int r = 0; r < expected.size(); ++r)
                QCOMPARE(*table->rows().at(r), *expected.at(r));
        }
    }

    void keystrokesMakeOnePutAfterTheLast()
    {
        HouseholdRegistryTablePageController *table = bound();
        // The edits fall at 0, 300 and 600 ms and the area follows at 900 ms. Each comes before
        // the 800 ms debounce of the one before it has run out, and so starts it again.
        for (const char *text : {"1", "12", "12,5"}) {
            table->setCellValue(QStringLiteral("berry_planned_total_yield_kg"), QString::fromLatin1(text), 4);
            _session->clock().advance(milliseconds(300));
        }
        table->setCellValue(QStringLiteral("berry_utilized_area_m2"), QStringLiteral("5"), 4);
        // The computed yield shows 180 ms after the edit, before the save.
        _session->clock().advance(milliseconds(180));
        // 12.5 kg over 5 m2.
        QCOMPARE(table->cellText(4, QStringLiteral("berry_planned_yield_per_m2")), QStringLiteral("2.5"));
        // 180 + 619 makes 799 ms since the last edit, one short of the debounce. The settle after
        // it gives a save sent too early the chance to appear before the zero is checked.
        _session->clock().advance(milliseconds(619));
        widget_helpers::settle();
        QCOMPARE(puts().size(), 0);
        QCOMPARE(table->dirtyRows(), QList<int>{4});
        _session->clock().advance(milliseconds(1));
        QVERIFY(waitUntil([&] { return puts().size() == 1; }));
        const RecordedRequest put = puts().first();
        QCOMPARE(put.path, rowPath("r1", 4));
        QCOMPARE(put.queryValue(QStringLiteral("index")), QStringLiteral("4"));
        // The body leaves out the index, which goes in the query, the sector id, and the computed
        // yield per m2, although the table shows it. The tonnes are sent even though nobody typed
        // them: they are written along with the kilograms, 12.5 / 1000 = 0.0125.
        const QJsonObject expected{{"row", QJsonObject{{"sector_name", "5"},
                                                       {"berry_batch", "B4"},
                                                       {"berry_planned_total_yield_kg", 12.5},
                                                       {"berry_planned_total_yield_tonnes", 0.0125},
                                                       {"berry_utilized_area_m2", 5},
                                                       {"staff", QJsonArray()}}}};
        QCOMPARE(put.json().toObject(), expected);
        QVERIFY(waitUntil([&] { return table->dirtyRows().isEmpty(); }));
        // Neither the reply nor the recalculated cell may start another save, however long the
        // table stays open afterwards.
        _session->clock().advance(milliseconds(5000));
        widget_helpers::settle();
        QCOMPARE(puts().size(), 1);
    }

    void editDuringASlowPutIsSentAfterTheReply()
    {
        // The 400 ms pass in real time. They have to outlast the second edit and the settle after
        // it, or the first reply would be in before the test has seen the second save held back.
        backend().on("PUT", rowPath("r1", 4), FakeReply::json(200, registryJson("r1", 8)).delayed(milliseconds(400)));
        HouseholdRegistryTablePageController *table = bound();
        table->setCellValue(QStringLiteral("berry_batch"), QStringLiteral("first"), 4);
        _session->clock().advance(milliseconds(800));
        QVERIFY(waitUntil([&] { return puts().size() == 1; }));
        table->setCellValue(QStringLiteral("berry_batch"), QStringLiteral("second"), 4);
        _session->clock().advance(milliseconds(800));
        widget_helpers::settle();
        QCOMPARE(puts().size(), 1); // still waiting for the first reply
        // The clock is not moved again before this wait. The second save was already due, so the
        // arrival of the first reply is what releases it.
        QVERIFY(waitUntil([&] { return puts().size() == 2; }));
        QCOMPARE(puts().at(1).json()["row"]["berry_batch"].toString(), QStringLiteral("second"));
        QVERIFY(waitUntil([&] { return table->dirtyRows().isEmpty(); }));
    }

    // A transport failure or a server fault is sent again with a growing delay, the failure
    // shown once; a refusal is final: shown once, the row's text kept and marked as not saved,
    // and sent again only when the user asks or edits the row.
    void failedSave_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("retried");
        QTest::newRow("server fault") << 500 << true;
        QTest::newRow("refused") << 400 << false;
        QTest::newRow("refused: no such row") << 404 << false;
    }

    void failedSave()
    {
        QFETCH(int, status);
        QFETCH(bool, retried);
        // The replies are used up in order: two failures, then an acceptance. The third save
        // therefore succeeds in both branches, whether a resend or a new edit has brought it
        // about.
        backend().on("PUT", rowPath("r1", 4),
                     QList<FakeReply>{FakeReply::json(status, QJsonObject()), FakeReply::json(status, QJsonObject()),
                                      FakeReply::json(200, registryJson("r1", 8))});
        OverlayWindow window;
        HouseholdRegistryTablePageController *table = bound();
        table->setCellValue(QStringLiteral("berry_batch"), QStringLiteral("kept"), 4);
        _session->clock().advance(milliseconds(800));
        // A request is recorded before its reply has been handled, so the count alone would end
        // the wait too early; the row's state is asked for as well.
        QVERIFY(waitUntil([&] { return puts().size() == 1 && table->dirtyRows() == QList<int>{4}; }));
        QCOMPARE(window.resultOverlays(), 1);
        QCOMPARE(table->isRowMarkedNotSaved(4), !retried);
        if (retried) {
            // The first resend comes after this delay and the next after twice as long, which is
            // why the clock moves by double the amount further down.
            _session->clock().advance(HouseholdRegistryTablePageController::firstResendDelay);
            QVERIFY(waitUntil([&] { return puts().size() == 2 && table->dirtyRows() == QList<int>{4}; }));
            // The overlay count does not add up over the test: it was 1 after the first failure,
            // and 0 here means that no new one has come up.
            QCOMPARE(window.resultOverlays(), 0); // the second failure is not shown again
            _session->clock().advance(2 * HouseholdRegistryTablePageController::firstResendDelay);
            QVERIFY(waitUntil([&] { return puts().size() == 3 && table->dirtyRows().isEmpty(); }));
            QCOMPARE(puts().at(2).json()["row"]["berry_batch"].toString(), QStringLiteral("kept"));
            return;
        }
        // Five minutes in which a scheduled resend would show itself as a second request.
        _session->clock().advance(minutes(5));
        widget_helpers::settle();
        QCOMPARE(puts().size(), 1);
        QCOMPARE(window.resultOverlays(), 0);
        QCOMPARE(table->cellText(4, QStringLiteral("berry_batch")), QStringLiteral("kept"));
        // Trying again sends it at once; refused again, it is marked again.
        table->retryRowSave(4);
        // No clock is moved between the retry and this wait, so the save did not go through the
        // debounce. It meets the second reply in the list, which is a refusal again.
        QVERIFY(waitUntil([&] { return puts().size() == 2 && table->isRowMarkedNotSaved(4); }));
        // An edit takes the mark away and goes on its debounce.
        table->setCellValue(QStringLiteral("berry_batch"), QStringLiteral("kept, again"), 4);
        QVERIFY(!table->isRowMarkedNotSaved(4));
        _session->clock().advance(milliseconds(800));
        QVERIFY(waitUntil([&] { return puts().size() == 3 && table->dirtyRows().isEmpty(); }));
    }

    void pendingEditsGoToTheirRegistry_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("closing the table") << true;
        QTest::newRow("binding another registry") << false;
    }

    void pendingEditsGoToTheirRegistry()
    {
        QFETCH(bool, close);
        // The second registry accepts saves to the same row number, so an edit sent to the wrong
        // registry would be answered and recorded like a proper one, and the last check would find
        // it.
        backend().on("PUT", rowPath("r2", 4), FakeReply::json(200, registryJson("r2", 8)));
        HouseholdRegistryTablePageController *table = bound();
        table->setCellValue(QStringLiteral("berry_batch"), QStringLiteral("late"), 4);
        // Only 100 of the 800 ms have passed, so the edit is still waiting when the table is
        // closed or bound to the other registry.
        _session->clock().advance(milliseconds(100));
        if (close)
            registry().clear();
        else
            runTask(table->bindRegistry(RegistryModel::fromJson(registryJson("r2", 8))));
        // The clock has not moved since, so the save was sent by the closing or the new bind
        // itself and not by its timer. puts() without an argument looks at r1, the registry the
        // edit was made in.
        QVERIFY(waitUntil([&] { return puts().size() == 1; }));
        QCOMPARE(puts().first().path, rowPath("r1", 4));
        QCOMPARE(puts().first().json()["row"]["berry_batch"].toString(), QStringLiteral("late"));
        // Nothing is sent later, to either registry.
        _session->clock().advance(milliseconds(5000));
        widget_helpers::settle();
        QCOMPARE(puts().size(), 1);
        QCOMPARE(puts(QStringLiteral("r2")).size(), 0);
    }

    // The table is gone when the reply to an edit sent at close comes: a refusal or a fault
    // is told by the sender, an accepted save says nothing. The body is the one the closing
    // table built, whole until the reply.
    void editSentAtCloseIsReportedOnlyWhenNotSaved_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("saved") << 200;
        QTest::newRow("refused") << 400;
        QTest::newRow("server fault") << 500;
    }

    void editSentAtCloseIsReportedOnlyWhenNotSaved()
    {
        QFETCH(int, status);
        // The delay lets the table go before its reply comes, so the outcome can no longer be
        // reported through the controller.
        backend().on("PUT", rowPath("r1", 4), FakeReply::json(status, registryJson("r1", 8)).delayed(milliseconds(50)));
        HouseholdRegistryTablePageController *table = bound();
        table->setCellValue(QStringLiteral("berry_batch"), QStringLiteral("late"), 4);
        const QLatin1String notSaved("a row edit sent at close was not saved; row 4");
        // Both expectations have to be set before the table closes. failOnWarning turns the
        // message into a failure, while ignoreMessage does the reverse: the test fails if the
        // message never comes. The text has to match the warning in full, row number included.
        if (status == 200)
            QTest::failOnWarning(notSaved.data());
        else
            QTest::ignoreMessage(QtWarningMsg, notSaved.data());
        registry().clear();
        // The counter is static, so it can still be read when the controller is gone. Waiting for
        // it to reach 0 keeps the test from ending before the reply has had its effect.
        QVERIFY(waitUntil([] { return HouseholdRegistryTablePageController::rowSavesInFlight() == 0; }));
        QCOMPARE(puts().size(), 1);
        QCOMPARE(puts().first().json()["row"]["berry_batch"].toString(), QStringLiteral("late"));
    }

    void deletionShiftsEditsAndWaitsForTheRenumberedRows()
    {
        const QString registryPath = QStringLiteral("/farm/api/v1/growing-areas/%1/registry").arg(areaId);
        // The path ends at "rows/" without a number; the rows to delete are named in the request
        // body.
        backend().on("DELETE", QStringLiteral("/farm/api/v1/registries/r1/rows/"), FakeReply::empty(204));
        // The first reload fails; the retry brings the rows renumbered 0..6.
        QJsonObject renumbered = registryJson("r1", 7);
        // The reload wraps the registry in an object, unlike the replies to a save, which are the
        // registry itself. Its rows still carry "B4" and "B6", so the edited texts can only
        // survive if the table keeps its unsaved edits over the reload.
        QJsonObject reply{{"registry", renumbered}};
        backend().on("GET", registryPath, QList<FakeReply>{FakeReply::json(500, QJsonObject()), FakeReply::json(200, reply)});
        // Only the new numbers get a reply: with row 3 gone, the edit of row 5 belongs to row 4
        // and that of row 7 to row 6.
        for (int number : {4, 6})
            backend().on("PUT", rowPath("r1", number), FakeReply::json(200, renumbered));

        HouseholdRegistryTablePageController *table = bound(8);
        table->setCellValue(QStringLiteral("berry_batch"), QStringLiteral("five"), 5);
        table->setCellValue(QStringLiteral("berry_batch"), QStringLiteral("seven"), 7);
        // The deletion is started and not awaited, because the test has to look at the table while
        // the reload is still outstanding.
        Started<int> deletion(finished(table->deleteRow(3)));
        QVERIFY(waitUntil([&] { return backend().requestsTo("GET", registryPath).size() == 1; }));
        QCOMPARE(backend().requestsTo("DELETE", QStringLiteral("/farm/api/v1/registries/r1/rows/")).first().json(),
                 QJsonValue(QJsonObject{{"indices", QJsonArray{3}}}));
        // The edits have moved to their new places before any reload has succeeded.
        QCOMPARE(table->dirtyRows(), (QList<int>{4, 6}));
        QCOMPARE(table->cellText(4, QStringLiteral("berry_batch")), QStringLiteral("five"));

        // No save by the old numbers while the reload is outstanding.
        _session->clock().advance(milliseconds(800));
        widget_helpers::settle();
        QCOMPARE(puts().size(), 0);

        // The saves falling due read the rows again.
        QVERIFY(waitUntil([&] {
            // The clock moves on with each poll, since the test does not fix the moment at which
            // the second read falls due.
            _session->clock().advance(milliseconds(100));
            return backend().requestsTo("GET", registryPath).size() == 2;
        }));
        QVERIFY(deletion.wait());
        // Until the reloaded rows are in, the row at position 6 still carries its old index 7.
        QVERIFY(waitUntil([&] { return table->rows().at(6)->value("index").toInt() == 6; }));
        QCOMPARE(table->dirtyRows(), (QList<int>{4, 6}));
        // The edits are still unsaved after the reload, and a full debounce from here is enough to
        // send them under the new numbers.
        _session->clock().advance(milliseconds(800));
        QVERIFY(waitUntil([&] { return puts().size() == 2; }));
        QHash<QString, QString> sent;
        // The two saves are gathered by path, so the test does not depend on which of them goes
        // out first.
        for (const RecordedRequest &put : puts())
            sent.insert(put.path, put.json()["row"]["berry_batch"].toString());
        QCOMPARE(sent.value(rowPath("r1", 4)), QStringLiteral("five"));
        QCOMPARE(sent.value(rowPath("r1", 6)), QStringLiteral("seven"));
    }

    void widthsAreStoredOnceAndClampedWhenApplied()
    {
        HouseholdRegistryTablePageController *table = bound();
        table->saveNewWidth(QStringLiteral("sector_name"), 100);
        _session->clock().advance(milliseconds(300));
        table->saveNewWidth(QStringLiteral("sector_name"), 120);
        table->saveNewWidth(QStringLiteral("berry_batch"), 35.5);
        // 499 ms after the last change, and 799 ms after the first, nothing is stored yet: each
        // change starts the 500 ms wait again for all the columns. The zero also relies on no
        // other test storing widths for this area, since the directory is shared by the whole run.
        _session->clock().advance(milliseconds(499));
        QCOMPARE(runTask(DataRepository::getColumnWidths(areaId)).size(), 0);
        _session->clock().advance(milliseconds(1));
        widget_helpers::settle();
        const QMap<QString, double> stored = runTask(DataRepository::getColumnWidths(areaId));
        // The width is stored as it was set, 120, above what the table will apply.
        QCOMPARE(stored.value(QStringLiteral("sector_name")), 120.0);
        QCOMPARE(stored.value(QStringLiteral("berry_batch")), 35.5);

        // Widths are read when a registry is bound, so binding again is what brings the stored
        // ones into the columns.
        runTask(table->bindRegistry(RegistryModel::fromJson(registryJson("r1", 8))));
        double sectorWidth = 0;
        double batchWidth = 0;
        for (const TableColumnInfo &column : table->columns.value()) {
            if (column.key == u"sector_name")
                sectorWidth = column.width;
            if (column.key == u"berry_batch")
                batchWidth = column.width;
        }
        // The stored 120 is cut to 70 for this column, while 35.5 is within its limits and stays.
        // Both variables start at 0, so a missing column would fail here too.
        QCOMPARE(sectorWidth, 70.0);
        QCOMPARE(batchWidth, 35.5);
    }
};

ZELVANE_TEST_MAIN(RegistryTableControllerTest)

} // namespace registry_table_controller_test

#include "registry_table_controller_test.moc"
