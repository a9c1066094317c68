#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPair>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <functional>

// The translation store: one table per locale key ("en_US": language code, underscore,
// country code), each mapping a text key to its text. Lookups read the current locale
// through a bindable property, so a view rendered by an Effect rebuilds by itself when
// the locale changes; other code can follow localeChanged.
class Translations : public QObject {
    Q_OBJECT
public:
    using Table = QHash<QString, QString>;
    // Placeholder names (without "@") and values, filled in the order given.
    using Parameters = QList<QPair<QString, QString>>;

    explicit Translations(QObject *parent = nullptr);

    // The application's store.
    static Translations &instance();

    static QString localeKey(const QLocale &locale);

    // A table replaces an earlier one under the same locale key.
    void addTable(const QString &localeKey, Table table);
    // A table read only when a lookup can reach it: at once when the current or fallback
    // locale needs it, else on the switch to a locale that does. Start-up reads one
    // language instead of all. A table that cannot be read raises from here, setLocale or
    // setFallbackLocale, never from a lookup; it replaces an earlier table like addTable.
    using TableReader = std::function<Table()>;
    void addTableSource(const QString &localeKey, TableReader read);

    void setLocale(const QLocale &locale);
    void clearLocale();
    bool hasLocale() const;
    QLocale locale() const;
    void setFallbackLocale(const QLocale &locale);

    // The text of the key: the current locale's table, else a table of the same language,
    // else the fallback locale's table, else the key itself. An empty text is a text.
    QString text(const QString &key) const;
    // The same, with every "@name" replaced by its value in one pass over the text.
    QString text(const QString &key, const Parameters &parameters) const;

signals:
    void localeChanged();

private:
    const QString *lookup(const QString &localeKey, const QString &key) const;
    const QString *lookupByLanguage(const QString &language, const QString &key) const;
    // Reads every table still unread that a lookup under these locale keys can reach.
    void readTablesFor(const QString &localeKey, const QString &fallbackKey);

    QHash<QString, TableReader> _unread; // locale key -> reader of a table not read yet

    QHash<QString, Table> _tables;
    QStringList _order; // locale keys in the order their tables were first added
    QProperty<QString> _locale;   // locale key; empty: no current locale
    QProperty<QString> _fallback; // locale key; empty: no fallback
    QProperty<quint64> _revision; // changes when tables are added
};

// Shorthands on the application's store.
QString translate(const QString &key);
QString translate(const QString &key, const Translations::Parameters &parameters);
