#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the application's own directories at a fresh temporary directory for as long as
// it lives: the standard paths (in test mode, so they sit under the temporary home) and the
// user-scope QSettings files. The directory is removed and the previous locations come back
// when it goes away. Create one per test (a member reset in init(), or a local).
class TempAppDir {
public:
    TempAppDir();
    ~TempAppDir();

    TempAppDir(const TempAppDir &) = delete;
    TempAppDir &operator=(const TempAppDir &) = delete;

    // The temporary directory (the home of the test).
    QString path() const;
    // The application-support directory (QStandardPaths::AppDataLocation), created.
    QString appDataDir() const;
    // Where user-scope QSettings files go.
    QString settingsDir() const;

private:
    QTemporaryDir _dir;
    QByteArray _previousHome;
    bool _hadHome = false;
    QString _previousSettingsDir;
};
