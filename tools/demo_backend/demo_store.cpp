/*
 * Keeps the demo backend's data in one SQLite file: JSON records, login codes, tokens and media.
 * The constructor locks the directory, then either checks an existing file or creates the tables,
 * so the other methods can rely on the schema. Every read and write after that goes through
 * Statement, which turns SQL errors into exceptions. Records are addressed by kind and id, grouped
 * by parent, and listed in the order they were first stored. begin, commit and rollback share a
 * depth counter, so that steps can nest inside one database transaction.
 */
#include "demo_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

// Written into the file as user_version. Raise it with any change to the tables: a file with
// another number is refused, not converted.
constexpr int schemaVersion = 1;
// Used for taking the lock and for ignoring it in holdsOtherEntries, so both must mean the same
// file.
const QString lockName = QStringLiteral("demo.lock");

// The seq column gives records and codes their order. UNIQUE(kind, id) is also what the ON
// CONFLICT clause in put() relies on; without it that statement would fail.
const char *const schemaStatements[] = {
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE records(seq INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, id TEXT NOT NULL, "
    "parent TEXT NOT NULL DEFAULT '', body TEXT NOT NULL, UNIQUE(kind, id))",
    "CREATE INDEX records_by_parent ON records(kind, parent)",
    "CREATE TABLE codes(seq INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT NOT NULL, purpose TEXT NOT NULL, "
    "code_hash BLOB NOT NULL, expires_at INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE tokens(token_hash BLOB PRIMARY KEY, kind TEXT NOT NULL, user_id TEXT NOT NULL, "
    "expires_at INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE media(id TEXT PRIMARY KEY, content_type TEXT NOT NULL, bytes BLOB NOT NULL)",
};

// Must name the same tables as the statements above, since checkSchema looks for each of them in
// an existing file.
const char *const tableNames[] = {"meta", "records", "codes", "tokens", "media"};

QString resetHint()
{
    return QStringLiteral("Start it with --reset (or run `make demo-reset`) to seed a fresh one.");
}

// A prepared query that throws on failure. run() returns a reference to the query inside, so the
// Statement must outlive the reading of its rows. That is why the readers keep it in a named
// variable, while pure writes use a temporary.
class Statement {
public:
    Statement(const QSqlDatabase &db, const QString &text)
        : _query(db)
    {
        if (!_query.prepare(text))
            throw std::runtime_error("SQL prepare failed: " + _query.lastError().text().toStdString());
    }

    // Values fill the question marks in the order of the calls.
    Statement &bind(const QVariant &value)
    {
        _query.addBindValue(value);
        return *this;
    }

    QSqlQuery &run()
    {
        if (!_query.exec())
            throw std::runtime_error("SQL failed: " + _query.lastError().text().toStdString());
        return _query;
    }

private:
    QSqlQuery _query;
};

// Text that is not a JSON object gives an empty object, not an error.
QJsonObject parsed(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString written(const QJsonObject &body)
{
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Expects the body as the first selected column and a query whose rows have not been read yet.
QList<QJsonObject> bodies(QSqlQuery &query)
{
    QList<QJsonObject> list;
    while (query.next())
        list.append(parsed(query.value(0).toString()));
    return list;
}

// Tells a new directory from one that has lost its data file. Hidden entries count too; the lock
// file does not, because the constructor has just created it.
bool holdsOtherEntries(const QDir &directory)
{
    const QStringList entries = directory.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry != lockName)
            return true;
    }
    return false;
}

} // namespace

