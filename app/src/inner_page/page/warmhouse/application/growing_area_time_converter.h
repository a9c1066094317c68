#pragma once

#include "common/converters/date_time.h"

#include <QString>

#include <optional>

class QJsonValue;

// Converts between the backend's UTC times and the wall clock of the growing area that is
// open. The area's offset from UTC is one process-wide value: "+0000" until a growing area
// is configured, replaced by every later one and never reset.
//
// Area wall-clock values are DateTime values without the UTC flag whose fields are the
// area's local time; they are never interpreted through the computer's own time zone.
class GrowingAreaTimeConverter {
public:
    GrowingAreaTimeConverter() = delete;

    // Takes the offset from the area's `tzOffset` (an optional text).
    template<typename Area>
    static void configureForGrowingArea(const Area &area)
    {
        configureOffset(area.tzOffset);
    }
    // Stores the normalised form (+HHMM / -HHMM) of the text; anything else is "+0000".
    static void configureOffset(const std::optional<QString> &offset);
    // The area offset in force, always a sign and four digits.
    static QString offset();

    // Reads a backend text into a UTC value; a text without a zone is read as UTC fields.
    // Throws DateTimeFormatError for a text that is not an ISO-8601 date-time.
    static DateTime parseBackendUtcRaw(const QString &text);
    // Reads a backend text into an area wall-clock value.
    static DateTime parseBackendUtc(const QString &text);
    // Absent for an absent value, JSON null, an empty or blank text and "null" in any
    // letter case; anything else goes through parseBackendUtc (and may throw).
    static std::optional<DateTime> parseBackendUtcOrNull(const QJsonValue &value);
    static std::optional<DateTime> parseBackendUtcOrNull(const std::optional<QString> &value);
    static std::optional<DateTime> parseBackendUtcOrNull(const QString &value);
    // The same absent rules; otherwise the canonical UTC ISO text of the moment.
    static std::optional<QString> normalizeBackendUtcIsoString(const QJsonValue &value);
    static std::optional<QString> normalizeBackendUtcIsoString(const std::optional<QString> &value);
    static std::optional<QString> normalizeBackendUtcIsoString(const QString &value);

    // A UTC moment as area wall clock; a value without the UTC flag is taken as UTC fields.
    static DateTime fromBackendUtc(const DateTime &value);
    // The fields of `value`, read as area wall clock, as a UTC moment.
    static DateTime toBackendUtc(const DateTime &value);
    // YYYY-MM-DDTHH:MM:SS.mmm[uuu]Z of toBackendUtc(value).
    static QString toBackendUtcIsoString(const DateTime &value);

    // 23:59:59.000 of the value's date, as wall clock.
    static DateTime endOfDay(const DateTime &value);
    // How a deadline day travels: 23:59:59 area time of the value's date, in UTC.
    static QString toBackendUtcEndOfDayIsoString(const DateTime &value);
    // 00:00:00.000 of the value's date, as wall clock.
    static DateTime dateOnly(const DateTime &value);
    // The current moment as area wall clock.
    static DateTime now();
    // The signed offset of an offset text in microseconds (blank or malformed: 0), by the
    // same rules as the configured area's.
    static qint64 offsetMicroseconds(const std::optional<QString> &offset);
    // Whether the year, month and day fields are equal, compared as they stand.
    static bool isSameDay(const DateTime &a, const DateTime &b);
    static bool isToday(const DateTime &value);

private:
    static QString _normalizeOffset(const std::optional<QString> &offset);
    // Signed offset in microseconds.
    static qint64 _offsetDuration(const QString &normalizedOffset);
};
