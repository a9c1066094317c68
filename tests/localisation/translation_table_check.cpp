/*
 * Compares one translation table with the key catalogue and the English table and returns a list
 * of findings, each of which can be turned into a readable line. The two file readers supply what
 * a hash cannot: the exact catalogue keys, and the keys of a table in written order with repeats.
 * The checker keeps the catalogue and the English table unchanged after construction, so one
 * instance can check several tables. The text helpers are static and hold no state besides their
 * compiled patterns.
 */
#include "translation_table_check.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A QSet has no fixed order, so the names are sorted to give the same message on every run. An
// empty set gives an empty string, which shows as {}.
QString sortedList(QSet<QString> names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list.join(u", "_qs);
}

} // namespace

QString TranslationTableFinding::describe() const
{
    switch (kind) {
    case Kind::MissingKey:
        return u"missing key \"%1\""_qs.arg(key);
    case Kind::KeyOutsideCatalogue:
        return u"key outside the catalogue \"%1\""_qs.arg(key);
    case Kind::DuplicateKey:
        return u"key written twice \"%1\""_qs.arg(key);
    case Kind::PlaceholdersDiffer:
        // Both values go into one arg call, so a "%2" inside the key would not be mistaken for the
        // second marker.
        return u"placeholders of \"%1\" differ: %2"_qs.arg(key, detail);
    case Kind::CyrillicOutsideRussian:
        return u"text of \"%1\" holds Cyrillic outside the Russian table: %2"_qs.arg(key, detail);
    case Kind::SentenceNotTranslated:
        return u"text of \"%1\" is not translated: %2"_qs.arg(key, detail);
    }
    return {};
}

// The set is built from the member, not from the parameter, which has been moved from by then.
// This relies on _catalogue being declared before _catalogueSet.
TranslationTableCheck::TranslationTableCheck(QStringList catalogue, Table english)
    : _catalogue(std::move(catalogue))
    , _catalogueSet(_catalogue.cbegin(), _catalogue.cend())
    , _english(std::move(english))
{
}

// Findings come in a fixed order: missing keys in catalogue order, repeats in file order, then the
// remaining kinds key by key in sorted order. Callers may compare the whole list.
QList<TranslationTableFinding> TranslationTableCheck::check(const QString &localeKey, const Table &table,
                                                            const QStringList &keysAsWritten) const
{
    using Kind = TranslationTableFinding::Kind;
    QList<TranslationTableFinding> findings;

    for (const QString &key : _catalogue) {
        if (!table.contains(key))
            findings.append({Kind::MissingKey, key, {}});
    }

    // The table is a hash and has already merged repeated keys, so they can only be seen in the
    // written list. A key written three times is reported twice.
    QSet<QString> seen;
    for (const QString &key : keysAsWritten) {
        if (seen.contains(key))
            findings.append({Kind::DuplicateKey, key, {}});
        seen.insert(key);
    }

    QStringList keys = table.keys();
    keys.sort();
    // Only the part before the underscore counts: "en_GB" gives "en" and is treated as English,
    // just like "en_US".
    const QString language = localeKey.section(u'_', 0, 0);
    const bool isRussian = language == u"ru"_qs;
    const bool isEnglish = language == u"en"_qs;
    for (const QString &key : std::as_const(keys)) {
        const QString &text = table.value(key);
        // An unknown key gets this one finding and no text checks, as it has no agreed meaning to
        // compare with.
        if (!_catalogueSet.contains(key)) {
            findings.append({Kind::KeyOutsideCatalogue, key, {}});
            continue;
        }
        if (!isRussian && containsCyrillic(text))
            findings.append({Kind::CyrillicOutsideRussian, key, text});
        const auto english = _english.constFind(key);
        if (english == _english.cend())
            continue; // reported for the English table as missing
        // Sets are compared, so a translation may reorder or repeat placeholders but may not drop,
        // add or rename one.
        const QSet<QString> expected = placeholders(*english);
        const QSet<QString> found = placeholders(text);
        if (found != expected)
            findings.append({Kind::PlaceholdersDiffer, key,
                             u"English {%1}, this table {%2}"_qs.arg(sortedList(expected), sortedList(found))});
        // A sentence copied from English, or a Russian one without a Russian letter, was left
        // for later and shows in English on every screen of this language.
        if (!isEnglish && isSentence(*english) && (text == *english || (isRussian && !containsCyrillic(text))))
            findings.append({Kind::SentenceNotTranslated, key, text});
    }
    return findings;
}

QSet<QString> TranslationTableCheck::placeholders(const QString &text)
{
    // A name stops at the first character that is neither a letter nor an underscore: "@sign@hours
    // h" gives sign and hours, and a lone "@" gives nothing.
    static const QRegularExpression pattern(u"@([A-Za-z_]+)"_qs);
    QSet<QString> names;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

bool TranslationTableCheck::containsCyrillic(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        // These are the Cyrillic block with its supplement, then Extended-A and Extended-B. They
        // lie below the surrogate range, so testing single UTF-16 units is enough.
        return (u >= 0x0400 && u <= 0x052F) || (u >= 0x2DE0 && u <= 0x2DFF) || (u >= 0xA640 && u <= 0xA69F);
    });
}

bool TranslationTableCheck::isSentence(const QString &text)
{
    static const QRegularExpression placeholder(u"@[A-Za-z_]+"_qs);
    static const QRegularExpression word(u"\\p{L}{2,}"_qs);
    QString words = text;
    // Placeholders go first, or "+ @hours @title" would count two words instead of none.
    words.remove(placeholder);
    int count = 0;
    // The iterator advances in the loop header, and counting stops at three because more words
    // would not alter the answer. "Zinc (Zn)" reaches two, "Solution pH level" three.
    for (auto it = word.globalMatch(words); it.hasNext() && count < 3; it.next())
        ++count;
    return count >= 3;
}

QStringList TranslationTableCheck::readCatalogue(const QString &path)
{
    QFile file(path);
    // An unreadable file looks the same as an empty one to the caller, which has to test for an
    // empty list.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList keys;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // The newline at the end of the file leaves an empty last piece, which is skipped. Lines
        // are not trimmed, since a leading space belongs to the key.
        if (!line.isEmpty())
            keys.append(QString::fromUtf8(line));
    }
    return keys;
}

QStringList TranslationTableCheck::keysAsWritten(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // A line that opens an entry: indentation, a JSON text, a colon.
    static const QRegularExpression entry(uR"(^\s*("(?:[^"\\]|\\.)*")\s*:)"_qs);
    QStringList keys;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // The match is tied to the start of the line, so quotes and colons inside the value are
        // not taken for a key. An escaped quote does not end the key.
        const auto match = entry.match(QString::fromUtf8(line));
        if (!match.hasMatch())
            continue;
        // Decode the key as JSON does, escapes included.
        const QJsonDocument wrapped = QJsonDocument::fromJson("[" + match.captured(1).toUtf8() + "]");
        // The key was put in brackets because a JSON document holds an array or an object, not a
        // lone string; it is the array's only element.
        keys.append(wrapped.array().at(0).toString());
    }
    return keys;
}
