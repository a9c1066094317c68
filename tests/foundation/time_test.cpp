/*
 * These tests pin DateTime, a calendar value counted in microseconds with a UTC flag, and the
 * converter between backend UTC texts and a growing area's wall clock. The first half covers field
 * arithmetic, ISO reading and ISO writing, and the second half relies on these to state its inputs
 * and expected values. The converter's offset and the fixed current time are shared by all tests,
 * so a test sets what it needs before converting and both are reset after each row. Area times
 * carry no UTC flag, and since equality includes the flag, expected values must be built with the
 * matching factory.
 */
#include "test_main.h"

#include "common/converters/date_time.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QApplication>
#include <QDate>
#include <QJsonValue>

namespace time_test {

using Converter = GrowingAreaTimeConverter;

namespace {

// configureForGrowingArea accepts this local type, so it does not insist on one particular area
// class. The optional keeps an absent offset apart from an empty one, though both end up as +0000.
struct AreaWithOffset {
    std::optional<QString> tzOffset;
};

// A malformed text makes the parser throw DateTimeFormatError, so a typing error in a test shows
// up at once and not as a wrong value.
DateTime utcFromIso(const char *text)
{
    return DateTime::parseIso(QString::fromLatin1(text));
}

} // namespace

class TimeTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each row. noAreaYetMeansUtc configures nothing and relies on this reset to find
    // the offset at +0000, whichever test ran before it.
    void cleanup()
    {
        Converter::configureOffset(std::nullopt);
        DateTime::setFixedCurrentTime(std::nullopt);
    }

    // ---- DateTime ------------------------------------------------------------------

