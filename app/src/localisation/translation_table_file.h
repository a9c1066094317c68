#pragma once

#include <QHash>
#include <QString>

#include <stdexcept>

class QByteArray;

// A translation table file that could not be read: missing, not JSON, not one object,
// or holding a value that is not a text.
class TranslationTableError : public std::runtime_error {
public:
    explicit TranslationTableError(const QString &message);
};

// The tables ship as data files compiled into the resources, one per locale key
// ("en_US.json"): a JSON object from text key to text, so that translation tools can
// read and write them and the keys are kept exactly (a leading space, capitals).
class TranslationTableFile {
public:
    using Table = QHash<QString, QString>;

    TranslationTableFile() = delete;

    static QString resourcePath(const QString &localeKey);
    static bool exists(const QString &localeKey);

    // The table under the locale key; throws TranslationTableError when it cannot be read.
    static Table read(const QString &localeKey);
    static Table readFile(const QString &path);
    static Table parse(const QByteArray &json, const QString &origin);
};
