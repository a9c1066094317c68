#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The first generation of the local schema (version 25), from when growing areas,
// crops, maps, tasks and notes were kept offline. It shares "my_database.db" with the
// current schema (SQLiteDatabaseV2); whichever class opens the file first in a run
// applies its own version handling. Only two operations are still used: emptying the
// old cache tables at sign-out and reading the stored photo of a user.
class SQLiteDatabase {
public:
    static constexpr int schemaVersion = 25;

    // The shared connection, opened on first use; the runtime-table pass runs once
    // per run after the open.
    static QCoro::Task<QSqlDatabase> database();
    static QCoro::Task<> clearAllTables();
    static QCoro::Task<std::optional<QByteArray>> getUserPhoto(QString email);

private:
    static QSqlDatabase initDatabase();
    static void _onCreate(const QSqlDatabase &db);
    static void _onCreateOfflineTables(const QSqlDatabase &db);
    static void createCompanyTables(const QSqlDatabase &db);
    static void _onUpgrade(const QSqlDatabase &db, int oldVersion, int newVersion);
    static void _ensureRuntimeTables(const QSqlDatabase &db);
    static void _ensureLastExecutorCacheTable(const QSqlDatabase &db);
};
