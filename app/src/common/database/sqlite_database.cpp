/*
 * Creates and upgrades the first-generation tables and serves the clearing of the cache tables and
 * the photo lookup. Both operations go through initDatabase, which gets the shared connection for
 * the file and then runs the runtime-table pass once for that connection. The shared open calls
 * _onCreate or _onUpgrade inside its exclusive transaction, depending on the stored version. The
 * table texts are constants used by creation, upgrade and the pass alike, so they tolerate a table
 * that already exists.
 */
#include "common/database/sqlite_database.h"

#include "common/database/database_error.h"
#include "common/database/database_log.h"
#include "common/database/local_database_location.h"
#include "common/database/shared_database_connections.h"
#include "common/database/sql_runner.h"

#include <QFileInfo>
#include <QSqlRecord>

#include <array>

namespace {

// Key under which the connection remembers that the pass has run; initDatabase has to check and
// mark the same text.
const QString kRuntimeTablesPass = QStringLiteral("legacy-runtime-tables");

const QString kCreateUser = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS USER (EMAIL TEXT PRIMARY KEY, FIRST_NAME TEXT, PHONE TEXT, IMAGE TEXT, "
    "IMAGE_BLOB BLOB, TOKEN TEXT, COMPANY_ID INTEGER, FOREIGN KEY (COMPANY_ID) REFERENCES COMPANY(ID))");
const QString kCreateCompany = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS COMPANY (ID INTEGER PRIMARY KEY, TITLE TEXT, IMAGE TEXT, IMAGE_BLOB BLOB, "
    "IS_PRIVATE_GARD INTEGER DEFAULT 0)");
const QString kCreateWarmhouse = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS WARMHOUSE (ID INTEGER PRIMARY KEY, TITLE TEXT, LOGO TEXT, WIDTH REAL, "
    "HEIGHT REAL, LENGTH REAL, AREA REAL, HOUSE_TYPE TEXT, HOUSE_SUBTYPE TEXT, STILLAGE_COUNT INTEGER, "
    "TUB_COUNT INTEGER, USE_CO2_GEN INTEGER)");
const QString kCreateKinds = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS KINDS (ID INTEGER PRIMARY KEY, TITLE TEXT, LOGO TEXT, CREATED_AT TEXT, "
    "CROP_ID INTEGER, FOREIGN KEY (CROP_ID) REFERENCES CROPS(ID))");
const QString kCreateCrops = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS CROPS (ID INTEGER PRIMARY KEY, TITLE TEXT, LOGO TEXT, CREATED_AT TEXT)");
// IS_PUBLIC has the same default here as in the upgrade step for bound 10, so rows from before
// that upgrade read as 1, just like new rows inserted without a value.
const QString kCreateTechmap = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS TECHMAP (ID INTEGER PRIMARY KEY, TITLE TEXT, LOGO TEXT, CREATED_AT TEXT, "
    "KIND_ID INTEGER, COMPANY_TITLE TEXT, IS_PUBLIC INTEGER DEFAULT 1, "
    "FOREIGN KEY (KIND_ID) REFERENCES KINDS(ID))");
const QString kCreateHousekind = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS HOUSEKIND (ID INTEGER PRIMARY KEY, KIND_ID INTEGER, WARMHOUSE_ID INTEGER, "
    "TECHMAP_ID INTEGER, FOREIGN KEY (KIND_ID) REFERENCES KINDS(ID), "
    "FOREIGN KEY (TECHMAP_ID) REFERENCES TECHMAP(ID), FOREIGN KEY (WARMHOUSE_ID) REFERENCES WARMHOUSE(ID))");
const QString kCreateSensors = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS SENSORS (ID INTEGER PRIMARY KEY, VALUE INTEGER, TITLE TEXT, MARK TEXT, "
    "MARK_DISPLAY TEXT, WARMHOUSE_ID INTEGER, FOREIGN KEY (WARMHOUSE_ID) REFERENCES WARMHOUSE(ID))");
// SQLiteDatabaseV2 creates this table with the same columns in the same file. Whichever class
// comes first decides the layout, as IF NOT EXISTS leaves an existing table untouched, so a change
// here has to be made there too.
const QString kCreateDisabledMarks = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS DISABLED_MARKS (GROWING_AREA_ID TEXT NOT NULL, MARK TEXT NOT NULL, "
    "POSITION INTEGER DEFAULT 0, IS_DISABLED INTEGER DEFAULT 0, PRIMARY KEY (GROWING_AREA_ID, MARK))");
const QString kCreateLastExecutorCache = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS TASKS_LAST_EXECUTOR_CACHE (COMPANY_ID TEXT PRIMARY KEY, "
    "EXECUTOR_ID TEXT NOT NULL, EMAIL TEXT NOT NULL, NAME TEXT, AVATAR_URL TEXT, UPDATED_AT TEXT)");

// Already holds IS_DEMO and COMPANY_ID, the columns that bounds 19 and 21 add to older files. A
// column added by a later upgrade step belongs here as well, or new files would lack it.
const QString kCreateWarmhouseOffline = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS WARMHOUSE_OFFLINE (ID INTEGER PRIMARY KEY, COMPANY_ID INTEGER, TITLE TEXT, "
    "LOGO TEXT, WIDTH REAL, HEIGHT REAL, LENGTH REAL, AREA REAL, HOUSE_TYPE TEXT, HOUSE_SUBTYPE TEXT, "
    "STILLAGE_COUNT INTEGER, IS_DEMO INTEGER, TUB_COUNT INTEGER, USE_CO2_GEN INTEGER, LAST_UPDATE TEXT)");
const QString kCreateCropsOffline = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS CROPS_OFFLINE (ID INTEGER PRIMARY KEY, TITLE TEXT, LOGO TEXT, CREATED_AT TEXT)");
const QString kCreateKindsOffline = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS KINDS_OFFLINE (ID INTEGER PRIMARY KEY, TITLE TEXT, LOGO TEXT, "
    "CREATED_AT TEXT, CROP_ID INTEGER, FOREIGN KEY (CROP_ID) REFERENCES CROPS_OFFLINE(ID))");
const QString kCreateHousekindOffline = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS HOUSEKIND_OFFLINE (ID INTEGER PRIMARY KEY, ACTION TEXT, KIND_ID INTEGER, "
    "CROP_ID INTEGER, TECHMAP_ID INTEGER, STEP INTEGER, STEP_TITLE TEXT, WARMHOUSE_ID INTEGER, "
    "SUBSTRAT TEXT, LAST_UPDATE TEXT, FOREIGN KEY (WARMHOUSE_ID) REFERENCES WARMHOUSE_OFFLINE(ID), "
    "FOREIGN KEY (KIND_ID) REFERENCES KINDS_OFFLINE(ID), FOREIGN KEY (TECHMAP_ID) REFERENCES TECHMAP_OFFLINE(ID), "
    "FOREIGN KEY (CROP_ID) REFERENCES CROPS_OFFLINE(ID))");
// ID is the local key and BACK_ID the second unique one. Inserting a BACK_ID that is already
// stored deletes the old row instead of failing, so a row stored again may come back under another
// ID. SQLite counts NULLs as distinct in a unique constraint, so many rows without a BACK_ID can
// stand side by side.
const QString kCreateNoteOffline = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS NOTE_OFFLINE (ID INTEGER PRIMARY KEY AUTOINCREMENT, BACK_ID INTEGER, "
    "TASK_ID INTEGER, ACTION TEXT, WARMHOUSE_ID INTEGER, HOUSEKIND_ID INTEGER, STEP_ID INTEGER, "
    "IS_TASK_CLOSED INTEGER, DESCRIPTION TEXT, TASK_DESCRIPTION TEXT, HOUSEKIND_TITLE TEXT, STEP_TITLE TEXT, "
    "AUTHOR TEXT, LAST_CHANGE TEXT, LAST_UPDATE TEXT, FOREIGN KEY (TASK_ID) REFERENCES TASK_OFFLINE(ID), "
    "FOREIGN KEY (WARMHOUSE_ID) REFERENCES WARMHOUSE_OFFLINE(ID), "
    "FOREIGN KEY (HOUSEKIND_ID) REFERENCES HOUSEKIND_OFFLINE(ID), "
    "FOREIGN KEY (STEP_ID) REFERENCES TECHMAP_STEP_OFFLINE(ID), UNIQUE (BACK_ID) ON CONFLICT REPLACE)");
const QString kCreateTaskOffline = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS TASK_OFFLINE (ID INTEGER PRIMARY KEY AUTOINCREMENT, BACK_ID INTEGER, "
    "ACTION TEXT, DESCRIPTION TEXT, CLOSED_BY TEXT, IS_CHECKED INTEGER, IS_NEW INTEGER, HOUSEKIND_ID INTEGER, "
    "STEP INTEGER, WARMHOUSE_ID INTEGER, CREATED_AT TEXT, CLOSED_AT TEXT, LAST_UPDATE TEXT, "
    "OFFLINE_CREATED INTEGER, FOREIGN KEY (HOUSEKIND_ID) REFERENCES HOUSEKIND_OFFLINE(ID), "
    "FOREIGN KEY (WARMHOUSE_ID) REFERENCES WARMHOUSE_OFFLINE(ID), UNIQUE (BACK_ID) ON CONFLICT REPLACE)");
// BACK_ID replaces on conflict as in the note and task tables. TASK_ID has no foreign key here, so
// the schema itself does not tie a row to TASK_OFFLINE.
const QString kCreateScheduledTaskOffline = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS SCHEDULED_TASK_OFFLINE (ID INTEGER PRIMARY KEY AUTOINCREMENT, ACTION TEXT, "
    "BACK_ID INTEGER, TASK_ID INTEGER, DUE_DATE TEXT, CREATED_AT TEXT, CLOSED_AT TEXT, CLOSED_BY TEXT, "
    "IS_CHECKED INTEGER, LAST_UPDATE TEXT, OFFLINE_CREATED INTEGER DEFAULT 0, "
    "UNIQUE (BACK_ID) ON CONFLICT REPLACE)");
const QString kCreateManualOffline = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS MANUAL_OFFLINE (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "ACTION TEXT DEFAULT 'CREATE', HOUSEKIND_ID INTEGER, MARK TEXT, VALUE TEXT, CREATED_AT TEXT)");

const QString kCreateUserOffline = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS USER_OFFLINE (ID TEXT PRIMARY KEY, EMAIL TEXT NOT NULL, "
    "FULL_NAME TEXT NOT NULL, AVATAR TEXT)");
const QString kCreateCompanyOffline = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS COMPANY_OFFLINE (ID INTEGER PRIMARY KEY, TITLE TEXT NOT NULL, LOGO TEXT, "
    "IMAGE_BLOB BLOB)");
const QString kCreateRoleOffline = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS ROLE_OFFLINE (ID INTEGER PRIMARY KEY, NAME TEXT NOT NULL, "
    "NAME_DISPLAY TEXT NOT NULL)");
// Links a user, a company and a role by their ids. USER_ID is text because USER_OFFLINE has a text
// key, while the other two are integers.
const QString kCreateUserCompanyRoleOffline = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS USER_COMPANY_ROLE_OFFLINE (ID INTEGER PRIMARY KEY, USER_ID TEXT NOT NULL, "
    "COMPANY_ID INTEGER NOT NULL, ROLE_ID INTEGER NOT NULL, FOREIGN KEY (USER_ID) REFERENCES USER_OFFLINE(ID), "
    "FOREIGN KEY (COMPANY_ID) REFERENCES COMPANY_OFFLINE(ID), FOREIGN KEY (ROLE_ID) REFERENCES ROLE_OFFLINE(ID))");

// A trigger keeps a local row id from colliding with a backend id in a table holding both.
struct IdTrigger {
    // Has to equal the trigger name inside createSql, because createTriggerIfAbsent looks the
    // trigger up by this field.
    QString name;
    QString createSql;
};

// arg() replaces every %1, so the table name lands in the trigger's name, its target and its body.
// The trigger makes room before an insert whose ID equals its BACK_ID: with rows 3 and 7 stored,
// inserting ID 7 with BACK_ID 7 first moves the old row 7 to MAX(ID) + 1 = 8, and the new row then
// takes 7.
IdTrigger idTrigger(const QString &table)
{
    return {QStringLiteral("AVOID_ID_EQUALS_BACK_ID_TABLE_") + table,
            QStringLiteral("CREATE TRIGGER AVOID_ID_EQUALS_BACK_ID_TABLE_%1 BEFORE INSERT ON %1 FOR EACH ROW "
                           "WHEN NEW.ID = NEW.BACK_ID BEGIN UPDATE %1 SET ID = (SELECT MAX(ID) + 1 FROM %1) "
                           "WHERE ID = NEW.ID; END")
                .arg(table)};
}

void createTriggerIfAbsent(const QSqlDatabase &db, const IdTrigger &trigger)
{
    // The create text has no IF NOT EXISTS, so running it a second time would throw; the lookup
    // makes repeated calls harmless.
    const auto found = SqlRunner::select(
        db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name = ?"), {trigger.name});
    if (found.isEmpty())
        SqlRunner::exec(db, trigger.createSql);
}

// The cache tables, emptied at sign-out in this order.
const std::array<QString, 8> kClearedTables = {
    QStringLiteral("DELETE FROM USER"),     QStringLiteral("DELETE FROM COMPANY"),
    QStringLiteral("DELETE FROM WARMHOUSE"), QStringLiteral("DELETE FROM KINDS"),
    QStringLiteral("DELETE FROM CROPS"),    QStringLiteral("DELETE FROM TECHMAP"),
    QStringLiteral("DELETE FROM HOUSEKIND"), QStringLiteral("DELETE FROM SENSORS"),
};

// A step that may fail without stopping the upgrade (the column or table may already be
// there from an earlier partial upgrade).
void guarded(const QSqlDatabase &db, const std::function<void(const QSqlDatabase &)> &step)
{
    // Only DatabaseError is swallowed; any other exception still ends the upgrade. There is no
    // savepoint around the step, so it stops at its first failing statement and keeps what ran
    // before it.
    try {
        step(db);
    } catch (const DatabaseError &error) {
        qCInfo(lcDatabase) << "[Database] legacy upgrade step skipped:" << error.what();
    }
}

// Runs the statements in the order given; the first failure throws and the rest do not run.
void execAll(const QSqlDatabase &db, std::initializer_list<QString> statements)
{
    for (const QString &sql : statements)
        SqlRunner::exec(db, sql);
}

} // namespace

// Nothing is awaited in the body, so the open and its version handling finish on the calling
// thread without suspending.
QCoro::Task<QSqlDatabase> SQLiteDatabase::database()
{
    QSqlDatabase db = initDatabase();
    co_return db;
}

// The pass is needed because open() runs this class's version handling only when it creates the
// connection. If SQLiteDatabaseV2 opened the file first, neither _onCreate nor _onUpgrade is
// called here, and the pass is what supplies the two runtime tables.
QSqlDatabase SQLiteDatabase::initDatabase()
{
    const QString path = LocalDatabaseLocation::filePath();
    SchemaVersioning versioning{schemaVersion, &SQLiteDatabase::_onCreate, &SQLiteDatabase::_onUpgrade};
    QSqlDatabase db = SharedDatabaseConnections::open(path, versioning);
    if (!SharedDatabaseConnections::passDone(path, kRuntimeTablesPass)) {
        _ensureRuntimeTables(db);
        // Marked only after the tables are there; if creating them throws, the next call tries
        // again.
        SharedDatabaseConnections::markPassDone(path, kRuntimeTablesPass);
    }
    return db;
}

void SQLiteDatabase::_onCreate(const QSqlDatabase &db)
{
    // USER refers to COMPANY and KINDS to CROPS before those tables exist. SQLite does not look
    // for the parent table when it creates the child, so this order works.
    execAll(db, {kCreateUser, kCreateCompany, kCreateWarmhouse, kCreateKinds, kCreateCrops, kCreateTechmap,
                 kCreateHousekind, kCreateSensors, kCreateDisabledMarks, kCreateLastExecutorCache});
    _onCreateOfflineTables(db);
}

// Serves new files and the upgrade step for bound 18. The triggers come last because a trigger can
// only be created on a table that exists.
void SQLiteDatabase::_onCreateOfflineTables(const QSqlDatabase &db)
{
    execAll(db, {kCreateWarmhouseOffline, kCreateCropsOffline, kCreateKindsOffline, kCreateHousekindOffline,
                 kCreateNoteOffline, kCreateTaskOffline, kCreateScheduledTaskOffline, kCreateManualOffline});
    createCompanyTables(db);
    createTriggerIfAbsent(db, idTrigger(QStringLiteral("NOTE_OFFLINE")));
    createTriggerIfAbsent(db, idTrigger(QStringLiteral("TASK_OFFLINE")));
    createTriggerIfAbsent(db, idTrigger(QStringLiteral("SCHEDULED_TASK_OFFLINE")));
}

// A function of its own because bound 20 runs it alone. A file from before 18 gets here twice,
// first through _onCreateOfflineTables, and the second run changes nothing.
void SQLiteDatabase::createCompanyTables(const QSqlDatabase &db)
{
    execAll(db, {kCreateUserOffline, kCreateCompanyOffline, kCreateRoleOffline, kCreateUserCompanyRoleOffline});
}

// The checks are separate ifs, not a chain, so a file passes through each bound above its version
// in ascending order. From version 12 it runs the steps for 13, 14, 18, 19, 20, 21, 22, 24 and 25;
// from version 21 only those for 22, 24 and 25.
void SQLiteDatabase::_onUpgrade(const QSqlDatabase &db, int oldVersion, int newVersion)
{
    // applyVersioning calls this only for a lower stored version, so the check matters only to
    // another caller.
    if (oldVersion >= newVersion)
        return;
    // Up to bound 14 a failing step fails the whole open.
    if (oldVersion < 10)
        SqlRunner::exec(db, QStringLiteral("ALTER TABLE TECHMAP ADD COLUMN IS_PUBLIC INTEGER DEFAULT 1"));
    // Rows already stored get NULL in these four columns, as none has a default.
    if (oldVersion < 11)
        execAll(db, {QStringLiteral("ALTER TABLE WARMHOUSE ADD COLUMN HOUSE_TYPE TEXT"),
                     QStringLiteral("ALTER TABLE WARMHOUSE ADD COLUMN STILLAGE_COUNT INTEGER"),
                     QStringLiteral("ALTER TABLE WARMHOUSE ADD COLUMN TUB_COUNT INTEGER"),
                     QStringLiteral("ALTER TABLE WARMHOUSE ADD COLUMN USE_CO2_GEN INTEGER")});
    if (oldVersion < 12)
        SqlRunner::exec(db, QStringLiteral("ALTER TABLE COMPANY ADD COLUMN IMAGE TEXT"));
    if (oldVersion < 13)
        SqlRunner::exec(db, QStringLiteral("ALTER TABLE COMPANY ADD COLUMN IS_PRIVATE_GARD INTEGER DEFAULT 0"));
    if (oldVersion < 14)
        SqlRunner::exec(db, QStringLiteral("ALTER TABLE WARMHOUSE ADD COLUMN HOUSE_SUBTYPE TEXT"));
    // From bound 18 on a failing step is skipped and the next bound is tried.
    if (oldVersion < 18)
        guarded(db, [](const QSqlDatabase &d) {
            SqlRunner::exec(d, QStringLiteral("ALTER TABLE COMPANY ADD COLUMN IMAGE_BLOB BLOB"));
            // Creates the tables in their present form, with the columns that bounds 19, 21 and 22
            // add. For a file from version 17 those ALTER statements then fail on a duplicate
            // column, and guarded() turns each failure into a log line. Without it such a file
            // could not be opened.
            _onCreateOfflineTables(d);
        });
    if (oldVersion < 19)
        guarded(db, [](const QSqlDatabase &d) {
            SqlRunner::exec(d, QStringLiteral("ALTER TABLE WARMHOUSE_OFFLINE ADD COLUMN IS_DEMO INTEGER"));
        });
    if (oldVersion < 20)
        guarded(db, &SQLiteDatabase::createCompanyTables);
    if (oldVersion < 21)
        guarded(db, [](const QSqlDatabase &d) {
            SqlRunner::exec(d, QStringLiteral("ALTER TABLE WARMHOUSE_OFFLINE ADD COLUMN COMPANY_ID INTEGER"));
        });
    if (oldVersion < 22)
        guarded(db, [](const QSqlDatabase &d) {
            // A file from version 19 has just been given COMPANY_OFFLINE by the step for bound 20.
            // If that step created the table, the column is already there and this one is skipped.
            SqlRunner::exec(d, QStringLiteral("ALTER TABLE COMPANY_OFFLINE ADD COLUMN IMAGE_BLOB BLOB"));
        });
    // There is no bound 23, so files at 22 and 23 both continue here.
    if (oldVersion < 24)
        guarded(db, [](const QSqlDatabase &d) { SqlRunner::exec(d, kCreateDisabledMarks); });
    if (oldVersion < 25)
        guarded(db, &SQLiteDatabase::_ensureLastExecutorCacheTable);
    // The runtime-table pass follows after the open (initDatabase).
}

// Works on a file in any state, since both statements do nothing when the table exists. Errors are
// not guarded here and reach the caller of initDatabase.
void SQLiteDatabase::_ensureRuntimeTables(const QSqlDatabase &db)
{
    SqlRunner::exec(db, kCreateDisabledMarks);
    _ensureLastExecutorCacheTable(db);
}

void SQLiteDatabase::_ensureLastExecutorCacheTable(const QSqlDatabase &db)
{
    SqlRunner::exec(db, kCreateLastExecutorCache);
}

// Deletes rows but keeps the tables. The _OFFLINE tables, DISABLED_MARKS and
// TASKS_LAST_EXECUTOR_CACHE are not in the list and keep their contents.
QCoro::Task<> SQLiteDatabase::clearAllTables()
{
    // Without a file there is nothing to empty; opening it would create it and load the
    // database driver, on every signed-out start of a new installation.
    const QString path = LocalDatabaseLocation::filePath();
    if (!SharedDatabaseConnections::isOpen(path) && !QFileInfo::exists(path))
        co_return;
    const QSqlDatabase db = initDatabase();
    for (const QString &sql : kClearedTables)
        SqlRunner::exec(db, sql);
    co_return;
}

// The email is taken by value so that the coroutine owns its copy; a reference could outlive the
// caller's string.
QCoro::Task<std::optional<QByteArray>> SQLiteDatabase::getUserPhoto(QString email)
{
    const QSqlDatabase db = initDatabase();
    // EMAIL is the primary key, so at most one row comes back. The comparison is case-sensitive:
    // "Ann@x" does not find "ann@x".
    const auto rows = SqlRunner::select(db, QStringLiteral("SELECT IMAGE_BLOB FROM USER WHERE EMAIL = ?"), {email});
    // An unknown user and a user without a stored photo give the same empty result.
    if (rows.isEmpty() || rows.first().isNull(0))
        co_return std::nullopt;
    co_return rows.first().value(0).toByteArray();
}
