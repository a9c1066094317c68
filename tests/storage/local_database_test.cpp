/*
 * Checks how the legacy and the current schema share one SQLite file: which tables, indexes and
 * triggers each leaves there, which version number it stamps, and what an upgrade keeps. A test
 * opens the file through one of the two classes, usually looks at the result through a
 * DatabaseFile, and calls startNewRun() where the next open must count as the first of a new run.
 * The connection is shared within a run, so the class that opens first decides the version: 31 for
 * the current schema, 25 for the legacy one. The later tests cover clearing the legacy cache and
 * reading a user's photo from it.
 */
#include "async_test.h"
#include "storage_fixture.h"
#include "temp_app_dir.h"
#include "test_main.h"

#include "common/database/data_repository.h"
#include "common/database/database_error.h"
#include "common/database/sqlite_database.h"
#include "common/database/sqlite_database_v2.h"

#include <QApplication>
#include <QFileInfo>

namespace local_database_test {

namespace {

// Compared for equality, so a table added to or removed from the current schema has to be changed
// here too. DISABLED_MARKS belongs to both generations and counts once when the sets are joined.
const QSet<QString> kCurrentTables = {
    "DISABLED_MARKS", "OFF_GROWING_AREAS", "OFF_SECTIONS", "OFF_TASKS", "OFF_TASK_SCHEDULE", "OFF_TASK_IMAGES",
    "OFF_USER_PROFILES", "OFF_COMPANY_PROFILES", "OFF_MEASUREMENT_DRAFTS", "OFF_MEASUREMENT_SECTIONS",
    "OFFLINE_ACTIONS", "OFF_USER_SESSION",
};
// Also an exact set: it is checked on a new file and again after one index has been dropped and
// must have come back.
const QSet<QString> kCurrentIndexes = {
    "idx_sections_ga", "idx_tasks_ga", "idx_tasks_section", "idx_measure_company", "idx_measure_sections",
    "idx_user_session_updated", "idx_user_profiles_updated", "idx_company_profiles_updated",
    "idx_actions_pending", "idx_actions_entity",
};
// The first-generation tables that the current schema drops ...
const QSet<QString> kDroppedLegacyTables = {
    "USER", "COMPANY", "WARMHOUSE", "KINDS", "CROPS", "TECHMAP", "HOUSEKIND", "SENSORS", "WARMHOUSE_OFFLINE",
    "CROPS_OFFLINE", "KINDS_OFFLINE", "HOUSEKIND_OFFLINE", "NOTE_OFFLINE", "TASK_OFFLINE", "SCHEDULED_TASK_OFFLINE",
    "MANUAL_OFFLINE", "USER_OFFLINE", "COMPANY_OFFLINE", "ROLE_OFFLINE", "USER_COMPANY_ROLE_OFFLINE",
};
// ... and the two it keeps.
const QSet<QString> kLegacyTables = kDroppedLegacyTables + QSet<QString>{"DISABLED_MARKS", "TASKS_LAST_EXECUTOR_CACHE"};
// Present after every legacy creation or upgrade, and gone once the current schema has upgraded
// the file.
const QSet<QString> kLegacyTriggers = {
    "AVOID_ID_EQUALS_BACK_ID_TABLE_NOTE_OFFLINE",
    "AVOID_ID_EQUALS_BACK_ID_TABLE_TASK_OFFLINE",
    "AVOID_ID_EQUALS_BACK_ID_TABLE_SCHEDULED_TASK_OFFLINE",
};

// The tests want only what opening does to the file, so the result is dropped. A failure to open
// comes out of runTask() as an exception and fails the calling test.
void openCurrent()
{
    runTask(SQLiteDatabaseV2::instance().database());
}

void openLegacy()
{
    runTask(SQLiteDatabase::database());
}

// A first-generation file as it looked before the versions in which columns were added:
// version 9 lacks every later column; version 17 has the columns up to version 14.
void writeEarlyLegacyFile(int version)
{
    // SQLite refuses a plain CREATE TABLE for a name that exists, so this relies on init() having
    // removed the file. The offline tables, DISABLED_MARKS and the triggers are left out on
    // purpose of the layout: the upgrade has to supply them.
    DatabaseFile file;
    // Version 9 gives false, so COMPANY gets only ID and TITLE; version 17 gives true, so COMPANY
    // also has IMAGE and IS_PRIVATE_GARD.
    const bool withColumnsUpTo14 = version >= 14;
    file.exec("CREATE TABLE USER (EMAIL TEXT PRIMARY KEY, FIRST_NAME TEXT, PHONE TEXT, IMAGE TEXT, IMAGE_BLOB BLOB, "
              "TOKEN TEXT, COMPANY_ID INTEGER)");
    file.exec(withColumnsUpTo14 ? "CREATE TABLE COMPANY (ID INTEGER PRIMARY KEY, TITLE TEXT, IMAGE TEXT, "
                                  "IS_PRIVATE_GARD INTEGER DEFAULT 0)"
                                : "CREATE TABLE COMPANY (ID INTEGER PRIMARY KEY, TITLE TEXT)");
    file.exec(withColumnsUpTo14
                  ? "CREATE TABLE WARMHOUSE (ID INTEGER PRIMARY KEY, TITLE TEXT, LOGO TEXT, WIDTH REAL, HEIGHT REAL, "
                    "LENGTH REAL, AREA REAL, HOUSE_TYPE TEXT, HOUSE_SUBTYPE TEXT, STILLAGE_COUNT INTEGER, "
                    "TUB_COUNT INTEGER, USE_CO2_GEN INTEGER)"
                  : "CREATE TABLE WARMHOUSE (ID INTEGER PRIMARY KEY, TITLE TEXT, LOGO TEXT, WIDTH REAL, HEIGHT REAL, "
                    "LENGTH REAL, AREA REAL)");
    file.exec("CREATE TABLE KINDS (ID INTEGER PRIMARY KEY, TITLE TEXT, LOGO TEXT, CREATED_AT TEXT, CROP_ID INTEGER)");
    file.exec("CREATE TABLE CROPS (ID INTEGER PRIMARY KEY, TITLE TEXT, LOGO TEXT, CREATED_AT TEXT)");
    file.exec(withColumnsUpTo14 ? "CREATE TABLE TECHMAP (ID INTEGER PRIMARY KEY, TITLE TEXT, LOGO TEXT, "
                                  "CREATED_AT TEXT, KIND_ID INTEGER, COMPANY_TITLE TEXT, IS_PUBLIC INTEGER DEFAULT 1)"
                                : "CREATE TABLE TECHMAP (ID INTEGER PRIMARY KEY, TITLE TEXT, LOGO TEXT, "
                                  "CREATED_AT TEXT, KIND_ID INTEGER, COMPANY_TITLE TEXT)");
    file.exec("CREATE TABLE HOUSEKIND (ID INTEGER PRIMARY KEY, KIND_ID INTEGER, WARMHOUSE_ID INTEGER, "
              "TECHMAP_ID INTEGER)");
    file.exec("CREATE TABLE SENSORS (ID INTEGER PRIMARY KEY, VALUE INTEGER, TITLE TEXT, MARK TEXT, "
              "MARK_DISPLAY TEXT, WARMHOUSE_ID INTEGER)");
    // The row names no IS_PUBLIC value. From version 17 it takes the default 1 of the table above;
    // from version 9 the column does not exist yet, and the upgrade has to give the old row its 1.
    file.exec("INSERT INTO TECHMAP (ID, TITLE) VALUES (7, 'Tomato map')");
    file.setUserVersion(version);
}

} // namespace

// Each function starts without a database file and so chooses which schema creates it. Where a
// test opens the database again after looking into it, the DatabaseFile sits in an inner block
// that ends before that open.
class LocalDatabaseTest : public QObject {
    Q_OBJECT

