/*
 * Loads a JSON file into memory, answers reads from there and rewrites the whole file on each put.
 * open() is the only way to get a box, and it either returns a usable one or throws. Changes reach
 * the file before they reach memory, so the two agree after a failed write.
 */
#include "common/database/key_value_box.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

KeyValueBox::KeyValueBox(QString filePath, QJsonObject entries)
    : _filePath(std::move(filePath))
    , _entries(std::move(entries))
{
}

std::unique_ptr<KeyValueBox> KeyValueBox::open(const QString &directory, const QString &name)
{
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(directory))
        throw KeyValueBoxError(QStringLiteral("cannot create the box directory ") + directory);
    const QString path = QDir(directory).filePath(name + QStringLiteral(".json"));

    QFile file(path);
    // Nothing is created on disk here; the file first appears with the first put().
    if (!file.exists())
        return std::unique_ptr<KeyValueBox>(new KeyValueBox(path, {}));
    if (!file.open(QIODevice::ReadOnly))
        throw KeyValueBoxError(QStringLiteral("cannot read the box ") + path + QStringLiteral(": ") + file.errorString());

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // An empty or damaged file is refused rather than treated as an empty box, which the next
    // put() would write over it.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw KeyValueBoxError(QStringLiteral("the box ") + path + QStringLiteral(" is not a JSON object"));
    return std::unique_ptr<KeyValueBox>(new KeyValueBox(path, document.object()));
}

std::optional<QJsonObject> KeyValueBox::get(const QString &key) const
{
    const auto it = _entries.constFind(key);
    // A value that is not an object counts as absent.
    if (it == _entries.constEnd() || !it->isObject())
        return std::nullopt;
    return it->toObject();
}

void KeyValueBox::put(const QString &key, const QJsonObject &value)
{
    // Works on a copy so that a throw below leaves _entries untouched.
    QJsonObject updated = _entries;
    updated.insert(key, value);

    QSaveFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw KeyValueBoxError(QStringLiteral("cannot write the box ") + _filePath + QStringLiteral(": ")
                               + file.errorString());
    // The result needs no check here: QSaveFile remembers a write error and makes commit() return
    // false.
    file.write(QJsonDocument(updated).toJson(QJsonDocument::Compact));
    if (!file.commit())
        throw KeyValueBoxError(QStringLiteral("cannot write the box ") + _filePath + QStringLiteral(": ")
                               + file.errorString());
    _entries = std::move(updated);
}
