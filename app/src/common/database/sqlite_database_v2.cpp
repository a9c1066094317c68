/*
 * Builds the current offline schema in the shared database file and removes the first-generation
 * tables on upgrade. database() is the way in: it obtains the shared connection, which may call
 * _onCreate or _onUpgrade, and then runs _ensureMinimumSchema on every call. These three paths are
 * put together from the same small creation methods, which can be repeated because they create
 * only what is absent. Columns added to existing tables are handled apart, by looking at the table
 * first.
 */
#include "common/database/sqlite_database_v2.h"

#include "common/database/database_error.h"
#include "common/database/database_log.h"
#include "common/database/local_database_location.h"
#include "common/database/shared_database_connections.h"
#include "common/database/sql_runner.h"
#include "common/database/sql_transaction.h"

#include <QSqlRecord>
#include <QStringList>

namespace {

// The first-generation tables that an upgrade drops, in this order. Only names from
// this list are ever spliced into a statement.
const QStringList kLegacyTables = {
    QStringLiteral("USER"),
    QStringLiteral("COMPANY"),
    QStringLiteral("WARMHOUSE"),
    QStringLiteral("KINDS"),
    QStringLiteral("CROPS"),
    QStringLiteral("TECHMAP"),
    QStringLiteral("HOUSEKIND"),
    QStringLiteral("SENSORS"),
    QStringLiteral("WARMHOUSE_OFFLINE"),
    QStringLiteral("CROPS_OFFLINE"),
    QStringLiteral("KINDS_OFFLINE"),
    QStringLiteral("HOUSEKIND_OFFLINE"),
    QStringLiteral("NOTE_OFFLINE"),
    QStringLiteral("TASK_OFFLINE"),
    QStringLiteral("SCHEDULED_TASK_OFFLINE"),
    QStringLiteral("MANUAL_OFFLINE"),
    QStringLiteral("USER_OFFLINE"),
    QStringLiteral("COMPANY_OFFLINE"),
    QStringLiteral("ROLE_OFFLINE"),
    QStringLiteral("USER_COMPANY_ROLE_OFFLINE"),
};

// SQLite removes a table's triggers together with the table, so after the drops these may find
// nothing; IF EXISTS keeps that from being an error.
const QStringList kDropLegacyTriggers = {
    QStringLiteral("DROP TRIGGER IF EXISTS AVOID_ID_EQUALS_BACK_ID_TABLE_NOTE_OFFLINE"),
    QStringLiteral("DROP TRIGGER IF EXISTS AVOID_ID_EQUALS_BACK_ID_TABLE_TASK_OFFLINE"),
    QStringLiteral("DROP TRIGGER IF EXISTS AVOID_ID_EQUALS_BACK_ID_TABLE_SCHEDULED_TASK_OFFLINE"),
};

// These names are bound as values in the catalogue lookups. The ALTER statements spell the table
// name out, so a renamed table has to be changed in both places.
const QString kOffGrowingAreas = QStringLiteral("OFF_GROWING_AREAS");
const QString kOffTaskImages = QStringLiteral("OFF_TASK_IMAGES");

// Runs in list order and stops at the first failure, which matters where a later statement needs
// an earlier table.
void execAll(const QSqlDatabase &db, const QStringList &statements)
{
    for (const QString &sql : statements)
        SqlRunner::exec(db, sql);
}

} // namespace

// The one instance is built on the first call and lives until the process ends.
SQLiteDatabaseV2 &SQLiteDatabaseV2::instance()
{
    static SQLiteDatabaseV2 shared;
    return shared;
}

QCoro::Task<QSqlDatabase> SQLiteDatabaseV2::database()
{
    QSqlDatabase db = _init();
    // Needed even right after a successful open: if SQLiteDatabase opened the file first in this
    // run, the shared connection comes back without this class's version handling, and this call
    // creates the tables.
    _ensureMinimumSchema(db);
    co_return db;
}

// The two callbacks run only if this call creates the connection; otherwise the versioning passed
// in has no effect.
QSqlDatabase SQLiteDatabaseV2::_init()
{
    SchemaVersioning versioning{schemaVersion, &SQLiteDatabaseV2::_onCreate, &SQLiteDatabaseV2::_onUpgrade};
    return SharedDatabaseConnections::open(LocalDatabaseLocation::filePath(), versioning);
}