    // One application directory for the whole run: the shared connection and the boxes
    // stay open across test functions, as in the application.
    TempAppDir _appDir;

private slots:
    // Qt Test calls this before each test function and each data row. Without it, the first open
    // of a test would meet the tables and version left by the one before.
    void init() { removeDatabaseFile(); }
    // Runs after the last test function, while _appDir still exists, so the connections are closed
    // before their directory object goes away.
    void cleanupTestCase() { SharedDatabaseConnections::closeAll(); }

    void newFileOpenedFirstByCurrentSchema()
    {
        openCurrent();
        {
            DatabaseFile file;
            QCOMPARE(file.tables(), kCurrentTables);
            QCOMPARE(file.names("index"), kCurrentIndexes);
            QCOMPARE(file.userVersion(), 31);
        }

        // The legacy class, later in the same run, gets the same connection: no version
        // handling, only its runtime-table pass.
        openLegacy();
        // Had the legacy class handled the version here, the number would now be 25, as it is when
        // that class is the first to open a current file. The one table it adds shows that its
        // runtime pass did run.
        DatabaseFile file;
        QCOMPARE(file.userVersion(), 31);
        QCOMPARE(file.tables(), kCurrentTables + QSet<QString>{"TASKS_LAST_EXECUTOR_CACHE"});
    }

