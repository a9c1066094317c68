#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Translations;

// Hands the translation tables to the application: one table per supported locale,
// read from the data files compiled into the resources.
class Language {
public:
    using Table = QHash<QString, QString>;
    using Tables = QList<QPair<QString, Table>>;

    // The six locale keys, in the order the tables are handed over.
    static const QStringList &localeKeys();

    // Reads every table anew; the application reads this once, when it first builds, and
    // hands the tables to the translation store. A locale without a data file yet gets an
    // empty table, so its lookups go on to the same language and the fallback locale.
    Tables keys() const;

    // Hands every table to the store, to be read when the store first needs it (see
    // Translations::addTableSource); a table replaces an earlier one under the same key.
    void installInto(Translations &store) const;
};
