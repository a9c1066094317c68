#pragma once

#include "common/converters/date_time.h"

#include <QJsonValue>
#include <QString>

#include <optional>

class JsonTapeValue;

// Time readers of the shared records. They read through GrowingAreaTimeConverter or the
// ISO-8601 reader of DateTime and turn a malformed text into JsonReadError, so a record
// reader throws one exception type only.
class JsonTime
{
public:
    // A backend text as a UTC value.
    static DateTime backendUtcRaw(const QString &text, const QString &key);
    // A backend text as the open growing area's wall clock.
    static DateTime backendUtc(const QString &text, const QString &key);
    // Absent for absent, null, blank and "null"; otherwise backendUtc of the text form.
    static std::optional<DateTime> backendUtcOrNull(const QJsonValue &value, const QString &key);
    static std::optional<DateTime> backendUtcOrNull(const JsonTapeValue &value, const QString &key);
    // Absent by the same rules; otherwise the canonical UTC ISO text of the moment.
    static std::optional<QString> normalizedBackendUtc(const QJsonValue &value, const QString &key);
    // A text read as written: with a zone designator the UTC moment, without one a
    // wall-clock value with the written fields; no growing-area conversion.
    static DateTime asWritten(const QString &text, const QString &key);
    // Whether the text names a zone ("Z" or an offset after the time of day).
    static bool hasZoneDesignator(const QString &text);
};