    void newFileOpenedFirstByLegacySchemaIsUpgradedAtNextRun()
    {
        openLegacy();
        {
            DatabaseFile file;
            QCOMPARE(file.tables(), kLegacyTables);
            QCOMPARE(file.names("trigger"), kLegacyTriggers);
            QCOMPARE(file.userVersion(), 25);
            // Three rows with different fates: the USER row goes with its table at the upgrade,
            // while the mark and the last executor must come through it unchanged.
            file.exec("INSERT INTO USER (EMAIL, FIRST_NAME) VALUES ('a@example.org', 'Ann')");
            file.exec("INSERT INTO DISABLED_MARKS (GROWING_AREA_ID, MARK, POSITION, IS_DISABLED) "
                      "VALUES ('A1', 'ph', 3, 1)");
            file.exec("INSERT INTO TASKS_LAST_EXECUTOR_CACHE (COMPANY_ID, EXECUTOR_ID, EMAIL) "
                      "VALUES ('C1', 'U1', 'u@example.org')");
        }

        // Same run: the current class adds its tables but keeps the opener's version.
        openCurrent();
        {
            DatabaseFile file;
            // 22 legacy and 12 current tables share DISABLED_MARKS, which makes 33 at this point.
            QCOMPARE(file.tables(), kLegacyTables + kCurrentTables);
            QCOMPARE(file.userVersion(), 25);
        }

        // Next run: the current class opens first and upgrades.
        startNewRun();
        openCurrent();
        DatabaseFile file;
        QCOMPARE(file.userVersion(), 31);
        // Of the 33 tables, the 20 dropped legacy ones are gone, which leaves 13: the 12 current
        // ones and TASKS_LAST_EXECUTOR_CACHE.
        QCOMPARE(file.tables(), kCurrentTables + QSet<QString>{"TASKS_LAST_EXECUTOR_CACHE"});
        QVERIFY(file.names("trigger").isEmpty());
        QCOMPARE(file.rows("SELECT GROWING_AREA_ID, MARK, POSITION, IS_DISABLED FROM DISABLED_MARKS"),
                 (QList<QVariantList>{{"A1", "ph", 3, 1}}));
        QCOMPARE(file.value("SELECT EXECUTOR_ID FROM TASKS_LAST_EXECUTOR_CACHE WHERE COMPANY_ID = 'C1'"),
                 QVariant("U1"));
    }

