/*
 * Shifts times between UTC and the wall clock of the open growing area by one fixed offset held in
 * a function-local static. Incoming values pass through textOf and presentText, which sort out the
 * absent ones, then are parsed as UTC and moved by fromBackendUtc; outgoing ones take the reverse
 * way through toBackendUtc. configureOffset has to run before a conversion, or the offset of zero
 * applies. Values converted earlier are not adjusted when the offset changes.
 */
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

namespace {

// The two fields describe the same offset and are written together in configureOffset, so neither
// should be set alone.
struct AreaOffset {
    QString text = QStringLiteral("+0000");
    qint64 micros = 0;
};

AreaOffset &areaOffset()
{
    static AreaOffset offset;
    return offset;
}

// The text form of a JSON value as a backend record may hold it in a time field.
std::optional<QString> textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers are written in full: 20240101 stays "20240101", where the default form for
        // a double keeps six digits and gives "2.02401e+07". For 1.5 the integer read yields 0,
        // the comparison fails and the text is "1.5".
        const qint64 whole = value.toInteger();
        return double(whole) == number ? QString::number(whole) : QString::number(number);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

// The trimmed text, or nullopt for the texts that mean "no time".
std::optional<QString> presentText(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return trimmed;
}

} // namespace

void GrowingAreaTimeConverter::configureOffset(const std::optional<QString> &offset)
{
    AreaOffset &area = areaOffset();
    // Normalised first, because _offsetDuration reads the digits by their fixed positions.
    area.text = _normalizeOffset(offset);
    area.micros = _offsetDuration(area.text);
}

QString GrowingAreaTimeConverter::offset()
{
    return areaOffset().text;
}

QString GrowingAreaTimeConverter::_normalizeOffset(const std::optional<QString> &offset)
{
    static const QString zero = QStringLiteral("+0000");
    if (!offset)
        return zero;
    QString text = offset->trimmed();
    if (text.isEmpty())
        return zero;
    // "+05:30" becomes "+0530" and passes; "0530" has no sign and "+5:30" is left with three
    // digits, so both fall back to "+0000".
    text.remove(u':');
    static const QRegularExpression form(QStringLiteral("^[+-][0-9]{4}$"));
    return form.match(text).hasMatch() ? text : zero;
}

qint64 GrowingAreaTimeConverter::_offsetDuration(const QString &normalizedOffset)
{
    // The sign comes from the character, not from the hours, and applies to both parts: "-0030"
    // has zero hours yet must give minus 30 minutes, and "-0330" gives minus 210 minutes.
    const qint64 sign = normalizedOffset.startsWith(u'-') ? -1 : 1;
    // Each part is 0 when it does not read as a number; minutes above 59 count as written.
    const qint64 hours = normalizedOffset.mid(1, 2).toInt();
    const qint64 minutes = normalizedOffset.mid(3, 2).toInt();
    return sign * hours * DateTime::microsecondsPerHour + sign * minutes * DateTime::microsecondsPerMinute;
}

DateTime GrowingAreaTimeConverter::parseBackendUtcRaw(const QString &text)
{
    return DateTime::parseIso(QStringView(text).trimmed());
}

DateTime GrowingAreaTimeConverter::parseBackendUtc(const QString &text)
{
    return fromBackendUtc(parseBackendUtcRaw(text));
}

std::optional<DateTime> GrowingAreaTimeConverter::parseBackendUtcOrNull(const std::optional<QString> &value)
{
    const auto text = presentText(value);
    if (!text)
        return std::nullopt;
    return parseBackendUtc(*text);
}

std::optional<DateTime> GrowingAreaTimeConverter::parseBackendUtcOrNull(const QJsonValue &value)
{
    return parseBackendUtcOrNull(textOf(value));
}

std::optional<DateTime> GrowingAreaTimeConverter::parseBackendUtcOrNull(const QString &value)
{
    // The explicit optional selects the overload that does the work; passing the plain string
    // would call this one again.
    return parseBackendUtcOrNull(std::optional<QString>(value));
}

std::optional<QString> GrowingAreaTimeConverter::normalizeBackendUtcIsoString(const std::optional<QString> &value)
{
    const auto text = presentText(value);
    if (!text)
        return std::nullopt;
    // The area offset is not applied here: the result stays in UTC.
    return parseBackendUtcRaw(*text).toIsoString();
}

std::optional<QString> GrowingAreaTimeConverter::normalizeBackendUtcIsoString(const QJsonValue &value)
{
    return normalizeBackendUtcIsoString(textOf(value));
}

std::optional<QString> GrowingAreaTimeConverter::normalizeBackendUtcIsoString(const QString &value)
{
    return normalizeBackendUtcIsoString(std::optional<QString>(value));
}

// With an offset of +0300, 22:30 UTC on 31 May becomes 01:30 on 1 June. The flag is raised for the
// arithmetic and dropped from the result, which marks it as wall clock.
DateTime GrowingAreaTimeConverter::fromBackendUtc(const DateTime &value)
{
    // A value without the UTC flag is taken as UTC fields, never through the computer's zone.
    return value.withUtcFlag(true).addMicroseconds(areaOffset().micros).withUtcFlag(false);
}

DateTime GrowingAreaTimeConverter::toBackendUtc(const DateTime &value)
{
    // With an offset of +0300, a wall clock of 01:30 on 1 June becomes 22:30 UTC on 31 May; the
    // result keeps the UTC flag.
    return value.withUtcFlag(true).addMicroseconds(-areaOffset().micros);
}

QString GrowingAreaTimeConverter::toBackendUtcIsoString(const DateTime &value)
{
    return toBackendUtc(value).toIsoString();
}

DateTime GrowingAreaTimeConverter::endOfDay(const DateTime &value)
{
    return DateTime::wallClock(value.year(), value.month(), value.day(), 23, 59, 59);
}

QString GrowingAreaTimeConverter::toBackendUtcEndOfDayIsoString(const DateTime &value)
{
    // The day is closed in area time before the shift: for 5 June, +0300 gives 20:59:59 UTC on 5
    // June, and -0500 gives 04:59:59 UTC on 6 June.
    return toBackendUtcIsoString(endOfDay(value));
}

DateTime GrowingAreaTimeConverter::dateOnly(const DateTime &value)
{
    return value.startOfDay().withUtcFlag(false);
}

qint64 GrowingAreaTimeConverter::offsetMicroseconds(const std::optional<QString> &offset)
{
    return _offsetDuration(_normalizeOffset(offset));
}

DateTime GrowingAreaTimeConverter::now()
{
    // Built from UTC and the area offset, so the zone set on the computer has no part in it.
    return fromBackendUtc(DateTime::currentUtc());
}

bool GrowingAreaTimeConverter::isSameDay(const DateTime &a, const DateTime &b)
{
    return a.isSameDate(b);
}

bool GrowingAreaTimeConverter::isToday(const DateTime &value)
{
    // The value must already be area wall clock; a UTC value near midnight can fall on the
    // neighbouring day.
    return isSameDay(value, now());
}
