#pragma once

#include <QSqlDatabase>

// One unit of work on a connection: everything between construction and commit() lands
// together or not at all. Leaving the scope without commit() (an exception, an early
// return) rolls the unit back.
//
// Unit is a savepoint, so it also works inside a transaction already running (the
// upgrade steps run inside the exclusive open transaction). Exclusive starts a top-level
// transaction that holds the file's write lock from the first statement on.
class SqlTransaction {
public:
    enum class Mode { Unit, Exclusive };

    explicit SqlTransaction(const QSqlDatabase &db, Mode mode = Mode::Unit);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    void commit();

private:
    void rollback() noexcept;

    QSqlDatabase _db;
    Mode _mode;
    bool _open = true;
};
