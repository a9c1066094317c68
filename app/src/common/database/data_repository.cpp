/*
 * Forwards both calls to SQLiteDatabase and awaits them, so a failure there is rethrown into the
 * caller's task.
 */
#include "common/database/data_repository.h"

#include "common/database/sqlite_database.h"

QCoro::Task<> DataRepository::clearAllTables()
{
    co_await SQLiteDatabase::clearAllTables();
}

QCoro::Task<std::optional<QByteArray>> DataRepository::getUserPhoto(QString email)
{
    co_return co_await SQLiteDatabase::getUserPhoto(std::move(email));
}
