#include "test_main.h"

#include "platform/state/effect.h"
#include "platform/translations/translations.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

void addTables(Translations &store)
{
    store.addTable("en_US", {{"hello", "Hello"},
                             {"only_en", "English only"},
                             {"empty", "Empty"},
                             {" little_instruction", "Little"},
                             {"greet", "Hi @name, @name!"},
                             {"pair", "@NAME and @name"},
                             {"range", "From @minValue to @maxValue"},
                             {"chain", "@first"}});
    store.addTable("ru_RU", {{"hello", "Привет"}});
    store.addTable("fr_FR", {{"hello", "Bonjour"}, {"empty", ""}});
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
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
        Translations store;
        addTables(store);
        if (!locale.isEmpty())
            store.setLocale(QLocale(locale));
        store.setFallbackLocale(QLocale(fallback));
        QCOMPARE(store.text(key), text);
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
        QTest::newRow("a value is never filled again")
            << "chain" << Translations::Parameters{{"first", "@second!"}, {"second", "done"}} << "@second!";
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

    void laterTableReplacesOneUnderTheSameKey()
    {
        Translations store;
        addTables(store);
        store.setLocale(QLocale("fr_FR"));
        store.addTable("fr_FR", {{"hello", "Salut"}});
        QCOMPARE(store.text("hello"), QStringLiteral("Salut"));
        QCOMPARE(store.text("empty"), QStringLiteral("empty")); // the old table is gone
    }

    void localeChangeRebuildsViews()
    {
        Translations store;
        addTables(store);
        store.setLocale(QLocale("en_US"));
        QSignalSpy changed(&store, &Translations::localeChanged);
        QObject view;
        QString shown;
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
#include "translations_test.moc"
