/*
 * Checks the translation tables in the resources and the tools that read and judge them. The
 * shipped tables go through the checker against the catalogue and English, and selected English
 * texts are compared character by character. The checker itself is then tried on small tables
 * built in place, whose faults are known beforehand. Further tests cover the key reader, the
 * refusal of malformed table files and the order in which the language class hands over its
 * tables.
 */
#include "test_main.h"

#include "localisation/language.h"
#include "localisation/translation_table_file.h"
#include "translation_table_check.h"

#include <QApplication>
#include <QTemporaryDir>

namespace translation_tables_test {

namespace {

// The ":/" prefix makes this a Qt resource, read from the program itself, so the tests do not
// depend on the working directory.
const QString cataloguePath = u":/assets/translations/catalogue.txt"_qs;

QStringList describe(const QList<TranslationTableFinding> &findings)
{
    QStringList lines;
    for (const auto &finding : findings)
        lines.append(finding.describe());
    return lines;
}

// The file is closed when the function returns, so its content is complete before the caller opens
// the path. If it cannot be opened for writing, the path is still returned and the caller's
// comparison fails.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the rows for its
// namesake, which then runs once per row.
class TranslationTablesTest : public QObject {
    Q_OBJECT
private slots:
    void catalogueKeysAreExact()
    {
        const QStringList catalogue = TranslationTableCheck::readCatalogue(cataloguePath);
        // The reader returns an empty list for a file it cannot open. Without this line a missing
        // catalogue would pass the uniqueness comparison below with zero on both sides.
        QVERIFY(!catalogue.isEmpty());
        // A repeated key would collapse in the set and make it smaller than the list.
        const QSet<QString> unique(catalogue.cbegin(), catalogue.cend());
        QCOMPARE(unique.size(), catalogue.size());
        // Keys are kept as written: a leading space, capitals, spaces and punctuation.
        for (const QString &key : {u" little_instruction"_qs, u"Setting up day and night_header"_qs,
                                  u"how_many_greenhouses_do_you_have?"_qs, u"VPD_norm_title"_qs,
                                  u"monitoring_category_key_dates"_qs, u"weather_condition_unknown_tooltip"_qs})
            QVERIFY2(unique.contains(key), qPrintable(key));
        // The same key without its leading space must be absent, which would not hold if the
        // reader trimmed its lines.
        QVERIFY(!unique.contains(u"little_instruction"_qs));
    }

    // The check tool: run over every table that ships; it lists what is wrong with each.
    void shippedTablesPassTheCheck_data()
    {
        QTest::addColumn<QString>("localeKey");
        for (const QString &localeKey : Language::localeKeys()) {
            // A locale without a table file gets no row, so it is left out rather than reported
            // with every key missing.
            if (TranslationTableFile::exists(localeKey))
                QTest::newRow(qPrintable(localeKey)) << localeKey;
        }
    }

    void shippedTablesPassTheCheck()
    {
        QFETCH(QString, localeKey);
        // English is the reference for its own row too. Its placeholders then match trivially, but
        // missing, unknown and repeated keys and Cyrillic are still looked for.
        const TranslationTableCheck check(TranslationTableCheck::readCatalogue(cataloguePath),
                                          TranslationTableFile::read(u"en_US"_qs));
        const QString path = TranslationTableFile::resourcePath(localeKey);
        // The same file is read in two ways: parsed into a hash for the texts, and line by line
        // for the keys, since repeats vanish in the hash.
        const auto findings = check.check(localeKey, TranslationTableFile::read(localeKey),
                                          TranslationTableCheck::keysAsWritten(path));
        const QStringList lines = describe(findings);
        // All findings are joined into the failure message, so one run shows everything that has
        // to be corrected in a table.
        QVERIFY2(lines.isEmpty(), qPrintable(localeKey + u":\n  "_qs + lines.join(u"\n  "_qs)));
    }

    void englishTexts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty text stays empty") << u"empty_symbol"_qs << u""_qs;
        QTest::newRow("fragment keeps its spaces") << u"send_message_part_2"_qs << u" Check “Inbox” and “Spam”"_qs;
        // The no-break spaces are written as escapes because they look like ordinary spaces in an
        // editor, and replacing them would let the line wrap in other places.
        QTest::newRow("no-break space") << u"onBoarding_massage_page_1_Part2"_qs
                                        << u" expert tech maps as templates and\u00A0customize them\u00A0for\u00A0your needs"_qs;
        // The text ends with a line break and four spaces. They are part of the expected value, so
        // trimming on either side would fail this row.
        QTest::newRow("line breaks, indentation, trailing spaces")
            << u"invite_message"_qs
            << u"We invite you to join the \"@companyName\" team. To accept the invitation:\n"
               "   1. Follow the link and download the Zelvane app: @linkDownload\n"
               "   2. Register in the app and confirm your profile using the code from the email.\n"
               "   3. After registration is complete, follow the link again to accept the invitation:\n"
               "@linkInvite\n    "_qs;
        QTest::newRow("outdoor wind") << u"wind_speed_outside_second_form"_qs << u"of outdoor air movement speed"_qs;
        QTest::newRow("greenhouse wind") << u"wind_speed_inside_second_form"_qs << u"of greenhouse air movement speed"_qs;
        QTest::newRow("outdoor wind, capitalised") << u"wind_speed_outsideH_second_form_upper"_qs
                                                   << u"Outdoor Air Movement Speed"_qs;
        QTest::newRow("greenhouse wind, capitalised") << u"wind_Speed_inside_second_form_upper"_qs
                                                      << u"Greenhouse Air Movement Speed"_qs;
        // The text "from" comes back as it stands, even though it could be read as a key itself.
        QTest::newRow("a text that names a key is not looked up again") << u"from_2"_qs << u"from"_qs;
    }