    // Follows the version number through three opens: 31 from the current schema, 25 once the
    // legacy class opens first in a new run, and 31 again when the current class next opens first.
    // That last upgrade starts from 25 on a file that already has the current tables, so it must
    // neither fail on them nor lose the row in OFF_TASKS.
    void currentFileOpenedFirstByLegacySchemaIsHarmless()
    {
        openCurrent();
        {
            DatabaseFile file;
            file.exec("INSERT INTO OFF_TASKS (ID, COMPANY_ID) VALUES ('T1', 'C1')");
        }

        startNewRun();
        openLegacy();
        {
            DatabaseFile file;
            QCOMPARE(file.userVersion(), 25);
            // No creation or upgrade step ran: only the runtime-table pass.
            QCOMPARE(file.tables(), kCurrentTables + QSet<QString>{"TASKS_LAST_EXECUTOR_CACHE"});
        }
        // The connection is already open in this run, so the version stays at 25 although the
        // current class asks for it.
        openCurrent();
        QCOMPARE(DatabaseFile().userVersion(), 25);

        startNewRun();
        openCurrent();
        DatabaseFile file;
        QCOMPARE(file.userVersion(), 31);
        QCOMPARE(file.count("OFF_TASKS"), 1);
        QCOMPARE(file.tables(), kCurrentTables + QSet<QString>{"TASKS_LAST_EXECUTOR_CACHE"});
    }

    // The three starting points differ in what the upgrade finds: tables without the later
    // columns, tables that have those up to version 14, and a complete file with a lowered version
    // number.
    void legacyUpgradeSteps_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("from 9: every step") << 9;
        QTest::newRow("from 17: only the steps from 18 on") << 17;
        QTest::newRow("from 18: columns already there are skipped") << 18;
    }

    void legacyUpgradeSteps()
    {
        QFETCH(int, version);
        if (version < 18) {
            writeEarlyLegacyFile(version);
        } else {
            // A complete first-generation file whose version says the offline
            // tables' later columns were never added: those ALTERs fail and are skipped.
            openLegacy();
            // An open connection gets no version handling. Without the new run, the open below
            // would reuse the connection and never look at the lowered number.
            startNewRun();
            DatabaseFile().setUserVersion(version);
        }

        // The open under test. All rows must end with the same tables, triggers and version,
        // whatever layout they began with.
        openLegacy();

        DatabaseFile file;
        QCOMPARE(file.userVersion(), 25);
        QCOMPARE(file.tables(), kLegacyTables);
        QCOMPARE(file.names("trigger"), kLegacyTriggers);
        QVERIFY(file.columns("TECHMAP").contains("IS_PUBLIC"));
        for (const char *column : {"HOUSE_TYPE", "HOUSE_SUBTYPE", "STILLAGE_COUNT", "TUB_COUNT", "USE_CO2_GEN"})
            QVERIFY2(file.columns("WARMHOUSE").contains(column), column);
        for (const char *column : {"IMAGE", "IS_PRIVATE_GARD", "IMAGE_BLOB"})
            QVERIFY2(file.columns("COMPANY").contains(column), column);
        for (const char *column : {"IS_DEMO", "COMPANY_ID"})
            QVERIFY2(file.columns("WARMHOUSE_OFFLINE").contains(column), column);
        // Only the hand-written files contain row 7; the complete file made for version 18 has no
        // TECHMAP rows.
        if (version < 18)
            QCOMPARE(file.value("SELECT IS_PUBLIC FROM TECHMAP WHERE ID = 7"), QVariant(1));
    }

