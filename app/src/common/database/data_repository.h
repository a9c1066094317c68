#pragma once

#include "common/database/hive_database.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

// The one door through which screens reach the key-value boxes (HiveDatabase) and
// sign-out and the avatar view reach what is left of the first-generation database
// (SQLiteDatabase). Every operation completes with the result or the failure of the
// operation it stands for, unchanged.
class DataRepository : private HiveDatabase {
public:
    using HiveDatabase::getAllMarksWithPositions;
    using HiveDatabase::getColumnWidths;
    using HiveDatabase::getDisabledMarks;
    using HiveDatabase::getLastSelectedTaskExecutor;
    using HiveDatabase::saveColumnWidth;
    using HiveDatabase::saveLastSelectedTaskExecutor;
    using HiveDatabase::setMarkEnabledState;
    using HiveDatabase::updateMarkPosition;

    static QCoro::Task<> clearAllTables();
    static QCoro::Task<std::optional<QByteArray>> getUserPhoto(QString email);
};