// The order matters: the lock comes before anything is deleted or opened, so a second backend
// cannot disturb the files of a running one. The random connection name keeps several stores in
// one process apart, as Qt registers connections by name.
DemoStore::DemoStore(const QString &directory, OpenMode mode)
    : _connectionName(QStringLiteral("demo-store-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QDir dir(directory);
    if (!dir.exists() && !QDir().mkpath(directory))
        throw DemoStoreError(QStringLiteral("Cannot create the data directory %1.").arg(directory).toStdString());
    _filePath = dir.filePath(fileName());

    _lock = std::make_unique<QLockFile>(dir.filePath(lockName));
    // Zero turns off judging a lock by its age, which by default makes it stale after thirty
    // seconds. A backend that runs for hours keeps its directory.
    _lock->setStaleLockTime(0);
    // Does not wait: a directory in use is reported at once.
    if (!_lock->tryLock(0))
        throw DemoStoreError(
            QStringLiteral("Another demo backend is using the data directory %1.").arg(directory).toStdString());

    if (mode == OpenMode::startAfresh) {
        // The side files must go with the data file, or SQLite could try to apply an old journal
        // to the new database.
        for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QFile file(_filePath + suffix);
            if (file.exists() && !file.remove())
                throw DemoStoreError(QStringLiteral("Cannot remove %1: %2.").arg(file.fileName(), file.errorString()).toStdString());
        }
    }

    // Has to be read before open(), because SQLite creates a missing file and the difference would
    // be lost.
    const bool exists = QFileInfo::exists(_filePath);
    // An empty directory gets a new store. One with other files but no data file is refused, so
    // lost data is not quietly replaced by a fresh seed.
    if (!exists && mode == OpenMode::keepExisting && holdsOtherEntries(dir))
        throw DemoStoreError(QStringLiteral("The data directory %1 has no data file (%2) but holds other files, so "
                                            "its data went missing. Nothing was changed. %3")
                                 .arg(directory, fileName(), resetHint())
                                 .toStdString());

    _db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _connectionName);
    _db.setDatabaseName(_filePath);
    if (!_db.open())
        throw DemoStoreError(QStringLiteral("Cannot open %1: %2").arg(_filePath, _db.lastError().text()).toStdString());

    if (exists)
        checkSchema();
    else
        createSchema();
}

DemoStore::~DemoStore()
{
    _db.close();
    // removeDatabase expects that no handle to the connection is left, so the member is emptied
    // first. The lock is a member and is released after this body, when the file is already
    // closed.
    _db = QSqlDatabase();
    QSqlDatabase::removeDatabase(_connectionName);
}

void DemoStore::createSchema()
{
    // Tables and version number are written in one transaction, so a failure halfway leaves no
    // file that has the version but lacks tables.
    transaction([this] {
        for (const char *statement : schemaStatements)
            Statement(_db, QString::fromLatin1(statement)).run();
        // The version is a number of this code, not an outside value.
        Statement(_db, QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion)).run();
    });
}

// Only reads, and throws at the first thing that does not fit, so a refused file stays as it was.
void DemoStore::checkSchema() const
{
    const auto unusable = [this](const QString &why) {
        return DemoStoreError(QStringLiteral("%1 is not a demo backend data file of this version (%2). Nothing was "
                                             "changed. %3")
                                  .arg(_filePath, why, resetHint())
                                  .toStdString());
    };
    QSqlQuery version(_db);
    // SQLite reads the file on first use and not on opening, so a file that is no database fails
    // here. A database that never set a version reports 0 and is refused by the comparison below.
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next())
        throw unusable(version.lastError().text());
    if (version.value(0).toInt() != schemaVersion)
        throw unusable(QStringLiteral("schema version %1, expected %2").arg(version.value(0).toInt()).arg(schemaVersion));
    // Checks that the tables exist, not their columns; changed columns are noticed only through
    // the version number.
    for (const char *table : tableNames) {
        QSqlQuery query(_db);
        query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
        query.addBindValue(QString::fromLatin1(table));
        if (!query.exec() || !query.next())
            throw unusable(QStringLiteral("the table %1 is missing").arg(QString::fromLatin1(table)));
    }
    QSqlQuery check(_db);
    // quick_check answers with the single row "ok" for a sound file and with a description of the
    // damage otherwise. The error shown is the SQL error if there was one, else that description.
    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()
        || check.value(0).toString() != QLatin1String("ok"))
        throw unusable(check.lastError().isValid() ? check.lastError().text() : check.value(0).toString());
}

// Only the step from 0 to 1 starts a database transaction; a nested call just raises the depth. If
// the start fails, the depth returns to 0, so the next attempt begins anew.
void DemoStore::begin()
{
    if (_transactionDepth++ == 0 && !_db.transaction()) {
        _transactionDepth = 0;
        throw std::runtime_error("BEGIN failed: " + _db.lastError().text().toStdString());
    }
}