    // An early step that fails must fail the whole open, unlike the later ALTERs on the offline
    // tables, whose failures are skipped. From version 9 the step of bound 10 succeeds first, so
    // the test can also see that finished steps are undone.
    void failingEarlyUpgradeStepFailsTheOpenAndRollsBack()
    {
        writeEarlyLegacyFile(9);
        DatabaseFile().exec("DROP TABLE WARMHOUSE"); // the step of bound 11 will fail

        QVERIFY_THROWS_EXCEPTION(DatabaseError, runTask(SQLiteDatabase::database()));
        // A connection left open here would be handed to the next caller as it is, without another
        // try at the upgrade.
        QVERIFY(!SharedDatabaseConnections::isOpen(LocalDatabaseLocation::filePath()));
        {
            DatabaseFile file;
            QCOMPARE(file.userVersion(), 9);
            // The step of bound 10 had run; it was rolled back with the rest.
            QVERIFY(!file.columns("TECHMAP").contains("IS_PUBLIC"));
            // Removes the cause of the failure. ID and TITLE are enough, and since the version is
            // still 9, the next open runs every step again.
            file.exec("CREATE TABLE WARMHOUSE (ID INTEGER PRIMARY KEY, TITLE TEXT)");
        }

        // The next open starts afresh.
        openLegacy();
        QCOMPARE(DatabaseFile().userVersion(), 25);
    }

    // Takes columns and an index away while the version stays at 31. No upgrade step is due at
    // that number, so whatever comes back was restored by the pass that runs regardless of the
    // version.
    void minimumSchemaRunsAtEveryAccess()
    {
        openCurrent();
        startNewRun();
        {
            DatabaseFile file;
            file.exec("DROP TABLE OFF_TASK_IMAGES");
            file.exec("CREATE TABLE OFF_TASK_IMAGES (TASK_ID TEXT NOT NULL, ORIGINAL_URL TEXT NOT NULL, "
                      "THUMBNAIL_URL TEXT, PRIMARY KEY (TASK_ID, ORIGINAL_URL))");
            file.exec("DROP TABLE OFF_GROWING_AREAS");
            file.exec("CREATE TABLE OFF_GROWING_AREAS (ID TEXT PRIMARY KEY, COMPANY_ID TEXT NOT NULL, "
                      "NAME TEXT NOT NULL, UPDATED_AT TEXT)");
        }

        openCurrent();
        {
            DatabaseFile file;
            // The restored columns stand at the end because SQLite appends a column added to an
            // existing table.
            QCOMPARE(file.columns("OFF_TASK_IMAGES"),
                     (QStringList{"TASK_ID", "ORIGINAL_URL", "THUMBNAIL_URL", "LOCAL_ORIGINAL_PATH",
                                  "LOCAL_THUMBNAIL_PATH"}));
            QCOMPARE(file.columns("OFF_GROWING_AREAS").last(), QString("TZ_OFFSET"));
            // Dropped while the shared connection stays open, so only a pass repeated on that
            // connection can bring the index back.
            file.exec("DROP INDEX idx_tasks_ga");
        }

        // A second access on the open connection runs the pass again.
        openCurrent();
        QVERIFY(SharedDatabaseConnections::isOpen(LocalDatabaseLocation::filePath()));
        QCOMPARE(DatabaseFile().names("index"), kCurrentIndexes);
    }

    // Puts a row into each of the eight cache tables and into two tables that clearing must leave
    // alone. A count of 0 therefore means that the row was deleted, not that there was none.
    void clearAllTablesEmptiesOnlyTheLegacyCache()
    {
        openLegacy();
        {
            DatabaseFile file;
            file.exec("INSERT INTO USER (EMAIL) VALUES ('a@example.org')");
            file.exec("INSERT INTO COMPANY (ID, TITLE) VALUES (1, 'Farm')");
            file.exec("INSERT INTO WARMHOUSE (ID, TITLE) VALUES (1, 'North')");
            file.exec("INSERT INTO KINDS (ID, TITLE) VALUES (1, 'Cherry')");
            file.exec("INSERT INTO CROPS (ID, TITLE) VALUES (1, 'Tomato')");
            file.exec("INSERT INTO TECHMAP (ID, TITLE) VALUES (1, 'Map')");
            file.exec("INSERT INTO HOUSEKIND (ID, KIND_ID) VALUES (1, 1)");
            file.exec("INSERT INTO SENSORS (ID, TITLE) VALUES (1, 'Probe')");
            file.exec("INSERT INTO DISABLED_MARKS (GROWING_AREA_ID, MARK) VALUES ('A1', 'ph')");
            file.exec("INSERT INTO TASK_OFFLINE (BACK_ID, DESCRIPTION) VALUES (5, 'Water')");
        }

        runTask(DataRepository::clearAllTables());

        DatabaseFile file;
        for (const char *table : {"USER", "COMPANY", "WARMHOUSE", "KINDS", "CROPS", "TECHMAP", "HOUSEKIND", "SENSORS"})
            QVERIFY2(file.count(table) == 0, table);
        QCOMPARE(file.count("DISABLED_MARKS"), 1);
        QCOMPARE(file.count("TASK_OFFLINE"), 1);
    }