    void fieldsRoundTrip_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("hour");
        QTest::addColumn<qint64>("micros");
        QTest::newRow("epoch") << 1970 << 1 << 1 << 0 << qint64(0);
        QTest::newRow("leap day") << 2024 << 2 << 29 << 12 << qint64(1709208000000000);
        // One hour before the epoch is -3600 seconds. Reading it back has to round down to day -1
        // and hour 23; division that truncates towards zero would land on 1 January 1970 with a
        // negative hour.
        QTest::newRow("before the epoch") << 1969 << 12 << 31 << 23 << qint64(-3600000000);
        QTest::newRow("year 1") << 1 << 1 << 1 << 0 << qint64(-62135596800000000);
        // In year 0, 29 February lies 307 days before 1 January of year 1. 307 * 86400 = 26524800
        // seconds, exactly the gap between this row and the one above.
        QTest::newRow("year 0 is a leap year") << 0 << 2 << 29 << 0 << qint64(-62162121600000000);
    }
    void fieldsRoundTrip()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, hour);
        QFETCH(qint64, micros);
        // Both directions are checked against the same written count, so an error in one cannot be
        // cancelled by the opposite error in the other.
        const DateTime value = DateTime::utc(year, month, day, hour, 0, 0, 0, 0);
        QCOMPARE(value.microsecondsSinceEpoch(), micros);
        const DateTime back = DateTime::fromMicrosecondsSinceEpoch(micros, true);
        QCOMPARE(back.year(), year);
        QCOMPARE(back.month(), month);
        QCOMPARE(back.day(), day);
        QCOMPARE(back.hour(), hour);
    }

    // The factory accepts fields outside their range and carries them: day 0 of March is the last
    // day of February, and hour 24 on 31 January is midnight on 1 February. parseIso is stricter
    // and refuses month 13 and hour 24.
    void fieldsCarryOverLikeACalendar()
    {
        QCOMPARE(DateTime::utc(2024, 13, 1), DateTime::utc(2025, 1, 1));
        QCOMPARE(DateTime::utc(2024, 3, 0), DateTime::utc(2024, 2, 29));
        QCOMPARE(DateTime::utc(2023, 3, 0), DateTime::utc(2023, 2, 28));
        QCOMPARE(DateTime::utc(2024, 1, 31, 24), DateTime::utc(2024, 2, 1));
        // One microsecond below midnight on 1 January borrows through every field, up to the year.
        QCOMPARE(DateTime::utc(2024, 1, 1, 0, 0, 0, 0, -1), DateTime::utc(2023, 12, 31, 23, 59, 59, 999, 999));
    }

    void microsecondFields()
    {
        const DateTime value = DateTime::wallClock(2024, 5, 1, 7, 4, 3, 12, 345);
        QCOMPARE(value.millisecond(), 12);
        QCOMPARE(value.microsecond(), 345);
        QVERIFY(!value.isUtc());
        // The two fields join into one fraction: 12 milliseconds and 345 microseconds become
        // .012345. When the microseconds are 0, three digits are written.
        QCOMPARE(value.toIsoString(), QStringLiteral("2024-05-01T07:04:03.012345"));
        // withUtcFlag relabels the value without shifting it: the digits stay and only the Z is
        // added.
        QCOMPARE(value.withUtcFlag(true).toIsoString(), QStringLiteral("2024-05-01T07:04:03.012345Z"));
        QCOMPARE(DateTime::utc(2024, 5, 1).toIsoString(), QStringLiteral("2024-05-01T00:00:00.000Z"));
        // Years that do not fit four plain digits are written with a sign and six digits, so -5
        // becomes -000005 and 12345 becomes +012345.
        QCOMPARE(DateTime::utc(-5, 5, 1).toIsoString(), QStringLiteral("-000005-05-01T00:00:00.000Z"));
        QCOMPARE(DateTime::utc(12345, 5, 1).toIsoString(), QStringLiteral("+012345-05-01T00:00:00.000Z"));
    }

    void weekday()
    {
        // Days count from Monday as 1 to Sunday as 7, and 1 January 1970 was a Thursday.
        QCOMPARE(DateTime::utc(1970, 1, 1).weekday(), 4);
        QCOMPARE(DateTime::utc(2024, 5, 6).weekday(), 1);
        QCOMPARE(DateTime::utc(2024, 5, 5).weekday(), 7);
        // Three days before that Thursday, so a negative day number must still land in the range 1
        // to 7.
        QCOMPARE(DateTime::utc(1969, 12, 29).weekday(), 1);
    }

    void addDaysMovesTheCalendarDate_data()
    {
        QTest::addColumn<DateTime>("start");
        QTest::addColumn<int>("days");
        QTest::addColumn<DateTime>("expected");
        QTest::newRow("into the next month") << DateTime::wallClock(2024, 1, 31, 10, 30) << 1
                                             << DateTime::wallClock(2024, 2, 1, 10, 30);
        // 2024 has a 29 February, so two days after the 28th is 1 March. The time of day survives
        // to the last microsecond.
        QTest::newRow("over a leap day") << DateTime::wallClock(2024, 2, 28, 23, 59, 59, 999, 999) << 2
                                         << DateTime::wallClock(2024, 3, 1, 23, 59, 59, 999, 999);
        QTest::newRow("backwards over a year") << DateTime::utc(2024, 1, 1, 0, 0, 0, 0, 1) << -1
                                               << DateTime::utc(2023, 12, 31, 0, 0, 0, 0, 1);
        // 366 days, and not 365, lead to the same date because 29 February 2024 lies between. In
        // Central Europe the clocks skipped 02:30 on the start date, yet the field stays as
        // written.
        QTest::newRow("a year of days") << DateTime::wallClock(2023, 3, 26, 2, 30) << 366
                                        << DateTime::wallClock(2024, 3, 26, 2, 30);
    }
    void addDaysMovesTheCalendarDate()
    {
        QFETCH(DateTime, start);
        QFETCH(int, days);
        QFETCH(DateTime, expected);
        QCOMPARE(start.addDays(days), expected);
        QCOMPARE(start.addDays(days).isUtc(), start.isUtc());
    }

    void wallClockIgnoresTheComputerZone()
    {
        // Whatever zone the computer runs in, the fields stay the fields.
        const QByteArray savedZone = qgetenv("TZ");
        // Set before the value is built, so that building, adding a day and formatting all run
        // under this zone.
        qputenv("TZ", "America/Sao_Paulo");
        const DateTime value = DateTime::wallClock(2024, 11, 3, 0, 30);
        QCOMPARE(value.addDays(1).hour(), 0);
        QCOMPARE(value.format(QStringLiteral("dd.MM HH:mm")), QStringLiteral("03.11 00:30"));
        QCOMPARE(value.date(), QDate(2024, 11, 3));
        // An unset variable comes back as a null array, one set to nothing as an empty array.
        // Testing for null puts either state back as it was.
        if (savedZone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", savedZone);
    }

    void parseIso_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc");
        QTest::newRow("backend form") << "2024-05-01T07:00:00.000Z" << "2024-05-01T07:00:00.000Z";
        QTest::newRow("no fraction") << "2024-05-01T07:00:00Z" << "2024-05-01T07:00:00.000Z";
        QTest::newRow("lower-case z") << "2024-05-01T07:00:00z" << "2024-05-01T07:00:00.000Z";
        QTest::newRow("microseconds") << "2024-05-01T07:00:00.123456Z" << "2024-05-01T07:00:00.123456Z";
        // Digits after the sixth are cut off, not rounded: .1234569 gives .123456, where rounding
        // would give .123457.
        QTest::newRow("digits beyond micro ignored") << "2024-05-01T07:00:00.1234569Z"
                                                     << "2024-05-01T07:00:00.123456Z";
        // The fraction is padded on the right, so 5 means five tenths, which is 500 milliseconds.
        QTest::newRow("short fraction, comma") << "2024-05-01T07:00:00,5Z" << "2024-05-01T07:00:00.500Z";
        QTest::newRow("zone with colon") << "2024-05-01T10:00:00+03:00" << "2024-05-01T07:00:00.000Z";
        // The zone is subtracted to reach UTC: 01:30 minus -05:30 is 07:00, and in the row above
        // 10:00 minus 3 hours is 07:00 too.
        QTest::newRow("zone without colon") << "2024-05-01T01:30:00-0530" << "2024-05-01T07:00:00.000Z";
        QTest::newRow("zone hours only") << "2024-05-01T10:00+03" << "2024-05-01T07:00:00.000Z";
        QTest::newRow("blank before zone") << "2024-05-01 07:00:00 Z" << "2024-05-01T07:00:00.000Z";
        QTest::newRow("no zone reads as UTC") << "2024-05-01T07:00:00" << "2024-05-01T07:00:00.000Z";
        QTest::newRow("blank separator, minutes") << "2024-05-01 07:00" << "2024-05-01T07:00:00.000Z";
        QTest::newRow("hour only") << "2024-05-01T07" << "2024-05-01T07:00:00.000Z";
        QTest::newRow("bare date") << "2024-05-01" << "2024-05-01T00:00:00.000Z";
        QTest::newRow("basic form") << "20240501T070000Z" << "2024-05-01T07:00:00.000Z";
        QTest::newRow("basic date") << "20240501" << "2024-05-01T00:00:00.000Z";
        QTest::newRow("six-digit year") << "+002024-05-01T07:00:00Z" << "2024-05-01T07:00:00.000Z";
        QTest::newRow("negative year") << "-000010-05-01" << "-000010-05-01T00:00:00.000Z";
        // 01:00 minus 3 hours is 22:00 on the day before, which here also changes the month.
        QTest::newRow("zone crosses the date") << "2024-05-01T01:00:00+03:00" << "2024-04-30T22:00:00.000Z";
    }
    void parseIso()
    {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        const DateTime value = DateTime::parseIso(text);
        // The flag is required for every accepted text, including those that name no zone.
        QVERIFY(value.isUtc());
        QCOMPARE(value.toIsoString(), utc);
    }

    void parseIsoRejects_data()
    {
        QTest::addColumn<QString>("text");
        // The list mixes malformed texts, such as a one-digit hour or a zone after a bare date,
        // with well-formed ones that name no real moment, such as 2023-02-29. A blank after the
        // zone is refused too, so callers have to trim first.
        for (const char *text : {"", "today", "2024-5-1", "2024-05", "2024-05-01T", "2024-05-01T7:00",
                                 "2024-05-01T07:00:00.Z", "2024-05-01T07:00:00+3", "2024-05-01Z",
                                 "2024-13-01", "2023-02-29", "2024-05-01T24:00:00", "2024-05-01T07:60",
                                 "2024-05-01T07:00:00 +03:00 ", "1714546800", "2024-05-01T07:00:00ZZ"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void parseIsoRejects()
    {
        QFETCH(QString, text);
        // Both entry points must refuse the same texts: parseIso by throwing, tryParseIso by
        // returning an empty result.
        QVERIFY_THROWS_EXCEPTION(DateTimeFormatError, DateTime::parseIso(text));
        QVERIFY(!DateTime::tryParseIso(text));
    }

    void orderingAndDifference()
    {
        const DateTime a = utcFromIso("2024-05-01T07:00:00.000001Z");
        const DateTime b = utcFromIso("2024-05-01T07:00:00Z");
        QVERIFY(b < a);
        // The difference is positive when the argument is the earlier value.
        QCOMPARE(a.microsecondsSince(b), qint64(1));
        QCOMPARE(b.addSeconds(1).microsecondsSince(b), DateTime::microsecondsPerSecond);
        // Values with equal fields but different flags are not equal. The converter tests below
        // depend on this when they compare with wallClock values.
        QVERIFY(a.withUtcFlag(false) != a);
    }

    // ---- GrowingAreaTimeConverter --------------------------------------------------

    void offsetNormalisation_data()
    {
        QTest::addColumn<std::optional<QString>>("given");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("with colon") << std::optional<QString>("+03:00") << "+0300" << qint64(3 * 3600);
        // The sign covers the minutes as well: -05:30 is -(18000 + 1800) = -19800 seconds. Blanks
        // and the colon are dropped before the text is stored.
        QTest::newRow("blanks around") << std::optional<QString>("  -05:30 ") << "-0530" << qint64(-(5 * 3600 + 1800));
        QTest::newRow("plain") << std::optional<QString>("+0545") << "+0545" << qint64(5 * 3600 + 45 * 60);
        // Minutes are not limited to 59: +0199 counts as 3600 + 5940 = 9540 seconds.
        QTest::newRow("minutes over 59") << std::optional<QString>("+0199") << "+0199" << qint64(3600 + 99 * 60);
        // From here on the texts lack a sign followed by four digits, and they fall back to +0000
        // without an exception.
        QTest::newRow("one digit") << std::optional<QString>("+3") << "+0000" << qint64(0);
        QTest::newRow("with prefix") << std::optional<QString>("UTC+3") << "+0000" << qint64(0);
        QTest::newRow("no sign") << std::optional<QString>("0300") << "+0000" << qint64(0);
        QTest::newRow("empty") << std::optional<QString>("") << "+0000" << qint64(0);
        QTest::newRow("absent") << std::optional<QString>() << "+0000" << qint64(0);
    }
    void offsetNormalisation()
    {
        QFETCH(std::optional<QString>, given);
        QFETCH(QString, stored);
        QFETCH(qint64, seconds);
        Converter::configureOffset(QStringLiteral("+0100")); // proves every call replaces it
        Converter::configureForGrowingArea(AreaWithOffset{given});
        QCOMPARE(Converter::offset(), stored);
        const DateTime utc = DateTime::utc(2024, 5, 1, 12);
        // The shift is read as the distance between the converted value and the same UTC fields
        // without the flag: with +0300, 12:00 becomes 15:00, which is 10800 seconds.
        QCOMPARE(Converter::fromBackendUtc(utc).microsecondsSince(utc.withUtcFlag(false)),
                 seconds * DateTime::microsecondsPerSecond);
    }

    void noAreaYetMeansUtc()
    {
        QCOMPARE(Converter::offset(), QStringLiteral("+0000"));
        const DateTime wall = Converter::parseBackendUtc(QStringLiteral("2024-05-01T07:00:00.000Z"));
        // Even with a zero offset the result counts as area time and loses the UTC flag.
        QVERIFY(!wall.isUtc());
        QCOMPARE(wall, DateTime::wallClock(2024, 5, 1, 7));
    }

    void backendTextsToAreaTime_data()
    {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<DateTime>("wall");
        const DateTime noon = DateTime::wallClock(2024, 5, 1, 12);
        // The zone in the text is applied first: 10:00+03:00 is 07:00 UTC, and the area's five
        // hours then give 12:00.
        QTest::newRow("text with zone") << "+0500" << "2024-05-01T10:00:00+03:00" << noon;
        QTest::newRow("Z text") << "+0500" << "2024-05-01T07:00:00Z" << noon;
        // A text without a zone is taken as UTC, not as area time. The blanks around it are
        // accepted here, although DateTime::parseIso refuses a trailing one.
        QTest::newRow("text without zone") << "+0500" << " 2024-05-01T07:00:00 " << noon;
        QTest::newRow("fraction kept") << "+0500" << "2024-05-01T07:00:00.250Z"
                                       << DateTime::wallClock(2024, 5, 1, 12, 0, 0, 250);
        // A bare date means midnight UTC, so an area west of UTC sees it on the evening before:
        // 00:00 minus 5 hours is 19:00 on 30 April.
        QTest::newRow("bare date, west") << "-0500" << "2024-05-01" << DateTime::wallClock(2024, 4, 30, 19);
        QTest::newRow("into the next year") << "+1400" << "2024-12-31T10:00:00.000Z"
                                            << DateTime::wallClock(2025, 1, 1, 0);
    }
    void backendTextsToAreaTime()
    {
        QFETCH(QString, offset);
        QFETCH(QString, text);
        QFETCH(DateTime, wall);
        Converter::configureOffset(offset);
        QCOMPARE(Converter::parseBackendUtc(text), wall);
        QCOMPARE(Converter::parseBackendUtcOrNull(text), std::optional<DateTime>(wall));
    }

    void areaTimeToBackendAndBack_data()
    {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<DateTime>("wall");
        QTest::addColumn<QString>("utc");
        // The offset is subtracted on the way to the backend: 00:30 minus 3 hours is 21:30 on the
        // previous day.
        QTest::newRow("after midnight, east") << "+0300" << DateTime::wallClock(2024, 5, 1, 0, 30)
                                              << "2024-04-30T21:30:00.000Z";
        QTest::newRow("before midnight, west") << "-0500" << DateTime::wallClock(2024, 5, 1, 23, 0)
                                               << "2024-05-02T04:00:00.000Z";
        QTest::newRow("half-hour zone") << "+0530" << DateTime::wallClock(2024, 5, 1, 5, 30)
                                        << "2024-05-01T00:00:00.000Z";
        QTest::newRow("microseconds written") << "+0000" << DateTime::wallClock(2024, 5, 1, 0, 0, 0, 1, 2)
                                              << "2024-05-01T00:00:00.001002Z";
        // The fields are read as area time whatever the flag says, so 03:00 marked as UTC still
        // becomes 00:00.
        QTest::newRow("UTC flag ignored") << "+0300" << DateTime::utc(2024, 5, 1, 3) << "2024-05-01T00:00:00.000Z";
    }
    void areaTimeToBackendAndBack()
    {
        QFETCH(QString, offset);
        QFETCH(DateTime, wall);
        QFETCH(QString, utc);
        Converter::configureOffset(offset);
        QCOMPARE(Converter::toBackendUtcIsoString(wall), utc);
        QVERIFY(Converter::toBackendUtc(wall).isUtc());
        // The way back yields an unflagged value. Without withUtcFlag(false) the row that starts
        // from a flagged value would fail on the flag alone.
        QCOMPARE(Converter::fromBackendUtc(Converter::toBackendUtc(wall)), wall.withUtcFlag(false));
    }

    void fromBackendUtcTakesUnflaggedValuesAsUtc()
    {
        Converter::configureOffset(QStringLiteral("+0200"));
        // The flag does not tell whether a value was already converted: 10:00 is moved to 12:00
        // although it is unflagged. Converting the result again would add the two hours a second
        // time, so convert once.
        QCOMPARE(Converter::fromBackendUtc(DateTime::wallClock(2024, 5, 1, 10)), DateTime::wallClock(2024, 5, 1, 12));
    }

    void dayBoundaries_data()
    {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<DateTime>("day");
        QTest::addColumn<QString>("deadline");
        // The end of the day is taken in area time and only then converted: 23:59:59 minus 3 hours
        // is 20:59:59. The 09:15 of the input plays no part.
        QTest::newRow("east") << "+0300" << DateTime::wallClock(2024, 5, 1, 9, 15) << "2024-05-01T20:59:59.000Z";
        // West of UTC the deadline falls on the next UTC date: 23:59:59 plus 5 hours is 04:59:59
        // on 2 May.
        QTest::newRow("west") << "-0500" << DateTime::wallClock(2024, 5, 1) << "2024-05-02T04:59:59.000Z";
        QTest::newRow("fractions dropped") << "+0000" << DateTime::wallClock(2024, 5, 1, 23, 59, 59, 999, 999)
                                           << "2024-05-01T23:59:59.000Z";
    }
    void dayBoundaries()
    {
        QFETCH(QString, offset);
        QFETCH(DateTime, day);
        QFETCH(QString, deadline);
        Converter::configureOffset(offset);
        QCOMPARE(Converter::toBackendUtcEndOfDayIsoString(day), deadline);
        // The day ends at its last whole second with no fraction, even when the input lies later
        // within that second.
        QCOMPARE(Converter::endOfDay(day), DateTime::wallClock(day.year(), day.month(), day.day(), 23, 59, 59));
        QCOMPARE(Converter::dateOnly(day), DateTime::wallClock(day.year(), day.month(), day.day()));
    }

    // Absent values, blank texts, the word null in any of the tried spellings, and JSON null or
    // undefined give an empty result. Text that is present but unreadable still throws, so the
    // OrNull form does not hide bad data.
    void absentAndNullTexts()
    {
        using Opt = std::optional<QString>;
        QVERIFY(!Converter::parseBackendUtcOrNull(Opt()));
        QVERIFY(!Converter::parseBackendUtcOrNull(QStringLiteral("NULL")));
        QVERIFY(!Converter::parseBackendUtcOrNull(QStringLiteral("   ")));
        QVERIFY(!Converter::parseBackendUtcOrNull(QJsonValue()));
        QVERIFY(!Converter::parseBackendUtcOrNull(QJsonValue(QJsonValue::Undefined)));
        QVERIFY(!Converter::normalizeBackendUtcIsoString(QStringLiteral("Null")));
        QVERIFY(!Converter::normalizeBackendUtcIsoString(QJsonValue()));
        QVERIFY_THROWS_EXCEPTION(DateTimeFormatError, Converter::parseBackendUtcOrNull(QStringLiteral("soon")));
        // A JSON true is neither null nor readable as a date, so it is treated as bad data.
        QVERIFY_THROWS_EXCEPTION(DateTimeFormatError, Converter::parseBackendUtcOrNull(QJsonValue(true)));
        QVERIFY_THROWS_EXCEPTION(DateTimeFormatError, Converter::normalizeBackendUtcIsoString(Opt("soon")));
    }

    void normalizedTextIsUtcWhateverTheOffset()
    {
        Converter::configureOffset(QStringLiteral("+0300"));
        // With +0300 configured, 07:00 stays 07:00: normalising only rewrites the text as UTC and
        // does not apply the area's offset.
        QCOMPARE(Converter::normalizeBackendUtcIsoString(QStringLiteral("2024-05-01 07:00")),
                 std::optional<QString>(QStringLiteral("2024-05-01T07:00:00.000Z")));
        QCOMPARE(Converter::normalizeBackendUtcIsoString(QJsonValue(QStringLiteral("2024-05-01T10:00:00+03:00"))),
                 std::optional<QString>(QStringLiteral("2024-05-01T07:00:00.000Z")));
        // A number's text form is read like any other text: eight digits are a basic date.
        QCOMPARE(Converter::normalizeBackendUtcIsoString(QJsonValue(20240501)),
                 std::optional<QString>(QStringLiteral("2024-05-01T00:00:00.000Z")));
    }

    void todayFollowsTheAreaDate_data()
    {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("nowUtc");
        QTest::addColumn<DateTime>("candidate");
        QTest::addColumn<bool>("today");
        // 22:30 UTC plus 3 hours is 01:30 on 2 May, so 2 May is today in the area. The next row
        // takes the same moment and shows that 1 May no longer is.
        QTest::newRow("east is already tomorrow") << "+0300" << "2024-05-01T22:30:00Z"
                                                  << DateTime::wallClock(2024, 5, 2, 8) << true;
        QTest::newRow("UTC date is not today in the east") << "+0300" << "2024-05-01T22:30:00Z"
                                                           << DateTime::wallClock(2024, 5, 1, 8) << false;
        // 03:00 UTC minus 5 hours is 22:00 on 1 May, so the area's day lags behind the UTC date.
        QTest::newRow("west is still yesterday") << "-0500" << "2024-05-02T03:00:00Z"
                                                 << DateTime::wallClock(2024, 5, 1, 23, 59) << true;
        QTest::newRow("exactly midnight belongs to the new day") << "+0000" << "2024-05-02T00:00:00Z"
                                                                 << DateTime::wallClock(2024, 5, 2) << true;
        // One microsecond before the moment of the row above, and the answer flips: the day
        // changes exactly at midnight.
        QTest::newRow("last microsecond of the old day") << "+0000" << "2024-05-01T23:59:59.999999Z"
                                                         << DateTime::wallClock(2024, 5, 2) << false;
    }
    void todayFollowsTheAreaDate()
    {
        QFETCH(QString, offset);
        QFETCH(QString, nowUtc);
        QFETCH(DateTime, candidate);
        QFETCH(bool, today);
        Converter::configureOffset(offset);
        // The current time is fixed as a UTC moment, and isToday applies the offset to it. The
        // candidate is already area time and is compared unshifted.
        DateTime::setFixedCurrentTime(DateTime::parseIso(nowUtc));
        QCOMPARE(Converter::isToday(candidate), today);
        QVERIFY(!Converter::now().isUtc());
    }

    void sameDayComparesFieldsAsTheyStand()
    {
        // The differing flags do not matter and no offset is applied: only year, month and day are
        // compared.
        QVERIFY(Converter::isSameDay(DateTime::wallClock(2024, 5, 1, 0), DateTime::utc(2024, 5, 1, 23, 59)));
        QVERIFY(!Converter::isSameDay(DateTime::wallClock(2024, 5, 1), DateTime::wallClock(2023, 5, 1)));
    }
};

ZELVANE_TEST_MAIN(TimeTest)

} // namespace time_test

#include "time_test.moc"