void SQLiteDatabaseV2::_onCreate(const QSqlDatabase &db)
{
    _createDisabledMarks(db);
    _createOfflineSnapshotTables(db);
    // Changes nothing when the table was created just before, as that statement already includes
    // TZ_OFFSET. It acts on a table that was there earlier without the column.
    _ensureOfflineGrowingAreaTimeZoneColumn(db);
    _createTablesAfterSnapshots(db);
}

// The two versions are only logged; every upgrade takes the same steps whatever version it starts
// from. First-generation rows are not copied over, so the drop loses them. DISABLED_MARKS is not
// on the drop list and keeps its rows.
void SQLiteDatabaseV2::_onUpgrade(const QSqlDatabase &db, int oldVersion, int newVersion)
{
    qCInfo(lcDatabase).noquote() << QStringLiteral("_onUpgrade from %1 to %2").arg(oldVersion).arg(newVersion);
    _createDisabledMarks(db);
    _dropLegacyTablesIfExist(db);
    _createOfflineSnapshotTables(db);
    _ensureOfflineGrowingAreaTimeZoneColumn(db);
    _createTablesAfterSnapshots(db);
}

// Does what creation does and also checks the image columns. Since it runs on each database()
// call, every step in it has to be repeatable and must leave existing rows alone.
void SQLiteDatabaseV2::_ensureMinimumSchema(const QSqlDatabase &db)
{
    _createDisabledMarks(db);
    _createOfflineSnapshotTables(db);
    _ensureOfflineGrowingAreaTimeZoneColumn(db);
    _ensureOfflineTaskImageColumns(db);
    _createTablesAfterSnapshots(db);
}

// The indexes come last because CREATE INDEX fails if its table does not exist. They cover tables
// made here and also OFF_SECTIONS and OFF_TASKS, so the snapshot tables have to be created before
// this method is called.
void SQLiteDatabaseV2::_createTablesAfterSnapshots(const QSqlDatabase &db)
{
    _createOfflineProfilesTables(db);
    _createOfflineMeasurementTables(db);
    _createOfflineActionsTable(db);
    _createOfflineUserSessionTables(db);
    _createIndexes(db);
}

// Same definition as in SQLiteDatabase, which shares the file; the two have to be changed
// together.
void SQLiteDatabaseV2::_createDisabledMarks(const QSqlDatabase &db)
{
    SqlRunner::exec(db, QStringLiteral(
        "CREATE TABLE IF NOT EXISTS DISABLED_MARKS (GROWING_AREA_ID TEXT NOT NULL, MARK TEXT NOT NULL, "
        "POSITION INTEGER DEFAULT 0, IS_DISABLED INTEGER DEFAULT 0, PRIMARY KEY (GROWING_AREA_ID, MARK))"));
}

void SQLiteDatabaseV2::_createOfflineSnapshotTables(const QSqlDatabase &db)
{
    // IF NOT EXISTS compares only the name, so a new column added to one of these texts does not
    // reach an existing table; it needs its own check, like TZ_OFFSET. In OFF_TASK_SCHEDULE one
    // deadline with two assignees makes two rows. SQLite treats NULLs in that key as distinct, so
    // it rejects a repeated row only when ASSIGNEE_ID is not NULL.
    execAll(db, {
        QStringLiteral("CREATE TABLE IF NOT EXISTS OFF_GROWING_AREAS (ID TEXT PRIMARY KEY, "
                       "COMPANY_ID TEXT NOT NULL, NAME TEXT NOT NULL, TZ_OFFSET TEXT, UPDATED_AT TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS OFF_SECTIONS (ID TEXT PRIMARY KEY, COMPANY_ID TEXT NOT NULL, "
                       "GROWING_AREA_ID TEXT NOT NULL, NAME TEXT NOT NULL, VARIETY_ID TEXT, "
                       "VARIETY_FULL_NAME TEXT, STAGE_ID TEXT, STAGE_NAME TEXT, UPDATED_AT TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS OFF_TASKS (ID TEXT PRIMARY KEY, COMPANY_ID TEXT NOT NULL, "
                       "DESCRIPTION TEXT, PRIORITY TEXT, INSTRUCTION TEXT, AUTHOR_ID TEXT, CLOSED_AT TEXT, "
                       "TARGET_GROWING_AREA_ID TEXT, TARGET_SECTION_ID TEXT, TARGET_STAGE_ID TEXT, "
                       "UPDATED_AT TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS OFF_TASK_SCHEDULE (TASK_ID TEXT NOT NULL, "
                       "DEADLINE TEXT NOT NULL, ASSIGNEE_ID TEXT, CLOSED_AT TEXT, CLOSED_BY_ID TEXT, "
                       "PRIMARY KEY (TASK_ID, DEADLINE, ASSIGNEE_ID))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS OFF_TASK_IMAGES (TASK_ID TEXT NOT NULL, "
                       "ORIGINAL_URL TEXT NOT NULL, THUMBNAIL_URL TEXT, LOCAL_ORIGINAL_PATH TEXT, "
                       "LOCAL_THUMBNAIL_PATH TEXT, PRIMARY KEY (TASK_ID, ORIGINAL_URL))"),
    });
}