// Each call must match one begin(). With two levels open, the inner call goes from 2 to 1 and
// writes nothing; the outer one goes from 1 to 0 and commits.
void DemoStore::commit()
{
    if (--_transactionDepth == 0 && !_db.commit()) {
        // Copied before the rollback, which may replace the connection's last error.
        const QString error = _db.lastError().text();
        _db.rollback();
        throw std::runtime_error("COMMIT failed: " + error.toStdString());
    }
}

// An inner call only lowers the depth and undoes nothing by itself. An error therefore has to
// travel on to the outermost level, whose rollback discards the work of all of them.
void DemoStore::rollback()
{
    // An inner step that fails takes the whole outer transaction with it.
    if (--_transactionDepth == 0)
        _db.rollback();
}

// A missing key gives a null string, while a stored empty value gives an empty one.
QString DemoStore::meta(const QString &key) const
{
    Statement queryStatement(_db, QStringLiteral("SELECT value FROM meta WHERE key = ?"));
    QSqlQuery &query = queryStatement.bind(key).run();
    return query.next() ? query.value(0).toString() : QString();
}

// Adds the key or replaces its value. The column is NOT NULL, so a null string throws, while an
// empty one is accepted.
void DemoStore::setMeta(const QString &key, const QString &value)
{
    Statement(_db, QStringLiteral("INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value"))
        .bind(key)
        .bind(value)
        .run();
}

// No value means there is no such record, which differs from a record with an empty body.
std::optional<QJsonObject> DemoStore::record(const QString &kind, const QString &id) const
{
    Statement queryStatement(_db, QStringLiteral("SELECT body FROM records WHERE kind = ? AND id = ?"));
    QSqlQuery &query = queryStatement.bind(kind).bind(id).run();
    if (!query.next())
        return std::nullopt;
    return parsed(query.value(0).toString());
}

// Ordered by first insertion; replacing a record does not move it.
QList<QJsonObject> DemoStore::records(const QString &kind) const
{
    Statement statement(_db, QStringLiteral("SELECT body FROM records WHERE kind = ? ORDER BY seq"));
    return bodies(statement.bind(kind).run());
}

// Direct children only. An empty parent finds the records stored without one; a null string binds
// as NULL, which equals nothing in SQL, and finds none.
QList<QJsonObject> DemoStore::children(const QString &kind, const QString &parent) const
{
    Statement statement(_db, QStringLiteral("SELECT body FROM records WHERE kind = ? AND parent = ? ORDER BY seq"));
    return bodies(statement.bind(kind).bind(parent).run());
}

