/*
 * Reads and writes typed preferences through one QSettings object that is opened on first use.
 * Readers fetch a QVariant, return nothing for a missing key and throw when the type does not fit;
 * writers change the value and then call _save(), which forces it to the file and checks the
 * outcome. useFile() closes the open store, so the next access opens the newly chosen file.
 */
#include "common/session/preferences.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

std::unique_ptr<QSettings> &settings()
{
    static std::unique_ptr<QSettings> store;
    return store;
}

QString &chosenFile()
{
    static QString path;
    return path;
}

QString defaultFile()
{
    // GenericConfigLocation does not add the application's name, so the path does not change with
    // it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Zelvane/preferences.ini");
}

PreferenceError typeError(const QString &key, const char *expected)
{
    // Returns the error instead of throwing it, so the callers' own throw ends the reader. The
    // expected text brings its article: Preference "x" is not a bool.
    return PreferenceError(QStringLiteral("Preference \"%1\" is not %2").arg(key, QLatin1String(expected)));
}

} // namespace

PreferenceError::PreferenceError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

void Preferences::useFile(const QString &path)
{
    // Without the reset an open store would go on serving the old file. Destroying a QSettings
    // also writes out its pending changes.
    settings().reset();
    chosenFile() = path;
}

QString Preferences::filePath()
{
    // An empty path means the default file, so useFile() with an empty text returns to it.
    return chosenFile().isEmpty() ? defaultFile() : chosenFile();
}

QSettings &Preferences::_store()
{
    auto &store = settings();
    if (!store) {
        const QString path = filePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        store = std::make_unique<QSettings>(path, QSettings::IniFormat);
        if (store->status() != QSettings::NoError)
            throw PreferenceError(QStringLiteral("The preferences file cannot be read: ") + path);
    }
    return *store;
}

void Preferences::_save()
{
    QSettings &store = _store();
    // setValue() and remove() only change what QSettings holds in memory; sync() writes the file,
    // and only after it does status() tell whether that worked.
    store.sync();
    if (store.status() != QSettings::NoError)
        throw PreferenceError(QStringLiteral("The preferences file cannot be written: ") + store.fileName());
}

bool Preferences::contains(const QString &key)
{
    return _store().contains(key);
}

std::optional<bool> Preferences::getBool(const QString &key)
{
    const QVariant value = _store().value(key);
    if (!value.isValid())
        return std::nullopt;
    // A value set through the open store can still be a real bool, while one read from the file is
    // text, so both forms are accepted. Other texts, such as "1" or "True", end in the throw.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The file keeps every value as text.
    if (value.typeId() == QMetaType::QString) {
        if (value.toString() == QLatin1String("true"))
            return true;
        if (value.toString() == QLatin1String("false"))
            return false;
    }
    throw typeError(key, "a bool");
}

std::optional<qint64> Preferences::getInt(const QString &key)
{
    const QVariant value = _store().value(key);
    if (!value.isValid())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value.toLongLong();
    case QMetaType::QString: {
        bool ok = false;
        // The whole text must be a number that fits 64 bits: "12" gives 12, while "12.5" or an
        // empty text clears ok and leads to the throw.
        const qint64 number = value.toString().toLongLong(&ok);
        if (ok)
            return number;
        break;
    }
    default:
        break;
    }
    throw typeError(key, "an integer");
}

std::optional<QString> Preferences::getString(const QString &key)
{
    const QVariant value = _store().value(key);
    if (!value.isValid())
        return std::nullopt;
    // An unquoted comma in an INI value makes QSettings read a list, so a hand-written a,b throws
    // here.
    if (value.typeId() != QMetaType::QString)
        throw typeError(key, "a text");
    return value.toString();
}

std::optional<QStringList> Preferences::getStringList(const QString &key)
{
    const QVariant value = _store().value(key);
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() == QMetaType::QString) // a list of one entry reads back as its text
        return QStringList{value.toString()};
    throw typeError(key, "a list of texts");
}

void Preferences::setBool(const QString &key, bool value)
{
    _store().setValue(key, value);
    _save();
}

void Preferences::setInt(const QString &key, qint64 value)
{
    _store().setValue(key, value);
    _save();
}

void Preferences::setString(const QString &key, const QString &value)
{
    _store().setValue(key, value);
    _save();
}

void Preferences::setStringList(const QString &key, const QStringList &value)
{
    _store().setValue(key, value);
    _save();
}

void Preferences::remove(const QString &key)
{
    // QSettings also removes the keys below this one: removing "a" takes "a/b" with it.
    _store().remove(key);
    _save();
}
