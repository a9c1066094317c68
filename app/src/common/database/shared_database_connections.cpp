/*
 * Keeps a process-wide registry that maps a normalised file path to a named Qt connection and the
 * passes already run on it. open() either hands back the registered connection or creates one,
 * runs the version handling and registers it last. The pass methods read and write the same entry,
 * and closeAll() empties the registry.
 */
#include "common/database/shared_database_connections.h"

#include "common/database/database_error.h"
#include "common/database/sql_runner.h"
#include "common/database/sql_transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>

namespace {

// passesDone lives as long as the registry entry, so after closeAll() and a new open each pass
// counts as not done again.
struct OpenConnection {
    QString name;
    QSet<QString> passesDone;
};

QHash<QString, OpenConnection> &connections()
{
    static QHash<QString, OpenConnection> byPath;
    return byPath;
}

// Makes different spellings of a path share one key: "/data/tmp/../a.db" and "/data/a.db" both
// give "/data/a.db".
QString canonicalKey(const QString &filePath)
{
    return QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
}

// SQLite reports 0 for a file whose user version was never set, which is why applyVersioning takes
// 0 as a new file.
int storedVersion(const QSqlDatabase &db)
{
    const auto rows = SqlRunner::select(db, QStringLiteral("PRAGMA user_version"));
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

// With an opener at version 25, a stored 0 calls onCreate, a stored 18 calls onUpgrade(db, 18,
// 25), and a stored 30 calls neither but is still rewritten to 25.
void applyVersioning(const QSqlDatabase &db, const SchemaVersioning &versioning)
{
    // The version is read under the exclusive lock, so no other process can change the schema
    // between the read and the step chosen from it. The user version is rolled back with the
    // tables.
    SqlTransaction transaction(db, SqlTransaction::Mode::Exclusive);
    const int stored = storedVersion(db);
    if (stored == 0) {
        if (versioning.onCreate)
            versioning.onCreate(db);
    } else if (stored < versioning.version) {
        if (versioning.onUpgrade)
            versioning.onUpgrade(db, stored, versioning.version);
    }
    if (stored != versioning.version) {
        // The pragma takes no bound argument; the number is the schema owner's constant.
        SqlRunner::exec(db, QStringLiteral("PRAGMA user_version = %1").arg(versioning.version));
    }
    transaction.commit();
}

// Qt wants no live handle on a connection when it is removed, hence the inner scope that destroys
// db first. Callers must have dropped their own handles too.
void forget(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

QSqlDatabase SharedDatabaseConnections::open(const QString &filePath, const SchemaVersioning &versioning)
{
    const QString key = canonicalKey(filePath);
    if (auto it = connections().constFind(key); it != connections().constEnd())
        return QSqlDatabase::database(it->name, false);

    QDir().mkpath(QFileInfo(key).absolutePath());
    const QString name = QStringLiteral("zelvane:") + key;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(key);
        if (!db.open()) {
            // The error text has to be read before the handle is reset, and the handle reset
            // before forget() removes the connection.
            const QString message = db.lastError().text();
            db = QSqlDatabase();
            forget(name);
            throw DatabaseError(QStringLiteral("cannot open ") + key + QStringLiteral(": ") + message);
        }
        try {
            applyVersioning(db, versioning);
        } catch (...) {
            db = QSqlDatabase();
            forget(name);
            throw;
        }
    }
    connections().insert(key, OpenConnection{name, {}});
    return QSqlDatabase::database(name, false);
}

bool SharedDatabaseConnections::isOpen(const QString &filePath)
{
    return connections().contains(canonicalKey(filePath));
}

bool SharedDatabaseConnections::passDone(const QString &filePath, const QString &pass)
{
    auto it = connections().constFind(canonicalKey(filePath));
    return it != connections().constEnd() && it->passesDone.contains(pass);
}

void SharedDatabaseConnections::markPassDone(const QString &filePath, const QString &pass)
{
    auto it = connections().find(canonicalKey(filePath));
    if (it != connections().end())
        it->passesDone.insert(pass);
}

void SharedDatabaseConnections::closeAll()
{
    // The entries are copied out first, because the registry is emptied before the connections are
    // closed.
    const auto open = connections().values();
    connections().clear();
    for (const OpenConnection &connection : open)
        forget(connection.name);
}
