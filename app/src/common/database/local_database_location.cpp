/*
 * Joins the file name to the application-data directory, which it does not create.
 */
#include "common/database/local_database_location.h"

#include <QDir>
#include <QStandardPaths>

QString LocalDatabaseLocation::filePath()
{
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(directory).filePath(QStringLiteral("my_database.db"));
}
