#pragma once

#include <QList>
#include <QSqlRecord>
#include <QVariantList>

class QSqlDatabase;
class QString;

// Runs one statement on a connection. Values always travel as bound arguments; the
// statement text itself is a constant of the caller (table names included), never
// built from data. A failure throws DatabaseError.
class SqlRunner {
public:
    static void exec(const QSqlDatabase &db, const QString &sql, const QVariantList &args = {});
    // Every row of a query, read to the end so no statement stays open.
    static QList<QSqlRecord> select(const QSqlDatabase &db, const QString &sql,
                                    const QVariantList &args = {});
};
