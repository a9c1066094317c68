/*
 * Checks how offline copies of tasks, with their schedules and photos, are written, replaced and
 * deleted in the SQLite file. Tests write through the repository and read back through
 * DatabaseFile, which has a connection of its own and so sees only what was committed. The
 * database file is deleted before each test function and data row, while the application directory
 * lasts for the whole run. Each test therefore builds the task it needs first, as schedules and
 * photos are checked against it.
 */
#include "async_test.h"
#include "storage_fixture.h"
#include "temp_app_dir.h"
#include "test_main.h"

#include "common/database/database_error.h"
#include "common/database/offline_local_repository_v2.h"
#include "platform/async/manual_clock.h"

#include <QApplication>

namespace offline_snapshot_test {

namespace {

using Rows = QList<QVariantList>;
// A null that carries the QString type. A plain QVariant() has no type and would not compare equal
// to it.
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

// Builds task T1 of company C1, with the same ID each time, so a second write meets the row of the
// first. It sets neither an instruction nor a closing time; taskRowColumns expects these as an
// empty text and NULL.
OfflineTaskSnapshot taskSnapshot(const QString &description, QList<TaskScheduleSnapshot> schedule = {})
{
    OfflineTaskSnapshot task;
    task.taskId = "T1";
    task.companyId = "C1";
    task.authorId = "U9";
    task.description = description;
    task.priority = "high";
    task.targetGrowingAreaId = "GA1";
    task.targetSectionId = "S1";
    task.schedule = std::move(schedule);
    return task;
}

Rows scheduleRows()
{
    // Sorted, because SQLite promises no row order without ORDER BY and the tests compare whole
    // lists.
    return DatabaseFile().rows(
        "SELECT DEADLINE, ASSIGNEE_ID, CLOSED_AT, CLOSED_BY_ID FROM OFF_TASK_SCHEDULE ORDER BY DEADLINE, ASSIGNEE_ID");
}

Rows imageRows()
{
    return DatabaseFile().rows("SELECT ORIGINAL_URL, THUMBNAIL_URL FROM OFF_TASK_IMAGES ORDER BY ORIGINAL_URL");
}

} // namespace

class OfflineSnapshotTest : public QObject {
    Q_OBJECT

    // One application directory for the whole run: the shared connection and the boxes
    // stay open across test functions, as in the application.
    TempAppDir _appDir;

private slots:
    // This also closes the shared connection, so the next repository call opens a new, empty
    // database.
    void init() { removeDatabaseFile(); }
    // Runs before the test object is destroyed, so the connection is closed while _appDir still
    // exists.
    void cleanupTestCase() { SharedDatabaseConnections::closeAll(); }

    void taskRowColumns_data()
    {
        QTest::addColumn<QString>("growingAreaId");
        QTest::addColumn<QString>("sectionId");
        QTest::addColumn<QString>("stageId");
        // The target columns as they should be stored: an empty section or stage becomes NULL, but
        // an empty growing area stays an empty text.
        QTest::addColumn<QVariantList>("expected");
        QTest::newRow("growing-area target") << "GA1" << "" << "" << QVariantList{"GA1", kNull, kNull};
        QTest::newRow("section target without stage") << "GA1" << "S1" << "" << QVariantList{"GA1", "S1", kNull};
        QTest::newRow("section target without growing area")
            << "" << "S1" << "ST1" << QVariantList{"", "S1", "ST1"};
    }

    void taskRowColumns()
    {
        QFETCH(QString, growingAreaId);
        QFETCH(QString, sectionId);
        QFETCH(QString, stageId);
        QFETCH(QVariantList, expected);
        OfflineTaskSnapshot task = taskSnapshot("Water the north bed");
        task.targetGrowingAreaId = growingAreaId;
        task.targetSectionId = sectionId;
        task.targetStageId = stageId;

        // Single-digit parts show the zero padding: 6:07:08 and 9 ms must come out as
        // 06:07:08.009Z. The clock has to be installed before the write, which takes UPDATED_AT
        // from it.
        ManualClock clock(QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8, 9), Qt::UTC));
        Clock::setInstance(&clock);
        runTask(OfflineLocalRepositoryV2().upsertTaskForOfflineAction(std::move(task)));

