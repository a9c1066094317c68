#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

// A box that cannot be read from or written to its file.
class KeyValueBoxError : public std::runtime_error {
public:
    explicit KeyValueBoxError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A named box of text keys, each holding a small map of texts and numbers. The whole box
// lives in memory and in one JSON file "<name>.json" of its directory; every write
// replaces the file atomically (a new file renamed over the old one), so a crash during
// a write leaves the previous content.
class KeyValueBox {
public:
    // Loads the box; a box never written is empty. Throws KeyValueBoxError when the
    // file exists but cannot be read as a box.
    static std::unique_ptr<KeyValueBox> open(const QString &directory, const QString &name);

    std::optional<QJsonObject> get(const QString &key) const;
    // Every key with its value, in key order.
    const QJsonObject &entries() const { return _entries; }
    // Replaces the key's value, on disk first; throws KeyValueBoxError when the file
    // cannot be written, and the box then keeps its previous content.
    void put(const QString &key, const QJsonObject &value);

    QString filePath() const { return _filePath; }

private:
    KeyValueBox(QString filePath, QJsonObject entries);

    QString _filePath;
    QJsonObject _entries;
};
