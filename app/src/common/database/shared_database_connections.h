#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// How one schema owner sets a database file up: its schema version (SQLite's user
// version), the creation step for a new file and the upgrade step for an older one.
struct SchemaVersioning {
    int version = 0;
    std::function<void(const QSqlDatabase &)> onCreate;
    std::function<void(const QSqlDatabase &, int oldVersion, int newVersion)> onUpgrade;
};

// At most one connection per database file in the process, shared by every class that
// opens the file, whatever schema version it asks for.
//
// The first open of a path creates the connection and runs the opener's version
// handling in one exclusive transaction: a stored version 0 runs the creation step, a
// lower one the upgrade step, a higher one nothing; the stored version is then set to
// the opener's, downwards too. If any of it fails, the transaction is rolled back, the
// connection closed and forgotten, and the open throws DatabaseError; the next open
// starts afresh. Later opens return the same connection and run no version handling.
// All of this runs synchronously on the calling (UI) thread, so two opens can never
// interleave.
class SharedDatabaseConnections {
public:
    static QSqlDatabase open(const QString &filePath, const SchemaVersioning &versioning);
    static bool isOpen(const QString &filePath);

    // A pass that runs once per connection (that is, once per run of the application,
    // as the connection stays open until the process ends).
    static bool passDone(const QString &filePath, const QString &pass);
    static void markPassDone(const QString &filePath, const QString &pass);

    // Closes every connection; for the end of the process (and tests that start a
    // new run in the same process).
    static void closeAll();
};
