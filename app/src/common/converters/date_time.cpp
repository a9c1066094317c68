/*
 * Does calendar arithmetic on one signed count of microseconds. Fields enter through fromFields,
 * which normalises the month, turns the date into a day number and range-checks the sum; the
 * getters go the other way and split the count into day number and time of day with flooring
 * division, so moments before 1970 need no special case. Parsing tries several year lengths with a
 * position reader, checks the fields and then subtracts the zone offset. The UTC flag travels
 * along without affecting the arithmetic. currentUtc and setFixedCurrentTime share one
 * process-wide optional moment.
 */
#include "common/converters/date_time.h"

#include "platform/async/wall_time.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QTime>

#include <chrono>
#include <limits>

namespace {

// Sums of field products are formed in 128 bits and checked once against the range.
__extension__ using Wide = __int128;

// The supported range keeps every field arithmetic of a whole day away from overflow.
constexpr qint64 maxMicros = std::numeric_limits<qint64>::max() - 2 * DateTime::microsecondsPerDay;

// Rounds towards minus infinity, where C++ division rounds towards zero. One microsecond before
// 1970 must fall on day -1, but -1 / microsecondsPerDay is 0; the remainder is not 0 and the signs
// differ, so the quotient drops to -1. Exact quotients stay as they are.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// For a positive b the result lies in 0…b-1 even when a is negative: floorMod(-1, 12) is 11.
qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

// Days from 1970-01-01 to the given proleptic Gregorian date (month 1…12).
qint64 daysFromCivil(qint64 year, qint64 month, qint64 day)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month. For 1970-01-01 the year becomes 1969, era 4,
    // yearOfEra 369, dayOfYear 306 and dayOfEra 135080; 4 * 146097 + 135080 - 719468 is 0.
    year -= month <= 2 ? 1 : 0;
    const qint64 era = floorDiv(year, 400);
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    qint64 year;
    int month;
    int day;
};

