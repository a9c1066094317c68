#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <optional>
#include <stdexcept>

class QDate;
class QDebug;
class QTime;

// Raised when a text is not an ISO-8601 calendar date-time, or names a date outside the
// range a DateTime can hold.
class DateTimeFormatError : public std::runtime_error {
public:
    explicit DateTimeFormatError(const QString &message);
};

// A calendar date and time to the microsecond with a flag that says whether the fields are
// UTC. A value without the flag is a wall-clock value: only its fields count, and nothing
// here ever interprets it through the computer's own time zone (QDateTime would, and it
// also stops at milliseconds).
//
// Internally the value is the number of microseconds from 1970-01-01 00:00:00 to its
// fields, counted as if the fields were UTC. Equality and ordering compare that number
// first and then the flag; compare values of the same kind.
class DateTime {
public:
    static constexpr qint64 microsecondsPerMillisecond = 1000;
    static constexpr qint64 microsecondsPerSecond = 1000 * microsecondsPerMillisecond;
    static constexpr qint64 microsecondsPerMinute = 60 * microsecondsPerSecond;
    static constexpr qint64 microsecondsPerHour = 60 * microsecondsPerMinute;
    static constexpr qint64 microsecondsPerDay = 24 * microsecondsPerHour;

    // 1970-01-01 00:00:00 UTC.
    DateTime() = default;

    // Builds a value from its fields. Fields beyond their range carry over like on a
    // calendar: month 13 is January of the next year, day 0 the last day of the month
    // before, hour 24 the next day. Throws std::out_of_range outside the supported range.
    static DateTime utc(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0, int microsecond = 0);
    static DateTime wallClock(int year, int month = 1, int day = 1, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0, int microsecond = 0);
    static DateTime fromMicrosecondsSinceEpoch(qint64 microseconds, bool isUtc);
    static DateTime fromMillisecondsSinceEpoch(qint64 milliseconds, bool isUtc);
    // A value with the date of `date` at 00:00 (wall clock unless isUtc).
    static DateTime fromDate(const QDate &date, bool isUtc = false);

    // The current moment in UTC (or the fixed moment set for a test).
    static DateTime currentUtc();
    // Makes currentUtc() answer `moment` until it is called again with nullopt. For tests.
    static void setFixedCurrentTime(std::optional<DateTime> moment);

    // Reads an ISO-8601 calendar date-time: YYYY-MM-DD (dashes optional, the year with an
    // optional sign and four to six digits), optionally "T" or a blank and HH[:MM[:SS]]
    // (colons optional), a fraction of the second after "." or "," (read to the
    // microsecond, further digits ignored), and a zone: "Z" or ±HH[[:]MM], after an
    // optional blank. A text with a zone gives that instant in UTC; a text without one is
    // read as UTC fields. Throws DateTimeFormatError for any other text.
    static DateTime parseIso(QStringView text);
    static std::optional<DateTime> tryParseIso(QStringView text);

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    int microsecond() const;
    // 1 = Monday … 7 = Sunday.
    int weekday() const;
    bool isUtc() const { return _utc; }
    qint64 microsecondsSinceEpoch() const { return _micros; }
    qint64 millisecondsSinceEpoch() const;

    // The same fields with the UTC flag set or cleared; no conversion happens.
    DateTime withUtcFlag(bool isUtc) const;

    DateTime addMicroseconds(qint64 microseconds) const;
    DateTime addMilliseconds(qint64 milliseconds) const;
    DateTime addSeconds(qint64 seconds) const;
    DateTime addMinutes(qint64 minutes) const;
    DateTime addHours(qint64 hours) const;
    // Moves the date by whole calendar days and keeps the time of day.
    DateTime addDays(int days) const;
    // Signed microseconds from `other` to this value (this − other).
    qint64 microsecondsSince(const DateTime &other) const;

    // Same year, month and day fields, time 00:00:00.000000, same flag.
    DateTime startOfDay() const;
    bool isSameDate(const DateTime &other) const;

    QDate date() const;
    // The time of day to the millisecond.
    QTime time() const;

    // YYYY-MM-DDTHH:MM:SS.mmm, three more digits when the microseconds are not 0, and "Z"
    // for a UTC value. Years outside 0…9999 are written with a sign and six digits.
    QString toIsoString() const;
    // Formats the fields with a date/time pattern of QLocale (d, dd, M, MM, yyyy, H, HH,
    // m, mm, s, ss, zzz, …) in the C locale, so any names of days and months come out in
    // English. Zone letters are not meaningful for a wall-clock value.
    QString format(const QString &pattern) const;

    friend auto operator<=>(const DateTime &, const DateTime &) = default;

private:
    DateTime(qint64 micros, bool utc)
        : _micros(micros)
        , _utc(utc)
    {
    }
    static DateTime fromFields(bool utc, qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                               qint64 second, qint64 millisecond, qint64 microsecond);

    qint64 _micros = 0;
    bool _utc = true;
};

// For QCOMPARE and qDebug().
QDebug operator<<(QDebug debug, const DateTime &value);
char *toString(const DateTime &value);
