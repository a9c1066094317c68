#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The one door through which screens reach the key-value boxes (HiveDatabase) and
// sign-out and the avatar view reach what is left of the first-generation database
// (SQLiteDatabase). Every operation passes its arguments on and completes with the
// result or the failure unchanged.
class DataRepository {
public:
    static QCoro::Task<QStringList> getDisabledMarks(QString growingAreaId);
    static QCoro::Task<QList<QVariantMap>> getAllMarksWithPositions(QString growingAreaId);
    static QCoro::Task<> updateMarkPosition(QString growingAreaId, QString mark, int position);
    static QCoro::Task<> setMarkEnabledState(QString growingAreaId, QString mark, bool enabled);
    static QCoro::Task<QMap<QString, double>> getColumnWidths(QString growingAreaId);
    static QCoro::Task<> saveColumnWidth(QString growingAreaId, QString field, double width);
    static QCoro::Task<std::optional<QVariantMap>> getLastSelectedTaskExecutor(QString companyId);
    static QCoro::Task<> saveLastSelectedTaskExecutor(QString companyId, QString executorId, QString email,
                                                      std::optional<QString> name,
                                                      std::optional<QString> avatarUrl);

    static QCoro::Task<> clearAllTables();
    static QCoro::Task<std::optional<QByteArray>> getUserPhoto(QString email);
};
