/*
 * Lets storage tests reset the application's database and work on its file directly. The free
 * functions close the shared connections, with or without deleting the file, and DatabaseFile
 * opens a separate SQLite connection for as long as it lives. Its queries build on each other and
 * all end in run, where a failing statement aborts the test program, so callers need no error
 * checks.
 */
#pragma once

#include "common/database/local_database_location.h"
#include "common/database/shared_database_connections.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

// Starts a new run of the application against the database file: the shared
// connection (and its once-per-run passes) is forgotten; the file stays.
inline void startNewRun()
{
    SharedDatabaseConnections::closeAll();
}

inline void removeDatabaseFile()
{
    // Closed first: an open connection could go on using the deleted file or, on Windows, prevent
    // the deletion.
    SharedDatabaseConnections::closeAll();
    QFile::remove(LocalDatabaseLocation::filePath());
}

// A second, independent connection to the database file, to build fixtures and to look
// at what the application wrote.
class DatabaseFile {
public:
    // The counter gives each instance its own connection name, since addDatabase replaces a
    // connection whose name is already in use.
    DatabaseFile()
        : _name(QStringLiteral("test-inspector-%1").arg(++_instances))
    {
        // SQLite creates a missing file but not its directory.
        QDir().mkpath(QFileInfo(LocalDatabaseLocation::filePath()).absolutePath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _name);
        db.setDatabaseName(LocalDatabaseLocation::filePath());
        if (!db.open())
            qFatal("cannot open the database file for inspection");
    }
    ~DatabaseFile()
    {
        {
            // The inner block ends the life of db before removeDatabase, which requires that no
            // QSqlDatabase object still uses the connection.
            QSqlDatabase db = QSqlDatabase::database(_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(_name);
    }

    void exec(const QString &sql, const QVariantList &args = {}) const { run(sql, args); }

    QList<QVariantList> rows(const QString &sql, const QVariantList &args = {}) const
    {
        QSqlQuery query = run(sql, args);
        QList<QVariantList> result;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            result.append(row);
        }
        return result;
    }

    QVariant value(const QString &sql, const QVariantList &args = {}) const
    {
        const auto all = rows(sql, args);
        // No row gives an invalid QVariant, which the integer helpers turn into 0.
        return all.isEmpty() ? QVariant() : all.first().value(0);
    }

    int userVersion() const { return value(QStringLiteral("PRAGMA user_version")).toInt(); }
    void setUserVersion(int version) const { exec(QStringLiteral("PRAGMA user_version = %1").arg(version)); }

    QSet<QString> names(const QString &type) const
    {
        QSet<QString> found;
        const auto all = rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%'"),
                              {type});
        for (const QVariantList &row : all)
            found.insert(row.value(0).toString());
        return found;
    }
    QSet<QString> tables() const { return names(QStringLiteral("table")); }

    QStringList columns(const QString &table) const
    {
        QStringList found;
        for (const QVariantList &row : rows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
            found.append(row.value(0).toString());
        return found;
    }

    int count(const QString &table) const
    {
        // A table name cannot be bound either, so it is joined in as it stands.
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

private:
    QSqlQuery run(const QString &sql, const QVariantList &args) const
    {
        QSqlQuery query(QSqlDatabase::database(_name, false));
        query.prepare(sql);
        // Bound by position, so args must follow the order of the question marks.
        for (const QVariant &arg : args)
            query.addBindValue(arg);
        if (!query.exec())
            qFatal("fixture statement failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return query;
    }

    inline static int _instances = 0;
    const QString _name;
};