    void clearAllTablesWithoutAFileCreatesNone()
    {
        // init() has removed the file. An ordinary SQLite open would create it again, so both the
        // file and the connection are checked afterwards.
        QVERIFY(!QFileInfo::exists(LocalDatabaseLocation::filePath()));
        runTask(DataRepository::clearAllTables());
        QVERIFY(!QFileInfo::exists(LocalDatabaseLocation::filePath()));
        QVERIFY(!SharedDatabaseConnections::isOpen(LocalDatabaseLocation::filePath()));
    }

    void clearAllTablesFailsOnceTheLegacyTablesAreGone()
    {
        openCurrent();
        // SENSORS is the one cache table present, and it has a row. If clearing went on past the
        // missing tables, it would reach this row and delete it.
        DatabaseFile().exec("CREATE TABLE SENSORS (ID INTEGER PRIMARY KEY)");
        DatabaseFile().exec("INSERT INTO SENSORS (ID) VALUES (1)");

        QVERIFY_THROWS_EXCEPTION(DatabaseError, runTask(DataRepository::clearAllTables()));
        // It stopped at its first delete.
        QCOMPARE(DatabaseFile().count("SENSORS"), 1);
        // A missing USER table is an error for the reader too, not the same as a user without a
        // photo.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, runTask(DataRepository::getUserPhoto("a@example.org")));
    }

    void getUserPhoto_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QVariant>("expected");
        // The length of 9 is given because the data contains a zero byte: 1 + 3 bytes, the zero,
        // then 4 more. Without it the array would end after 4 bytes.
        QTest::newRow("stored photo") << "ann@example.org" << QVariant(QByteArray("\x89PNG\0data", 9));
        QTest::newRow("no such user") << "bob@example.org" << QVariant();
        QTest::newRow("user without photo") << "cid@example.org" << QVariant();
        // Pasted into the statement between quotes, this text would make the condition true for
        // every user and could bring back Ann's photo.
        QTest::newRow("e-mail is a value, not SQL") << "x' OR '1'='1" << QVariant();
    }

    void getUserPhoto()
    {
        QFETCH(QString, email);
        QFETCH(QVariant, expected);
        openLegacy();
        {
            DatabaseFile file;
            // Bound as parameters, which keeps the zero byte inside the blob.
            file.exec("INSERT INTO USER (EMAIL, IMAGE_BLOB) VALUES (?, ?)",
                      {"ann@example.org", QByteArray("\x89PNG\0data", 9)});
            file.exec("INSERT INTO USER (EMAIL) VALUES ('cid@example.org')");
        }

        const auto photo = runTask(DataRepository::getUserPhoto(email));
        // An invalid QVariant stands for no photo. An unknown user and a user whose IMAGE_BLOB is
        // NULL must both give an empty optional.
        QCOMPARE(photo.has_value(), expected.isValid());
        if (photo)
            QCOMPARE(*photo, expected.toByteArray());
    }
};

ZELVANE_TEST_MAIN(LocalDatabaseTest)

} // namespace local_database_test

#include "local_database_test.moc"
