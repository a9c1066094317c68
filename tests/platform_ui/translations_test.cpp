/*
 * Checks how a Translations store picks a text: from the table of the current locale, then from
 * that of the fallback, and failing both the key itself. The same small tables are added either
 * directly or as sources to be read on demand, and a list of the keys read shows when a source was
 * used. Further tests cover failed reads, filling placeholders, replacing a table, and views that
 * follow a change of locale or table through an Effect.
 */
#include "test_main.h"

#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QSignalSpy>

#include <stdexcept>

namespace translations_test {

namespace {

// The order of the list matters: sources are added in this order, and the expected list of reads
// follows it. French has "hello" and an empty text for "empty" but no "only_en", which separates
// an empty text from a missing one.
const QList<QPair<QString, Translations::Table>> &testTables()
{
    static const QList<QPair<QString, Translations::Table>> tables{
        {"en_US",
         {{"hello", "Hello"},
          {"only_en", "English only"},
          {"empty", "Empty"},
          {" little_instruction", "Little"},
          {"greet", "Hi @name, @name!"},
          {"pair", "@NAME and @name"},
          {"range", "From @minValue to @maxValue"},
          {"chain", "@first"}}},
        {"ru_RU", {{"hello", "Привет"}}},
        {"fr_FR", {{"hello", "Bonjour"}, {"empty", ""}}},
    };
    return tables;
}

void addTables(Translations &store)
{
    for (const auto &[key, table] : testTables())
        store.addTable(key, table);
}

// The same tables, each to be read when needed; `reads` collects the keys read, in order.
void addTableSources(Translations &store, QStringList &reads)
{
    // The init captures copy key and table under their own names, since capturing structured
    // bindings directly is not allowed before C++20. The list of reads is captured by reference
    // and must still exist whenever a source is read.
    for (const auto &[key, table] : testTables())
        store.addTableSource(key, [key = key, table = table, &reads] {
            reads.append(key);
            return table;
        });
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    // An empty locale column means that setLocale is not called at all. The row for it expects the
    // key although the fallback has the text, so without a current locale the fallback is not
    // consulted.
    void lookup_data()
    {
        QTest::addColumn<QString>("locale"); // empty: none set
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("current table") << "ru_RU" << "en_US" << "hello" << "Привет";
        QTest::newRow("same language, other country") << "ru_KZ" << "en_US" << "hello" << "Привет";
        QTest::newRow("en_GB reads the English table") << "en_GB" << "ru_RU" << "hello" << "Hello";
        QTest::newRow("missing: the fallback table") << "fr_FR" << "en_US" << "only_en" << "English only";
        QTest::newRow("fallback is the current locale") << "fr_FR" << "fr_FR" << "only_en" << "only_en";
        QTest::newRow("no table has it: the key") << "en_US" << "en_US" << "nowhere" << "nowhere";
        QTest::newRow("an empty text does not fall back") << "fr_FR" << "en_US" << "empty" << "";
        QTest::newRow("no current locale: the key") << "" << "en_US" << "hello" << "hello";
        QTest::newRow("spaces are part of the key") << "en_US" << "en_US" << " little_instruction" << "Little";
        QTest::newRow("without the space it is missing") << "en_US" << "en_US" << "little_instruction"
                                                         << "little_instruction";
        QTest::newRow("keys are case-sensitive") << "en_US" << "en_US" << "Hello" << "Hello";
    }

    void lookup()
    {
        QFETCH(QString, locale);
        QFETCH(QString, fallback);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // Tables given at once, and tables read when needed, added before or after the
        // locales are set, all look up alike.
        for (int way = 0; way < 3; ++way) {
            Translations store;
            QStringList reads;
            if (way == 0)
                addTables(store);
            if (way == 1)
                addTableSources(store, reads);
            if (!locale.isEmpty())
                store.setLocale(QLocale(locale));
            store.setFallbackLocale(QLocale(fallback));
            if (way == 2)
                addTableSources(store, reads);
            QCOMPARE(store.text(key), text);
        }
    }

    void tablesAreReadOnlyWhenReachable()
    {
        Translations store;
        QStringList reads;
        store.setLocale(QLocale("ru_RU"));
        store.setFallbackLocale(QLocale("en_US"));
        addTableSources(store, reads);
        // English comes first because it was added first, even though it is only the fallback.
        // With the locales already set, each matching source is read as soon as it is added.
        QCOMPARE(reads, (QStringList{"en_US", "ru_RU"})); // French is not read at start
        QCOMPARE(store.text("hello"), QStringLiteral("Привет"));
        QCOMPARE(store.text("only_en"), QStringLiteral("English only"));

        store.setLocale(QLocale("fr_FR"));
        QCOMPARE(reads, (QStringList{"en_US", "ru_RU", "fr_FR"}));
        QCOMPARE(store.text("hello"), QStringLiteral("Bonjour"));
        store.setLocale(QLocale("ru_RU"));
        // A French locale of another country is served by the "fr_FR" table, already read two
        // switches earlier, so the count stays at 3.
        store.setLocale(QLocale("fr_CA")); // the French table is read once
        QCOMPARE(reads.size(), 3);
        QCOMPARE(store.text("hello"), QStringLiteral("Bonjour"));
    }

    // A switch of locale succeeds as a whole or not at all: if reading the new table throws, the
    // exception reaches the caller while the old locale and its texts remain in use.
    void tableThatCannotBeReadRaisesFromTheSwitch()
    {
        Translations store;
        addTables(store);
        store.setLocale(QLocale("en_US"));
        int tries = 0;
        // The return type must be written out, because a lambda that only throws would otherwise
        // be deduced to return void. Spanish is neither the current nor the fallback locale, so
        // adding the source does not run it.
        store.addTableSource("es_ES", [&tries]() -> Translations::Table {
            ++tries;
            throw std::runtime_error("broken table");
        });
        QCOMPARE(tries, 0);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, store.setLocale(QLocale("es_ES")));
        QCOMPARE(store.locale(), QLocale("en_US")); // the switch did not happen
        QCOMPARE(store.text("hello"), QStringLiteral("Hello"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, store.setLocale(QLocale("es_ES")));
        // A failed read is not remembered: the second switch called the source again, so a passing
        // fault can clear up on a retry.
        QCOMPARE(tries, 2);
        store.addTable("es_ES", {{"hello", "Hola"}}); // a table given later replaces the reader
        store.setLocale(QLocale("es_ES"));
        QCOMPARE(store.text("hello"), QStringLiteral("Hola"));
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Translations::Parameters>("parameters");
        QTest::addColumn<QString>("text");
        QTest::newRow("every occurrence") << "greet" << Translations::Parameters{{"name", "Ann"}} << "Hi Ann, Ann!";
        QTest::newRow("names are case-sensitive") << "pair" << Translations::Parameters{{"name", "a"}} << "@NAME and a";
        QTest::newRow("unfilled ones stay") << "range" << Translations::Parameters{{"minValue", "0.4"}}
                                            << "From 0.4 to @maxValue";
        QTest::newRow("unused ones do nothing") << "hello" << Translations::Parameters{{"name", "x"}} << "Hello";
        QTest::newRow("no parameters") << "greet" << Translations::Parameters{} << "Hi @name, @name!";
        // Text is filled in a single pass. "@first" becomes "@second!", and the "@second" that
        // came in with the value is left alone, although a parameter of that name exists.
        QTest::newRow("a value is never filled again")
            << "chain" << Translations::Parameters{{"first", "@second!"}, {"second", "done"}} << "@second!";
        // Both "hour" and "hours" match at "@hours"; taking the shorter would give "xs" instead of
        // "05". No table has this key, so the key itself serves as the text to be filled.
        QTest::newRow("the longest name that fits") << "Sunrise @sign@hours h"
                                                    << Translations::Parameters{{"hour", "x"}, {"hours", "05"}, {"sign", "+"}}
                                                    << "Sunrise +05 h";
        QTest::newRow("missing key still filled") << "Dear @name" << Translations::Parameters{{"name", "Bo"}}
                                                  << "Dear Bo";
    }

    void placeholders()
    {
        QFETCH(QString, key);
        QFETCH(Translations::Parameters, parameters);
        QFETCH(QString, text);
        Translations store;
        addTables(store);
        store.setLocale(QLocale("en_US"));
        QCOMPARE(store.text(key, parameters), text);
    }

    // A new table takes the place of the old one as a whole and is not merged into it. It works
    // without another setLocale, even for the current locale.
    void laterTableReplacesOneUnderTheSameKey()
    {
        Translations store;
        addTables(store);
        store.setLocale(QLocale("fr_FR"));
        store.addTable("fr_FR", {{"hello", "Salut"}});
        QCOMPARE(store.text("hello"), QStringLiteral("Salut"));
        // The old French table held an empty text under this key. With that gone and no fallback
        // set, the key comes back.
        QCOMPARE(store.text("empty"), QStringLiteral("empty")); // the old table is gone
    }

    // Reading a text inside an Effect ties the effect to the store, so it runs again when the
    // locale or the table in use changes. The text is checked right after each change, so the
    // rerun has to happen within the call.
    void localeChangeRebuildsViews()
    {
        Translations store;
        addTables(store);
        store.setLocale(QLocale("en_US"));
        QSignalSpy changed(&store, &Translations::localeChanged);
        QObject view;
        QString shown;
        // Runs once on construction, which fills shown before any change. It captures store and
        // shown by reference and is declared after them, so it is destroyed first.
        Effect effect(&view, [&] { shown = store.text("hello"); });
        QCOMPARE(shown, QStringLiteral("Hello"));

        store.setLocale(QLocale("ru_RU"));
        QCOMPARE(shown, QStringLiteral("Привет"));
        QCOMPARE(changed.count(), 1);
        store.setLocale(QLocale("ru_RU")); // no change, no signal
        QCOMPARE(changed.count(), 1);
        store.addTable("ru_RU", {{"hello", "Здравствуйте"}}); // new tables reach bound views too
        QCOMPARE(shown, QStringLiteral("Здравствуйте"));
    }
};

ZELVANE_TEST_MAIN(TranslationsTest)

} // namespace translations_test

#include "translations_test.moc"
