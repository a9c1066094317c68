#pragma once

#include <QCoroTask>
#include <QSqlDatabase>
#include <QString>

// The current local schema (version 31) of "my_database.db": snapshot tables of tasks
// (the only ones written today) and of the other offline records, so that the file
// always holds the full schema. Upgrading an older file drops the first-generation
// tables (SQLiteDatabase), except its marks and last-assignee tables.
class SQLiteDatabaseV2 {
public:
    static constexpr int schemaVersion = 31;

    static SQLiteDatabaseV2 &instance();

    // The shared connection, opened on first use; every access, the first included,
    // then makes sure the full schema is there.
    QCoro::Task<QSqlDatabase> database();

private:
    SQLiteDatabaseV2() = default;

    static QSqlDatabase _init();
    static void _onCreate(const QSqlDatabase &db);
    static void _onUpgrade(const QSqlDatabase &db, int oldVersion, int newVersion);
    static void _ensureMinimumSchema(const QSqlDatabase &db);

    static void _createDisabledMarks(const QSqlDatabase &db);
    static void _createOfflineSnapshotTables(const QSqlDatabase &db);
    static void _ensureOfflineGrowingAreaTimeZoneColumn(const QSqlDatabase &db);
    static void _ensureOfflineTaskImageColumns(const QSqlDatabase &db);
    static void _createOfflineProfilesTables(const QSqlDatabase &db);
    static void _createOfflineMeasurementTables(const QSqlDatabase &db);
    static void _createOfflineActionsTable(const QSqlDatabase &db);
    static void _createOfflineUserSessionTables(const QSqlDatabase &db);
    static void _createIndexes(const QSqlDatabase &db);
    // Profiles, measurement drafts, the action queue, the user session and the indexes:
    // the part that creation, upgrade and the minimum schema share.
    static void _createTablesAfterSnapshots(const QSqlDatabase &db);
    static void _dropLegacyTablesIfExist(const QSqlDatabase &db);
    static void _dropIfExists(const QSqlDatabase &db, const QString &table);
    static bool _tableExists(const QSqlDatabase &db, const QString &table);
    static bool _columnExists(const QSqlDatabase &db, const QString &table, const QString &column);
};
