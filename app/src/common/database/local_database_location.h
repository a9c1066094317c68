#pragma once

#include <QString>

// Where the application's one SQLite file lives: "my_database.db" in the platform's
// directory for application data (both schema owners use this same path).
class LocalDatabaseLocation {
public:
    static QString filePath();
};
