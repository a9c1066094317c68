/*
 * Checks the monitoring table's rules at the level of values and texts: reading tables and entries
 * from JSON, the catalogue of parameters and its labels, the weeks of a year, the area's clock and
 * the formatting of cell input. Most tests come in pairs, where a slot ending in _data fills named
 * rows and the slot without that ending fetches the columns by name and compares. Whole tables
 * pass through readOutcome, which turns a model or an exception into one string, so good and bad
 * replies share one expected column. The clock test replaces the current time for the whole
 * process and must put it back before it compares anything.
 */
#include "monitoring_fixtures.h"
#include "test_main.h"

#include "common/converters/date_time.h"
#include "common/models/json_fields.h"
#include "common/models/json_read.h"
#include "inner_page/monitoring_table/models/monitoring_definitions.h"
#include "inner_page/monitoring_table/monitoring_table_main/application/monitoring_rows.h"
#include "inner_page/monitoring_table/models/monitoring_table_model.h"
#include "inner_page/monitoring_table/models/monitoring_week.h"
#include "inner_page/monitoring_table/monitoring_table_log.h"
#include "inner_page/monitoring_table/monitoring_table_main/presentation/cells/monitoring_formatters.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>

#include <bit>

namespace monitoring_table_rules_test {

using namespace monitoring_fixtures;

namespace {

// Malformed bytes, or JSON that is not an object, come back as an empty object without an error. A
// typing mistake in a row's JSON therefore shows up as missing fields.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// "fail", or the read table in short: its range, sector and collection sizes. The reply is read
// from its bytes (`asTape`) or decoded first; both must come to the same.
QString readOutcome(const QByteArray &bytes, bool asTape)
{
    // Building the model signals a bad reply by throwing, so both ways of reading stay inside the
    // try.
    try {
        // The tape is a local of this block, so it is still alive while the model is built from
        // its root.
        const std::optional<JsonTape> tape = asTape ? JsonTape::parse(bytes) : std::nullopt;
        // This text differs from "fail" on purpose: a row that expects the model to reject the
        // reply must not pass because the tape could not read the bytes at all.
        if (asTape && !tape)
            return QStringLiteral("the tape refused the bytes");
        const MonitoringTableModel table = asTape ? MonitoringTableModel::fromJson(tape->root().toObject())
                                                  : MonitoringTableModel::fromJson(parse(bytes));
        // The three texts fill %1 to %3 in one call, and each later arg fills the lowest marker
        // still open. The calls must therefore stay in the order of the markers, or the counts
        // land under the wrong names.
        return QStringLiteral("%1..%2 sector=%3 params=%4 entries=%5 keyDates=%6 intervals=%7 transitions=%8")
            .arg(monitoringDateText(table.fromDate), monitoringDateText(table.toDate), table.sectorId)
            .arg(table.parameters.size())
            .arg(table.parameterEntries.size())
            .arg(table.keyDates.size())
            .arg(table.stageIntervals.size())
            .arg(table.stageTransitions.size());
    } catch (const std::exception &) {
        // The exception's message is dropped, so a row proves that the read failed but not why.
        // Something thrown that is not a std::exception would leave this function.
        return QStringLiteral("fail");
    }
}

// Any kind other than "range" gets the single-time formatter, so a misspelt kind in a row would be
// tested as a time.
const MonitoringTimeInputFormatter &timeFormatter(const QString &kind)
{
    return kind == u"range" ? MonitoringTimeInputFormatter::timeRange() : MonitoringTimeInputFormatter::time();
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared. A data slot is tied to its test by name alone, so the two must be renamed together.
class MonitoringTableRulesTest : public QObject {
    Q_OBJECT

private slots:
    void readsTable_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Shared by the rows in which nothing but the date range survives the read.
        const QString empty = QStringLiteral("2025-03-03..2025-03-10 sector= params=0 entries=0 keyDates=0 intervals=0 transitions=0");
        QTest::newRow("missing collections are empty")
            << QByteArray(R"({"id": 7, "from_date": "2025-03-03", "to_date": "2025-03-10"})") << empty;
        QTest::newRow("null collections are empty")
            << QByteArray(R"({"from_date": "2025-03-03", "to_date": "2025-03-10", "parameters": null,
                             "parameter_entries": null, "key_dates": null, "stage_intervals": null,
                             "stage_transitions": null})")
            << empty;
        QTest::newRow("a date-time counts by its date")
            << QByteArray(R"({"from_date": "2025-03-03T00:00:00Z", "to_date": "2025-03-10T00:00:00Z"})") << empty;
        QTest::newRow("no from_date") << QByteArray(R"({"to_date": "2025-03-10"})") << "fail";
        QTest::newRow("null to_date") << QByteArray(R"({"from_date": "2025-03-03", "to_date": null})") << "fail";
        QTest::newRow("to_date no date") << QByteArray(R"({"from_date": "2025-03-03", "to_date": "soon"})") << "fail";
        // The text is spliced in as raw JSON, so the first case is a real null and the others are
        // quoted strings. All four must read as no sector, including the word NULL in capitals.
        for (const char *sector : {"null", "\"\"", "\"  \"", "\"NULL\""})
            QTest::addRow("sector_id %s", sector)
                << (QByteArray(R"({"from_date": "2025-03-03", "to_date": "2025-03-10", "sector_id": )") + sector + '}')
                << empty;
        // The blanks around the id are trimmed, so " sc1 " is read as sc1.
        QTest::newRow("sector_id kept")
            << QByteArray(R"({"from_date": "2025-03-03", "to_date": "2025-03-10", "sector_id": " sc1 "})")
            << "2025-03-03..2025-03-10 sector=sc1 params=0 entries=0 keyDates=0 intervals=0 transitions=0";
        // A null, an empty text and the word "null" all count as a key without a date, yet the key
        // itself is kept. Three such keys and one dated key give keyDates=4.
        QTest::newRow("empty key dates stay in the table")
            << QByteArray(R"({"from_date": "2025-03-03", "to_date": "2025-03-10",
                             "key_dates": {"sowing_date": null, "planting_date": "", "cut_date": "null",
                                           "first_harvest_date": "2025-04-01"}})")
            << "2025-03-03..2025-03-10 sector= params=0 entries=0 keyDates=4 intervals=0 transitions=0";
        // Unlike an empty date, a text that cannot be read as a date rejects the whole table.
        QTest::newRow("a key date that is no date")
            << QByteArray(R"({"from_date": "2025-03-03", "to_date": "2025-03-10", "key_dates": {"sowing_date": "spring"}})")
            << "fail";
        // The count of entries is a count of parameter keys. The value 5 is no list, so it yields
        // no entries, but the key "a" still stands and gives entries=1.
        QTest::newRow("an entry list of another kind is empty")
            << QByteArray(R"({"from_date": "2025-03-03", "to_date": "2025-03-10", "parameters": ["a"],
                             "parameter_entries": {"a": 5}})")
            << "2025-03-03..2025-03-10 sector= params=1 entries=1 keyDates=0 intervals=0 transitions=0";
        // One bad entry is not skipped: it fails the read of the whole table.
        QTest::newRow("an entry without day")
            << QByteArray(R"({"from_date": "2025-03-03", "to_date": "2025-03-10", "parameter_entries": {"a": [{"value": "1"}]}})")
            << "fail";
        // Null is accepted as an empty collection, but a list where an object belongs is an error,
        // even when the list is empty.
        QTest::newRow("intervals as a list")
            << QByteArray(R"({"from_date": "2025-03-03", "to_date": "2025-03-10", "stage_intervals": []})") << "fail";
        QTest::newRow("an interval without end")
            << QByteArray(R"({"from_date": "2025-03-03", "to_date": "2025-03-10",
                             "stage_intervals": {"st1": {"start": "2025-03-01T00:00:00Z"}}})")
            << "fail";
        QTest::newRow("intervals and transitions")
            << QByteArray(R"({"from_date": "2025-03-03", "to_date": "2025-03-10",
                             "stage_intervals": {"st1": {"start": "2025-03-01T00:00:00Z", "end": "2025-03-20T00:00:00Z"}},
                             "stage_transitions": [{"id": "st1", "name": "Growth", "start": "2025-03-01T00:00:00Z"}]})")
            << "2025-03-03..2025-03-10 sector= params=0 entries=0 keyDates=0 intervals=1 transitions=1";
    }

    void readsTable()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // QCOMPARE leaves the slot on a mismatch, so the reading from bytes is compared only once
        // the decoded object has given the expected result.
        QCOMPARE(readOutcome(json, false), expected);
        QCOMPARE(readOutcome(json, true), expected);
    }

    // Only the bytes keep the order the key dates were written in; a key written twice keeps
    // its first place and its last date, as its date does in a decoded object.
    void keyDatesKeepTheirWrittenOrder()
    {
        // cut_date is written third and again last. It must stay third in the order while its date
        // becomes the later one, 2 February instead of 1 January.
        const QByteArray bytes = R"({"from_date": "2025-03-03", "to_date": "2025-03-10",
            "key_dates": {"transplant_date": "2025-02-03", "sowing_date": null, "cut_date": "2025-01-01",
                          "key_dates__first_frost": "2025-01-05", "cut_date": "2025-02-02"}})";
        const std::optional<JsonTape> tape = JsonTape::parse(bytes);
        // A failed QVERIFY returns from the slot, so an empty tape is never dereferenced below.
        QVERIFY(tape);
        const MonitoringTableModel fromBytes = MonitoringTableModel::fromJson(tape->root().toObject());
        // sowing_date is null in the bytes and still has its place in the list.
        QCOMPARE(fromBytes.keyDateKeys, (QStringList{u"transplant_date"_qs, u"sowing_date"_qs, u"cut_date"_qs,
                                                     u"key_dates__first_frost"_qs}));
        QCOMPARE(fromBytes.keyDate(u"cut_date"_qs), QDate(2025, 2, 2));
        const MonitoringTableModel decoded = MonitoringTableModel::fromJson(parse(bytes));
        // QJsonObject keeps its keys sorted, not as written, so the two tables are compared by
        // their dates and not by their key order.
        QCOMPARE(decoded.keyDates, fromBytes.keyDates);
    }

    // A cell's number is read without the general parser where it can be: the result must be
    // the parser's, to the last bit and the sign of a zero, and every other text the parser's.
    void cellNumbersReadAsTheParserReadsThem()
    {
        // The texts sit around the limits of a short cut: 15 and 16 digits, 15 decimals, and
        // 9007199254740993, which is 2^53 + 1 and has no exact double. The rest are signs, blanks,
        // an exponent, incomplete numbers and a digit from another script.
        const QStringList texts{u"12"_qs, u"12,5"_qs, u"-0.75"_qs, u"0"_qs, u"-0"_qs, u"0,1"_qs, u"2.675"_qs,
                                u"123456789012345"_qs, u"12345678901234,5"_qs, u"1234567890123456"_qs,
                                u"0.000000000000001"_qs, u"9007199254740993"_qs, u"12."_qs, u".5"_qs,
                                u"1,2,3"_qs, u"+5"_qs, u" 7 "_qs, u"1e3"_qs, u"-"_qs, u""_qs, u"abc"_qs, u"٣"_qs};
        for (const QString &text : texts) {
            const std::optional<double> read = MonitoringRows::tryParseNumber(text);
            const std::optional<double> parsed = JsonRead::parseDecimalWithComma(text);
            // Both readers must agree on whether the text is a number at all. Once this holds, a
            // filled read also means a filled parsed, which the next check relies on.
            QVERIFY2(read.has_value() == parsed.has_value(), qPrintable(text));
            // The bits are compared because 0.0 == -0.0 is true for doubles, so a lost sign in
            // "-0" would pass an ordinary comparison.
            if (read)
                QVERIFY2(std::bit_cast<quint64>(*read) == std::bit_cast<quint64>(*parsed), qPrintable(text));
        }
    }

    // The expected text is value|comment|source, with "-" for an entry that has no source. "||-"
    // is thus an entry with nothing but its day.
    void readsEntries_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null value, no comment") << QByteArray(R"({"day": "2025-03-03", "value": null})") << "||-";
        QTest::newRow("decimal comma kept") << QByteArray(R"({"day": "2025-03-03", "value": "12,5"})") << "12,5||-";
        // A source of blanks counts as absent, so the manual flag decides and the source becomes
        // "manual". The key is spelled sourceType here and source_type further down, and both must
        // be read.
        QTest::newRow("blank source, manual flag")
            << QByteArray(R"({"day": "2025-03-03", "value": "1", "sourceType": "  ", "manual": true})") << "1||manual";
        // A false is_automatic supplies the source "manual", while a true one leaves the source
        // unset.
        QTest::newRow("not automatic") << QByteArray(R"({"day": "2025-03-03", "is_automatic": false})") << "||manual";
        QTest::newRow("automatic") << QByteArray(R"({"day": "2025-03-03", "is_automatic": true})") << "||-";
        QTest::newRow("source trimmed")
            << QByteArray(R"({"day": "2025-03-03", "source_type": " sensor ", "comment": "ok"})") << "|ok|sensor";
    }

    void readsEntries()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const auto entry = MonitoringTableParameterEntry::fromJson(parse(json));
        QCOMPARE(entry.value + u'|' + entry.comment + u'|' + entry.sourceType.value_or(u"-"_qs), expected);
    }

    void writesEntryWithoutBlankSource()
    {
        // The source is set but holds only blanks. It must be left out of the JSON, not written as
        // a blank text.
        MonitoringTableParameterEntry entry{QStringLiteral("3"), QDate(2025, 3, 3), {}, {}, QStringLiteral("  ")};
        QVERIFY(!entry.toJson().contains(u"source_type"));
        QCOMPARE(entry.toJson().value(u"day").toString(), u"2025-03-03"_qs);
        entry.sourceType = QStringLiteral("manual");
        QCOMPARE(entry.toJson().value(u"source_type").toString(), u"manual"_qs);
    }

    void imageAddressesLoseTheirQueryInTheLog()
    {
        const QJsonObject body{{"images", QJsonArray{QJsonObject{{"original_url", "https://cdn/x.jpg?X-Signature=abc"}}}}};
        const QString line = MonitoringLog::body(body);
        // Both halves are needed: the signature has to be gone and the address before the question
        // mark has to remain. Checking the first half alone would let an empty log line pass.
        QVERIFY2(!line.contains(u"abc") && line.contains(u"https://cdn/x.jpg"), qPrintable(line));
    }

    void catalogue()
    {
        // Adding or removing a definition changes these totals, the per-category counts below and
        // the count of unique keys, so they have to be updated together.
        QCOMPARE(MonitoringDefinitions::parameters().size(), 151);
        QCOMPARE(MonitoringDefinitions::keyDates().size(), 20);
        // The counts follow the order of categories(). They add up to 151, the size of the whole
        // catalogue, and the last category holds no parameters.
        const QList<int> expected{3, 23, 46, 13, 34, 23, 9, 0};
        QList<int> counts;
        for (MonitoringDefinitionCategory category : MonitoringDefinitions::categories())
            counts.append(int(MonitoringDefinitions::parametersForCategory(category).size()));
        QCOMPARE(counts, expected);
        // A set drops duplicates, so a key used by two parameters would bring the size below 151.
        // The two iterators come from separate calls, so allParameterKeys must hand out the same
        // container each time and not a fresh copy.
        QCOMPARE(QSet<QString>(MonitoringDefinitions::allParameterKeys().begin(),
                               MonitoringDefinitions::allParameterKeys().end()).size(), 151);
        const auto *uv = MonitoringDefinitions::parameterByKey(u"uv_index"_qs);
        // The pointer is tested first, so a key absent from the catalogue fails the check instead
        // of being dereferenced.
        QVERIFY(uv && !uv->isAutomatic && !uv->hasChart && !uv->allowsPhotos);
        const auto *leaf = MonitoringDefinitions::parameterByKey(u"leaf_area_cm2"_qs);
        QVERIFY(leaf && leaf->isAutomatic && leaf->allowsPhotos && !leaf->hasChart);
        const auto *daylight = MonitoringDefinitions::parameterByKey(u"daylight_period_hh_mm_hh_mm"_qs);
        QVERIFY(daylight && daylight->isAutomatic && !daylight->hasChart);
        // The leading blank is deliberate: the prefix must be recognised after trimming.
        QCOMPARE(MonitoringDefinitions::categoryFromPrefix(u" growth_parameters__x"_qs),
                 MonitoringDefinitionCategory::growthParameters);
        // Custom parameters have a prefix of their own, but it names no catalogue category, so the
        // result is empty.
        QVERIFY(!MonitoringDefinitions::categoryFromPrefix(u"custom_parameters__x"_qs));
    }

    // Every title of the catalogue is a key the translation tables hold, so no catalogue
    // row falls back to its spelled-out key.
    void titlesAreInTheCatalogueOfTexts()
    {
        QFile file(u":/assets/translations/catalogue.txt"_qs);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds one key per line. The split is at the line feed alone, so a carriage
        // return would stay attached to its key and the title would be reported as missing.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        const QSet<QString> keys(lines.begin(), lines.end());
        // Missing keys are gathered over parameters, key dates and categories, so one failing run
        // names them all instead of stopping at the first.
        QStringList missing;
        for (const auto &definition : MonitoringDefinitions::parameters()) {
            if (!keys.contains(definition.titleKey))
                missing.append(definition.titleKey);
        }
        for (const auto &definition : MonitoringDefinitions::keyDates()) {
            if (!keys.contains(definition.titleKey))
                missing.append(definition.titleKey);
        }
        for (MonitoringDefinitionCategory category : MonitoringDefinitions::categories()) {
            if (!keys.contains(MonitoringDefinitions::categoryTitleKey(category)))
                missing.append(MonitoringDefinitions::categoryTitleKey(category));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
    }

    void labels_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no translation") << "leaf_length_cm" << "Leaf Length Cm";
        QTest::newRow("translated") << "bbch_code" << "BBCH";
        // The category prefix is cut off before the rest is spelled out, so growth_parameters does
        // not appear in the label.
        QTest::newRow("category prefix") << "growth_parameters__stem_colour" << "Stem Colour";
        QTest::newRow("custom text as typed") << "custom_parameters__Brix level" << "Brix level";
        QTest::newRow("custom without text") << "custom_parameters__" << "";
        QTest::newRow("custom key date") << "key_dates__first_frost" << "First Frost";
        // Text with underscores is spelled out in words, unlike "Brix level", which stays as
        // typed. Splitting "a__b" leaves a blank part between the two underscores, and that part
        // must not add a second space.
        QTest::newRow("blank parts dropped") << "custom_parameters__a__b" << "A B";
    }

    void labels()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Handing the key back unchanged stands for a missing translation. The label must then be
        // spelled out from the key, as in leaf_length_cm to "Leaf Length Cm".
        const auto translate = [](const QString &titleKey) {
            return titleKey == u"bbch_code" ? QStringLiteral("BBCH") : titleKey;
        };
        QCOMPARE(MonitoringDefinitions::resolveLabel(key, translate), expected);
        // Blanks at the ends go, the run of blanks around the tab becomes one space and capitals
        // become small letters, so labels that differ only in these ways compare equal.
        QCOMPARE(MonitoringDefinitions::normalizeLabel(u"  Brix \t  LEVEL "_qs), u"brix level"_qs);
    }

    void weeksOfYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("count");
        QTest::addColumn<QDate>("firstStart");
        QTest::addColumn<QDate>("lastStart");
        // 1 January 2040 is a Sunday, so its week starts on 26 December 2039. From there to Monday
        // 31 December 2040 are 371 days, or 53 full weeks, and the week starting that day is the
        // 54th.
        QTest::newRow("2040: Sunday to Monday, 54 weeks") << 2040 << 54 << QDate(2039, 12, 26) << QDate(2040, 12, 31);
        QTest::newRow("2024 starts on a Monday") << 2024 << 53 << QDate(2024, 1, 1) << QDate(2024, 12, 30);
        QTest::newRow("2023 starts on a Sunday") << 2023 << 53 << QDate(2022, 12, 26) << QDate(2023, 12, 25);
        QTest::newRow("2018 ends on a Monday") << 2018 << 53 << QDate(2018, 1, 1) << QDate(2018, 12, 31);
    }

    void weeksOfYear()
    {
        QFETCH(int, year);
        QFETCH(int, count);
        QFETCH(QDate, firstStart);
        QFETCH(QDate, lastStart);
        const QList<MonitoringWeek> weeks = MonitoringWeek::buildYear(year);
        QCOMPARE(weeks.size(), count);
        QCOMPARE(weeks.first().start, firstStart);
        QCOMPARE(weeks.last().start, lastStart);
        // The last week keeps its seven days even where it runs into the next year: for 2024 it
        // goes from 30 December to 5 January 2025.
        QCOMPARE(weeks.last().end, lastStart.addDays(6));
        QCOMPARE(weeks.last().number, count);
    }

    void weekSelection()
    {
        const QList<MonitoringWeek> weeks = MonitoringWeek::buildYear(2025);
        // The first week of 2025 starts on 30 December 2024, and nine weeks later is 3 March, so
        // index 9 carries number 10.
        QCOMPARE(weeks[9].label(), u"№10 (03.03–09.03)"_qs);
        // Another list's week with the same dates is found again.
        const MonitoringWeek copy{99, QDate(2025, 3, 3), QDate(2025, 3, 9)};
        // The copy has number 99 on purpose. Its dates decide the match, and the answer is the
        // list's own week with number 10.
        QCOMPARE(MonitoringWeek::resolveSelection(true, QDate(2025, 6, 1), copy, weeks)->number, 10);
        // With false the earlier choice is passed over and the week holding the date wins. 1 June
        // 2025 is a Sunday, so that week began on 26 May.
        QCOMPARE(MonitoringWeek::resolveSelection(false, QDate(2025, 6, 1), copy, weeks)->start, QDate(2025, 5, 26));
        // With no earlier choice and a date beyond the list, the first week is taken. An empty
        // list, checked next, has no week to give.
        QCOMPARE(MonitoringWeek::resolveSelection(true, QDate(2026, 2, 1), std::nullopt, weeks)->number, 1);
        QVERIFY(!MonitoringWeek::resolveSelection(true, QDate(2025, 6, 1), copy, {}));
        // The last argument decides what happens to a date outside the list: false gives nothing,
        // true falls back to the first week.
        QVERIFY(!MonitoringWeek::findForDate(weeks, QDate(2024, 1, 1), false));
        QCOMPARE(MonitoringWeek::findForDate(weeks, QDate(2024, 1, 1), true)->number, 1);
    }

    void nowInTheAreasClock_data()
    {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("+0300") << "+0300" << "2025-03-10 02:30";
        QTest::newRow("-05:00") << "-05:00" << "2025-03-09 18:30";
        // An offset that cannot be read shifts nothing, so the reading stays at 23:30.
        QTest::newRow("malformed") << "later" << "2025-03-09 23:30";
    }

    void nowInTheAreasClock()
    {
        QFETCH(QString, offset);
        QFETCH(QString, expected);
        // The time is fixed half an hour before midnight UTC, so that three hours ahead must also
        // move the date: 23:30 on 9 March becomes 02:30 on 10 March.
        DateTime::setFixedCurrentTime(DateTime::utc(2025, 3, 9, 23, 30));
        const DateTime now = MonitoringTime::nowForOffset(offset);
        // The fixed time is cleared before the comparisons, because a failing QCOMPARE returns at
        // once and would leave the clock frozen for the tests that follow.
        DateTime::setFixedCurrentTime(std::nullopt);
        QCOMPARE(now.format(u"yyyy-MM-dd HH:mm"_qs), expected);
        // The value is a reading of the area's clock, so it must not be marked as UTC, not even
        // when the offset was malformed.
        QVERIFY(!now.isUtc());
    }

    void editFormatters_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<int>("oldBase");
        QTest::addColumn<int>("oldExtent");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("newCaret");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCaret");
        // Models typing or pasting at the end of the text: the selection before is a bare caret
        // after the last character of from, and the new caret stands after the last character of
        // to.
        const auto typed = [](const char *name, const char *kind, const QString &from, const QString &to,
                              const QString &expected, int caret) {
            QTest::newRow(name) << QString::fromLatin1(kind) << from << int(from.size()) << int(from.size()) << to
                                << int(to.size()) << expected << caret;
        };
        typed("number empty", "number", "1", "", "", 0);
        typed("number comma", "number", "12", "12,", "12,", 3);
        typed("number two decimals", "number", "12.3", "12.34", "12.34", 5);
        // Refusing an edit means giving back the old text with the old caret, so such rows expect
        // the text they started from.
        typed("number third decimal refused", "number", "12.34", "12.345", "12.34", 5);
        typed("number second point refused", "number", "1.2", "1.2.", "1.2", 3);
        typed("number minus inline refused", "number", "", "-", "", 0);
        typed("number minus in the dialog", "signed", "", "-", "-", 1);
        typed("number negative fraction", "signed", "-0", "-0,5", "-0,5", 4);
        typed("number 1-2 refused", "signed", "1", "1-", "1", 1);
        typed("number plus refused", "number", "", "+", "", 0);
        typed("number letter refused", "signed", "1", "1a", "1", 1);
        typed("number 1,234 refused", "signed", "1,23", "1,234", "1,23", 4);
        typed("time 0", "time", "", "0", "0", 1);
        // Two typed digits complete the hours and the colon follows at once. A lone 8 cannot begin
        // a two-digit hour, so it is padded to "08", but without the colon.
        typed("time 08", "time", "0", "08", "08:", 3);
        typed("time 08:3", "time", "08:", "08:3", "08:3", 4);
        typed("time 08:30", "time", "08:3", "08:30", "08:30", 5);
        typed("time 8 pads", "time", "", "8", "08", 2);
        typed("time 083", "time", "08", "083", "08:3", 4);
        typed("time 24 refused", "time", "2", "24", "2", 1);
        typed("time 20", "time", "2", "20", "20:", 3);
        // No minutes begin with 7, so the digit is taken as the ones and padded: "12:7" becomes
        // "12:07". The paste of "127" splits the same way.
        typed("time 12: then 7", "time", "12:", "12:7", "12:07", 5);
        typed("time pasted 127", "time", "", "127", "12:07", 5);
        typed("time backspace at the end", "time", "12:34", "12:3", "12:3", 4);
        // The caret stands just behind the colon, and backspace removes it. The text must stay
        // "1234": putting the colon back would undo every such press.
        QTest::newRow("time backspace after the colon")
            << "time" << "12:34" << 3 << 3 << "1234" << 2 << "1234" << 2;
        // The selected hours "12" are replaced by "9". Padding adds a zero in front of the caret,
        // so the caret moves from 1 to 2.
        QTest::newRow("time hours replaced")
            << "time" << "12:30" << 0 << 2 << "9:30" << 1 << "09:30" << 2;
        typed("time fifth digit dropped", "time", "08:00", "08:001", "08:00", 5);
        typed("range dash", "range", "08:00", "08:00-", "08:00-", 6);
        typed("range second time", "range", "08:00-", "08:00-2", "08:00-2", 7);
        typed("range second colon", "range", "08:00-2", "08:00-20", "08:00-20:", 9);
        typed("range complete", "range", "08:00-20:0", "08:00-20:00", "08:00-20:00", 11);
        typed("range fifth digit without dash", "range", "08:00", "08:001", "08:00", 5);
        typed("range second dash refused", "range", "08:00-20:00", "08:00-20:00-", "08:00-20:00", 11);
        // Eight bare digits are enough for a range: both colons and the dash are filled in.
        typed("range pasted digits", "range", "", "08002000", "08:00-20:00", 11);
        // What a time cell would drop from a paste must not change the time: a letter, a sign
        // or a foreign digit refuses the paste; blanks and points are only separators.
        typed("time pasted 06:30 PM refused", "time", "", "06:30 PM", "", 0);
        // A refused paste also has to leave the existing time and its caret untouched, not clear
        // the cell.
        typed("time pasted over a time, refused", "time", "07:00", "06:30 pm", "07:00", 5);
        typed("time pasted -01:00 refused", "time", "", "-01:00", "", 0);
        typed("time pasted Arabic-Indic digits refused", "time", "", u"\u0660\u0666:\u0663\u0660"_qs, "", 0);
        typed("time pasted 08.30", "time", "", "08.30", "08:30", 5);
        typed("time pasted with blanks", "time", "", " 06:30 ", "06:30", 5);
        typed("time letter typed refused", "time", "08:3", "08:3a", "08:3", 4);
        typed("range pasted with hours in words refused", "range", "", "08:00-20:00 h", "", 0);
        typed("range pasted full-width digits refused", "range", "", u"\uFF10\uFF18:00-20:00"_qs, "", 0);
        typed("range pasted with blanks", "range", "", "08:00 - 20:00", "08:00-20:00", 11);
        // A stored text that is no time yet ("sunrise") still edits, so it can be emptied.
        typed("time over a stored word", "time", "sunrise", "sunris", "", 0);
        // Dates treat foreign characters differently from times: letters are filtered out and the
        // digits kept, where a time cell refuses the whole edit.
        typed("date letters vanish", "date", "", "ab12cd", "12", 2);
        // The dot is placed by the count of digits, so "1203" becomes "12.03" and the caret moves
        // one further, to 5.
        typed("date dots", "date", "120", "1203", "12.03", 5);
        typed("date complete", "date", "12.03.202", "12.03.2024", "12.03.2024", 10);
        typed("date ninth digit dropped", "date", "12.03.2024", "12.03.20245", "12.03.2024", 10);
        typed("date pasted", "date", "", "12.03.2024", "12.03.2024", 10);
    }

    void editFormatters()
    {
        QFETCH(QString, kind);
        QFETCH(QString, oldText);
        QFETCH(int, oldBase);
        QFETCH(int, oldExtent);
        QFETCH(QString, newText);
        QFETCH(int, newCaret);
        QFETCH(QString, expected);
        QFETCH(int, expectedCaret);
        const TextEditingValue before{oldText, oldBase, oldExtent};
        const TextEditingValue after = TextEditingValue::withCaret(newText, newCaret);
        TextEditingValue result;
        // The signed kind is the one that lets a minus through; in every other respect tested here
        // the two share one formatter.
        if (kind == u"number" || kind == u"signed")
            result = MonitoringNumericInputFormatter(kind == u"signed").formatEditUpdate(before, after);
        else if (kind == u"date")
            result = MonitoringDateTextInputFormatter().formatEditUpdate(before, after);
        else
            result = timeFormatter(kind).formatEditUpdate(before, after);
        QCOMPARE(result.text, expected);
        QCOMPARE(result.selectionExtent, expectedCaret);
        // A refused edit is recognised by the old text coming back although the new text differs,
        // and it must keep the old selection base. After an accepted edit the selection is a bare
        // caret, so base and extent are equal.
        QCOMPARE(result.selectionBase, result.text == oldText && result.text != newText ? oldBase : expectedCaret);
    }

    void textRules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The row's name is built from the rule and the input, so a failure shows which text went
        // wrong.
        const auto row = [](const char *rule, const QString &input, const QString &expected) {
            QTest::addRow("%s %s", rule, qPrintable(input)) << QString::fromLatin1(rule) << input << expected;
        };
        row("display", "12.0", "12");
        row("display", "12.34", "12.3");
        // Halves round away from zero: 12.25 gives 12.3 here and -1.25 gives -1.3 below.
        row("display", "12.25", "12.3");
        row("display", "0.04", "0");
        // Rounding leaves a zero, and it must not keep the minus sign.
        row("display", "-0.04", "0");
        row("display", "-1.25", "-1.3");
        row("display", "1000", "1000");
        // The decimal sign stays the one that was typed, so a comma is not turned into a point.
        row("display", "12,34", "12,3");
        row("display", "abc", "abc");
        row("display", ",5", "0,5");
        row("display", "5.", "5");
        row("display", "0800-2000", "0800-2000");
        row("display", "  7 ", "7");
        row("display", "", "");
        // A decimal tail behind a full time is dropped. In "12.00" further down the point
        // separates hours from minutes instead, and the result is 1200, not 0012.
        row("single", "08:30,00", "0830");
        row("single", "8:3", "0803");
        row("single", "830", "0830");
        row("single", "8.30", "0830");
        row("single", "12.00", "1200");
        row("single", "sunrise", "sunrise");
        // "-" means that the normalizer returned nothing: hour 24 is out of range, and "12:" lacks
        // its minutes.
        row("single", "24:00", "-");
        row("single", "12:", "-");
        row("range", "8:00-20:00", "0800-2000");
        row("range", "800-2000", "0800-2000");
        row("range", "08002000", "0800-2000");
        row("range", "0800 2000", "0800-2000");
        row("range", "08:00-", "-");
        row("range", "0800-2000-2100", "-");
        row("submit time", "8:30", "0830");
        // A submitted text that is no valid time is passed on as typed instead of being lost,
        // while one made only of blanks becomes empty.
        row("submit time", "24:00", "24:00");
        row("submit time", "   ", "");
        row("submit range", "800-2000", "0800-2000");
        row("show time", "0830", "08:30");
        // A time stored as a number may have lost its leading zero and gained a decimal: 830.0
        // must still show as 08:30.
        row("show time", "830.0", "08:30");
        row("show time", "abc", "abc");
        row("show time", " ", "");
        row("show range", "0800-2000", "08:00-20:00");
        row("show range", "08:00-", "08:00-");
        row("ready number", "12.5", "true");
        row("ready number", "12.", "false");
        row("ready number", "-1", "false");
        // An empty text is ready to submit, which lets a cell be cleared. "12." above is not
        // ready, although the formatter allows it while typing.
        row("ready number", "", "true");
        row("ready signed", "-1,25", "true");
        row("ready time", "  ", "true");
        row("ready time", "25:00", "false");
        row("ready range", "08:00-20:00", "true");
    }

    void textRules()
    {
        QFETCH(QString, rule);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
        QString result;
        // The last branch takes every name not matched before it, so a misspelt rule would be
        // checked as "ready range".
        if (rule == u"display")
            result = formatMonitoringValueText(input);
        else if (rule == u"single")
            result = MonitoringTimeInputFormatter::normalizeSingleTime(input).value_or(u"-"_qs);
        else if (rule == u"range")
            result = MonitoringTimeInputFormatter::normalizeTimeRange(input).value_or(u"-"_qs);
        else if (rule == u"submit time")
            result = MonitoringTimeInputFormatter::time().normalizeSubmittedValue(input);
        else if (rule == u"submit range")
            result = MonitoringTimeInputFormatter::timeRange().normalizeSubmittedValue(input);
        else if (rule == u"show time")
            result = formatMonitoringTimeText(input, MonitoringTimeInputKind::time);
        else if (rule == u"show range")
            result = formatMonitoringTimeText(input, MonitoringTimeInputKind::timeRange);
        else if (rule == u"ready number")
            result = flag(MonitoringNumericInputFormatter(false).isSubmitReady(input));
        else if (rule == u"ready signed")
            result = flag(MonitoringNumericInputFormatter(true).isSubmitReady(input));
        else if (rule == u"ready time")
            result = flag(MonitoringTimeInputFormatter::time().isSubmitReady(input));
        else
            result = flag(MonitoringTimeInputFormatter::timeRange().isSubmitReady(input));
        QCOMPARE(result, expected);
    }
};

// The meta-object code is included after the namespace closes because moc writes the class name
// with its full scope.
ZELVANE_TEST_MAIN(MonitoringTableRulesTest)

} // namespace monitoring_table_rules_test

#include "monitoring_table_rules_test.moc"
