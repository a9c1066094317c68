/*
 * Wraps BEGIN/COMMIT or a savepoint in a scope object whose destructor rolls back whatever was not
 * committed.
 */
#include "common/database/sql_transaction.h"

#include "common/database/database_log.h"
#include "common/database/sql_runner.h"

namespace {

// Nested units can share this name, as SQLite picks the innermost match.
const QString kSavepoint = QStringLiteral("SAVEPOINT zelvane_unit");
const QString kRelease = QStringLiteral("RELEASE zelvane_unit");
const QString kRollbackTo = QStringLiteral("ROLLBACK TO zelvane_unit");

} // namespace

SqlTransaction::SqlTransaction(const QSqlDatabase &db, Mode mode)
    : _db(db)
    , _mode(mode)
{
    SqlRunner::exec(_db, _mode == Mode::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : kSavepoint);
}

SqlTransaction::~SqlTransaction()
{
    if (_open)
        rollback();
}

void SqlTransaction::commit()
{
    SqlRunner::exec(_db, _mode == Mode::Exclusive ? QStringLiteral("COMMIT") : kRelease);
    // Reached only if the statement succeeded; after a failed commit the destructor still rolls
    // back.
    _open = false;
}

void SqlTransaction::rollback() noexcept
{
    _open = false;
    try {
        if (_mode == Mode::Exclusive) {
            SqlRunner::exec(_db, QStringLiteral("ROLLBACK"));
        } else {
            // ROLLBACK TO undoes the work but keeps the savepoint on the stack; RELEASE removes
            // it.
            SqlRunner::exec(_db, kRollbackTo);
            SqlRunner::exec(_db, kRelease);
        }
    } catch (const std::exception &error) {
        qCWarning(lcDatabase) << "[Database] rollback failed:" << error.what();
    }
}