// The inverse of daysFromCivil, with the same March-based years in eras of 400 years or 146097
// days. Day 0 becomes 719468, which is era 4, day 135080, year 369 of the era and day 306 of that
// year; shifted month 10 is January, so the year goes up by one again to 1970.
CivilDate civilFromDays(qint64 days)
{
    days += 719468;
    const qint64 era = floorDiv(days, 146097);
    const qint64 dayOfEra = days - era * 146097;
    // The corrections take out the leap days before dividing by 365. The last one matters only on
    // an era's final day: (146096 - 100 + 4 - 1) / 365 is 399, while without it the result would
    // be 400, a year too many.
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

bool isLeapYear(qint64 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1…12, since it indexes the table unchecked.
int daysInMonth(qint64 year, int month)
{
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// The bounds are inclusive and symmetric around 1970. The sum arrives in 128 bits, so an excessive
// value is still intact when it is compared; narrowing comes only after the test.
qint64 checkedRange(Wide micros)
{
    if (micros > maxMicros || micros < -maxMicros)
        throw std::out_of_range("date-time outside the supported range");
    return qint64(micros);
}

// A function-local static, created on first use, so it is ready even when called during static
// initialisation.
std::optional<DateTime> &fixedCurrentTime()
{
    static std::optional<DateTime> moment;
    return moment;
}

// A reader over the text with one position; every read either consumes or leaves it.
class IsoReader {
public:
    IsoReader(QStringView text, qsizetype pos)
        : _text(text)
        , _pos(pos)
    {
    }

    bool atEnd() const { return _pos == _text.size(); }
    bool peek(QChar c) const { return _pos < _text.size() && _text[_pos] == c; }
    bool take(QChar c)
    {
        if (!peek(c))
            return false;
        ++_pos;
        return true;
    }
    bool peekDigits(qsizetype count) const
    {
        if (_pos + count > _text.size())
            return false;
        for (qsizetype i = 0; i < count; ++i) {
            // isDigit also accepts digits of other scripts; the comparison with '9' shuts them
            // out, because takeNumber subtracts '0' and needs ASCII digits.
            if (!_text[_pos + i].isDigit() || _text[_pos + i].unicode() > '9')
                return false;
        }
        return true;
    }
    // Checks nothing itself: the caller must have confirmed that many digits with peekDigits or
    // digitRun.
    int takeNumber(qsizetype count)
    {
        int value = 0;
        for (qsizetype i = 0; i < count; ++i)
            value = value * 10 + (_text[_pos++].unicode() - '0');
        return value;
    }
    // Takes "digits" optionally preceded by `separator`; false (nothing taken) otherwise.
    bool takeField(QChar separator, int &value)
    {
        // The separator is given back when two digits do not follow it. In "12:5" the colon
        // therefore stays unread, and the atEnd test in readWithYearLength rejects the text.
        const qsizetype start = _pos;
        take(separator);
        if (peekDigits(2)) {
            value = takeNumber(2);
            return true;
        }
        _pos = start;
        return false;
    }
    qsizetype digitRun() const
    {
        qsizetype n = 0;
        while (peekDigits(n + 1))
            ++n;
        return n;
    }

private:
    QStringView _text;
    qsizetype _pos;
};

// Raw numbers as read, before any range check. A zoneSign of 0 means no offset, which covers both
// "Z" and a missing zone.
struct IsoFields {
    qint64 year = 0;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0, micros = 0;
    int zoneSign = 0, zoneHours = 0, zoneMinutes = 0;
};

void readZone(IsoReader &reader, IsoFields &fields)
{
    // Works on a copy and writes it back only once a zone has been recognised. A trailing blank
    // with no zone thus stays unread and makes the whole text invalid.
    IsoReader attempt = reader;
    attempt.take(u' ');
    if (attempt.take(u'Z') || attempt.take(u'z')) {
        reader = attempt;
        return;
    }
    int sign = 0;
    if (attempt.take(u'+'))
        sign = 1;
    else if (attempt.take(u'-'))
        sign = -1;
    if (sign == 0 || !attempt.peekDigits(2))
        return;
    fields.zoneSign = sign;
    fields.zoneHours = attempt.takeNumber(2);
    attempt.takeField(u':', fields.zoneMinutes);
    reader = attempt;
}

void readTime(IsoReader &reader, IsoFields &fields)
{
    if (!reader.peekDigits(2))
        return;
    fields.hour = reader.takeNumber(2);
    // Seconds are tried only after minutes, and a fraction only after seconds, so "12.5" or
    // "12:30.5" leaves its fraction unread and is rejected. Minutes and seconds that are missing
    // stay 0, and a zone may follow at whichever point the time ends.
    if (reader.takeField(u':', fields.minute) && reader.takeField(u':', fields.second)) {
        IsoReader fraction = reader;
        if ((fraction.take(u'.') || fraction.take(u',')) && fraction.peekDigits(1)) {
            const qsizetype digits = fraction.digitRun();
            // Fewer than six digits are scaled up and more are cut off, not rounded: ".5" gives
            // 500000 and ".1234567" gives 123456.
            const qsizetype kept = qMin<qsizetype>(digits, 6);
            int value = fraction.takeNumber(kept);
            for (qsizetype i = kept; i < 6; ++i)
                value *= 10;
            fraction.takeNumber(digits - kept); // digits beyond the microsecond are ignored
            fields.micros = value;
            reader = fraction;
        }
    }
    readZone(reader, fields);
}

// Reads everything after a year of `yearDigits` digits; nullopt when the rest does not fit.
std::optional<IsoFields> readWithYearLength(QStringView text, qsizetype signLength, qsizetype yearDigits)
{
    IsoFields fields;
    IsoReader reader(text, signLength);
    fields.year = reader.takeNumber(yearDigits);
    if (signLength == 1 && text[0] == u'-')
        fields.year = -fields.year;
    // Month and day are both required, so "2024-03" does not fit.
    if (!reader.takeField(u'-', fields.month) || !reader.takeField(u'-', fields.day))
        return std::nullopt;
    if (reader.take(u'T') || reader.take(u' ')) {
        if (!reader.peekDigits(2))
            return std::nullopt;
        readTime(reader, fields);
    }
    // Anything left over fails this attempt, which lets parseIso go on to a shorter year.
    if (!reader.atEnd())
        return std::nullopt;
    return fields;
}

// The month is tested before daysInMonth uses it as an index. Unlike fromFields, which carries
// excess over, parsing refuses hour 24, second 60 or 30 February.
bool fieldsInRange(const IsoFields &f)
{
    return f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= daysInMonth(f.year, f.month) && f.hour <= 23
        && f.minute <= 59 && f.second <= 59 && f.zoneHours <= 23 && f.zoneMinutes <= 59;
}

} // namespace

DateTimeFormatError::DateTimeFormatError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

DateTime DateTime::fromFields(bool utc, qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute,
                              qint64 second, qint64 millisecond, qint64 microsecond)
{
    // Months are counted from year 0 so that they carry into the year in both directions: year
    // 2024 with month 13 gives index 24300, which is month 1 of 2025, and month 0 gives 24287,
    // which is month 12 of 2023. The day is added to the first of that month as a plain offset, so
    // day 0 is the day before it.
    const qint64 monthIndex = year * 12 + (month - 1);
    const qint64 days = daysFromCivil(floorDiv(monthIndex, 12), floorMod(monthIndex, 12) + 1, 1) + (day - 1);
    const Wide micros = Wide(days) * microsecondsPerDay + Wide(hour) * microsecondsPerHour
        + Wide(minute) * microsecondsPerMinute + Wide(second) * microsecondsPerSecond
        + Wide(millisecond) * microsecondsPerMillisecond + microsecond;
    return DateTime(checkedRange(micros), utc);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second, int millisecond,
                       int microsecond)
{
    return fromFields(true, year, month, day, hour, minute, second, millisecond, microsecond);
}

DateTime DateTime::wallClock(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             int microsecond)
{
    return fromFields(false, year, month, day, hour, minute, second, millisecond, microsecond);
}

DateTime DateTime::fromMicrosecondsSinceEpoch(qint64 microseconds, bool isUtc)
{
    return DateTime(checkedRange(microseconds), isUtc);
}

DateTime DateTime::fromMillisecondsSinceEpoch(qint64 milliseconds, bool isUtc)
{
    // Multiplied in 128 bits, as a large millisecond count times 1000 would not fit 64.
    return DateTime(checkedRange(Wide(milliseconds) * microsecondsPerMillisecond), isUtc);
}

DateTime DateTime::fromDate(const QDate &date, bool isUtc)
{
    return fromFields(isUtc, date.year(), date.month(), date.day(), 0, 0, 0, 0, 0);
}

DateTime DateTime::currentUtc()
{
    // A fixed moment is returned as it was set, including its flag.
    if (fixedCurrentTime())
        return *fixedCurrentTime();
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(wall_time::now().time_since_epoch()).count();
    return DateTime(qint64(micros), true);
}

void DateTime::setFixedCurrentTime(std::optional<DateTime> moment)
{
    fixedCurrentTime() = moment;
}

DateTime DateTime::parseIso(QStringView text)
{
    const qsizetype signLength = (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) ? 1 : 0;
    const qsizetype run = IsoReader(text, signLength).digitRun();
    std::optional<IsoFields> fields;
    // The dashes may be left out, so the year is the longest of 6, 5 or 4 digits after
    // which the rest still reads.
    for (qsizetype yearDigits = qMin<qsizetype>(run, 6); yearDigits >= 4 && !fields; --yearDigits)
        fields = readWithYearLength(text, signLength, yearDigits);
    if (!fields || !fieldsInRange(*fields))
        throw DateTimeFormatError(QStringLiteral("Invalid date format: ") + text.toString());
    // Range errors become DateTimeFormatError, so callers have one type to catch and tryParseIso,
    // which catches only that type, can answer nullopt for them too.
    try {
        const DateTime local = fromFields(true, fields->year, fields->month, fields->day, fields->hour,
                                          fields->minute, fields->second, 0, fields->micros);
        // The offset is subtracted to reach UTC: 10:00+02:00 becomes 08:00. The shift can cross
        // the edge of the supported range, so the result is checked again.
        const qint64 zone = fields->zoneSign * (fields->zoneHours * microsecondsPerHour
                                                + fields->zoneMinutes * microsecondsPerMinute);
        return DateTime(checkedRange(Wide(local._micros) - zone), true);
    } catch (const std::out_of_range &) {
        throw DateTimeFormatError(QStringLiteral("Date outside the supported range: ") + text.toString());
    }
}

std::optional<DateTime> DateTime::tryParseIso(QStringView text)
{
    try {
        return parseIso(text);
    } catch (const DateTimeFormatError &) {
        return std::nullopt;
    }
}

int DateTime::year() const
{
    return int(civilFromDays(floorDiv(_micros, microsecondsPerDay)).year);
}

int DateTime::month() const
{
    return civilFromDays(floorDiv(_micros, microsecondsPerDay)).month;
}

int DateTime::day() const
{
    return civilFromDays(floorDiv(_micros, microsecondsPerDay)).day;
}

// This and the finer getters take the floored remainder of the next larger unit, so they are never
// negative: a count of -1 reads as 23:59:59.999999.
int DateTime::hour() const
{
    return int(floorMod(_micros, microsecondsPerDay) / microsecondsPerHour);
}

int DateTime::minute() const
{
    return int(floorMod(_micros, microsecondsPerHour) / microsecondsPerMinute);
}

int DateTime::second() const
{
    return int(floorMod(_micros, microsecondsPerMinute) / microsecondsPerSecond);
}

int DateTime::millisecond() const
{
    return int(floorMod(_micros, microsecondsPerSecond) / microsecondsPerMillisecond);
}

int DateTime::microsecond() const
{
    return int(floorMod(_micros, microsecondsPerMillisecond));
}

// Day 0 gives (0 + 3) mod 7 + 1 = 4, a Thursday; floorMod keeps days before 1970 within 1…7.
int DateTime::weekday() const
{
    // 1970-01-01 was a Thursday.
    return int(floorMod(floorDiv(_micros, microsecondsPerDay) + 3, 7)) + 1;
}

// Rounds down, so -1 microsecond gives -1 millisecond, in step with millisecond(), which reads 999
// there.
qint64 DateTime::millisecondsSinceEpoch() const
{
    return floorDiv(_micros, microsecondsPerMillisecond);
}

DateTime DateTime::withUtcFlag(bool isUtc) const
{
    return DateTime(_micros, isUtc);
}

// Like the other add methods, it forms the sum in 128 bits, throws std::out_of_range when the
// result leaves the range, and keeps the flag.
DateTime DateTime::addMicroseconds(qint64 microseconds) const
{
    return DateTime(checkedRange(Wide(_micros) + microseconds), _utc);
}

DateTime DateTime::addMilliseconds(qint64 milliseconds) const
{
    return DateTime(checkedRange(Wide(_micros) + Wide(milliseconds) * microsecondsPerMillisecond), _utc);
}

DateTime DateTime::addSeconds(qint64 seconds) const
{
    return DateTime(checkedRange(Wide(_micros) + Wide(seconds) * microsecondsPerSecond), _utc);
}

DateTime DateTime::addMinutes(qint64 minutes) const
{
    return DateTime(checkedRange(Wide(_micros) + Wide(minutes) * microsecondsPerMinute), _utc);
}

DateTime DateTime::addHours(qint64 hours) const
{
    return DateTime(checkedRange(Wide(_micros) + Wide(hours) * microsecondsPerHour), _utc);
}

// No clock changes exist in this arithmetic, so the result equals adding 24 hours per day;
// negative numbers go back.
DateTime DateTime::addDays(int days) const
{
    const qint64 dayNumber = floorDiv(_micros, microsecondsPerDay);
    const qint64 timeOfDay = _micros - dayNumber * microsecondsPerDay;
    const CivilDate date = civilFromDays(dayNumber);
    // A calendar step: the date moves, the time of day stays as it is.
    const qint64 target = daysFromCivil(date.year, date.month, date.day) + days;
    return DateTime(checkedRange(Wide(target) * microsecondsPerDay + timeOfDay), _utc);
}

// Compares fields only and ignores the flags, so a UTC value and a wall-clock value give a
// difference that is not elapsed time.
qint64 DateTime::microsecondsSince(const DateTime &other) const
{
    return _micros - other._micros;
}

// Flooring finds the midnight at or before the value, also before 1970.
DateTime DateTime::startOfDay() const
{
    return DateTime(floorDiv(_micros, microsecondsPerDay) * microsecondsPerDay, _utc);
}

bool DateTime::isSameDate(const DateTime &other) const
{
    return floorDiv(_micros, microsecondsPerDay) == floorDiv(other._micros, microsecondsPerDay);
}

QDate DateTime::date() const
{
    const CivilDate civil = civilFromDays(floorDiv(_micros, microsecondsPerDay));
    return QDate(int(civil.year), civil.month, civil.day);
}

QTime DateTime::time() const
{
    return QTime(hour(), minute(), second(), millisecond());
}

QString DateTime::toIsoString() const
{
    // Written digit by digit: long lists key their rows by this text, and formatting each
    // field through QString::arg cost them most of a frame.
    const qint64 days = floorDiv(_micros, microsecondsPerDay);
    const CivilDate civil = civilFromDays(days);
    const qint64 inDay = _micros - days * microsecondsPerDay;
    const qint64 y = civil.year;
    // The longest text takes 30 characters: a sign, a six-digit year, the remaining fields with
    // six fraction digits, and "Z".
    char16_t text[40];
    int at = 0;
    // Fills a field from its last digit backwards, padding with zeros; values must not be negative
    // and must fit the width.
    const auto digits = [&](qint64 value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
        at += width;
    };
    if (y >= 0 && y <= 9999) {
        digits(y, 4);
    } else {
        text[at++] = y < 0 ? u'-' : u'+';
        // Six digits are enough, since the supported range ends before year 300000 on either side.
        digits(y < 0 ? -y : y, 6);
    }
    text[at++] = u'-';
    digits(civil.month, 2);
    text[at++] = u'-';
    digits(civil.day, 2);
    text[at++] = u'T';
    digits(inDay / microsecondsPerHour, 2);
    text[at++] = u':';
    digits(inDay % microsecondsPerHour / microsecondsPerMinute, 2);
    text[at++] = u':';
    digits(inDay % microsecondsPerMinute / microsecondsPerSecond, 2);
    text[at++] = u'.';
    digits(inDay % microsecondsPerSecond / microsecondsPerMillisecond, 3);
    if (const qint64 micros = inDay % microsecondsPerMillisecond; micros != 0)
        digits(micros, 3);
    if (_utc)
        text[at++] = u'Z';
    // This constructor copies the characters, so the local array need not outlive the call.
    return QString(reinterpret_cast<const QChar *>(text), at);
}

// Goes through date() and time(), so microseconds below the millisecond are lost.
QString DateTime::format(const QString &pattern) const
{
    // UTC as the time spec only keeps QDateTime from consulting the computer's zone; the
    // fields are formatted as they stand.
    return QLocale::c().toString(QDateTime(date(), time(), Qt::UTC), pattern);
}

QDebug operator<<(QDebug debug, const DateTime &value)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "DateTime(" << value.toIsoString() << ')';
    return debug;
}

// The copy is allocated with new[]; the receiver frees it with delete[], as Qt Test does.
char *toString(const DateTime &value)
{
    return qstrdup(value.toIsoString().toUtf8().constData());
}
