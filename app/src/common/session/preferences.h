#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

class QSettings;

// A stored value that is not of the type its reader expects, or a store that could not be
// read or written.
class PreferenceError : public std::runtime_error {
public:
    explicit PreferenceError(const QString &message);
};

// The application's one preferences store: a key-value file read and written through
// QSettings. A missing key reads as absent; a value of another type than asked for throws
// PreferenceError, and so does a write the store could not save.
//
// The file is "Zelvane/preferences.ini" in the user's configuration directory (under the
// test-mode directory when QStandardPaths test mode is on); useFile() points the store at
// another file, which is how tests get a store of their own.
class Preferences {
public:
    Preferences() = delete;

    static void useFile(const QString &path);
    static QString filePath();

    static bool contains(const QString &key);
    static std::optional<bool> getBool(const QString &key);
    static std::optional<qint64> getInt(const QString &key);
    static std::optional<QString> getString(const QString &key);
    static std::optional<QStringList> getStringList(const QString &key);

    static void setBool(const QString &key, bool value);
    static void setInt(const QString &key, qint64 value);
    static void setString(const QString &key, const QString &value);
    static void setStringList(const QString &key, const QStringList &value);
    static void remove(const QString &key);

private:
    static QSettings &_store();
    static void _save();
};