void SQLiteDatabaseV2::_ensureOfflineGrowingAreaTimeZoneColumn(const QSqlDatabase &db)
{
    // SQLite has no IF NOT EXISTS for ADD COLUMN, and adding a column twice fails, so its presence
    // is checked first. The table check has to come before it: a table that does not exist also
    // reports no such column, and the ALTER would then throw. Existing rows get NULL.
    if (_tableExists(db, kOffGrowingAreas) && !_columnExists(db, kOffGrowingAreas, QStringLiteral("TZ_OFFSET")))
        SqlRunner::exec(db, QStringLiteral("ALTER TABLE OFF_GROWING_AREAS ADD COLUMN TZ_OFFSET TEXT"));
}

void SQLiteDatabaseV2::_ensureOfflineTaskImageColumns(const QSqlDatabase &db)
{
    if (!_tableExists(db, kOffTaskImages))
        return;
    // Each column is checked by itself, so a table that has only one of the two is completed.
    if (!_columnExists(db, kOffTaskImages, QStringLiteral("LOCAL_ORIGINAL_PATH")))
        SqlRunner::exec(db, QStringLiteral("ALTER TABLE OFF_TASK_IMAGES ADD COLUMN LOCAL_ORIGINAL_PATH TEXT"));
    if (!_columnExists(db, kOffTaskImages, QStringLiteral("LOCAL_THUMBNAIL_PATH")))
        SqlRunner::exec(db, QStringLiteral("ALTER TABLE OFF_TASK_IMAGES ADD COLUMN LOCAL_THUMBNAIL_PATH TEXT"));
}

void SQLiteDatabaseV2::_createOfflineProfilesTables(const QSqlDatabase &db)
{
    execAll(db, {
        QStringLiteral("CREATE TABLE IF NOT EXISTS OFF_USER_PROFILES (ID TEXT PRIMARY KEY, NAME TEXT, "
                       "AVATAR_URL TEXT, LOCAL_AVATAR_PATH TEXT, UPDATED_AT TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS OFF_COMPANY_PROFILES (ID TEXT PRIMARY KEY, NAME TEXT, "
                       "LOGO_URL TEXT, LOCAL_LOGO_PATH TEXT, UPDATED_AT TEXT)"),
    });
}

void SQLiteDatabaseV2::_createOfflineMeasurementTables(const QSqlDatabase &db)
{
    // A draft that covers three sections is one draft row and three section rows. No foreign key
    // joins them, so deleting a draft does not delete its section rows. A draft inserted without
    // ACTION and IS_DIRTY starts as 'create' and 1.
    execAll(db, {
        QStringLiteral("CREATE TABLE IF NOT EXISTS OFF_MEASUREMENT_DRAFTS (ID TEXT PRIMARY KEY, "
                       "COMPANY_ID TEXT NOT NULL, INDICATOR TEXT NOT NULL, VALUE REAL NOT NULL, "
                       "MEASURED_AT TEXT NOT NULL, CREATED_AT TEXT NOT NULL, ACTION TEXT DEFAULT 'create', "
                       "IS_DIRTY INTEGER DEFAULT 1)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS OFF_MEASUREMENT_SECTIONS (DRAFT_ID TEXT NOT NULL, "
                       "SECTION_ID TEXT NOT NULL, PRIMARY KEY (DRAFT_ID, SECTION_ID))"),
    });
}

void SQLiteDatabaseV2::_createOfflineActionsTable(const QSqlDatabase &db)
{
    // A row inserted without STATUS and ATTEMPTS starts as 'pending' with 0 attempts. UPDATED_AT
    // has no default and may not be NULL, so each insert has to supply it.
    SqlRunner::exec(db, QStringLiteral(
        "CREATE TABLE IF NOT EXISTS OFFLINE_ACTIONS (ID TEXT PRIMARY KEY, COMPANY_ID TEXT NOT NULL, "
        "DOMAIN TEXT NOT NULL, ACTION_TYPE TEXT NOT NULL, ENTITY_ID TEXT, OFFLINE_ID TEXT, "
        "CREATED_AT TEXT NOT NULL, PAYLOAD_JSON TEXT, STATUS TEXT NOT NULL DEFAULT 'pending', "
        "STATUS_CODE INTEGER, ERROR_MESSAGE TEXT, ATTEMPTS INTEGER NOT NULL DEFAULT 0, "
        "UPDATED_AT TEXT NOT NULL)"));
}