// No value means the record is missing; an empty string means it has no parent.
std::optional<QString> DemoStore::parentOf(const QString &kind, const QString &id) const
{
    Statement queryStatement(_db, QStringLiteral("SELECT parent FROM records WHERE kind = ? AND id = ?"));
    QSqlQuery &query = queryStatement.bind(kind).bind(id).run();
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

// Inserts the record or replaces its parent and whole body; fields are not merged, so a caller
// changing one field must pass the others too. A replaced record keeps its seq and with it its
// place in the lists.
void DemoStore::put(const QString &kind, const QString &id, const QString &parent, const QJsonObject &body)
{
    Statement(_db, QStringLiteral("INSERT INTO records(kind, id, parent, body) VALUES(?, ?, ?, ?) "
                                  "ON CONFLICT(kind, id) DO UPDATE SET parent = excluded.parent, body = excluded.body"))
        .bind(kind)
        .bind(id)
        .bind(parent.isNull() ? QStringLiteral("") : parent) // a null text would bind as NULL
        .bind(written(body))
        .run();
}

// Deletes this one record; others that name it as their parent stay. False means there was nothing
// to delete.
bool DemoStore::remove(const QString &kind, const QString &id)
{
    Statement queryStatement(_db, QStringLiteral("DELETE FROM records WHERE kind = ? AND id = ?"));
    QSqlQuery &query = queryStatement.bind(kind).bind(id).run();
    return query.numRowsAffected() > 0;
}

// Adds a row each time and leaves earlier codes in place; useCode looks only at the newest one.
void DemoStore::addCode(const QString &email, const QString &purpose, const QByteArray &codeHash, qint64 expiresAtMs)
{
    Statement(_db, QStringLiteral("INSERT INTO codes(email, purpose, code_hash, expires_at) VALUES(?, ?, ?, ?)"))
        .bind(email)
        .bind(purpose)
        .bind(codeHash)
        .bind(expiresAtMs)
        .run();
}

bool DemoStore::useCode(const QString &email, const QString &purpose, const QByteArray &codeHash, qint64 nowMs)
{
    // Only the newest code of the address counts: asking for a new code retires the old one.
    Statement newestStatement(_db, QStringLiteral("SELECT seq, code_hash, expires_at, used FROM codes "
                                                      "WHERE email = ? AND purpose = ? ORDER BY seq DESC LIMIT 1"));
    QSqlQuery &newest = newestStatement.bind(email).bind(purpose).run();
    if (!newest.next())
        return false;
    const qint64 seq = newest.value(0).toLongLong();
    // The code must match, be unexpired and be unused. One that expires exactly at nowMs is
    // already too late.
    if (newest.value(1).toByteArray() != codeHash || newest.value(2).toLongLong() <= nowMs || newest.value(3).toInt() != 0)
        return false;
    // Asks for used = 0 again so that checking and spending are one step: the call that changes
    // the row succeeds, and any other changes none and returns false.
    Statement spentStatement(_db, QStringLiteral("UPDATE codes SET used = 1 WHERE seq = ? AND used = 0"));
    QSqlQuery &spent = spentStatement.bind(seq).run();
    return spent.numRowsAffected() == 1;
}

// The hash is the primary key and there is no conflict clause, so adding the same token twice
// throws.
void DemoStore::addToken(const QByteArray &tokenHash, const QString &kind, const QString &userId, qint64 expiresAtMs)
{
    Statement(_db, QStringLiteral("INSERT INTO tokens(token_hash, kind, user_id, expires_at) VALUES(?, ?, ?, ?)"))
        .bind(tokenHash)
        .bind(kind)
        .bind(userId)
        .bind(expiresAtMs)
        .run();
}

// Also returns tokens that are expired or used; the caller has to look at those two fields.
std::optional<DemoStore::Token> DemoStore::token(const QByteArray &tokenHash) const
{
    Statement queryStatement(_db, QStringLiteral("SELECT kind, user_id, expires_at, used FROM tokens WHERE token_hash = ?"));
    QSqlQuery &query = queryStatement.bind(tokenHash).run();
    if (!query.next())
        return std::nullopt;
    return Token{query.value(0).toString(), query.value(1).toString(), query.value(2).toLongLong(),
                 query.value(3).toInt() != 0};
}

// True only for the call that marks the token used. An unknown or spent token changes no row and
// gives false. Expiry is not looked at here.
bool DemoStore::spendToken(const QByteArray &tokenHash)
{
    Statement queryStatement(_db, QStringLiteral("UPDATE tokens SET used = 1 WHERE token_hash = ? AND used = 0"));
    QSqlQuery &query = queryStatement.bind(tokenHash).run();
    return query.numRowsAffected() == 1;
}

// Adds the item or replaces its type and bytes under the same id.
void DemoStore::putMedia(const QString &id, const QByteArray &contentType, const QByteArray &bytes)
{
    Statement(_db, QStringLiteral("INSERT INTO media(id, content_type, bytes) VALUES(?, ?, ?) "
                                  "ON CONFLICT(id) DO UPDATE SET content_type = excluded.content_type, bytes = excluded.bytes"))
        .bind(id)
        .bind(QString::fromLatin1(contentType))
        .bind(bytes)
        .run();
}

// Returns the content type first and the bytes second, or no value for an unknown id. All the
// bytes are read into memory, even if the caller only asks whether the item exists.
std::optional<std::pair<QByteArray, QByteArray>> DemoStore::media(const QString &id) const
{
    Statement queryStatement(_db, QStringLiteral("SELECT content_type, bytes FROM media WHERE id = ?"));
    QSqlQuery &query = queryStatement.bind(id).run();
    if (!query.next())
        return std::nullopt;
    return std::pair(query.value(0).toString().toLatin1(), query.value(1).toByteArray());
}
