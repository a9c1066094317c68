/*
 * Prepares, binds and executes one statement, turning a failed prepare or execute into a
 * DatabaseError that starts with the SQL text. exec discards any result; select copies the rows
 * out.
 */
#include "common/database/sql_runner.h"

#include "common/database/database_error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &args)
{
    QSqlQuery query(db);
    // Rows are read once, front to back, so Qt need not cache them.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError(sql + QStringLiteral(": ") + query.lastError().text());
    // Arguments fill the "?" marks by position.
    for (const QVariant &arg : args)
        query.addBindValue(arg);
    if (!query.exec())
        throw DatabaseError(sql + QStringLiteral(": ") + query.lastError().text());
    return query;
}

} // namespace

void SqlRunner::exec(const QSqlDatabase &db, const QString &sql, const QVariantList &args)
{
    run(db, sql, args).finish();
}

QList<QSqlRecord> SqlRunner::select(const QSqlDatabase &db, const QString &sql, const QVariantList &args)
{
    QSqlQuery query = run(db, sql, args);
    QList<QSqlRecord> rows;
    while (query.next())
        rows.append(query.record());
    query.finish();
    return rows;
}
