/*
 * Loads a locale's translation table from its JSON resource and checks it on the way. read turns
 * the locale key into a path, readFile fetches the bytes and parse turns them into a table. A
 * failure at any of these steps throws TranslationTableError, so a caller gets a whole table or
 * none.
 */
#include "localisation/translation_table_file.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

TranslationTableError::TranslationTableError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString TranslationTableFile::resourcePath(const QString &localeKey)
{
    // For "en_US" this gives ":/assets/translations/en_US.json"; the leading ":/" makes QFile look
    // in the compiled resources.
    return u":/assets/translations/"_qs + localeKey + u".json"_qs;
}

bool TranslationTableFile::exists(const QString &localeKey)
{
    return QFile::exists(resourcePath(localeKey));
}

TranslationTableFile::Table TranslationTableFile::read(const QString &localeKey)
{
    return readFile(resourcePath(localeKey));
}

TranslationTableFile::Table TranslationTableFile::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TranslationTableError(u"cannot open translation table "_qs + path);
    return parse(file.readAll(), path);
}

// The origin serves only to name the source in error messages. Empty input is a parse error, while
// an empty object gives an empty table.
TranslationTableFile::Table TranslationTableFile::parse(const QByteArray &json, const QString &origin)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw TranslationTableError(origin + u": "_qs + error.errorString() + u" at offset "_qs
                                    + QString::number(error.offset));
    if (!document.isObject())
        throw TranslationTableError(origin + u": not a JSON object"_qs);

    const QJsonObject object = document.object();
    Table table;
    table.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // One number, null or nested object rejects the whole table.
        if (!it.value().isString())
            throw TranslationTableError(origin + u": the text of \""_qs + it.key() + u"\" is not a text"_qs);
        table.insert(it.key(), it.value().toString());
    }
    return table;
}