    void englishTexts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        const auto english = TranslationTableFile::read(u"en_US"_qs);
        // Presence is tested separately because value() gives an empty string for an absent key,
        // and the "empty text stays empty" row would then pass without its entry.
        QVERIFY2(english.contains(key), qPrintable(key));
        QCOMPARE(english.value(key), text);
    }

    void everyIndicatorExplanationHasAnEnglishText()
    {
        const auto english = TranslationTableFile::read(u"en_US"_qs);
        QStringList empty;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            // An empty text does not fall back when looked up, so an empty English explanation
            // would show as a blank. Keys are recognised by their ending alone, and all empty ones
            // are gathered before the test fails.
            if (it.key().endsWith(u"_instruction"_qs) && it.value().isEmpty())
                empty.append(it.key());
        }
        QVERIFY2(empty.isEmpty(), qPrintable(empty.join(u", "_qs)));
    }

    void checkReportsEachKindOfFault()
    {
        const QStringList catalogue = {u"greeting"_qs, u"farewell"_qs, u" spaced"_qs};
        const TranslationTableCheck::Table english = {
            {u"greeting"_qs, u"Hello, @name"_qs}, {u"farewell"_qs, u"Bye"_qs}, {u" spaced"_qs, u""_qs}};
        const TranslationTableCheck check(catalogue, english);

        // A sound table reports nothing, also with an empty text.
        QVERIFY(check.check(u"en_US"_qs, english, {u"greeting"_qs, u"farewell"_qs, u" spaced"_qs}).isEmpty());

        // The greeting has Cyrillic letters and the wrong placeholder name. The key "spaced" lacks
        // the catalogue's leading space, so it is unknown while " spaced" counts as missing, and
        // farewell is left out altogether.
        const TranslationTableCheck::Table faulty = {
            {u"greeting"_qs, u"Здравствуйте, @userName"_qs}, {u"spaced"_qs, u"x"_qs}};
        // The written list names "spaced" twice, which the hash above could not express. The
        // locale is English, so the test for untranslated sentences does not apply.
        const QStringList english_ = describe(check.check(u"en_GB"_qs, faulty, {u"greeting"_qs, u"spaced"_qs, u"spaced"_qs}));
        // The order is part of the expectation: two missing keys, the repeat, then the table's
        // keys sorted, with greeting before spaced. Within greeting, Cyrillic is reported ahead of
        // the placeholders.
        QCOMPARE(english_, (QStringList{
            u"missing key \"farewell\""_qs,
            u"missing key \" spaced\""_qs,
            u"key written twice \"spaced\""_qs,
            u"text of \"greeting\" holds Cyrillic outside the Russian table: Здравствуйте, @userName"_qs,
            u"placeholders of \"greeting\" differ: English {name}, this table {userName}"_qs,
            u"key outside the catalogue \"spaced\""_qs,
        }));

        // Cyrillic is a fault of every table but the Russian one.
        const TranslationTableCheck::Table russian = {
            {u"greeting"_qs, u"Здравствуйте, @name"_qs}, {u"farewell"_qs, u"Пока"_qs}, {u" spaced"_qs, u""_qs}};
        // Keys taken from a hash are unique, so the written list cannot add a finding about
        // repeats here.
        QVERIFY(check.check(u"ru_RU"_qs, russian, russian.keys()).isEmpty());
        // Greeting and farewell are reported for their letters. The placeholders agree with
        // English and the empty text has no letters, so nothing else is added.
        QCOMPARE(check.check(u"fr_FR"_qs, russian, russian.keys()).size(), 2);
    }

    // A sentence left in English is a fault; units, symbols and abbreviations stay as they are.
    void untranslatedSentences_data()
    {
        QTest::addColumn<QString>("localeKey");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reported");
        const QString sentence = u"Latitude must be between -90 and 90"_qs;
        // Five words of two letters or more remain here (Latitude, must, be, between, and), well
        // over the three that make a sentence.
        QTest::newRow("sentence copied") << u"fr_FR"_qs << sentence << sentence << true;
        QTest::newRow("sentence translated") << u"fr_FR"_qs << sentence << u"La latitude doit être comprise entre -90 et 90"_qs << false;
        // Only "mg" counts as a word, as "L" is a single letter, so an identical text is accepted.
        QTest::newRow("unit kept") << u"es_ES"_qs << u"mg/L"_qs << u"mg/L"_qs << false;
        QTest::newRow("symbol with its name kept") << u"id_ID"_qs << u"Zinc (Zn)"_qs << u"Zinc (Zn)"_qs << false;
        QTest::newRow("placeholders are not words") << u"pt_BR"_qs << u"+ @hours @title"_qs << u"+ @hours @title"_qs << false;
        // The text differs from the English one, so comparing the two would miss it. For Russian,
        // the absence of any Cyrillic letter is enough.
        QTest::newRow("Russian in Latin letters only") << u"ru_RU"_qs << sentence << u"Latitude must lie between -90 and 90"_qs << true;
        // An empty text has no Cyrillic letter either, so an English sentence left blank in
        // Russian is reported.
        QTest::newRow("Russian left empty") << u"ru_RU"_qs << sentence << u""_qs << true;
        QTest::newRow("Russian abbreviation") << u"ru_RU"_qs << u"of PPFD"_qs << u"PPFD"_qs << false;
        // The English text has three words and counts as a sentence, but a single Cyrillic letter
        // in the translation is enough, so the Latin "pH" may stay.
        QTest::newRow("Russian with a Latin abbreviation") << u"ru_RU"_qs << u"Solution pH level"_qs << u"pH раствора"_qs << false;
        QTest::newRow("English is the source") << u"en_GB"_qs << sentence << sentence << false;
    }

    void untranslatedSentences()
    {
        QFETCH(QString, localeKey);
        QFETCH(QString, english);
        QFETCH(QString, text);
        QFETCH(bool, reported);
        // The catalogue, the English table and the checked table share one key, written once, so
        // faults about keys cannot mix with the result.
        const TranslationTableCheck check({u"key"_qs}, {{u"key"_qs, english}});
        const QStringList found = describe(check.check(localeKey, {{u"key"_qs, text}}, {u"key"_qs}));
        // The whole list is compared, so a reported row must give exactly one finding and the
        // others none of any kind.
        QCOMPARE(found, reported ? QStringList{u"text of \"key\" is not translated: "_qs + text} : QStringList{});
    }

    void placeholderNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << u"Save"_qs << QStringList{};
        // Expected names are listed alphabetically, not in the order of the text, because the test
        // sorts what it finds.
        QTest::newRow("joined") << u"Sunrise time @sign@hours h @minutes min"_qs
                                << QStringList{u"hours"_qs, u"minutes"_qs, u"sign"_qs};
        QTest::newRow("upper case and underscore") << u"@NAME of @ORG_NAME"_qs
                                                   << QStringList{u"NAME"_qs, u"ORG_NAME"_qs};
        QTest::newRow("lone at sign") << u"a @ b"_qs << QStringList{};
    }

    void placeholderNames()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        const QSet<QString> found = TranslationTableCheck::placeholders(text);
        // The set is copied into a list and sorted, as its own order may differ between runs.
        QStringList sorted(found.cbegin(), found.cend());
        sorted.sort();
        QCOMPARE(sorted, names);
    }

    void keysAsWrittenKeepDuplicatesAndEscapes()
    {
        QTemporaryDir dir;
        // One entry per line, as the reader requires. The second has an escaped quote in its key
        // and a colon with quotes in its value, and the third repeats the first key.
        const QString path = writeFile(dir, u"t.json"_qs,
                                       "{\n  \" a\": \"x\",\n  \"b\\\"q\": \"y: \\\"z\\\"\",\n  \" a\": \"w\"\n}\n");
        // The escape is decoded to a plain quote, the leading space is kept, and the repeated key
        // appears again in its place.
        QCOMPARE(TranslationTableCheck::keysAsWritten(path), (QStringList{u" a"_qs, u"b\"q"_qs, u" a"_qs}));
    }

    void unreadableTableFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The three contents fail at different depths: broken syntax, valid JSON with an array at
        // the top, and a proper object whose value is not a string.
        QTest::newRow("not JSON") << QByteArray("{\"a\": ");
        QTest::newRow("not an object") << QByteArray("[\"a\"]");
        QTest::newRow("a text that is a number") << QByteArray("{\"a\": 1}");
    }

    void unreadableTableFilesAreRefused()
    {
        QFETCH(QByteArray, content);
        QVERIFY_THROWS_EXCEPTION(TranslationTableError, TranslationTableFile::parse(content, u"test"_qs));
    }

    void languageHandsOverSixTablesInOrder()
    {
        const Language::Tables tables = Language().keys();
        QStringList keys;
        for (const auto &[localeKey, table] : tables)
            keys.append(localeKey);
        // The order is compared along with the names. A failed comparison leaves the test at once,
        // so first() below is not reached with an empty list.
        QCOMPARE(keys, (QStringList{u"en_US"_qs, u"ru_RU"_qs, u"es_ES"_qs, u"pt_BR"_qs, u"id_ID"_qs, u"fr_FR"_qs}));
        QCOMPARE(tables.first().second.value(u"get_code"_qs), u"Get code"_qs);
        QVERIFY(tables.first().second.contains(u" little_instruction"_qs));
    }
};

ZELVANE_TEST_MAIN(TranslationTablesTest)

} // namespace translation_tables_test

#include "translation_tables_test.moc"
