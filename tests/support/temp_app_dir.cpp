#include "temp_app_dir.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

void setSettingsDir(const QString &dir)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
}

} // namespace

TempAppDir::TempAppDir()
    : _previousHome(qgetenv("HOME"))
    , _hadHome(qEnvironmentVariableIsSet("HOME"))
{
    if (!_dir.isValid())
        qFatal("TempAppDir: could not create a temporary directory: %s", qPrintable(_dir.errorString()));

    // In test mode the standard paths are derived from the home directory, read anew on
    // every call; QSettings caches its user path, so it is set explicitly.
    QStandardPaths::setTestModeEnabled(true);
    _previousSettingsDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    qputenv("HOME", QFile::encodeName(_dir.path()));
    setSettingsDir(settingsDir());
    QDir().mkpath(appDataDir());
}

TempAppDir::~TempAppDir()
{
    if (_hadHome)
        qputenv("HOME", _previousHome);
    else
        qunsetenv("HOME");
    setSettingsDir(_previousSettingsDir);
}

QString TempAppDir::path() const
{
    return _dir.path();
}

QString TempAppDir::appDataDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString TempAppDir::settingsDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}