void SQLiteDatabaseV2::_createOfflineUserSessionTables(const QSqlDatabase &db)
{
    // USER_ID is the key, so each user has at most one row. ROLES_JSON falls back to an empty JSON
    // array, which spares readers a NULL case.
    SqlRunner::exec(db, QStringLiteral(
        "CREATE TABLE IF NOT EXISTS OFF_USER_SESSION (USER_ID TEXT PRIMARY KEY, EMAIL TEXT NOT NULL, "
        "NAME TEXT, PHONE TEXT, AVATAR TEXT, ROLES_JSON TEXT NOT NULL DEFAULT '[]', "
        "SELECTED_COMPANY_ID TEXT, UPDATED_AT TEXT)"));
}

void SQLiteDatabaseV2::_createIndexes(const QSqlDatabase &db)
{
    // Column order matters, as SQLite uses an index from its left end. idx_actions_pending can
    // find the rows of one company, domain and status and return them already sorted by
    // CREATED_AT; a search by STATUS alone gets no such help from it.
    execAll(db, {
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sections_ga ON OFF_SECTIONS(COMPANY_ID, GROWING_AREA_ID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_tasks_ga ON OFF_TASKS(COMPANY_ID, TARGET_GROWING_AREA_ID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_tasks_section ON OFF_TASKS(COMPANY_ID, TARGET_SECTION_ID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_measure_company ON OFF_MEASUREMENT_DRAFTS(COMPANY_ID, IS_DIRTY)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_measure_sections ON OFF_MEASUREMENT_SECTIONS(SECTION_ID)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_user_session_updated ON OFF_USER_SESSION(UPDATED_AT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_user_profiles_updated ON OFF_USER_PROFILES(UPDATED_AT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_company_profiles_updated ON OFF_COMPANY_PROFILES(UPDATED_AT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_actions_pending ON "
                       "OFFLINE_ACTIONS(COMPANY_ID, DOMAIN, STATUS, CREATED_AT)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_actions_entity ON OFFLINE_ACTIONS(COMPANY_ID, ENTITY_ID)"),
    });
}

void SQLiteDatabaseV2::_dropLegacyTablesIfExist(const QSqlDatabase &db)
{
    // A savepoint, because an upgrade already runs inside the exclusive transaction of the open,
    // where a second BEGIN would fail. If a drop throws, the tables dropped so far come back and
    // the exception goes on to fail the open.
    SqlTransaction transaction(db);
    for (const QString &table : kLegacyTables)
        _dropIfExists(db, table);
    execAll(db, kDropLegacyTriggers);
    transaction.commit();
}

void SQLiteDatabaseV2::_dropIfExists(const QSqlDatabase &db, const QString &table)
{
    // A table name cannot be a bound argument, so it is joined into the statement, and only after
    // this check. The comparison is case-sensitive: "user" throws, although SQLite itself would
    // take it for USER.
    if (!kLegacyTables.contains(table))
        throw DatabaseError(QStringLiteral("not a table of the first-generation schema: ") + table);
    if (_tableExists(db, table))
        SqlRunner::exec(db, QStringLiteral("DROP TABLE IF EXISTS ") + table);
}

// The name is compared as stored, with case, unlike table names in ordinary SQL: "off_task_images"
// is not found when the table is OFF_TASK_IMAGES.
bool SQLiteDatabaseV2::_tableExists(const QSqlDatabase &db, const QString &table)
{
    return !SqlRunner::select(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"),
                              {table})
                .isEmpty();
}

// An unknown table gives no rows and therefore false, the same answer as for an absent column;
// callers that go on to alter the table check _tableExists first. The column name has to match in
// case.
bool SQLiteDatabaseV2::_columnExists(const QSqlDatabase &db, const QString &table, const QString &column)
{
    // The table-valued form of the pragma takes the table name as a bound argument.
    const auto rows = SqlRunner::select(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    for (const QSqlRecord &row : rows) {
        if (row.value(0).toString() == column)
            return true;
    }
    return false;
}
