/*
 * Turns time texts into DateTime values, leaving the parsing to GrowingAreaTimeConverter or
 * DateTime::parseIso. The parses run as callables inside readTime, which adds the field's key to
 * the error when one of them throws. asWritten looks at the text a second time, through
 * hasZoneDesignator, to decide whether the parsed moment is returned as it is or as a wall-clock
 * value. No state is kept here between calls.
 */
#include "common/models/json_time.h"

#include "common/models/json_fields.h"
#include "common/models/json_read_error.h"
#include "inner_page/page/warmhouse/application/growing_area_time_converter.h"

#include <stdexcept>

namespace {

// The return type follows the callable, so one wrapper serves plain, optional and text results.
// Exceptions other than the two caught here pass through unchanged.
template<typename Read>
auto readTime(const QString &key, Read read)
{
    try {
        return read();
    } catch (const DateTimeFormatError &error) {
        throw JsonReadError(QStringLiteral("Field \"%1\": %2").arg(key, QString::fromUtf8(error.what())));
    } catch (const std::out_of_range &) {
        throw JsonReadError(QStringLiteral("Field \"%1\": the time is out of range").arg(key));
    }
}

} // namespace

DateTime JsonTime::backendUtcRaw(const QString &text, const QString &key)
{
    return readTime(key, [&] { return GrowingAreaTimeConverter::parseBackendUtcRaw(text); });
}

DateTime JsonTime::backendUtc(const QString &text, const QString &key)
{
    return readTime(key, [&] { return GrowingAreaTimeConverter::parseBackendUtc(text); });
}

std::optional<DateTime> JsonTime::backendUtcOrNull(const QJsonValue &value, const QString &key)
{
    return readTime(key, [&] { return GrowingAreaTimeConverter::parseBackendUtcOrNull(value); });
}

std::optional<DateTime> JsonTime::backendUtcOrNull(const JsonTapeValue &value, const QString &key)
{
    // A text is read as it stands; any other value by the text form the decoded value gives.
    if (!value.isString())
        return backendUtcOrNull(value.toJsonValue(), key);
    return readTime(key, [&] { return GrowingAreaTimeConverter::parseBackendUtcOrNull(value.toString()); });
}

std::optional<QString> JsonTime::normalizedBackendUtc(const QJsonValue &value, const QString &key)
{
    return readTime(key, [&] { return GrowingAreaTimeConverter::normalizeBackendUtcIsoString(value); });
}

DateTime JsonTime::asWritten(const QString &text, const QString &key)
{
    const DateTime moment = readTime(key, [&] { return DateTime::parseIso(text); });
    // Without a zone the UTC flag is taken off, so a written 10:00 stays a wall-clock 10:00.
    return hasZoneDesignator(text) ? moment : moment.withUtcFlag(false);
}

bool JsonTime::hasZoneDesignator(const QString &text)
{
    // A zone can only follow the time of day, which starts after "T" or the blank that
    // ends the date; the date's own dashes come before it.
    const QStringView trimmed = QStringView(text).trimmed();
    qsizetype timeStart = 0;
    while (timeStart < trimmed.size() && trimmed[timeStart] != u'T' && trimmed[timeStart] != u't'
           && trimmed[timeStart] != u' ')
        ++timeStart;
    // A date alone, such as 2024-05-01, ends here, so its dashes are not taken for an offset.
    if (timeStart == trimmed.size())
        return false;
    const QStringView time = trimmed.mid(timeStart + 1);
    // For 2024-05-01T10:00+03:00 only 10:00+03:00 is searched, and the plus is found.
    return time.contains(u'Z') || time.contains(u'z') || time.contains(u'+') || time.contains(u'-');
}
