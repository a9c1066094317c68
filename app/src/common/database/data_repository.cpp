#include "common/database/data_repository.h"

#include "common/database/hive_database.h"
#include "common/database/sqlite_database.h"

QCoro::Task<QStringList> DataRepository::getDisabledMarks(QString growingAreaId)
{
    co_return co_await HiveDatabase::getDisabledMarks(std::move(growingAreaId));
}

QCoro::Task<QList<QVariantMap>> DataRepository::getAllMarksWithPositions(QString growingAreaId)
{
    co_return co_await HiveDatabase::getAllMarksWithPositions(std::move(growingAreaId));
}

QCoro::Task<> DataRepository::updateMarkPosition(QString growingAreaId, QString mark, int position)
{
    co_await HiveDatabase::updateMarkPosition(std::move(growingAreaId), std::move(mark), position);
}

QCoro::Task<> DataRepository::setMarkEnabledState(QString growingAreaId, QString mark, bool enabled)
{
    co_await HiveDatabase::setMarkEnabledState(std::move(growingAreaId), std::move(mark), enabled);
}

QCoro::Task<QMap<QString, double>> DataRepository::getColumnWidths(QString growingAreaId)
{
    co_return co_await HiveDatabase::getColumnWidths(std::move(growingAreaId));
}

QCoro::Task<> DataRepository::saveColumnWidth(QString growingAreaId, QString field, double width)
{
    co_await HiveDatabase::saveColumnWidth(std::move(growingAreaId), std::move(field), width);
}

QCoro::Task<std::optional<QVariantMap>> DataRepository::getLastSelectedTaskExecutor(QString companyId)
{
    co_return co_await HiveDatabase::getLastSelectedTaskExecutor(std::move(companyId));
}

QCoro::Task<> DataRepository::saveLastSelectedTaskExecutor(QString companyId, QString executorId, QString email,
                                                           std::optional<QString> name,
                                                           std::optional<QString> avatarUrl)
{
    co_await HiveDatabase::saveLastSelectedTaskExecutor(std::move(companyId), std::move(executorId), std::move(email),
                                                        std::move(name), std::move(avatarUrl));
}

QCoro::Task<> DataRepository::clearAllTables()
{
    co_await SQLiteDatabase::clearAllTables();
}

QCoro::Task<std::optional<QByteArray>> DataRepository::getUserPhoto(QString email)
{
    co_return co_await SQLiteDatabase::getUserPhoto(std::move(email));
}