        const Rows rows = DatabaseFile().rows(
            "SELECT TARGET_GROWING_AREA_ID, TARGET_SECTION_ID, TARGET_STAGE_ID, ID, COMPANY_ID, DESCRIPTION, PRIORITY, "
            "INSTRUCTION, AUTHOR_ID, CLOSED_AT, UPDATED_AT FROM OFF_TASKS");
        QCOMPARE(rows.size(), 1);
        const QVariantList row = rows.first();
        // The query lists the three target columns first, so they match the row's expected values;
        // the remaining eight are the same for every row.
        QCOMPARE(row.mid(0, 3), expected);
        QCOMPARE(row.mid(3), (QVariantList{"T1", "C1", "Water the north bed", "high", "", "U9", kNull,
                                           "2024-03-05T06:07:08.009Z"}));
    }

    void secondWriteReplacesRowAndSchedule()
    {
        OfflineLocalRepositoryV2 store;
        runTask(store.upsertTaskForOfflineAction(taskSnapshot(
            "first", {{"2024-05-01T20:59:59.000Z", "U1", std::nullopt, std::nullopt},
                      {"2024-05-02T20:59:59.000Z", "", std::nullopt, std::nullopt}})));
        // The entry without an assignee is kept, with an empty text in place of an ID.
        QCOMPARE(scheduleRows(), (Rows{{"2024-05-01T20:59:59.000Z", "U1", kNull, kNull},
                                       {"2024-05-02T20:59:59.000Z", "", kNull, kNull}}));

        // The backend's texts are kept byte for byte; of two entries with the same
        // deadline and assignee the later stays.
        runTask(store.upsertTaskForOfflineAction(taskSnapshot(
            "second", {{"2024-06-03T09:00:00.123456Z", "U2", "2024-06-03T08:00:00.000Z", std::nullopt},
                       {"2024-06-03T09:00:00.123456Z", "U2", "2024-06-03T08:30:00.000Z", std::nullopt}})));

        DatabaseFile file;
        QCOMPARE(file.rows("SELECT ID, DESCRIPTION FROM OFF_TASKS"), (Rows{{"T1", "second"}}));
        // The two May deadlines are gone, and the two June entries, equal in deadline and
        // assignee, have become one: the later, closed at 08:30.
        QCOMPARE(scheduleRows(), (Rows{{"2024-06-03T09:00:00.123456Z", "U2", "2024-06-03T08:30:00.000Z", kNull}}));
    }

    void failedWriteLeavesThePreviousSnapshot()
    {
        OfflineLocalRepositoryV2 store;
        runTask(store.upsertTaskForOfflineAction(
            taskSnapshot("kept", {{"2024-05-01T20:59:59.000Z", "U1", std::nullopt, std::nullopt}})));

        // A deadline without text breaks the schedule's NOT NULL after the row was
        // replaced and the old schedule deleted; all of it must be undone.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, runTask(store.upsertTaskForOfflineAction(taskSnapshot(
                                                    "lost", {{QString(), "U1", std::nullopt, std::nullopt}}))));

        // Both parts are checked, since undoing only the task row would still leave the old
        // schedule deleted.
        QCOMPARE(DatabaseFile().value("SELECT DESCRIPTION FROM OFF_TASKS"), QVariant("kept"));
        QCOMPARE(scheduleRows(), (Rows{{"2024-05-01T20:59:59.000Z", "U1", kNull, kNull}}));
    }

    void replaceImages_data()
    {
        QTest::addColumn<QString>("companyId");
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<QList<TaskImageSnapshot>>("photos");
        QTest::addColumn<Rows>("expected");

        // Four cases: an address with blanks around it, a thumbnail alone, blanks alone, and
        // nothing. The first is stored trimmed, the second uses its thumbnail for both columns and
        // the last two are skipped, so four photos give two rows.
        const QList<TaskImageSnapshot> photos = {
            {" https://cdn.example.org/a.jpg ", "https://cdn.example.org/a_t.jpg"},
            {std::nullopt, "https://cdn.example.org/b_t.jpg"},
            {"  ", std::nullopt},
            {std::nullopt, std::nullopt},
        };
        // The photo that the test inserts by hand. Finding it alone shows that the call neither
        // deleted nor added a row.
        const Rows untouched = {{"https://cdn.example.org/old.jpg", kNull}};
        QTest::newRow("task with a snapshot in the company")
            << "C1" << "T1" << photos
            << Rows{{"https://cdn.example.org/a.jpg", "https://cdn.example.org/a_t.jpg"},
                    {"https://cdn.example.org/b_t.jpg", "https://cdn.example.org/b_t.jpg"}};
        // Only T1 in C1 has a snapshot, so the wrong company here and the unknown task in the next
        // row must both leave the table as it was.
        QTest::newRow("snapshot in another company") << "C2" << "T1" << photos << untouched;
        QTest::newRow("task without a snapshot") << "C1" << "T2" << photos << untouched;
        // An empty list is a valid new state and clears the old photos; it does not mean that
        // there is nothing to do.
        QTest::newRow("no photos left") << "C1" << "T1" << QList<TaskImageSnapshot>{} << Rows{};
    }

    void replaceImages()
    {
        QFETCH(QString, companyId);
        QFETCH(QString, taskId);
        QFETCH(QList<TaskImageSnapshot>, photos);
        QFETCH(Rows, expected);
        OfflineLocalRepositoryV2 store;
        runTask(store.upsertTaskForOfflineAction(taskSnapshot("with photos")));
        // Inserted past the repository, so the old photo is there whatever
        // replaceTaskImagesSnapshot does.
        DatabaseFile().exec("INSERT INTO OFF_TASK_IMAGES (TASK_ID, ORIGINAL_URL) VALUES ('T1', ?)",
                            {"https://cdn.example.org/old.jpg"});

        runTask(store.replaceTaskImagesSnapshot(companyId, std::move(photos), taskId));

        QCOMPARE(imageRows(), expected);
    }

    void deleteTask_data()
    {
        QTest::addColumn<QString>("companyId");
        QTest::addColumn<bool>("removed");
        QTest::newRow("same company: row, schedule and photos go") << "C1" << true;
        QTest::newRow("another company: everything stays") << "C2" << false;
    }

    void deleteTask()
    {
        QFETCH(QString, companyId);
        QFETCH(bool, removed);
        OfflineLocalRepositoryV2 store;
        runTask(store.upsertTaskForOfflineAction(
            taskSnapshot("doomed", {{"2024-05-01T20:59:59.000Z", "U1", std::nullopt, std::nullopt}})));
        // Given with the company that owns the task; with another one no photo would be stored,
        // and the count below could not show its deletion.
        runTask(store.replaceTaskImagesSnapshot("C1", {{"https://cdn.example.org/a.jpg", std::nullopt}}, "T1"));

        runTask(store.deleteTaskForOfflineAction(companyId, "T1"));

        DatabaseFile file;
        // The setup leaves exactly one row in each of the three tables, so one number serves for
        // all: 0 after a deletion, 1 if the company did not match.
        const int left = removed ? 0 : 1;
        QCOMPARE(file.count("OFF_TASKS"), left);
        QCOMPARE(file.count("OFF_TASK_SCHEDULE"), left);
        QCOMPARE(file.count("OFF_TASK_IMAGES"), left);
    }
};

ZELVANE_TEST_MAIN(OfflineSnapshotTest)

} // namespace offline_snapshot_test

#include "offline_snapshot_test.moc"
