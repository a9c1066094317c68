#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What the check finds wrong in one translation table, measured against the key catalogue
// and the English table.
struct TranslationTableFinding {
    enum class Kind {
        MissingKey,
        KeyOutsideCatalogue,
        DuplicateKey,
        PlaceholdersDiffer,
        CyrillicOutsideRussian,
        SentenceNotTranslated,
    };

    Kind kind;
    QString key;
    QString detail;

    QString describe() const;
};

class TranslationTableCheck {
public:
    using Table = QHash<QString, QString>;

    TranslationTableCheck(QStringList catalogue, Table english);

    // keysAsWritten: every key in the order the file writes it, duplicates included.
    QList<TranslationTableFinding> check(const QString &localeKey, const Table &table,
                                         const QStringList &keysAsWritten) const;

    // "@" followed by letters and underscores, as the screens fill them.
    static QSet<QString> placeholders(const QString &text);
    static bool containsCyrillic(const QString &text);
    // Three or more words of at least two letters, placeholders not counted: a text a
    // translator must write, unlike a unit, an abbreviation or a chemical symbol.
    static bool isSentence(const QString &text);

    // The catalogue file: one key per line, kept exactly (a key may begin with a space).
    static QStringList readCatalogue(const QString &path);
    // The keys of a table file in the order written; the files hold one entry per line.
    static QStringList keysAsWritten(const QString &path);

private:
    QStringList _catalogue;
    QSet<QString> _catalogueSet;
    Table _english;
};
